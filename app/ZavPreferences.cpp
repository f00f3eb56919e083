/*
 * Runs a three-page settings dialog whose edits stay in its widgets until OK, except the theme,
 * which is applied to the running program as soon as it is picked. The constructor builds the
 * widgets and connections, FormShow loads current values and remembers the theme in force, and
 * done either writes the settings through storeAccepted or puts a changed theme and its colour
 * back. The flag m_themeLive limits live theme changes to the time between the end of FormShow and
 * the start of done. The main window, settings file and compass object are reached through globals
 * that are tested for null first.
 */
#include "app/ZavPreferences.h"

#include "app/AppTheme.h"
#include "app/GlobalPrefs.h"
#include "app/ZavFrame.h"
#include "datamodel/CompassObj.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ui/RecentFileList.h"
#include "foundation/ui/ThemeColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zav {


namespace {

// The box has no parent yet; the layout it is added to gives it one. A single & in the caption
// marks the shortcut letter and && shows one ampersand, so "&save && restore" reads "save &
// restore".
QCheckBox *checkBox(const char *name, const char *caption, bool checked)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

} // namespace

TZavPreferences::TZavPreferences(QWidget *parent) : TBaseBBDialog(QStringLiteral("ZavPreferences"), parent)
{
    setWindowTitle(QStringLiteral("Program Preferences"));
    SetHelpContext(906);
    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(buildGeneralPage(), QStringLiteral("General"));
    PageControl->addTab(buildWarningsPage(), QStringLiteral("Warnings"));
    PageControl->addTab(buildCompassPage(), QStringLiteral("Compass"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addWidget(PageControl);
    // The pages must be built before this point, because the member pointers passed here are null
    // until then. The last argument is the Qt property that holds the widget's value. RecentFiles
    // is not registered; FormShow and storeAccepted carry its value themselves.
    StoreOption(AutoRestore, QStringLiteral("Checked"), "checked");
    StoreOption(CreateBAKFiles, QStringLiteral("Checked"), "checked");
    StoreOption(GridDataEditor, QStringLiteral("Checked"), "checked");
    StoreOption(GridResWin, QStringLiteral("Checked"), "checked");
    StoreOption(GroupVer1, QStringLiteral("Checked"), "checked");
    StoreOption(ThemeCombo, QStringLiteral("ItemIndex"), "currentIndex");
    // The flag is still false during construction, so an index set before FormShow has finished
    // does not switch the program's theme.
    connect(ThemeCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_themeLive)
            ThemeComboChange(index);
    });
    resize(440, 400);
}

QWidget *TZavPreferences::buildGeneralPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    AutoRestore = checkBox("AutoRestore", "Automatically &save && restore desktop", false);
    CreateBAKFiles = checkBox("CreateBAKFiles", "Create &backup data files (.~za && .~zd)", true);
    GroupVer1 = checkBox("GroupVer1", "Con&vert Zavina Version 1 files to subgrouped data.", false);
    RecentFiles = new QSpinBox;
    RecentFiles->setObjectName(QStringLiteral("RecentFiles"));
    // The spin box clamps to this range, so a larger stored count is shown as MaxRecentFiles.
    RecentFiles->setRange(0, TGlobalPrefs::MaxRecentFiles);
    RecentFiles->setValue(TGlobalPrefs::DefaultRecentFiles);
    auto *recentLabel = new QLabel(QStringLiteral("&Entries on recent file list"));
    recentLabel->setBuddy(RecentFiles);
    auto *recentRow = new QHBoxLayout;
    recentRow->addWidget(recentLabel);
    recentRow->addWidget(RecentFiles);
    recentRow->addStretch();
    GridGroup = new QGroupBox(QStringLiteral("Display grid in:"));
    GridGroup->setObjectName(QStringLiteral("GridGroup"));
    GridDataEditor = checkBox("GridDataEditor", "&Data editor", true);
    GridResWin = checkBox("GridResWin", "Result &notebook", false);
    auto *gridLayout = new QVBoxLayout(GridGroup);
    gridLayout->addWidget(GridDataEditor);
    gridLayout->addWidget(GridResWin);
    ThemeCombo = new QComboBox;
    ThemeCombo->setObjectName(QStringLiteral("ThemeCombo"));
    // The position in ThemeNames becomes the combo index, which is passed unchanged to ApplyTheme
    // and ThemePageColor, so the order of names must match theirs.
    for (const char *name : ThemeNames)
        ThemeCombo->addItem(QString::fromLatin1(name));
    ThemeCombo->setCurrentIndex(0);
    auto *themeLabel = new QLabel(QStringLiteral("&Theme:"));
    themeLabel->setBuddy(ThemeCombo);
    auto *themeRow = new QHBoxLayout;
    themeRow->addWidget(themeLabel);
    themeRow->addWidget(ThemeCombo, 1);
    for (QWidget *widget : std::initializer_list<QWidget *>{AutoRestore, CreateBAKFiles, GroupVer1})
        layout->addWidget(widget);
    layout->addLayout(recentRow);
    layout->addWidget(GridGroup);
    layout->addLayout(themeRow);
    layout->addStretch();
    return page;
}

QWidget *TZavPreferences::buildWarningsPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *text = new QLabel(QStringLiteral(
        "By default Zavina displays warning messages during various operations. Experienced users may wish to skip "
        "these warnings by unchecking the appropriate boxes below."));
    text->setWordWrap(true);
    OptWarnings = new QListWidget;
    OptWarnings->setObjectName(QStringLiteral("OptWarnings"));
    // Rows follow the order of WarningKeys, and FormShow and storeAccepted use the row number as
    // the index into that array. Sorting or inserting rows here would attach a check mark to the
    // wrong key.
    for (const TWarningKey &warning : WarningKeys) {
        auto *item = new QListWidgetItem(QString::fromUtf8(warning.Caption), OptWarnings);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    EnableAllBtn = new QPushButton(QStringLiteral("&Enable All"));
    EnableAllBtn->setObjectName(QStringLiteral("EnableAllBtn"));
    DisableAllBtn = new QPushButton(QStringLiteral("&Disable All"));
    DisableAllBtn->setObjectName(QStringLiteral("DisableAllBtn"));
    connect(EnableAllBtn, &QPushButton::clicked, this, [this] { SetAllWarnings(true); });
    connect(DisableAllBtn, &QPushButton::clicked, this, [this] { SetAllWarnings(false); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(EnableAllBtn);
    buttons->addWidget(DisableAllBtn);
    buttons->addStretch();
    layout->addWidget(text);
    layout->addWidget(OptWarnings, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget *TZavPreferences::buildCompassPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    // One row per compass point: point 1 is in row 0 and point 16 in row 15.
    CompassGrid = new QTableWidget(16, 2);
    CompassGrid->setObjectName(QStringLiteral("CompassGrid"));
    CompassGrid->setHorizontalHeaderLabels({QStringLiteral("Direction"), QStringLiteral("Abbreviation")});
    CompassGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    CompassGrid->verticalHeader()->hide();
    ResetEnglishBtn = new QPushButton(QStringLiteral("Reset to English"));
    ResetEnglishBtn->setObjectName(QStringLiteral("ResetEnglishBtn"));
    connect(ResetEnglishBtn, &QPushButton::clicked, this, &TZavPreferences::ResetToEnglish);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ResetEnglishBtn);
    buttons->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("Customize compass abbreviations:")));
    layout->addWidget(CompassGrid, 1);
    layout->addLayout(buttons);
    return page;
}

void TZavPreferences::FormShow()
{
    TBaseBBDialog::FormShow();
    RecentFiles->setValue(GlobalPrefs->GetRecentFiles());
    for (int row = 0; row < OptWarnings->count(); ++row)
        OptWarnings->item(row)->setCheckState(DialogKeyShown(WarningKeys[static_cast<std::size_t>(row)].Key) ? Qt::Checked : Qt::Unchecked);
    // Without a compass object both cells stay empty. The full name is made read-only, leaving the
    // abbreviation as the editable column. setItem deletes the item it replaces, so showing the
    // dialog again does not pile up cells.
    for (int point = 1; point <= 16; ++point) {
        auto *name = new QTableWidgetItem(QString::fromStdString(CompassObj ? CompassObj->GetFullName(point) : ""));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        CompassGrid->setItem(point - 1, 0, name);
        CompassGrid->setItem(point - 1, 1,
                             new QTableWidgetItem(QString::fromStdString(CompassObj ? CompassObj->GetAbbrev(point) : "")));
    }
    PageControl->setCurrentIndex(0);
    // Taken before live switching starts, so that done can compare with and return to the state
    // from before the user's first pick.
    SavedThemeIndex = CurrentThemeIndex();
    SavedColor = GlobalPrefs->GetThemeColor();
    // An index below 0 means that nothing is selected; just then the current theme is filled in,
    // otherwise the combo box keeps its selection.
    if (ThemeCombo->currentIndex() < 0)
        ThemeCombo->setCurrentIndex(SavedThemeIndex);
    // Set last, so that the selection made above does not run ThemeComboChange.
    m_themeLive = true;
}

// Applies the theme and stores its page colour before the main window and this dialog are
// recoloured. The colour is thus already changed in GlobalPrefs before OK, which is why done has
// to restore it on Cancel.
void TZavPreferences::ThemeComboChange(int index)
{
    ApplyTheme(index);
    GlobalPrefs->SetThemeColor(QColorToTColor(ThemePageColor(index)));
    if (ZavFrame)
        ZavFrame->ApplyColors();
    applyDialogColor();
}

void TZavPreferences::applyDialogColor()
{
    ApplyThemeColor(this);
}

// Changes the check marks alone; the keys are written by storeAccepted, so Cancel still discards
// the change.
void TZavPreferences::SetAllWarnings(bool checked)
{
    for (int row = 0; row < OptWarnings->count(); ++row)
        OptWarnings->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Takes the defaults from a temporary compass object, so CompassObj keeps its abbreviations until
// OK. The full names in column 0 are left as they are.
void TZavPreferences::ResetToEnglish()
{
    TZavCompassObj english;
    english.SetDefaults();
    for (int point = 1; point <= 16; ++point)
        CompassGrid->setItem(point - 1, 1, new QTableWidgetItem(QString::fromStdString(english.GetAbbrev(point))));
}

// Copies the widgets' values to their stores; done calls it for an accepted dialog.
// CreateBAKFiles, GroupVer1 and the two grid boxes are not handled here, since the constructor
// gave them to StoreOption.
void TZavPreferences::storeAccepted()
{
    GlobalPrefs->SetAutoRestore(AutoRestore->isChecked());
    // The open list takes the new limit at once, while the settings entry below is written
    // separately, even when there is no main window.
    if (ZavFrame)
        ZavFrame->RecentFileList->SetMaxRecFiles(RecentFiles->value());
    if (AppSettings)
        AppSettings->WriteString(TGlobalPrefs::Section, "RecentFiles_Value", std::to_string(RecentFiles->value()));
    GlobalPrefs->SetThemeColor(QColorToTColor(ThemePageColor(ThemeCombo->currentIndex())));
    for (int row = 0; row < OptWarnings->count(); ++row)
        SetDialogKeyShown(WarningKeys[static_cast<std::size_t>(row)].Key, OptWarnings->item(row)->checkState() == Qt::Checked);
    if (CompassObj) {
        // The list starts with the column heading, so an index equals the point number: row 0 goes
        // to index 1 and row 15 to index 16, 17 entries in all. A missing cell adds an empty
        // string, which keeps later points in place.
        std::vector<std::string> abbreviations{"Abbreviation"};
        for (int row = 0; row < 16; ++row) {
            const QTableWidgetItem *item = CompassGrid->item(row, 1);
            abbreviations.push_back(item ? item->text().trimmed().toStdString() : std::string());
        }
        CompassObj->AssignAbbrevs(abbreviations);
        CompassObj->SaveToSettings();
    }
}

// Any result but Accepted counts as a cancel. For example, if theme 0 was in force and the user
// picked 2, the current index 2 differs from the saved 0, so theme 0 and the saved colour are put
// back and the main window is recoloured. The base class is called last, after storing or
// restoring.
void TZavPreferences::done(int result)
{
    // Cleared first, so that a later index change while closing cannot apply a theme again.
    m_themeLive = false;
    if (result == QDialog::Accepted) {
        storeAccepted();
    } else if (CurrentThemeIndex() != SavedThemeIndex) {
        ApplyTheme(SavedThemeIndex);
        GlobalPrefs->SetThemeColor(SavedColor);
        if (ZavFrame)
            ZavFrame->ApplyColors();
    }
    TBaseBBDialog::done(result);
}

} // namespace zav
