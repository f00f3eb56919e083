#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zav {

class TDataFileStream;
class TZav2Dat;
class TZavFloat;
class TZavVariable;

// Sets the cases of a version-2 data file from their tokens, one case of
// every variable at a time. The tokens the writer puts (plain decimals,
// "hh:mm:ss", "yyyy-mm-dd" and the "." of a missing case) are read in
// place and stored as the variable's SetFileText would store them, without
// a text or a call per case; any other token goes through SetFileText.
class TDataFileCases {
public:
    // For the variables of data, whose storage the caller sizes for the
    // cases (a case beyond it goes through SetDat, which grows it); names
    // and labels are taken as Windows-1252 when asked.
    TDataFileCases(TZav2Dat &data, bool windows1252);

    // Reads the token of case i of every variable; false when some token
    // could not be taken and its case became missing.
    bool ReadCase(TDataFileStream &stream, int32_t i);

private:
    // The tokens a variable's type reads in place.
    enum class TTokenForm { Number, Time, Date, Label, Other };

    struct TColumn {
        TZavVariable *Variable = nullptr;
        // The variable as the number class whose cases the reader stores
        // in place; none for labels and the types it leaves to SetFileText.
        TZavFloat *Number = nullptr;
        TTokenForm Form = TTokenForm::Other;
        // Its SetDat takes only angles 0..360 (and the markers).
        bool Angles = false;
    };

    static TTokenForm FormOf(int type);
    void SetCase(const TColumn &column, TDataFileStream &stream, int32_t i) const;
    void SetLabelCase(const TColumn &column, TDataFileStream &stream, int32_t i) const;
    // The value a number variable of the form stores for a token that is
    // read in place: the "." of a missing case, a time as its angle, a date
    // as its date value. False for any other token, which the variable's
    // SetFileText then takes.
    static bool StoredValueOf(TTokenForm form, std::string_view token, double &stored);
    // Stores a value as the variable's SetDat does, in place when it may.
    static void Store(const TColumn &column, int32_t i, double stored);

    std::vector<TColumn> m_columns;
    bool m_windows1252;
};

} // namespace zav
