// Reading and writing the native data file (version 2), and the save
// commands of the data set.

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "base/Utf8.h"
#include "datamodel/DataFileCases.h"
#include "datamodel/DataFileHeader.h"
#include "datamodel/DataFileProgress.h"
#include "datamodel/DataFileStream.h"
#include "datamodel/DataFileText.h"
#include "datamodel/DataPreparation.h"
#include "datamodel/DataSetLimits.h"
#include "datamodel/DateVariable.h"
#include "datamodel/NumberText.h"
#include "datamodel/Zav2Dat.h"
#include "datamodel/ZavCircular.h"
#include "datamodel/ZavFloat.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/PlxIniFile.h"
#include "foundation/QuotedList.h"
#include "foundation/TextStream.h"
#include "foundation/WriteRoad.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace zav {

namespace {

namespace fs = std::filesystem;

constexpr int ReadErrorHelpContext = 1000;
constexpr const char *DataFileBackupExtension = ".~za";
constexpr const char *Version1BackupExtension = ".~z1";

bool CreateBackupsPreferred()
{
    // Without settings, as in a program that has not set them up, backups are made.
    return AppSettings ? AppSettings->ReadBool("ZavPreferences", "CreateBAKFiles_Checked", true) : true;
}

bool GroupVersion1Preferred()
{
    return AppSettings ? AppSettings->ReadBool("ZavPreferences", "GroupVer1_Checked", false) : false;
}


// What a save tells of the tabs and line breaks it wrote as blanks: in
// the title, and in the names and texts of the variables named.
std::string BlankedTextsWarning(bool title, const std::vector<std::string> &variables)
{
    // An empty result means that nothing was changed; WriteDataFile then shows no message.
    if (!title && variables.empty())
        return {};
    std::string where = title ? "the title" : "";
    if (!variables.empty())
        where += (title ? " and in the texts of " : "the texts of ") + QuotedList(variables);
    return Format("The tabs and line breaks in %s were saved as blanks: a text in a Zavina data file cannot hold "
                  "one.",
                  where);
}

std::string Quoted(const std::string &text)
{
    // Double quotes inside the text become single ones, which leaves the surrounding pair as the
    // only double quotes in the token.
    std::string safe = FileSafeText(text);
    std::replace(safe.begin(), safe.end(), '"', '\'');
    return "\"" + safe + "\"";
}

// A class width from a type token, made to divide the circle; nothing when
// it cannot be a width (negative, above 360, or too small to count the classes).
std::optional<double> AcceptedGroupWidth(double width)
{
    // Zero is accepted as it stands, apart from the division below.
    if (width == 0)
        return 0.0;
    // Written as a negated test so that a NaN, for which each comparison is false, is refused too.
    if (!(width > 0 && width <= 360) || 360.0 / width > 1e9)
        return std::nullopt;
    const double classes = 360.0 / width;
    // A width of 50 would give 7.2 classes; it becomes 360 / 7, about 51.43. Widths up to 360 give
    // at least one class, so the rounded count is never zero.
    if (classes != std::trunc(classes))
        width = 360.0 / Round(classes);
    return width;
}

int32_t WholeNumberToken(const std::string &token)
{
    const auto value = ParseWholeNumber(token);
    // Raises instead of answering with a default, so that a damaged index or count is not used as
    // if it had been read.
    if (!value)
        throw EConvertError(Format("'%s' is not a valid integer value", token));
    return *value;
}

std::string EndOfFileMessage()
{
    return "Unexpected end of file encountered";
}

std::string FileNameOnly(const std::string &path)
{
    return fs::path(path).filename().string();
}

// Every variable padded with missing cases up to the count of cases.
void PadWithMissingCases(TZav2Dat &data, int32_t cases)
{
    for (int32_t v = 1; v <= data.GetVariableCount(); ++v) {
        TZavVariable &variable = *data.GetVariable(v);
        // Starts behind the last case each variable holds, so values already read are kept.
        for (int32_t j = variable.Count + 1; j <= cases; ++j)
            variable.SetMissingValue(j);
    }
}

} // namespace

// ------------------------------------------------------------------ reading

void TZav2Dat::LoadFromFile(const std::string &fileName)
{
    TZavDataHeader header;
    // When the header cannot be taken, the data set is left as it was.
    if (!ReadDataHeader(fileName, header, true))
        return;
    try {
        ReadDataFile(fileName, header);
    } catch (...) {
        // Whatever failure leaves ReadDataFile, no half-read variables stay behind.
        ClearVariables();
        throw;
    }
}

void TZav2Dat::ReadDataFile(const std::string &fileName, const TZavDataHeader &header)
{
    // One progress display serves both passes over the file.
    TFileProgress progress("Loading data...");
    try {
        Title = header.Title;
        // Names and labels are taken as UTF-8 first (a stray byte as its
        // Windows-1252 character); a file of older versions, which is
        // Windows-1252 throughout, is read once more as such.
        if (!ReadDataBody(fileName, header, false, progress))
            ReadDataBody(fileName, header, true, progress);
        // Set after the body has been read, so that a failed read does not tie the data set to the
        // new file.
        FileName = fileName;
        // Building the variables is not an edit by the user; a freshly read data set counts as
        // saved.
        ClearModified();
        if (!ReadOnly)
            LockFile();
    } catch (const EErrorReadingZavFile &error) {
        ErrorMsg(error.what(), ReadErrorHelpContext, true);
    }
}

bool TZav2Dat::ReadDataBody(const std::string &fileName, const TZavDataHeader &header, bool windows1252,
                            TFileProgress &progress)
{
    // Each call opens the file anew, so the second pass starts from the beginning again.
    TDataFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
    stream.ReadLine(); // the header, read already
    // The grouping preference concerns version 1 files alone, and those just when they have more
    // than one case.
    if (header.Version == 1)
        return ReadVersion1(stream, header, GroupVersion1Preferred() && header.Cases > 1, windows1252, progress);
    return ReadVersion2(stream, header, fileName, windows1252, progress);
}

bool TZav2Dat::ReadVersion2(TDataFileStream &stream, const TZavDataHeader &header, const std::string &fileName,
                            bool windows1252, TFileProgress &progress)
{
    // The header's counts are checked against the file's size before they steer any loop or
    // storage.
    CheckCountFitsFile(header.Variables, "variables", stream.Remaining(), stream.Size());
    CheckVariableCountOfFile(header.Variables);
    CheckCaseCountOfFile(header.Cases, header.Variables, stream.Size());
    progress.SetTotal(header.Cases);
    std::vector<std::string> names;
    for (int32_t i = 0; i < header.Variables; ++i) {
        if (stream.EndOfStream())
            throw EErrorReadingZavFile(EndOfFileMessage());
        // Names stand on a line of their own before the types, and AddVariable needs both, so the
        // names are held until the types are read.
        names.push_back(FileTokenText(stream.ReadTokenView(), windows1252));
    }
    // Also removes what a first pass added; without it the second pass would append its variables
    // to those.
    ClearVariables();
    int32_t subgroupVariables = 0;
    ReadVersion2Types(stream, names, fileName, subgroupVariables);

    // Expects one label block for each subgroup variable, directly after the types, as
    // WriteVersion2 writes them: keyword, variable index, label count, labels.
    for (int32_t k = 0; k < subgroupVariables; ++k) {
        if (UpperCaseAscii(stream.ReadToken()) != "SUBGROUPLABELS")
            throw EErrorReadingZavFile(Format(
                "This file (%s) contains subgrouping variables, but the subgroup labels were not found.", fileName));
        const int32_t index = WholeNumberToken(stream.ReadToken());
        const int32_t count = WholeNumberToken(stream.ReadToken());
        // Gives null both when there is no variable and when the variable is of another kind.
        auto *group = dynamic_cast<TZavGroup *>(GetVariable(index));
        if (!group)
            throw EErrorReadingZavFile(Format(
                "This file (%s) contains subgrouping variables, but the subgroup labels were not found.", fileName));
        // Every label takes at least one byte and a separator.
        if (count < 0 || count > stream.Remaining())
            throw EErrorReadingZavFile(EndOfFileMessage());
        for (int32_t j = 0; j < count; ++j) {
            if (stream.EndOfStream())
                throw EErrorReadingZavFile(EndOfFileMessage());
            std::string label = FileTokenText(stream.ReadTokenView(), windows1252);
            // The same replacement as in Quoted, so a label reads the same before and after a
            // save.
            std::replace(label.begin(), label.end(), '"', '\'');
            group->Labels.push_back(label);
        }
    }

    // Room for the cases the file can hold, not for what its header claims.
    const int32_t variables = GetVariableCount();
    // A case takes at least two bytes per variable, a character and a separator. With 4000 bytes
    // left and 4 variables there is room for 4000 / 8 + 1 = 501 cases, even if the header claims a
    // million.
    const int64_t room = stream.Remaining() / (2 * std::max<int32_t>(variables, 1)) + 1;
    for (int32_t v = 1; v <= variables; ++v)
        GetVariable(v)->SetCapacity(static_cast<int32_t>(std::min<int64_t>(header.Cases, room)));

    TDataFileCases reader(*this, windows1252);
    bool converted = false;
    for (int32_t i = 1; i <= header.Cases; ++i) {
        if (stream.EndOfStream()) {
            // The file ends early: the cases its header counts and its
            // bytes lack are missing.
            PadWithMissingCases(*this, header.Cases);
            // Padded cases lead to the same warning as values that could not be taken.
            converted = true;
            break;
        }
        // One case with a changed value is enough; reading goes on and the user is warned once at
        // the end.
        if (!reader.ReadCase(stream, i))
            converted = true;
        progress.Done(i);
    }
    // The texts are all read: what follows names no text, so it does not
    // decide how they are taken.
    if (!windows1252 && !stream.ReadAsUtf8())
        return false;
    // A first pass that has to be repeated has returned by now, so the trailer is read and the
    // warning shown just in the pass that counts.
    ReadVersion2Trailer(stream);
    TrimStorage();
    if (converted)
        WarnFileValuesMadeMissing();
    return true;
}

void TZav2Dat::ReadVersion2Types(TDataFileStream &stream, const std::vector<std::string> &names,
                                 const std::string &fileName, int32_t &subgroupVariables)
{
    // Type tokens follow in the order of the names, and variables are added in that order; the
    // indexes in label blocks and trailer depend on it.
    for (const std::string &name : names) {
        const std::string token = stream.ReadToken();
        std::string typeName = token;
        std::optional<double> width;
        // The class width follows the first dash: a token ending in "-30" asks for classes of 30
        // degrees. A width that is not accepted leaves the variable as if none had been given.
        if (const auto dash = token.find('-'); dash != std::string::npos) {
            typeName = token.substr(0, dash);
            width = AcceptedGroupWidth(LeadingNumber(token.substr(dash + 1)));
        }
        const int code = TypeNameToCode(typeName);
        // An unknown type ends the reading, because the columns of the cases could no longer be
        // matched to variables.
        TZavVariable *variable = code == vtUnknown ? nullptr : AddVariable(code, name);
        if (!variable)
            throw EErrorReadingZavFile(
                Format("An unknown variable type (%s) has been read from the data file (%s).", token, fileName));
        // Tells ReadVersion2 how many label blocks to expect.
        if (code == vtSubgroup)
            ++subgroupVariables;
        // Tests whether a width was given, not whether it differs from zero: "-0" also marks the
        // grouping question as settled.
        if (width && IsGroupableType(code)) {
            auto &circular = dynamic_cast<TZavCircular &>(*variable);
            circular.GroupWidth = *width;
            circular.SetGroupingAsked(true);
        }
    }
}

void TZav2Dat::ReadVersion2Trailer(TDataFileStream &stream)
{
    // Tokens that are not recognised are passed over, and the two entries may come in either
    // order.
    while (!stream.EndOfStream()) {
        const std::string token = UpperCaseAscii(stream.ReadToken());
        if (token == "SUBGROUPINGVAR") {
            std::string text = stream.ReadToken();
            auto summary = dsNone;
            if (const auto dash = text.find('-'); dash != std::string::npos) {
                const std::string suffix = text.substr(dash + 1);
                // The position of the suffix in the table is the summary's value; a suffix not
                // found there leaves dsNone.
                for (int s = 1; s <= 4; ++s)
                    if (suffix == DateSummarySuffixes[s])
                        summary = static_cast<TZavDateSummary>(s);
                text.resize(dash);
            }
            SetGrouping(GetVariable(WholeNumberToken(text)), summary);
            // A grouping taken from the file is not an unsaved change.
            ClearModified();
        } else if (token == "VECTORPAIRS") {
            // The list ends with "-1"; the test for an empty token ends the loop when that is
            // lacking. A pair "3:5" makes variable 5 the partner of variable 3.
            for (std::string pair = stream.ReadToken(); pair != "-1" && !pair.empty(); pair = stream.ReadToken()) {
                const auto colon = pair.find(':');
                if (colon == std::string::npos)
                    continue;
                auto *circular = dynamic_cast<TZavCircular *>(GetVariable(WholeNumberToken(pair.substr(0, colon))));
                TZavVariable *partner = GetVariable(WholeNumberToken(pair.substr(colon + 1)));
                // A pair that names no fitting variables is skipped, and the rest of the file is
                // still used.
                if (circular && partner && IsNumberType(partner->VarType))
                    circular->SetPairedVar(partner);
            }
        }
    }
}

// ------------------------------------------------------------------ writing

bool TZav2Dat::WriteDataFile(const std::string &fileName, int mode)
{
    // A saved file holds the data as the analyses see them: grouping
    // settled, blank rows gone.
    PrepareForAnalysis(*this);
    // The data set's own lock on its file would stand in the way of replacing it. Each way out
    // below that has not saved takes the lock again through giveUp.
    UnlockFile();
    const auto giveUp = [this] {
        // A data set that has no file yet has nothing to lock.
        if (!ReadOnly && !FileName.empty())
            LockFile();
        return false;
    };
    // A copy, because settling the target may change the name, for instance through the save
    // dialog.
    std::string target = fileName;
    if (!SettleSaveTarget(target, TWriteKind::DataFile, [this](std::string &name) { return ExecuteSaveDialog(name); }))
        return giveUp();
    ReadOnly = 0;
    TFileProgress progress("Writing data...");
    std::string leftOut;
    try {
        // Each kind keeps its own backup: an export never takes the place
        // of a data file's.
        WriteFileSafely(
            target,
            [&](TAtomicFile &file) {
                // The stream takes over the handle already open on the temporary file instead of
                // opening it a second time.
                TTextStream stream(file.TempName(), TFileStream::TAdopted{file.Handle()});
                // Both writers return the warning about what the file could not hold, or an empty
                // text.
                leftOut = mode == 1 ? WriteVersion1(stream, progress) : WriteVersion2(stream, progress);
                // Buffered text has to be in the file before the function returns, as
                // WriteFileSafely carries on from there.
                stream.Flush();
                progress.Reset();
            },
            mode == 1 ? Version1BackupExtension : DataFileBackupExtension, CreateBackupsPreferred());
    } catch (...) {
        // Called for the lock alone. FileName is still the former one here, since it changes after
        // a successful write.
        giveUp();
        throw;
    }
    // Modes other than 2 leave the name alone, so an export does not detach the data set from its
    // own file.
    if (mode == 2)
        FileName = target;
    if (!ReadOnly)
        LockFile();
    if (mode != 1)
        TellTimesOfDayNotSaved();
    if (!leftOut.empty())
        TaskMessageDlg(leftOut, mtWarning, mbOK);
    return true;
}

// Dates read from a workbook may hold times of day, which a date token
// of the file cannot: the user hears of it once for the data set rather
// than at every save.
void TZav2Dat::TellTimesOfDayNotSaved()
{
    if (m_timesOfDayTold)
        return;
    std::vector<std::string> names;
    for (int32_t v = 1; v <= GetVariableCount(); ++v) {
        const auto *date = dynamic_cast<const TZavDate *>(GetVariable(v));
        if (date && date->HoldsTimesOfDay())
            names.push_back(date->Name);
    }
    // Leaves the flag unset when there is nothing to tell, so that times of day entering the data
    // set later are still reported.
    if (names.empty())
        return;
    m_timesOfDayTold = true;
    TaskMessageDlg(Format("The dates of %s were saved without their time of day: a Zavina data file holds the day "
                          "alone.\r\n\r\nExport the data to an Excel workbook to keep the times.",
                          QuotedList(names)),
                   mtWarning, mbOK);
}

std::string TZav2Dat::WriteVersion2(TTextStream &stream, TFileProgress &progress)
{
    const int32_t cases = GetCaseCount();
    const int32_t variables = GetVariableCount();
    progress.SetTotal(cases);
    // The variables whose name, subgroup labels or label cases held a tab
    // or line break, by index.
    std::vector<bool> blanked(static_cast<std::size_t>(variables) + 1, false);
    // Joined, not formatted: a title is written whole whatever it holds.
    stream.WriteLine("*ZAV2 " + std::to_string(variables) + " " + std::to_string(cases) + " " +
                     FileSafeText(Title));

    // Names and types are gathered in one loop but written as two lines, the order in which
    // ReadVersion2 takes them.
    std::string names, types;
    for (int32_t v = 1; v <= variables; ++v) {
        const TZavVariable &variable = *GetVariable(v);
        names += (v > 1 ? "\t" : "") + Quoted(variable.Name);
        blanked[static_cast<std::size_t>(v)] = HoldsTabOrLineBreak(variable.Name);
        std::string type = variable.GetTypeName();
        const auto *circular = dynamic_cast<const TZavCircular *>(&variable);
        // The width is written with two decimals at most. Classes of 360 / 7 go out as 51.43, and
        // AcceptedGroupWidth turns that back into 360 / 7, as 360 / 51.43 rounds to 7.
        if (circular && IsGroupableType(variable.VarType) && circular->GroupingAsked)
            type += "-" + GeneralNumberText(std::round(circular->GroupWidth * 100) / 100);
        types += (v > 1 ? "\t" : "") + Quoted(type);
    }
    stream.WriteLine(names);
    stream.WriteLine(types);

    for (int32_t v = 1; v <= variables; ++v) {
        const auto *group = dynamic_cast<const TZavGroup *>(GetVariable(v));
        // Tests the type as well as the class, because the reader counts the blocks it expects by
        // the type code.
        if (!group || GetVariable(v)->VarType != vtSubgroup)
            continue;
        std::string line = Format("SubgroupLabels\t%d\t%d", v, group->GetLabelCount());
        for (const std::string &label : group->Labels) {
            line += "\t" + Quoted(label);
            if (HoldsTabOrLineBreak(label))
                blanked[static_cast<std::size_t>(v)] = true;
        }
        stream.WriteLine(line);
    }

    const TShownDecimals shown;
    std::string line;
    for (int32_t i = 1; i <= cases; ++i) {
        line.clear();
        for (int32_t v = 1; v <= variables; ++v) {
            if (v > 1)
                line.push_back('\t');
            if (AppendFileSafeText(line, shown.FileText(*GetVariable(v), i)))
                blanked[static_cast<std::size_t>(v)] = true;
        }
        stream.WriteLine(line);
        progress.Done(i);
    }

    // The trailer comes after the cases, as it refers to variables by index and the reader must
    // have them all by then.
    if (Grouping) {
        if (const TZavVariable *source = Grouping->GetSourceVar()) {
            std::string text = std::to_string(Grouping->SourceIndex);
            // A date source also needs to tell how its dates were summarised; other sources write
            // the bare index.
            if (source->VarType == vtDate)
                text += std::string("-") + DateSummarySuffixes[Grouping->Summary];
            stream.WriteLine("SubgroupingVar\t" + text);
        }
    }
    if (HasVectorPairs()) {
        std::string pairs = "VectorPairs\t";
        for (int32_t v = 1; v <= variables; ++v) {
            const auto *number = dynamic_cast<const TZavFloat *>(GetVariable(v));
            if (number && number->GetPairedVar())
                pairs += Format("%d:%d\t", v, number->PairedVar);
        }
        // The closing "-1" cannot be taken for a pair, as pairs contain a colon.
        stream.WriteLine(pairs + "-1");
    }
    std::vector<std::string> struck;
    // Each variable is named once, however many of its texts were changed.
    for (int32_t v = 1; v <= variables; ++v)
        if (blanked[static_cast<std::size_t>(v)])
            struck.push_back(FileSafeText(GetVariable(v)->Name));
    return BlankedTextsWarning(HoldsTabOrLineBreak(Title), struck);
}

// ------------------------------------------------------------ save commands

int TZav2Dat::Save(int mode)
{
    switch (mode) {
    case 0:
        // Returns 1 when there is nothing to save, the same answer as for a successful save.
        return IsModified() ? SaveFile() : 1;
    case 1:
        if (!FileName.empty() && fs::exists(FileName)) {
            // Anything but a clear yes leads to the choice of another name, so the existing file
            // is not replaced by accident.
            if (TaskMessageDlg(Format("%s already exists. \r\nDo you want to replace it?", FileName), mtWarning,
                               mbYesNo) != mrYes)
                return SaveAs();
        }
        return SaveFile();
    case 2:
        return SaveAs();
    default:
        return 0;
    }
}

int TZav2Dat::SaveFile()
{
    if (FileName.empty())
        return SaveAs();
    // Zero means that no file was written; the data set stays marked as modified.
    if (!WriteDataFile(FileName, 2))
        return 0;
    // FileName is read after the write, which may have moved the data set to another name.
    NotifyDataChanged(FileName, 1);
    ClearModified();
    return 1;
}

int TZav2Dat::SaveAs()
{
    // Works on a copy, so a cancelled dialog leaves FileName untouched.
    std::string name = FileName;
    // Cancelling raises EAbort and so also stops the command that asked for the save; giving up
    // later, inside WriteDataFile, returns 0 instead.
    if (!ExecuteSaveDialog(name))
        throw EAbort();
    if (!WriteDataFile(name, 2))
        return 0;
    ClearModified();
    NotifyDataChanged(FileName, 1);
    return 1;
}

bool TZav2Dat::ExecuteSaveDialog(std::string &name)
{
    // Without an installed dialog no name can be chosen, which SaveAs treats like a cancel.
    if (!SaveDialog)
        return false;
    // The dialog is offered the current file's name without its folder and puts its choice into
    // chosen.
    return ChooseSaveName(name, TWriteKind::DataFile,
                          [this](std::string &chosen) { return SaveDialog(FileNameOnly(FileName), chosen); });
}

int TZav2Dat::QuerySave()
{
    // 1 tells the caller to go on, 0 that the save did not take place, and EAbort that the user
    // cancelled.
    if (!IsModified())
        return 1;
    switch (TaskMessageDlg("Data have been modified; save to disk?", mtConfirmation, mbYesNoCancel)) {
    case mrYes:
        return SaveFile();
    case mrNo:
        // Declining goes on without saving and leaves the modified mark set.
        return 1;
    default:
        throw EAbort();
    }
}

} // namespace zav
