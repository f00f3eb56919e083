/*
 * Extends Qt's file dialog with a list of recent folders, a read-only choice and a panel of facts
 * about the selected file; the save variant adds an export choice and keeps the typed extension in
 * step with the chosen type. The first showing runs DialogShow, which loads the recent folders,
 * puts the starting folder on top and widens the dialog to fit its columns. Filters, RegistryRoot,
 * OnFileInfo and the other options therefore have to be set before that. The folder list changes
 * in memory as the user moves about and is stored only when the dialog is accepted.
 */
#include "foundation/ui/PlxFileDialogs.h"

#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace zav {

namespace {

// Opens the key in the same file the program's settings use, so that both stay together; the
// default file serves when there are no settings or they have no store.
TPlxIniFile openSettings(const std::string &key)
{
    const auto file = AppSettings && AppSettings->Store() ? AppSettings->Store()->File() : TRegistryStore::DefaultFile();
    return TPlxIniFile(key, TPlxIniFile::RegistryMode, file);
}

bool folderExists(const std::string &folder)
{
    return !folder.empty() && QFileInfo(QString::fromStdString(folder)).isDir();
}

QLabel *infoLabel(const QString &name, bool bold)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The width a list needs for its widest entry, with the entry's icon and
// the margins on either side of both.
int widestEntry(const QListView &view)
{
    const QAbstractItemModel *model = view.model();
    const QFontMetrics metrics(view.font());
    int widest = 0;
    for (int row = 0; model && row < model->rowCount(view.rootIndex()); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(model->index(row, 0, view.rootIndex()).data().toString()));
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return widest + view.iconSize().width() + 4 * margin;
}

// Texts as wide as the file list's size, type and date columns commonly
// show before its folder has been read: sizes and times with the widest
// digits in the system's own formats, and a common type's description.
QStringList sampleColumnTexts()
{
    const QLocale system = QLocale::system();
    // The size is 1023 MiB and 1000 KiB, just below the next unit, so it shows four digits before
    // the decimal point: 1023.98 MiB.
    return {system.formattedDataSize(1023ll * 1024 * 1024 + 1000 * 1024), QStringLiteral("plain text document"),
            system.toString(QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)), QLocale::ShortFormat)};
}

// The pairs "description", "pattern" of a filter text.
std::vector<std::pair<QString, QString>> filterPairs(const std::string &filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    std::vector<std::pair<QString, QString>> pairs;
    // A last part without a partner is ignored: "A|*.a|B" gives one pair.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

} // namespace

// Turns "Text|*.txt;*.csv" into "Text (*.txt *.csv)", the form from which Qt takes its patterns. A
// description that already carries its pattern in brackets, as in "Text (*.txt)|*.txt", is kept,
// so the pattern does not appear twice. The order is kept too, which lets the filter index count
// through the result.
QStringList NameFiltersFromFilter(const std::string &filter)
{
    QStringList filters;
    for (const auto &[description, pattern] : filterPairs(filter)) {
        if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')')))
            filters << description;
        else
            filters << description + " (" + QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) + ")";
    }
    return filters;
}

TOpenPlxFileDialog::TOpenPlxFileDialog(QWidget *parent) : QFileDialog(parent)
{
    setObjectName(QStringLiteral("OpenPlxFileDialog"));
    // Our own dialog, so that the extra controls can be placed in it.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);

    RecDirPanel = new QWidget;
    RecDirPanel->setObjectName(QStringLiteral("RecDirPanel"));
    auto *recentRow = new QHBoxLayout(RecDirPanel);
    recentRow->setContentsMargins(0, 0, 0, 0);
    auto *recentLabel = new QLabel(tr("Recent folders:"));
    recentLabel->setObjectName(QStringLiteral("RecDirLabel"));
    RecDirCombo = new QComboBox;
    RecDirCombo->setObjectName(QStringLiteral("RecDirCombo"));
    RecDirCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    RecDirCombo->setMinimumContentsLength(30);
    recentLabel->setBuddy(RecDirCombo);
    recentRow->addWidget(recentLabel);
    recentRow->addWidget(RecDirCombo, 1);
    m_readOnly = new QCheckBox(tr("Open as &read-only"));
    m_readOnly->setObjectName(QStringLiteral("ReadOnlyCheck"));
    recentRow->addWidget(m_readOnly);

    FileInfoPanel = new QFrame;
    FileInfoPanel->setObjectName(QStringLiteral("FileInfoPanel"));
    FileInfoPanel->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *info = new QGridLayout(FileInfoPanel);
    TitleLabel = infoLabel(QStringLiteral("TitleLabel"), false);
    FileTitle = infoLabel(QStringLiteral("FileTitle"), true);
    VarLab = infoLabel(QStringLiteral("VarLab"), false);
    Vars = infoLabel(QStringLiteral("Vars"), true);
    CaseLab = infoLabel(QStringLiteral("CaseLab"), false);
    Cases = infoLabel(QStringLiteral("Cases"), true);
    info->addWidget(TitleLabel, 0, 0);
    info->addWidget(FileTitle, 0, 1, 1, 3);
    info->addWidget(VarLab, 1, 0);
    info->addWidget(Vars, 1, 1);
    info->addWidget(CaseLab, 1, 2);
    info->addWidget(Cases, 1, 3);
    info->setColumnStretch(3, 1);

    // Under the dialog's own rows, across its width.
    if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
        // The grid and the child widgets looked up by name below belong to Qt's own dialog, so the
        // option that turns the native one off must be set first. The row is read once because
        // adding a panel raises rowCount().
        const int row = grid->rowCount();
        grid->addWidget(RecDirPanel, row, 0, 1, grid->columnCount());
        grid->addWidget(FileInfoPanel, row + 1, 0, 1, grid->columnCount());
    }

    // activated comes only from a choice by the user, so refilling the combo box does not change
    // the folder.
    connect(RecDirCombo, &QComboBox::activated, this, [this](int index) { RecDirComboChange(index); });
    connect(this, &QFileDialog::currentChanged, this, [this](const QString &path) { SelectionChange(path); });
    // The upper end of the scroll range is the number of pixels that do not fit, which is what
    // WidenSidePanel expects.
    if (auto *sidebar = findChild<QListView *>(QStringLiteral("sidebar")))
        connect(sidebar->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
                [this](int, int lacking) { WidenSidePanel(lacking); });
    // The model reads folders in the background, so the real widths of their entries are known
    // only at this signal.
    if (auto *list = findChild<QTreeView *>(QStringLiteral("treeView")))
        if (auto *files = qobject_cast<QFileSystemModel *>(list->model()))
            connect(files, &QFileSystemModel::directoryLoaded, this, [this] { WidenColumnsToContents(); });
}

// Finds the edit by the object name Qt gives it; null if there is none, which callers have to
// check.
QLineEdit *TOpenPlxFileDialog::FileNameEdit() const
{
    return findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

void TOpenPlxFileDialog::SetFilter(const std::string &filter)
{
    setNameFilters(NameFiltersFromFilter(filter));
}

// The index counts from 1; one outside the list leaves the selection as it is.
void TOpenPlxFileDialog::SetFilterIndex(int index)
{
    const QStringList filters = nameFilters();
    if (index >= 1 && index <= filters.size())
        selectNameFilter(filters[index - 1]);
}

// Counts from 1 as well; a filter that is not found gives -1 + 1 = 0.
int TOpenPlxFileDialog::FilterIndex() const
{
    return static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
}

// A bare name such as "report.txt" has the path "." and leaves the folder unchanged. When the
// named folder does not exist, only the name is taken over.
void TOpenPlxFileDialog::SetFileName(const std::string &fileName)
{
    const QFileInfo info(QString::fromStdString(fileName));
    if (info.path() != QLatin1String(".") && info.dir().exists())
        setDirectory(info.dir());
    selectFile(info.fileName());
}

std::string TOpenPlxFileDialog::FileName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? std::string() : files.first().toStdString();
}

bool TOpenPlxFileDialog::ReadOnlyChecked() const
{
    return m_readOnly->isChecked();
}

void TOpenPlxFileDialog::HideReadOnlyChoice()
{
    // Cleared before hiding, so that ReadOnlyChecked() cannot report a choice the user no longer
    // sees.
    m_readOnly->setChecked(false);
    m_readOnly->hide();
}

bool TOpenPlxFileDialog::Execute()
{
    return exec() == QDialog::Accepted;
}

void TOpenPlxFileDialog::showEvent(QShowEvent *event)
{
    // Only the first showing prepares the dialog; the call is virtual, so the save dialog's own
    // DialogShow runs for it.
    if (!m_shownOnce) {
        m_shownOnce = true;
        DialogShow();
    }
    QFileDialog::showEvent(event);
}

void TOpenPlxFileDialog::DialogShow()
{
    if (RegistryRoot.empty())
        RegistryRoot = "Software\\Dravikon";
    LoadRecentDirs();
    const QString initial = directory().absolutePath();
    AddRecentDir((initial.isEmpty() ? QDir::currentPath() : initial).toStdString());
    FillRecentCombo();
    SelectionChange({});
    FileInfoPanel->setVisible(!TextFileMode);
    FitToColumns();
}

// Gives the side panel and the file list the width they ask for, enlarging the dialog where
// needed. If they want 150 and 500 with a handle of 5 and the splitter is 600 wide, 55 are
// lacking. When the screen does not allow that much, the side panel still gets its width and the
// list takes the rest.
void TOpenPlxFileDialog::FitToColumns()
{
    auto *splitter = findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!splitter || splitter->count() < 2)
        return;
    const int side = std::max(splitter->sizes().value(0), SidePanelWidth());
    const int list = FitListColumns();
    // The dialog grows by what the side panel and the list lack; never past the screen.
    const int lacking = side + list + splitter->handleWidth() - splitter->width();
    if (lacking > 0) {
        const int room = screen() ? screen()->availableGeometry().width() : width() + lacking;
        resize(std::min(width() + lacking, room), height());
        // Lays the dialog out at once; otherwise the splitter would still report its old width
        // below.
        layout()->activate();
    }
    splitter->setSizes({side, splitter->width() - splitter->handleWidth() - side});
}

// Room for the vertical scroll bar is included whether or not it shows, so that its appearing does
// not cover the entries.
int TOpenPlxFileDialog::SidePanelWidth() const
{
    const auto *sidebar = findChild<QListView *>(QStringLiteral("sidebar"));
    if (!sidebar)
        return 0;
    return widestEntry(*sidebar) + 2 * sidebar->frameWidth() + sidebar->verticalScrollBar()->sizeHint().width();
}

// Widens the columns by sample texts, since the folder may not have been read yet, and returns the
// width the whole list needs, or 0 without a list. No column gets narrower.
int TOpenPlxFileDialog::FitListColumns()
{
    auto *files = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!files)
        return 0;
    QHeaderView *header = files->header();
    const QFontMetrics metrics(files->font());
    const int padding = 3 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                        style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const QStringList samples = sampleColumnTexts();
    header->resizeSection(0, std::max(header->sectionSize(0), metrics.horizontalAdvance(QLatin1Char('w')) * 26));
    // Section 0 is the file name, so sample 0 belongs to section 1. The loop stops at whichever
    // runs out first, samples or columns.
    for (int section = 1; section <= samples.size() && section < header->count(); ++section) {
        const QString title = files->model()->headerData(section, Qt::Horizontal).toString();
        const int wanted = std::max(metrics.horizontalAdvance(samples[section - 1]),
                                    header->fontMetrics().horizontalAdvance(title)) +
                           padding;
        header->resizeSection(section, std::max(header->sectionSize(section), wanted));
    }
    return header->length() + 2 * files->frameWidth() + files->verticalScrollBar()->sizeHint().width();
}

// Moves width from the file list to the side panel, at most half of the list: with 80 lacking and
// a list of 100, it moves 50. The move alters the scroll range and may bring another call; a range
// of 0 ends the series.
void TOpenPlxFileDialog::WidenSidePanel(int lacking)
{
    auto *splitter = findChild<QSplitter *>(QStringLiteral("splitter"));
    if (lacking <= 0 || !splitter || splitter->count() < 2)
        return;
    QList<int> sizes = splitter->sizes();
    const int moved = std::min(lacking, sizes[1] / 2);
    splitter->setSizes({sizes[0] + moved, sizes[1] - moved});
}

void TOpenPlxFileDialog::WidenColumnsToContents()
{
    auto *files = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!files)
        return;
    QHeaderView *header = files->header();
    // sizeHintForColumn is protected in QTreeView but public in its base class, hence the cast;
    // being virtual, it still runs the tree's version. The name column is left alone.
    for (int section = 1; section < header->count(); ++section)
        header->resizeSection(section, std::max(header->sectionSize(section),
                                                static_cast<QAbstractItemView *>(files)->sizeHintForColumn(section)));
}

// Reads File1, File2 and so on up to the first empty one, so the stored numbers must have no gaps.
// Folders that no longer exist are skipped without ending the reading: if File1 is gone, File2
// becomes the first entry.
void TOpenPlxFileDialog::LoadRecentDirs()
{
    m_recentDirs.clear();
    const TPlxIniFile settings = openSettings(RegistryRoot);
    for (int k = 1;; ++k) {
        const std::string folder = settings.ReadString(RecentSection, "File" + std::to_string(k), "");
        if (folder.empty())
            break;
        if (folderExists(folder) && static_cast<int>(m_recentDirs.size()) < MaxRecentDirs)
            m_recentDirs.push_back(folder);
    }
}

void TOpenPlxFileDialog::SaveRecentDirs() const
{
    TPlxIniFile settings = openSettings(RegistryRoot);
    // Without this, a list that has become shorter would leave its old higher numbers behind, and
    // LoadRecentDirs would read on into them.
    settings.EraseSection(RecentSection);
    for (std::size_t i = 0; i < m_recentDirs.size(); ++i)
        settings.WriteString(RecentSection, "File" + std::to_string(i + 1), m_recentDirs[i]);
}

// Puts the folder first and removes its earlier entry, so a folder appears once: adding B to A, B,
// C gives B, A, C. Beyond MaxRecentDirs the oldest entry drops out.
void TOpenPlxFileDialog::AddRecentDir(const std::string &folder)
{
    m_recentDirs.erase(std::remove_if(m_recentDirs.begin(), m_recentDirs.end(),
                                      [&](const std::string &known) { return SameFileName(known, folder); }),
                       m_recentDirs.end());
    m_recentDirs.insert(m_recentDirs.begin(), folder);
    if (static_cast<int>(m_recentDirs.size()) > MaxRecentDirs)
        m_recentDirs.resize(MaxRecentDirs);
}

// The rows keep the order of m_recentDirs, because RecDirComboChange uses the row as an index into
// it.
void TOpenPlxFileDialog::FillRecentCombo()
{
    RecDirCombo->clear();
    for (const std::string &folder : m_recentDirs)
        RecDirCombo->addItem(QString::fromStdString(folder));
    RecDirCombo->setCurrentIndex(m_recentDirs.empty() ? -1 : 0);
}

void TOpenPlxFileDialog::RecDirComboChange(int index)
{
    if (index < 0 || index >= static_cast<int>(m_recentDirs.size()))
        return;
    // This has to be a copy: AddRecentDir rearranges the list while it still compares with and
    // inserts this text.
    const std::string folder = m_recentDirs[static_cast<std::size_t>(index)];
    if (!folderExists(folder)) {
        // A folder that has vanished since it was listed is dropped, and the dialog stays where it
        // is.
        m_recentDirs.erase(m_recentDirs.begin() + index);
        FillRecentCombo();
        return;
    }
    AddRecentDir(folder);
    FillRecentCombo();
    // Going there keeps whatever name the user has typed.
    const QString typed = FileNameEdit() ? FileNameEdit()->text() : QString();
    setDirectory(QString::fromStdString(folder));
    if (FileNameEdit())
        FileNameEdit()->setText(typed);
}

void TOpenPlxFileDialog::SelectionChange(const QString &path)
{
    // The order is that in which OnFileInfo fills its strings: each string goes to the label with
    // the same index, so TPlxInfoStrings may not hold more than these six. The labels are cleared
    // first, so a folder or an empty selection shows no facts of the file before.
    QLabel *labels[] = {TitleLabel, FileTitle, VarLab, CaseLab, Vars, Cases};
    for (QLabel *label : labels)
        label->clear();
    if (path.isEmpty() || !QFileInfo(path).isFile() || !OnFileInfo)
        return;
    TPlxInfoStrings info;
    OnFileInfo(path.toStdString(), info);
    for (std::size_t i = 0; i < info.size(); ++i)
        labels[i]->setText(QString::fromStdString(info[i]));
}

void TOpenPlxFileDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        const std::string chosen = FileName();
        if (!chosen.empty()) {
            // A chosen folder is itself the one used last.
            const QFileInfo info(QString::fromStdString(chosen));
            // For the file "/data/a.txt" this adds "/data"; for the chosen folder "/data" it adds
            // "/data" too, not its parent.
            AddRecentDir((info.isDir() ? info.absoluteFilePath() : info.absolutePath()).toStdString());
            SaveRecentDirs();
        }
    }
    QFileDialog::done(result);
}

TSavePlxFileDialog::TSavePlxFileDialog(QWidget *parent) : TOpenPlxFileDialog(parent)
{
    setObjectName(QStringLiteral("SavePlxFileDialog"));
    // The base constructor has already set the dialog up for opening an existing file; these calls
    // replace that.
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // The name chosen here may still get its type's extension: the write
    // road asks before replacing, about the file really written.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    HideReadOnlyChoice();

    ExportAllPanel = new QWidget;
    ExportAllPanel->setObjectName(QStringLiteral("ExportAllPanel"));
    auto *row = new QHBoxLayout(ExportAllPanel);
    row->setContentsMargins(0, 0, 0, 0);
    ExportAll = new QCheckBox(tr("Export all pages"));
    ExportAll->setObjectName(QStringLiteral("ExportAll"));
    row->addWidget(ExportAll);
    row->addStretch();
    RecDirPanel->layout()->addWidget(ExportAllPanel);
    ExportAllPanel->hide();

    connect(this, &QFileDialog::filterSelected, this, [this] { TypeChange(); });
    if (QLineEdit *edit = FileNameEdit())
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
            // Keeps the text before the latest change, by which TypeChange can tell an extension
            // switched by the dialog itself.
            m_previousText = m_currentText;
            m_currentText = text;
        });
}

// Collects one extension per name filter, in their order, so that FilterIndex() - 1 finds the
// matching one. "Excel (*.xlsx *.xls)" gives "*.xlsx" and, without the star, ".xlsx"; a plain "*"
// gives an empty text and "*.*" gives ".*". The last opening bracket is taken, as the description
// may contain brackets of its own.
void TSavePlxFileDialog::ParseFilterExts()
{
    m_filterExts.clear();
    for (const QString &filter : nameFilters()) {
        // "Description (*.xlsx *.xls)": the first pattern's extension.
        const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
        QString pattern = open < 0 ? filter : filter.mid(open + 1).chopped(1);
        pattern = pattern.section(QLatin1Char(' '), 0, 0).section(QLatin1Char(';'), 0, 0);
        m_filterExts.push_back(pattern.mid(1).toLower().toStdString());
    }
    const int index = FilterIndex();
    if (index >= 1 && index <= static_cast<int>(m_filterExts.size()))
        setDefaultSuffix(QString::fromStdString(m_filterExts[static_cast<std::size_t>(index - 1)]).mid(1));
}

void TSavePlxFileDialog::DialogShow()
{
    // TypeChange looks its extension up in this list, so the list must be filled before it runs at
    // the end.
    ParseFilterExts();
    ExportAllPanel->setVisible(ShowExportAll);
    TOpenPlxFileDialog::DialogShow();
    TypeChange();
}

void TSavePlxFileDialog::TypeChange()
{
    const int index = FilterIndex();
    if (index < 1 || index > static_cast<int>(m_filterExts.size()) || !FileNameEdit())
        return;
    const QString wanted = QString::fromStdString(m_filterExts[static_cast<std::size_t>(index - 1)]);
    setDefaultSuffix(wanted.mid(1));
    // Only the last extension is replaced: "a.b.txt" becomes "a.b.xlsx".
    const auto withWantedExtension = [&wanted](const QString &text) {
        return QFileInfo(text).completeBaseName() + wanted;
    };
    QString typed = FileNameEdit()->text();
    // The file dialog switches a typed extension by itself; undone here so
    // that the rules below decide (a folder's name or an all-files type
    // keeps the text as typed).
    if (!m_previousText.isEmpty() && typed != m_previousText && withWantedExtension(m_previousText) == typed)
        typed = m_previousText;
    const QFileInfo name(typed);
    const QString extension = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    // A pattern that names no extension ("*", "*.*") keeps what was typed.
    const bool keepTyped = typed.isEmpty() || QFileInfo(directory(), typed).isDir() ||
                           extension.toLower() == wanted || wanted.isEmpty() || wanted.contains(QLatin1Char('*'));
    const QString shown = keepTyped ? typed : withWantedExtension(typed);
    // Setting even the same text would move the cursor to the end and clear the undo history.
    if (shown != FileNameEdit()->text())
        FileNameEdit()->setText(shown);
}

} // namespace zav
