#pragma once

#include "datamodel/ZavConsts.h"
#include "datamodel/ZavGroup.h"
#include "datamodel/ZavVariable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zav {

class TFileProgress;
class TFileStream;
class TDataFileStream;
class TTextStream;

// The data set every window and analysis works on: a title, the data file
// it came from and variables that all hold the same number of cases, with
// the working state that belongs to the data: modification counter,
// read-only flag and file lock, subgrouping, filter settings, and the two
// variables last chosen for the two-variable histogram. Vector pairs live
// in the circular variables (TZavFloat::PairedVar).
class TZav2Dat : public TZavVarOwner {
public:
    TZav2Dat();
    ~TZav2Dat() override;
    TZav2Dat(const TZav2Dat &) = delete;
    TZav2Dat &operator=(const TZav2Dat &) = delete;

    // An empty data set with one variable of the type, room for capacity
    // cases and none yet, named "Angles" for codes 1..4, else by its type.
    static std::unique_ptr<TZav2Dat> CreateWithVariable(int typeCode, const std::string &title,
                                                        int32_t capacity);

    // A deep copy of source: no lock, no subgrouping.
    void Assign(const TZav2Dat &source);

    std::string FileName;
    // Raised by each change, lowered by each undo; 0 when the data equal the file.
    int32_t ModifiedCount = 0;
    std::string Title;
    uint8_t ReadOnly = 0;
    // PrepareForAnalysis has run since the last change.
    uint8_t Prepared = 0;
    // The current subgrouping, built from one of the variables.
    std::unique_ptr<TZavTempGroup> Grouping;
    std::vector<std::string> SummaryLines;
    TZavVariable *Hist2FirstVar = nullptr;
    TZavVariable *Hist2SecondVar = nullptr;
    int32_t FilterVar = 0;
    uint8_t FilterActive = 0;
    // FilteredData no longer reflects this data set.
    uint8_t FilteredStale = 1;

    // TZavVarOwner
    int32_t VarCount() const override { return GetVariableCount(); }
    TZavVariable *GetVar(int32_t index) const override { return GetVariable(index); }

    // Variables, numbered from 1.
    int32_t GetVariableCount() const { return static_cast<int32_t>(m_variables.size()) - 1; }
    // None outside 1..count.
    TZavVariable *GetVariable(int32_t index) const;
    std::string GetVarName(int32_t index) const;
    void SetVarName(int32_t index, const std::string &name);
    // A variable with room for 20 cases and none yet, appended (position -1
    // or beyond the end) or inserted as variable position. The subgrouping
    // and the vector pairs keep pointing at the same variables. None for an
    // unknown type or when the variable could not be made.
    TZavVariable *AddVariable(int typeCode, const std::string &name, int32_t position = -1);
    // n variables, each sized to the case count with every case missing.
    void AddVariables(int typeCode, int32_t position, int32_t n);
    // Puts the variable in the place of variable index (1..count), which
    // it gives back; no other variable moves.
    std::unique_ptr<TZavVariable> ReplaceVariableAt(int32_t index, std::unique_ptr<TZavVariable> variable);
    // n variables from index on; a deleted subgrouping source clears the
    // subgrouping.
    void DeleteVariables(int32_t index, int32_t n);
    // Also clears Prepared and marks FilteredData stale.
    void ClearVariables();
    // Replaces the variables by those of source, which keeps none: each
    // moves with its cases, vector pair and filter.
    void TakeVariables(TZav2Dat &source);
    int32_t MaxNameLength() const;
    // Every variable's storage cut to its Count.
    void TrimStorage();
    void SetHist2FirstVar(TZavVariable *variable) { Hist2FirstVar = variable; }
    void SetHist2SecondVar(TZavVariable *variable) { Hist2SecondVar = variable; }

    // The Count of variable 1; EZavDataNotSynced when another differs.
    int32_t GetCaseCount() const;

    // True: one more change; false: one change undone. Both clear Prepared
    // and mark FilteredData stale.
    void SetModified(bool value);
    bool IsModified() const { return ModifiedCount != 0; }
    virtual void ClearModified() { ModifiedCount = 0; }

    // Holds FileName open against writes by others while the data are
    // loaded; false when the file could not be opened that way.
    bool LockFile();
    void UnlockFile();
    bool IsLocked() const { return m_lock != nullptr; }

    void SetFilterActive(bool value);
    void SetFilterVar(int32_t index);

    bool HasDateVariable() const;
    bool CanConvertXY() const;
    bool HasCircularAndLinearVars() const;
    bool HasCircularAndTwoNumeric() const;
    bool HasSeveralVariables() const { return GetVariableCount() > 1; }
    bool HasTwoCircularSamples() const;
    bool HasCircularAndLinearData() const;
    bool HasCircularData() const;
    bool HasVectorPairs() const;
    bool AllSameType() const;
    bool CircularTypesAgree() const;
    bool HasSubgroupVar() const;
    bool IsSubgroupLayout() const;
    void ClearVectorPairs();

    // Rebuilds SummaryLines: file, title, counts with subgrouping, vector
    // pairs and filter, and the variables with their types.
    const std::vector<std::string> &GetSummary();

    // Makes the variable, summarised by summary when it is a date, the
    // current subgrouping; asks before making more than 20 subgroups.
    void SetGrouping(TZavVariable *variable, TZavDateSummary summary);
    void ClearGrouping();
    void BuildGroupLabels();

    // The native data file.
    void LoadFromFile(const std::string &fileName);
    void ReadDataFile(const std::string &fileName, const TZavDataHeader &header);
    // Mode 1 writes version 1 (an export), any other mode version 2.
    bool WriteDataFile(const std::string &fileName, int mode);
    // Mode 0: only when modified; 1: under the current name; 2: under a new name.
    int Save(int mode);
    int SaveFile();
    int SaveAs();
    bool ExecuteSaveDialog(std::string &name);
    // Asks whether modified data are to be saved.
    int QuerySave();

    // The save dialog of the program; without one, saving under a new name
    // is cancelled.
    using TSaveDialogFn = std::function<bool(const std::string &initialName, std::string &chosenName)>;
    static TSaveDialogFn SaveDialog;

    // Circular kinds a version-1 file can hold.
    enum TVersion1Kind { v1Time = 0, v1Axial = 1, v1Others = 2 };
    // The dialog that chooses the kind to export when the data hold
    // several: given which kinds are present, the kind chosen, or -1 when
    // cancelled. Without one, the first present kind is taken.
    using TVersion1KindFn = std::function<int(bool time, bool axial, bool others)>;
    static TVersion1KindFn ChooseVersion1Kind;

private:
    void AdjustIndexesAfterInsert(int32_t position);
    void AdjustIndexesAfterDelete(int32_t index);
    // windows1252: the file is no UTF-8 (TUtf8Tally::ReadsAsUtf8), so its
    // names and labels are taken as Windows-1252 text (files of older
    // versions). Read as UTF-8, a file found to be none gives false before
    // anything else happens, so that it can be read again.
    bool ReadDataBody(const std::string &fileName, const TZavDataHeader &header, bool windows1252,
                      TFileProgress &progress);
    bool ReadVersion2(TDataFileStream &stream, const TZavDataHeader &header, const std::string &fileName,
                      bool windows1252, TFileProgress &progress);
    void ReadVersion2Types(TDataFileStream &stream, const std::vector<std::string> &names,
                           const std::string &fileName, int32_t &subgroupVariables);
    void ReadVersion2Trailer(TDataFileStream &stream);
    bool ReadVersion1(TDataFileStream &stream, const TZavDataHeader &header, bool grouped, bool windows1252,
                      TFileProgress &progress);
    // Returns the warning that the texts whose tabs and line breaks were
    // written as blanks call for, or nothing.
    std::string WriteVersion2(TTextStream &stream, TFileProgress &progress);
    // Returns the warning that names what the file could not take; empty
    // when it took everything.
    std::string WriteVersion1(TTextStream &stream, TFileProgress &progress);
    void TellTimesOfDayNotSaved();

    std::vector<std::unique_ptr<TZavVariable>> m_variables;
    std::unique_ptr<TFileStream> m_lock;
    // The user has been told once that the file keeps dates without their
    // times of day.
    bool m_timesOfDayTold = false;
};

// The data set of the open data file (none when no file is open). The
// program owns it; during a filtered analysis it points at FilteredData.
extern TZav2Dat *CurrentData;
// The filtered working copy, alive for the whole run.
extern const std::unique_ptr<TZav2Dat> FilteredData;

// Type code of the first circular variable of CurrentData, 0 when none.
int FirstCircularType();

// What the main window hears when the data set changed: the file name and
// 1 after a save, 0 after a change of subgrouping.
using TDataChangedHandler = std::function<void(const std::string &fileName, int kind)>;
void SetDataChangedHandler(TDataChangedHandler handler);
void NotifyDataChanged(const std::string &fileName, int kind);

// The data file names a date summary after the subgrouping variable's
// index and a "-" ("11-MOY"), indexed by TZavDateSummary.
inline constexpr const char *DateSummarySuffixes[] = {"", "DOW", "MOY", "WOY", "DOY"};

} // namespace zav
