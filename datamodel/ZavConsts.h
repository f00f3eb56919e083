#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zav {

// A message that the user can switch off: its value name in the settings
// section "Dialogs", and the caption under which the preferences list it.
struct TWarningKey {
    const char *Key;
    const char *Caption;
};

inline constexpr std::array<TWarningKey, 8> WarningKeys{{
    {"TypeConvCompat", "Incompatible variable type conversions"},
    {"TypeConvMissing", "Missing data after conversions"},
    {"FreqEditWarning", "Frequency editing will change the order of data"},
    {"DesktopNotSaved", "Desktop not saved"},
    {"ConsolidateVer1", "Prompt to consolidate Zavina ver. 1 files"},
    {"MaxPreview", "Only a subset of imported data are being previewed"},
    {"CloseWinWarn", "Closing window will lose all graphs/results"},
    {"SuggestVarType", "Suggest alternative variable type for imported data"},
}};

// Reference distributions of the goodness-of-fit tests and plots.
inline constexpr std::array<const char *, 3> DistributionNames{"Uniform", "von Mises", "QQ Plot"};

inline constexpr std::array<const char *, 12> ThemeNames{
    "Office 2003 Blue",   "Office 2003 Silver",  "Office 2003 Olive",  "Office 2003 Classic",
    "Office 2007 Luna",   "Office 2007 Obsidian", "Office 2007 Silver", "Office 2010 Blue",
    "Office 2010 Silver", "Office 2010 Black",   "Windows XP",         "Whidbey"};

enum class TResultKind : uint8_t {
    Unknown = 0,
    Statistics = 1,
    FTest = 2,
    ChiSquared = 3,
    MardiaWatsonWheeler = 4,
    WatsonU2 = 5,
    CircCircCorrelation = 6,
    CircLinCorrelation = 7,
    FrequencyTable = 8,
};

inline constexpr std::array<const char *, 9> ResultKindCaptions{
    "Unknown",
    "Statistics",
    "F-test",
    "Chi-squared test",
    "Mardia-Watson-Wheeler test",
    "Watson's U\xC2\xB2",
    "Circular-circular correlation",
    "Circular-linear correlation",
    "Frequency table"};

std::string ResultTypeName(TResultKind kind);

// Header of a native data file, as the header probe returns it.
struct TZavDataHeader {
    int32_t Variables = 0; // version 2
    int32_t Cases = 0;     // cases (version 2) or samples (version 1)
    uint8_t TimeFlag = 0;  // a version-1 file holds times
    uint8_t AxialFlag = 0; // a version-1 file holds axial data
    std::string Title;
    uint8_t Version = 0;
};

} // namespace zav
