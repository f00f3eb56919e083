// The File and Data commands of the main window: the data set the new-file
// wizard describes, the filter and its line in the status window, import
// and export through the file dialogs' types (exports read back by
// Python), and the actions' states.
#include "tests/app/AppFixture.h"

#include "app/FileDataCommands.h"
#include "app/StatusWin.h"
#include "base/Exceptions.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ui/ImportPreview.h"
#include "datamodel/ui/RadioGroup.h"
#include "editor/DataFilterDialog.h"
#include "editor/NewFileDlg.h"
#include "editor/NewFileWizDlg.h"
#include "foundation/PlxIniFile.h"
#include "foundation/ui/AppNotifier.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "tests/platform/spreadsheet/ExternalReaders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

#include <filesystem>

using namespace zav;

namespace {

// Name and type number of each variable in order, so that one comparison checks the count, the
// order, the names and the types together.
std::vector<std::pair<std::string, int>> variables(const TZav2Dat &data)
{
    std::vector<std::pair<std::string, int>> list;
    // Variables are numbered from 1, so the count itself is the last valid index.
    for (int32_t i = 1; i <= data.GetVariableCount(); ++i)
        list.emplace_back(data.GetVariable(i)->Name, int(data.GetVariable(i)->VarType));
    return list;
}

// Answers the next modal dialog of type D when it appears.
template <typename D>
void whenShown(const std::function<void(D &)> &answer)
{
    // Call this before the command that opens the dialog, because the command does not return
    // until the dialog closes. The timer fires in the dialog's own event loop, after this function
    // has returned, so the answer is captured by value. It fires once: when another kind of widget
    // is modal at that moment, or none, the answer is dropped.
    QTimer::singleShot(0, [answer] {
        if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget()))
            answer(*dialog);
    });
}

// Wires the commands to the main window and keeps the three dialog hooks, so that a test may
// replace them without affecting the next one.
class FileDataCommandsTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the wiring dereferences the frame.
        AppFixture::SetUp();
        WireFileDataCommands(*frame);
        // Kept after the wiring, so these are the hooks in force when the test body starts.
        savedImport = ImportFileDialog;
        savedExport = ExportFileDialog;
        savedPreview = ImportPreviewDialog;
    }
    void TearDown() override
    {
        // The replacements capture locals of the test body by reference, and those are gone by
        // now. The hooks are therefore put back before the base class's teardown runs.
        ImportFileDialog = savedImport;
        ExportFileDialog = savedExport;
        ImportPreviewDialog = savedPreview;
        AppFixture::TearDown();
    }
    // Without a status window the text is empty, so a test looking for a line in it fails instead
    // of dereferencing null.
    QString statusText() const { return StatusWin ? StatusWin->FileInfo->text() : QString(); }

    decltype(ImportFileDialog) savedImport;
    decltype(ExportFileDialog) savedExport;
    decltype(ImportPreviewDialog) savedPreview;
};

} // namespace

TEST_F(FileDataCommandsTest, WizardChoicesBuildTheVariables)
{
    TNewFileWizardChoice vectors;
    vectors.DataType = vtAngles;
    // This layout alternates circular and linear columns: circ 1, lin 1, circ 2, lin 2. With two
    // circular and three linear columns, lin 3 has no partner and follows the pairs, and the group
    // variables come last.
    vectors.DataOrg = 1;
    vectors.NumDataColsLin = 2;
    vectors.DataColLabelsLin = {"circ 1", "circ 2"};
    vectors.NumLinVar = 3;
    vectors.LinLabels = {"lin 1", "lin 2", "lin 3"};
    vectors.AddSubgroups = true;
    // Two group variables but only one label: the second falls back to the name "Subgroup".
    vectors.NumGroupVar = 2;
    vectors.GroupLabels = {"site"};
    vectors.Title = "Wind at the pier";
    const auto data = BuildNewDataSet(vectors);
    // The types are compared as plain numbers, so a renumbered variable type fails here too.
    EXPECT_EQ(variables(*data), (std::vector<std::pair<std::string, int>>{{"circ 1", 1},
                                                                        {"lin 1", 12},
                                                                        {"circ 2", 1},
                                                                        {"lin 2", 12},
                                                                        {"lin 3", 12},
                                                                        {"site", 14},
                                                                        {"Subgroup", 14}}));
    EXPECT_EQ(data->Title, "Wind at the pier");

    // More circular columns than linear ones: the rest are circular.
    TNewFileWizardChoice moreCircular = vectors;
    moreCircular.DataType = vtTime;
    moreCircular.NumDataColsLin = 3;
    moreCircular.DataColLabelsLin = {"a", "b", "c"};
    // The count decides, not the labels: the three linear labels copied from above are still
    // there, but only "lin 1" is used.
    moreCircular.NumLinVar = 1;
    // Switching the groups off is enough to drop them, although the copied group count is still 2.
    moreCircular.AddSubgroups = false;
    EXPECT_EQ(variables(*BuildNewDataSet(moreCircular)),
              (std::vector<std::pair<std::string, int>>{{"a", 5}, {"lin 1", 12}, {"b", 5}, {"c", 5}}));

    TNewFileWizardChoice circularOnly;
    circularOnly.DataType = vtCompass;
    // Three columns with two labels: the third takes the name of its data type.
    circularOnly.NumCols = 3;
    circularOnly.ColLabels = {"x", "y"};
    EXPECT_EQ(variables(*BuildNewDataSet(circularOnly)),
              (std::vector<std::pair<std::string, int>>{{"x", 10}, {"y", 10}, {"Compass Direction", 10}}));

    TNewFileWizardChoice complex;
    complex.DataType = vtDate;
    complex.DataOrg = 2;
    // Without labels both variables are called "Date", so equal names are accepted in a new data
    // set.
    complex.NumVars = 2;
    complex.NumCols = 5; // ignored for this layout
    EXPECT_EQ(variables(*BuildNewDataSet(complex)), (std::vector<std::pair<std::string, int>>{{"Date", 11}, {"Date", 11}}));
}

TEST_F(FileDataCommandsTest, SimpleNewFileOpensTheEditorAndTheSwitchIsRemembered)
{
    start();
    // With the wizard switched off the command opens the simple dialog, which is the one answered
    // below.
    AppSettings->WriteBool("Zavina", "UseWizard", false);
    whenShown<TNewFileDlg>([](TNewFileDlg &dialog) {
        dialog.NewVars->setValue(3);
        dialog.accept();
    });
    frame->ExecuteAction(ActFileNew);
    ASSERT_NE(CurrentData, nullptr);
    EXPECT_EQ(variables(*CurrentData), (std::vector<std::pair<std::string, int>>{{"Angles", 1}, {"Angles", 1}, {"Angles", 1}}));
    // A new data set counts as modified at once, which is why the second New below has a question
    // about saving to answer.
    EXPECT_TRUE(CurrentData->IsModified());
    EXPECT_NE(StatusWin, nullptr);
    EXPECT_NE(DocumentWindow(awDataEditor), nullptr);

    // "Wizard" in the simple dialog: the wizard from now on.
    sink.Answer(mrNo); // save the new data?
    // This result closes the simple dialog, and the same command then goes on to open the wizard.
    whenShown<TNewFileDlg>([](TNewFileDlg &dialog) { dialog.done(TNewFileDlg::SwitchToWizard); });
    // Fires later than the zero timer above, when the wizard has taken the simple dialog's place
    // as the active modal widget.
    QTimer::singleShot(50, [] {
        if (auto *wizard = qobject_cast<TNewFileWizDlg *>(QApplication::activeModalWidget()))
            wizard->reject();
    });
    frame->ExecuteAction(ActFileNew);
    // The switch stays stored although the wizard itself was rejected. The default is false, so
    // true can only come from the settings.
    EXPECT_TRUE(AppSettings->ReadBool("Zavina", "UseWizard", false));
}

TEST_F(FileDataCommandsTest, FilterFollowsTheDialogAndABadTextChangesNothing)
{
    start();
    open(writeTwentyCases());
    ASSERT_NE(CurrentData, nullptr);
    // The opened file has two variables, so the added time variable becomes number 3.
    CurrentData->AddVariables(vtTime, -1, 1);
    CurrentData->SetVarName(3, "t");
    EXPECT_TRUE(enabled(ActDataFilter));
    EXPECT_FALSE(frame->Action(ActDataFilter)->isChecked());

    // Created just before the command, so that signals from opening the file and adding the
    // variable are not counted.
    QSignalSpy changed(&TAppNotifier::Instance(), &TAppNotifier::filterChanged);
    whenShown<TDataFilterDialog>([](TDataFilterDialog &dialog) {
        dialog.FilterData->setChecked(true);
        // The combo box counts from 0 and the data set from 1: index 2 is variable 3.
        dialog.FilterVar->setCurrentIndex(2);
        // The radio items start at 0 with the relation whose value is 1; frNone is not among them.
        dialog.CompType->SetItemIndex(frGreater - 1);
        dialog.Value->setText(QStringLiteral("14:30"));
        dialog.accept();
    });
    frame->ExecuteAction(ActDataFilter);
    // Lets queued events run before the signal count, the status line and the check mark are read.
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(CurrentData->FilterActive);
    EXPECT_EQ(CurrentData->FilterVar, 3);
    // Times are held as angles, 15 degrees to the hour: 14:30 is 14.5 hours, and 14.5 * 15 =
    // 217.5.
    EXPECT_NEAR(std::get<double>(CurrentData->GetVariable(3)->GetFilterValue()), 217.5, 1e-9);
    // The line shows the time with seconds although 14:30 was typed. The closing quote is left out
    // of the expected text.
    EXPECT_TRUE(statusText().contains(QStringLiteral("Filtering: t > '14:30:00"))) << statusText().toStdString();
    EXPECT_TRUE(frame->Action(ActDataFilter)->isChecked());

    // A text the variable cannot read: the error, and the filter as it was.
    EXPECT_THROW(ApplyDataFilter(*CurrentData, {true, 1, frLess, "north-east"}), EConvertError);
    EXPECT_EQ(CurrentData->FilterVar, 3);
    EXPECT_EQ(CurrentData->GetVariable(1)->FilterRelation, frNone);
    EXPECT_NEAR(std::get<double>(CurrentData->GetVariable(3)->GetFilterValue()), 217.5, 1e-9);

    ApplyDataFilter(*CurrentData, {false, 0, frEqual, ""});
    // The filter was changed directly and not through the action, so the window is refreshed by
    // hand before its text is read.
    StatusWin->RefreshInfo();
    EXPECT_FALSE(statusText().contains(QStringLiteral("Filtering:")));
    // Fails only when the action is enabled and checked at once; a disabled action may keep its
    // mark.
    EXPECT_FALSE(enabled(ActDataFilter) && frame->Action(ActDataFilter)->isChecked());
}

TEST_F(FileDataCommandsTest, ExportWritesTheChosenTypeUnderItsName)
{
    start();
    open(writeTwentyCases());
    ASSERT_TRUE(enabled(ActFileExport));
    // A stored type outside the dialog's list: the dialog must start at type 1 instead.
    AppSettings->WriteInteger("ImportExport", "ExFileType", 42);
    std::vector<int> offered;
    int chosenIndex = 9;
    std::string chosenName = dir.file("wind").string();
    // Records the type offered, then answers with the current values of the two locals. They are
    // captured by reference, so changing them below steers the second export.
    ExportFileDialog = [&](std::string &fileName, int &filterIndex) {
        offered.push_back(filterIndex);
        filterIndex = chosenIndex;
        fileName = chosenName;
        return true;
    };
    frame->ExecuteAction(ActFileExport);
    EXPECT_EQ(offered, std::vector<int>{1});
    EXPECT_EQ(AppSettings->ReadInteger("ImportExport", "ExFileType", 0), 9);
    // The name was given without an extension, and the chosen type added .csv.
    ASSERT_TRUE(std::filesystem::exists(dir.file("wind.csv")));

    chosenIndex = 2;
    // The name's extension disagrees with the chosen type; the type wins and wind.txt becomes
    // wind.xlsx.
    chosenName = dir.file("wind.txt").string();
    frame->ExecuteAction(ActFileExport);
    // The type chosen in the first export was stored and is now offered.
    EXPECT_EQ(offered.back(), 9);
    ASSERT_TRUE(std::filesystem::exists(dir.file("wind.xlsx")));

    // Stands after the checks that need no Python.
    ZAV_NEED_CHECKER(zavtest::HavePythonModule("openpyxl"), "python3-openpyxl");
    // A header and twenty cases make 21 rows, so rows[20] is the last case. The csv module returns
    // text, hence the quoted numbers.
    const auto csvRows = zavtest::RunPython("import csv, sys\n"
                                            "rows = list(csv.reader(open(sys.argv[1], newline='')))\n"
                                            "print(len(rows), rows[0], rows[1], rows[20])\n",
                                            dir.file("wind.csv"));
    ASSERT_TRUE(csvRows);
    EXPECT_EQ(*csvRows, "21 ['a', 'b'] ['0', '0'] ['285', '19']\n");
    // Here the numbers come back without quotes: the cells must hold numbers, not text.
    const auto xlsxRows = zavtest::RunPython("import openpyxl, sys\n"
                                             "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                             "rows = [[c.value for c in r] for r in ws.iter_rows()]\n"
                                             "print(len(rows), rows[0], rows[1], rows[20])\n",
                                             dir.file("wind.xlsx"));
    ASSERT_TRUE(xlsxRows);
    EXPECT_EQ(*xlsxRows, "21 ['a', 'b'] [0, 0] [285, 19]\n");
}

TEST_F(FileDataCommandsTest, ImportReplacesTheDataSetOnlyAfterThePreviewsOK)
{
    start();
    EXPECT_TRUE(enabled(ActFileImport));
    // The dialog's types count from 1, so a stored 0 is replaced by 1.
    AppSettings->WriteInteger("ImportExport", "InFileType", 0);
    int offered = -1, previewType = -1;
    ImportFileDialog = [&](std::string &fileName, int &filterIndex) {
        offered = filterIndex;
        filterIndex = 8;
        fileName = dir.file("wind.txt").string();
        return true;
    };
    // An empty pointer stands for a preview that was cancelled. The file is never opened here, so
    // it need not exist.
    ImportPreviewDialog = [&](int fileType, const std::string &, QWidget *) {
        previewType = fileType;
        return std::unique_ptr<TZav2Dat>();
    };
    frame->ExecuteAction(ActFileImport);
    EXPECT_EQ(offered, 1);
    // The preview receives the file type, not the dialog's index: entry 8 becomes type 18.
    EXPECT_EQ(previewType, 18);
    // The choice is remembered even though the preview was cancelled.
    EXPECT_EQ(AppSettings->ReadInteger("ImportExport", "InFileType", 0), 8);
    EXPECT_EQ(CurrentData, nullptr);

    // The accepted preview hands over ownership of the data set it built.
    ImportPreviewDialog = [&](int, const std::string &, QWidget *) {
        auto data = TZav2Dat::CreateWithVariable(vtAngles, "Imported", 3);
        data->GetVariable(1)->AddFloat(10);
        return data;
    };
    frame->ExecuteAction(ActFileImport);
    ASSERT_NE(CurrentData, nullptr);
    EXPECT_EQ(CurrentData->Title, "Imported");
    EXPECT_TRUE(CurrentData->IsModified());
    ASSERT_NE(StatusWin, nullptr);
    // Unlike New, an import brings up the status window but no data editor.
    EXPECT_EQ(DocumentWindow(awDataEditor), nullptr);
}

// A file is only read by an import, so its dialog offers no read-only box.
TEST_F(FileDataCommandsTest, TheImportDialogOffersNoReadOnlyChoice)
{
    start();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *files = qobject_cast<TOpenPlxFileDialog *>(QApplication::activeModalWidget());
        // A failed assertion leaves only this lambda, so seen stays false and the check at the end
        // fails as well.
        ASSERT_NE(files, nullptr);
        seen = true;
        EXPECT_EQ(files->windowTitle(), "Import data");
        // Looked at while the dialog is on screen, because the child of a hidden dialog is never
        // visible and the check would then prove nothing.
        EXPECT_FALSE(files->findChild<QCheckBox *>("ReadOnlyCheck")->isVisible());
        files->reject();
    });
    std::string fileName;
    int filterIndex = 1;
    // Calls the hook kept by SetUp, so the real dialog opens. Rejecting it must give false.
    EXPECT_FALSE(savedImport(fileName, filterIndex));
    EXPECT_TRUE(seen);
}

TEST_F(FileDataCommandsTest, ACsvFileUnderTheExcelTypeIsPreviewedAndImportedAsText)
{
    start();
    const std::string path = write("field.csv", "Site,Bearing\r\nupper,10.5\r\nlower,270\r\n");
    ImportFileDialog = [&](std::string &fileName, int &filterIndex) {
        // The type chosen is the Excel one although the file holds comma-separated text.
        filterIndex = 1;
        fileName = path;
        return true;
    };
    std::string fileType, rows;
    // The preview is read before it shows, pumping events on the way.
    QTimer answer;
    // A single zero timer would be spent during that reading, so this one repeats until the
    // preview is the active modal widget.
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *preview = qobject_cast<TImportPreview *>(QApplication::activeModalWidget())) {
            // Stopped before accepting, so that the preview is answered once. The labels are
            // copied while the dialog still exists.
            answer.stop();
            fileType = preview->FileTypeLabel->text().toStdString();
            rows = preview->RowsLabel->text().toStdString();
            preview->accept();
        }
    });
    answer.start();
    frame->ExecuteAction(ActFileImport);
    EXPECT_EQ(fileType, "File type: Text");
    // The header line is not counted.
    EXPECT_EQ(rows, "Rows: 2");
    EXPECT_TRUE(sink.Requests().empty());
    ASSERT_NE(CurrentData, nullptr);
    // The words under Site give a label variable, the numbers 10.5 and 270 an angle variable.
    EXPECT_EQ(variables(*CurrentData), (std::vector<std::pair<std::string, int>>{{"Site", vtLabel}, {"Bearing", vtAngles}}));
    // What is remembered is the entry chosen in the dialog, not the text type found in the file.
    EXPECT_EQ(AppSettings->ReadInteger("ImportExport", "InFileType", 0), 1);
}

TEST_F(FileDataCommandsTest, ActionsNeedTheirData)
{
    start();
    EXPECT_TRUE(enabled(ActFileNew));
    EXPECT_TRUE(enabled(ActHelpUpdates));
    // The message names the action, since all five share one check.
    for (TZavActionId id : {ActDataTitle, ActDataFilter, ActDataGroup, ActDataDefineVect, ActFileExport})
        EXPECT_FALSE(enabled(id)) << ActionDef(id).ObjectName;
    open(writeTwentyCases());
    for (TZavActionId id : {ActDataTitle, ActDataFilter, ActDataGroup, ActDataDefineVect, ActFileExport})
        EXPECT_TRUE(enabled(id)) << ActionDef(id).ObjectName;
}
