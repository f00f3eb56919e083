#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace zav {

class TZav2Dat;
class TZavFrame;
struct TDataFilterChoice;
struct TNewFileWizardChoice;

// The main window's File and Data commands that create, import, export
// and describe the data set: New (dialog or wizard), Import, Export, and
// Data > Edit Title, Filter Data, Set Subgrouping Variable and Define
// Vector Pair; also Help > Check for updates.
void WireFileDataCommands(TZavFrame &frame);

// The data set the new-file wizard describes: circular columns, or
// circular and linear columns in turn, or unnamed columns, then the
// subgroup variables, and the title.
std::unique_ptr<TZav2Dat> BuildNewDataSet(const TNewFileWizardChoice &choice);
// The simple dialog's data set: count unnamed angle variables.
std::unique_ptr<TZav2Dat> BuildSimpleDataSet(int count);

// The filter dialog's choice applied to the data set. The value is
// converted first, so a text that fails leaves the filter as it was.
void ApplyDataFilter(TZav2Dat &data, const TDataFilterChoice &choice);

void FileNewExecute();
void NewFileSimple();
void NewFileWizard();
void FileImportExecute();
void FileExportExecute();
void DataTitleExecute();
void DataFilterExecute();
void DataGroupExecute();
void DataDefineVectExecute();

// How the commands ask the user; tests replace them. The file dialogs
// return false when cancelled; the preview returns no data set then.
extern std::function<bool(std::string &fileName, int &filterIndex)> ImportFileDialog;
extern std::function<bool(std::string &fileName, int &filterIndex)> ExportFileDialog;
extern std::function<std::unique_ptr<TZav2Dat>(int fileType, const std::string &fileName, QWidget *owner)>
    ImportPreviewDialog;

} // namespace zav
