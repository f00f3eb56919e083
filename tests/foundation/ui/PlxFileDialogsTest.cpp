/*
 * Checks the open and save dialogs: how filter strings become file types, how a typed name follows
 * the chosen type, and how recent folders and file information are shown. Recent folders travel
 * from one dialog to the next through the RecentDir section of the settings, so the tests set
 * RegistryRoot and read that section back. User actions are imitated by emitting the dialogs'
 * signals or by setting the name field directly.
 */
#include "foundation/PlxIniFile.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "foundation/ui/PrinterSelection.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

using namespace zav;

namespace {

// Gives each test its own temporary folder and settings file, so recent folders of one test never
// show up in another.
class PlxFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { CreateAppSettings(dir.file("settings.ini")); }
    void TearDown() override { FreeAppSettings(); }

    // Creates missing parents too and accepts a folder that already exists, so a test may ask for
    // the same name repeatedly.
    std::string folder(const std::string &name)
    {
        const auto path = dir.path() / name;
        std::filesystem::create_directories(path);
        return path.string();
    }
    // Reads File1, File2 and so on up to the first missing or empty entry. The numbering must have
    // no gap: with File1 and File3 alone, only the first would be returned.
    std::vector<std::string> storedDirs()
    {
        std::vector<std::string> dirs;
        for (int k = 1;; ++k) {
            const std::string value = AppSettings->ReadString("RecentDir", "File" + std::to_string(k), "");
            if (value.empty())
                return dirs;
            dirs.push_back(value);
        }
    }
    // The object name belongs to Qt's own widget dialog, so this finds nothing in a native file
    // dialog.
    QLineEdit *nameEdit(QFileDialog &dialog) { return dialog.findChild<QLineEdit *>("fileNameEdit"); }
    // Index counts from one. The signal is emitted by hand to imitate the user picking the type in
    // the list, which is the event the extension change hangs on.
    void chooseFilter(TSavePlxFileDialog &dialog, int index)
    {
        dialog.SetFilterIndex(index);
        emit dialog.filterSelected(dialog.selectedNameFilter());
    }

    zavtest::TempDir dir;
};

} // namespace

TEST(NameFiltersFromFilter, TurnsDescriptionPatternPairsIntoDialogFilters)
{
    // Descriptions and patterns alternate between the bars, and a semicolon between patterns
    // becomes the space Qt expects.
    EXPECT_EQ(NameFiltersFromFilter("Excel 2007/10|*.xlsx|Excel 97|*.xls|Text|*.txt;*.csv"),
              (QStringList{"Excel 2007/10 (*.xlsx)", "Excel 97 (*.xls)", "Text (*.txt *.csv)"}));
    // A description that already ends in its pattern does not get it a second time.
    EXPECT_EQ(NameFiltersFromFilter("Data files (*.zav)|*.zav"), QStringList{"Data files (*.zav)"});
}

TEST_F(PlxFileDialogsTest, SaveDialogSwitchesTheTypedExtensionWithTheFileType)
{
    TSavePlxFileDialog dialog;
    dialog.setDirectory(QString::fromStdString(folder("out")));
    dialog.SetFilter("Excel 2007/10|*.xlsx|Excel 97|*.xls|Text|*.txt;*.csv");
    // The second type is Excel 97, which is why the default suffix is xls before anything is
    // chosen.
    dialog.SetFilterIndex(2);
    dialog.show();
    // Each type contributes only its first pattern, so "*.txt;*.csv" yields .txt.
    EXPECT_EQ(dialog.FilterExts(), (std::vector<std::string>{".xlsx", ".xls", ".txt"}));
    EXPECT_EQ(dialog.defaultSuffix(), "xls");

    nameEdit(dialog)->setText("report.xls");
    chooseFilter(dialog, 1);
    EXPECT_EQ(nameEdit(dialog)->text(), "report.xlsx");
    EXPECT_EQ(dialog.defaultSuffix(), "xlsx");
    chooseFilter(dialog, 2);
    EXPECT_EQ(nameEdit(dialog)->text(), "report.xls");
    // Only the last extension is replaced, and it is recognised in capitals too: a.b.XLS becomes
    // a.b.txt.
    nameEdit(dialog)->setText("a.b.XLS");
    chooseFilter(dialog, 3);
    EXPECT_EQ(nameEdit(dialog)->text(), "a.b.txt");
    // A name without an extension gets the one of the chosen type appended.
    nameEdit(dialog)->setText("notes");
    chooseFilter(dialog, 1);
    EXPECT_EQ(nameEdit(dialog)->text(), "notes.xlsx");
}

TEST_F(PlxFileDialogsTest, AllFilesTypeKeepsTheTypedExtension)
{
    // Both spellings of the catch-all pattern must count as having no extension of their own;
    // otherwise report.xls would be changed.
    for (const char *allFiles : {"All files|*", "All files|*.*"}) {
        TSavePlxFileDialog dialog;
        dialog.setDirectory(QString::fromStdString(folder("out")));
        dialog.SetFilter(std::string("Excel 97|*.xls|") + allFiles);
        dialog.show();
        nameEdit(dialog)->setText("report.xls");
        chooseFilter(dialog, 2);
        EXPECT_EQ(nameEdit(dialog)->text(), "report.xls") << allFiles;
    }
}

TEST_F(PlxFileDialogsTest, ATypedExistingFolderIsLeftAlone)
{
    const std::string out = folder("out");
    // A folder whose name looks like an Excel file. Going by the extension alone, the change of
    // type would turn it into archive.xlsx and the user could no longer enter the folder.
    folder("out/archive.xls");
    TSavePlxFileDialog dialog;
    dialog.setDirectory(QString::fromStdString(out));
    dialog.SetFilter("Excel 2007/10|*.xlsx|Excel 97|*.xls");
    dialog.show();
    nameEdit(dialog)->setText("archive.xls");
    chooseFilter(dialog, 1);
    EXPECT_EQ(nameEdit(dialog)->text(), "archive.xls");
}

TEST_F(PlxFileDialogsTest, RecentFoldersKeepTheTenNewestAndDropVanishedOnes)
{
    std::vector<std::string> folders;
    // Eleven folders are one more than the list keeps. Each is accepted in a dialog of its own, so
    // the list has to survive through the settings.
    for (int i = 1; i <= 11; ++i) {
        folders.push_back(folder("d" + std::to_string(i)));
        zavtest::writeFileBytes(std::filesystem::path(folders.back()) / "f.zav", "x");
        TOpenPlxFileDialog dialog;
        dialog.RegistryRoot = AppSettingsKey;
        dialog.SetFileName(folders.back() + "/f.zav");
        dialog.show();
        dialog.selectFile(QString::fromStdString(folders.back() + "/f.zav"));
        // QFileDialog makes accept() protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&dialog, "accept");
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << i;
    }
    const std::vector<std::string> stored = storedDirs();
    ASSERT_EQ(stored.size(), 10u);
    // The newest comes first: d11 leads, d2 is last and d1 has dropped out.
    EXPECT_EQ(stored.front(), folders[10]);
    EXPECT_EQ(stored.back(), folders[1]);

    // Removing d6 leaves nine of the ten stored folders. The dialog stands in d11, which is
    // already in the list and adds no entry.
    std::filesystem::remove_all(folders[5]);
    TOpenPlxFileDialog dialog;
    dialog.RegistryRoot = AppSettingsKey;
    dialog.setDirectory(QString::fromStdString(folders[10]));
    dialog.show();
    EXPECT_EQ(dialog.RecDirCombo->count(), 9);
    EXPECT_EQ(dialog.RecDirCombo->findText(QString::fromStdString(folders[5])), -1);
    EXPECT_EQ(dialog.RecDirCombo->currentText().toStdString(), folders[10]);
}

TEST_F(PlxFileDialogsTest, RecentFoldersDifferingInCaseAreTwoFolders)
{
    TOpenPlxFileDialog dialog;
    dialog.AddRecentDir("/data/Run");
    dialog.AddRecentDir("/data/run");
    // Adding a known folder again moves it to the front instead of listing it twice.
    dialog.AddRecentDir("/data/Run");
    EXPECT_EQ(dialog.RecentDirs(), (std::vector<std::string>{"/data/Run", "/data/run"}));
}

TEST_F(PlxFileDialogsTest, CancelWritesNoFoldersAndChoosingARecentFolderGoesThere)
{
    const std::string a = folder("a"), b = folder("b");
    AppSettings->WriteString("RecentDir", "File1", b);
    TOpenPlxFileDialog dialog;
    dialog.RegistryRoot = AppSettingsKey;
    dialog.setDirectory(QString::fromStdString(a));
    dialog.show();
    // The current folder a and the stored folder b make two entries, with b at index 1.
    ASSERT_EQ(dialog.RecDirCombo->count(), 2);
    nameEdit(dialog)->setText("typed.zav");
    // Changing the folder must keep the name typed so far, and the chosen folder moves to the top
    // of the list.
    emit dialog.RecDirCombo->activated(1);
    EXPECT_EQ(dialog.directory().absolutePath().toStdString(), b);
    EXPECT_EQ(dialog.RecDirCombo->itemText(0).toStdString(), b);
    EXPECT_EQ(nameEdit(dialog)->text(), "typed.zav");
    dialog.reject();
    // The settings still hold just b: neither the visit to a nor the new order is written on
    // cancel.
    EXPECT_EQ(storedDirs(), std::vector<std::string>{b});
}

// Without a printer the PDF file is named in the program's save dialog,
// which offers and keeps the folders used last.
TEST_F(PlxFileDialogsTest, PrintingWithoutAPrinterNamesThePdfInTheSaveDialog)
{
    // With a default printer there would be no PDF question to answer, so the test cannot run on
    // such a machine.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer is installed";
    const std::string paper = folder("paper");
    QString title;
    // The answer has to be arranged first, because the call below does not return until its dialog
    // is closed.
    zavtest::ChooseInNextFileDialog<TSavePlxFileDialog>(paper + "/report.pdf", title);
    QPrinter printer;
    ASSERT_TRUE(ChooseDefaultPrinterOrPdf(printer, nullptr));
    EXPECT_EQ(title, "Print to PDF File");
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName().toStdString(), paper + "/report.pdf");
    EXPECT_EQ(storedDirs().front(), paper);
}

TEST_F(PlxFileDialogsTest, InformationPanelShowsWhatTheCallerFindsInTheSelectedFile)
{
    zavtest::writeFileBytes(dir.file("wind.zav"), "x");
    TOpenPlxFileDialog dialog;
    dialog.RegistryRoot = AppSettingsKey;
    // The six strings are three labels and three values: the title follows its own label, while
    // the two counts come after both of theirs. So "4" lands in Vars and "120" in Cases.
    dialog.OnFileInfo = [](const std::string &, TPlxInfoStrings &info) {
        info = {"Title:", "Wind directions", "Variables:", "Cases:", "4", "120"};
    };
    dialog.setDirectory(QString::fromStdString(dir.path().string()));
    dialog.show();
    EXPECT_TRUE(dialog.FileInfoPanel->isVisible());
    emit dialog.currentChanged(QString::fromStdString(dir.file("wind.zav").string()));
    EXPECT_EQ(dialog.FileTitle->text(), "Wind directions");
    EXPECT_EQ(dialog.Vars->text(), "4");
    EXPECT_EQ(dialog.Cases->text(), "120");
    // The callback returns the same strings for any name, so an empty title shows that a file that
    // does not exist gets no information.
    emit dialog.currentChanged(QString::fromStdString(dir.file("missing.zav").string()));
    EXPECT_EQ(dialog.FileTitle->text(), "");

    TOpenPlxFileDialog textDialog;
    textDialog.TextFileMode = true;
    textDialog.show();
    EXPECT_FALSE(textDialog.FileInfoPanel->isVisible());
}

TEST_F(PlxFileDialogsTest, RendersTheExtraControlsReadably)
{
    TSavePlxFileDialog dialog;
    dialog.RegistryRoot = AppSettingsKey;
    dialog.ShowExportAll = true;
    dialog.SetFilter("Excel 2007/10|*.xlsx|Excel 97|*.xls");
    dialog.setDirectory(QString::fromStdString(dir.path().string()));
    dialog.resize(760, 520);
    dialog.show();
    // Lets the layout settle and the window paint before its widths are read and the picture is
    // taken.
    QTest::qWait(30);
    EXPECT_TRUE(dialog.ExportAll->isVisible());
    EXPECT_GE(dialog.ExportAll->width(), dialog.ExportAll->sizeHint().width());
    const QString folder = QCoreApplication::applicationDirPath() + "/rendered";
    QDir().mkpath(folder);
    ASSERT_TRUE(dialog.grab().toImage().save(folder + "/SavePlxFileDialog.png"));
}

TEST_F(PlxFileDialogsTest, OpensWideEnoughForItsColumnsAndSidePanel)
{
    // This folder and the file below are the two rows the test later waits for; the long name also
    // serves as the side panel entry.
    const std::string long_folder = folder("zav-e2e-home-folder");
    zavtest::writeFileBytes(dir.file("field.csv"), "Site,Bearing\r\n");
    // Both modes are tried because the information panel is hidden in text mode, which changes the
    // room the dialog needs.
    for (bool textMode : {false, true}) {
        SCOPED_TRACE(textMode);
        TOpenPlxFileDialog dialog;
        dialog.RegistryRoot = AppSettingsKey;
        dialog.TextFileMode = textMode;
        dialog.setSidebarUrls({QUrl::fromLocalFile(QString::fromStdString(long_folder))});
        dialog.setDirectory(QString::fromStdString(dir.path().string()));
        // As a side panel narrowed in an earlier session comes back.
        dialog.findChild<QSplitter *>("splitter")->setSizes({40, 400});
        dialog.show();
        auto *files = dialog.findChild<QTreeView *>("treeView");
        auto *sidebar = dialog.findChild<QListView *>("sidebar");
        ASSERT_TRUE(files && sidebar);
        // The file list fills in the background.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files->model()->rowCount(files->rootIndex()) >= 2; }));
        // Gives the columns a moment to adjust after the rows have arrived.
        QTest::qWait(20);
        // Columns 1 to 3 are those after the file name; the name column at 0 is not checked.
        for (int section = 1; section <= 3; ++section)
            EXPECT_GE(files->header()->sectionSize(section),
                      static_cast<QAbstractItemView *>(files)->sizeHintForColumn(section))
                << section;
        const QString entry = sidebar->model()->index(0, 0).data().toString();
        EXPECT_EQ(entry, "zav-e2e-home-folder");
        // The entry needs its text and its icon side by side, so the visible width must exceed
        // both together.
        EXPECT_GT(sidebar->viewport()->width(),
                  sidebar->fontMetrics().horizontalAdvance(entry) + sidebar->iconSize().width());
        // A maximum of zero means there is nothing to scroll sideways.
        EXPECT_EQ(sidebar->horizontalScrollBar()->maximum(), 0);
        // Growing to fit the content must stop at the screen's width.
        EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());
    }
}
