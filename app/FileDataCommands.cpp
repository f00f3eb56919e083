/*
 * Carries out the commands that create, import, export and describe the open data set, and wires
 * them to the frame. New and imported sets are first built completely as a separate object, and
 * only then does openNewDataSet close the old windows and put the set into CurrentData. The
 * describing commands ask in a dialog, change CurrentData in place and refresh the status window;
 * a cancelled dialog changes nothing. Most of them use CurrentData without testing it and depend
 * on the condition given at wiring.
 */
#include "app/FileDataCommands.h"

#include "app/DataEditorActions.h"
#include "app/Desktop.h"
#include "app/StatusWin.h"
#include "app/UpdateCheck.h"
#include "app/ZavFrame.h"
#include "datamodel/FileTypeTables.h"
#include "datamodel/FilterValue.h"
#include "datamodel/ImportFileContent.h"
#include "datamodel/SpreadsheetExport.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavFloat.h"
#include "datamodel/ui/ImportPreview.h"
#include "editor/DataFilterDialog.h"
#include "editor/DataTitleDlg.h"
#include "editor/DefineVectPairDialog.h"
#include "editor/NewFileDlg.h"
#include "editor/NewFileWizDlg.h"
#include "editor/SetGroupDlg.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"
#include "foundation/StatusCtrls.h"
#include "foundation/WriteRoad.h"
#include "foundation/ui/AppNotifier.h"
#include "foundation/ui/MainForm.h"
#include "foundation/ui/PlxFileDialogs.h"
#include "foundation/ui/PlxForm.h"

#include <QSpinBox>

#include <cmath>

namespace zav {

namespace {

constexpr const char *ProgramSection = "Zavina";
constexpr const char *ImportExportSection = "ImportExport";

// Line n (1-based) of a memo's lines; empty past the end.
std::string memoLine(const std::vector<std::string> &lines, int32_t n)
{
    // The lower bound is tested before the cast, since a negative n would turn into a huge
    // unsigned index.
    return n >= 1 && static_cast<std::size_t>(n) <= lines.size() ? lines[static_cast<std::size_t>(n - 1)]
                                                                   : std::string();
}

void refreshStatusWindow()
{
    if (StatusWin) {
        StatusWin->RefreshInfo();
        StatusWin->ShowModifiedState();
    }
}

// A file dialog of the program in text-file mode, on the stored type.
bool runFileDialog(TOpenPlxFileDialog &dialog, const char *title, const char *filter, std::string &fileName,
                   int &filterIndex)
{
    // Without settings the dialog keeps its own RegistryRoot.
    if (AppSettings)
        dialog.RegistryRoot = AppSettings->GetFileName();
    dialog.TextFileMode = true;
    dialog.OnFileInfo = FilePreview;
    dialog.setDirectory(QString::fromStdString(LastDirOrDefault()));
    dialog.setWindowTitle(QString::fromLatin1(title));
    dialog.SetFilter(filter);
    dialog.SetFilterIndex(filterIndex);
    // On cancel both reference arguments keep the values they came in with; filterIndex is the
    // preselected type going in and the chosen one coming out.
    if (!dialog.Execute())
        return false;
    fileName = dialog.FileName();
    filterIndex = dialog.FilterIndex();
    return true;
}

// Replaces the open data set by a new one: everything closes first (the
// user may cancel there), then the status window and the data editor open
// on it.
void openNewDataSet(std::unique_ptr<TZav2Dat> data, bool openEditor)
{
    // Runs while the old set is still in place. If closing is refused below, EAbort leaves
    // CurrentData untouched and the unique_ptr frees the new set.
    Desktop->CloseAll();
    // Windows left on a data set without a status window close as well.
    if (CurrentData && !Desktop->CloseAllWindows())
        throw EAbort();
    {
        const TBusyScope busy;
        // CurrentData is an owning raw pointer: the old set is freed here and the new one is
        // released into it. Deleting null is harmless, so the first data set of a session takes
        // the same path.
        delete CurrentData;
        CurrentData = data.release();
        // A new or imported set starts out as modified. This precedes the status window, which
        // therefore opens on a set already in that state.
        CurrentData->SetModified(true);
        TStatusWin::Create();
        if (openEditor)
            DataEditExecute();
    }
    refreshStatusWindow();
}

} // namespace

// FileImportExecute calls through this variable, so another callable can supply the file name and
// type without a change to the command. It must return false on cancel.
std::function<bool(std::string &, int &)> ImportFileDialog = [](std::string &fileName, int &filterIndex) {
    TOpenPlxFileDialog dialog(MainForm());
    dialog.HideReadOnlyChoice();
    return runFileDialog(dialog, "Import data", ImportFilter, fileName, filterIndex);
};

std::function<bool(std::string &, int &)> ExportFileDialog = [](std::string &fileName, int &filterIndex) {
    TSavePlxFileDialog dialog(MainForm());
    return runFileDialog(dialog, "Export data", ExportFilter, fileName, filterIndex);
};

std::function<std::unique_ptr<TZav2Dat>(int, const std::string &, QWidget *)> ImportPreviewDialog = ImportWithPreview;

// ---------------------------------------------------------------- new data sets

std::unique_ptr<TZav2Dat> BuildNewDataSet(const TNewFileWizardChoice &choice)
{
    auto data = std::make_unique<TZav2Dat>();
    const int type = choice.DataType;
    switch (choice.DataOrg) {
    case 0:
        // One column per label line, all of the chosen type; a column beyond the last line gets an
        // empty name.
        for (int32_t i = 1; i <= choice.NumCols; ++i)
            data->AddVariable(type, memoLine(choice.ColLabels, i));
        break;
    case 1: {
        // The two kinds alternate as far as both last, then the longer one continues alone. With
        // linear = 3 and circular = 2, pairs is 2 and extra is 1, giving circular 1, linear 1,
        // circular 2, linear 2, linear 3. Equal counts make extra 0 and skip the second loop. This
        // sets only the column order; SetPairedVar is not called here.
        const int32_t linear = choice.NumLinVar, circular = choice.NumDataColsLin;
        const int32_t pairs = std::min(linear, circular);
        const int32_t extra = std::max(linear, circular) - pairs;
        for (int32_t i = 1; i <= pairs; ++i) {
            data->AddVariable(type, memoLine(choice.DataColLabelsLin, i));
            data->AddVariable(vtLinear, memoLine(choice.LinLabels, i));
        }
        for (int32_t i = pairs + 1; i <= pairs + extra; ++i) {
            if (circular < linear)
                data->AddVariable(vtLinear, memoLine(choice.LinLabels, i));
            else
                data->AddVariable(type, memoLine(choice.DataColLabelsLin, i));
        }
        break;
    }
    default:
        for (int32_t i = 1; i <= choice.NumVars; ++i)
            data->AddVariable(type, "");
        break;
    }
    // Subgroup columns come after the data columns in every organisation, so they don't shift the
    // data columns' positions.
    if (choice.AddSubgroups)
        for (int32_t i = 1; i <= choice.NumGroupVar; ++i)
            data->AddVariable(vtSubgroup, memoLine(choice.GroupLabels, i));
    data->Title = choice.Title;
    return data;
}

std::unique_ptr<TZav2Dat> BuildSimpleDataSet(int count)
{
    auto data = std::make_unique<TZav2Dat>();
    // A count of zero or less gives a data set without variables.
    for (int i = 0; i < count; ++i)
        data->AddVariable(vtAngles, "");
    return data;
}

void FileNewExecute()
{
    if (ReadBoolOrDefault(ProgramSection, "UseWizard", true))
        NewFileWizard();
    else
        NewFileSimple();
}

void NewFileSimple()
{
    TNewFileDlg dialog(MainForm());
    const int result = dialog.exec();
    if (result == TNewFileDlg::SwitchToWizard) {
        // Stored before the wizard opens, so the preference holds even if the wizard is then
        // cancelled. NewFileWizard does the reverse, and each switch runs nested inside the dialog
        // function it came from.
        if (AppSettings)
            AppSettings->WriteBool(ProgramSection, "UseWizard", true);
        NewFileWizard();
    } else if (result == QDialog::Accepted) {
        openNewDataSet(BuildSimpleDataSet(dialog.NewVars->value()), true);
    }
}

void NewFileWizard()
{
    TNewFileWizDlg wizard(MainForm());
    const int result = wizard.exec();
    if (result == TNewFileWizDlg::SwitchToExpert) {
        if (AppSettings)
            AppSettings->WriteBool(ProgramSection, "UseWizard", false);
        NewFileSimple();
    } else if (result == QDialog::Accepted) {
        openNewDataSet(BuildNewDataSet(wizard.Choice()), true);
    }
}

// ---------------------------------------------------------------- import and export

void FileImportExecute()
{
    // The stored index may be out of range, so it is clamped before the dialog uses it; the
    // dialog's answer is clamped again before it is stored or turned into a type code.
    int index = ClampFilterIndex(ReadIntegerOrDefault(ImportExportSection, "InFileType", 1), ImportTypeCount);
    std::string fileName;
    if (!ImportFileDialog(fileName, index))
        return;
    index = ClampFilterIndex(index, ImportTypeCount);
    if (AppSettings)
        AppSettings->WriteInteger(ImportExportSection, "InFileType", index);
    Desktop->StoreLastDir(fileName);
    // A file of another kind than the type chosen (a .csv under "Excel")
    // goes to the reader its content needs.
    const int fileType = ImportTypeForContent(ImportTypeCode(index), fileName);
    // Null means there is nothing to open, and the current data set and its windows stay as they
    // are. The false passed on below leaves the data editor closed, unlike for new files.
    std::unique_ptr<TZav2Dat> data = ImportPreviewDialog(fileType, fileName, MainForm());
    if (data)
        openNewDataSet(std::move(data), false);
}

void FileExportExecute()
{
    // With another kind of window active, exporting means that window's own SaveAs, and the data
    // set is not involved. Without a frame the data set is exported.
    if (ZavFrame && !ZavFrame->IsDataWindowActive()) {
        if (TPlxForm *active = ZavFrame->ActiveForm())
            active->SaveAs();
        return;
    }
    if (!CurrentData)
        return;
    int index = ClampFilterIndex(ReadIntegerOrDefault(ImportExportSection, "ExFileType", 1), ExportTypeCount);
    std::string fileName;
    if (!ExportFileDialog(fileName, index))
        return;
    index = ClampFilterIndex(index, ExportTypeCount);
    if (AppSettings)
        AppSettings->WriteInteger(ImportExportSection, "ExFileType", index);
    Desktop->StoreLastDir(fileName);
    // The final name is worked out before the permission check, so the check applies to the very
    // file that is written.
    const std::string target = ExportFileName(fileName, index);
    if (MayExportTo(target))
        ExportDataFile(*CurrentData, target, ExportTypeCode(index));
}

// ---------------------------------------------------------------- data descriptions

void DataTitleExecute()
{
    const std::optional<std::string> title = AskDataTitle(*CurrentData, MainForm());
    if (!title)
        return;
    // An unchanged title does not mark the data set as modified.
    if (*title != CurrentData->Title) {
        CurrentData->Title = *title;
        CurrentData->SetModified(true);
    }
    refreshStatusWindow();
}

void ApplyDataFilter(TZav2Dat &data, const TDataFilterChoice &choice)
{
    if (!choice.Active) {
        // Only switches the filter off; the chosen variable, relation and value are left in place.
        data.SetFilterActive(false);
        return;
    }
    TZavVariable *variable = data.GetVariable(choice.Variable);
    if (!variable)
        throw ERangeError("No variable chosen for the filter");
    // Converted before anything is assigned, so text that makes the conversion throw leaves the
    // previous filter intact. The filter is activated last, once variable, relation and value are
    // all set.
    const TVariant value = FilterValueFromText(*variable, choice.ValueText);
    variable->FilterRelation = choice.Relation;
    variable->SetFilterValue(value);
    data.SetFilterVar(choice.Variable);
    data.SetFilterActive(true);
}

void DataFilterExecute()
{
    const std::optional<TDataFilterChoice> choice = AskDataFilter(*CurrentData, MainForm());
    if (!choice)
        return;
    ApplyDataFilter(*CurrentData, *choice);
    // Posted here and not in ApplyDataFilter, so other callers of that function must send the
    // notice themselves.
    TAppNotifier::PostFilterChanged();
    refreshStatusWindow();
}

void DataGroupExecute()
{
    const std::optional<TGroupingChoice> choice = AskGrouping(*CurrentData, MainForm());
    if (!choice)
        return;
    // Grouping switched off and a variable that cannot be found both end as null, and both clear
    // the grouping.
    TZavVariable *variable = choice->Grouping ? CurrentData->GetVariable(choice->Variable) : nullptr;
    if (variable)
        CurrentData->SetGrouping(variable, choice->Summary);
    else
        CurrentData->ClearGrouping();
    refreshStatusWindow();
}

void DataDefineVectExecute()
{
    if (!CurrentData->HasCircularAndLinearVars()) {
        ShowInfoMsg("You need at least one circular and one linear variables to use this function");
        return;
    }
    const auto pairs = AskVectorPairs(*CurrentData, MainForm());
    if (!pairs)
        return;
    // The answer replaces the whole pairing: pairs missing from it are dropped, and an empty list
    // removes them all. Cancelling has already returned above.
    CurrentData->ClearVectorPairs();
    // The cast gives null for a missing variable or one that is not a TZavFloat, and such a pair
    // is skipped.
    for (const auto &[circular, linear] : *pairs)
        if (auto *variable = dynamic_cast<TZavFloat *>(CurrentData->GetVariable(circular)))
            variable->SetPairedVar(CurrentData->GetVariable(linear));
    CurrentData->SetModified(true);
    refreshStatusWindow();
}

// ---------------------------------------------------------------- wiring

void WireFileDataCommands(TZavFrame &frame)
{
    // Reads the global at each call, so the answer follows data sets being opened and closed after
    // wiring.
    const auto withData = [] { return CurrentData != nullptr; };
    frame.Wire(ActFileNew, {[] { FileNewExecute(); }, {}, {}});
    frame.Wire(ActFileImport, {[] { FileImportExecute(); }, {}, {}});
    // Mirrors the branches of FileExportExecute: another active window can be saved without data,
    // while a data window needs a data set. The frame is captured by reference and must outlive
    // this entry.
    frame.Wire(ActFileExport, {[] { FileExportExecute(); },
                               [&frame] { return !frame.IsDataWindowActive() || CurrentData != nullptr; },
                               {}});
    frame.Wire(ActDataTitle, {[] { DataTitleExecute(); }, withData, {}});
    frame.Wire(ActDataFilter, {[] { DataFilterExecute(); }, withData, {}});
    frame.Wire(ActDataGroup, {[] { DataGroupExecute(); }, withData, {}});
    frame.Wire(ActDataDefineVect, {[] { DataDefineVectExecute(); }, withData, {}});
    frame.Wire(ActHelpUpdates, {[] { CheckForUpdatesExecute(); }, {}, {}});
}

} // namespace zav
