#pragma once

#include "base/Exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zav {

// ---- Files and folders ----

// Results of GetFileAccessCode; any positive value is the errno of the
// failed open, passed on unchanged.
enum : int {
    faReadWrite = -1, // exists and opens for reading and writing
    faAccessDenied = -2,
    faInUse = -3, // locked by another holder
    faNotFound = -4,
    faNetworkDenied = -5,
};

// Whether the file can be opened for reading and writing; never raises.
// A file without any write permission counts as read-only whoever runs
// the program (TargetWriteError, platform/AtomicFile.h).
int GetFileAccessCode(const std::string &fileName);
// True when the file opens for writing or does not exist yet.
bool CanWriteFile(const std::string &fileName);
// Whether a new file can be created in the folder of fileName.
bool CanWriteToFolder(const std::string &fileName);
// Keeps the previous version of fileName under the extension newExt
// (".~za"): moved there, or kept beside it through the write road (its
// date kept). Failures of the delete and the move are ignored; callers
// test what they need afterwards.
void MakeBackupFile(const std::string &fileName, const std::string &newExt, bool move);
// Copies source over dest through the write road and gives dest the
// modification time of source. Returns 0; a failure raises
// EFileNotWritten.
int CopyFileKeepDate(const std::string &source, const std::string &dest);
// Appends the separator byte and then the whole of source to target.
void AppendFileToFile(const std::string &target, const std::string &source, uint8_t separator);

// Creates a new empty file with a unique name starting "~Plx" in the
// temporary folder ($TMPDIR, else /tmp) and returns its name.
std::string MakeTempFileName();

// A file made by MakeTempFileName that is deleted when the object goes,
// so that no temporary file outlives its owner.
class TTempFile {
public:
    TTempFile();
    ~TTempFile();
    TTempFile(TTempFile &&other) noexcept;
    TTempFile &operator=(TTempFile &&other) noexcept;
    TTempFile(const TTempFile &) = delete;
    TTempFile &operator=(const TTempFile &) = delete;

    const std::string &FileName() const { return m_fileName; }

private:
    std::string m_fileName;
};

// The name without folder and extension.
std::string FileNameWithoutExt(const std::string &fileName);
// Whether two names name the same file as the file system sees names:
// letter case tells files apart.
bool SameFileName(const std::string &a, const std::string &b);
// Last-write time as a local date-time (days since 30 December 1899);
// 0 when it cannot be read.
double FileDateOrDefault(const std::string &fileName);
// Finds a file named in a saved file after the files were moved: the name
// as it stands, else its last part (after "/" or "\") in the folder of
// refFile. fileName is changed only when the moved file was found.
bool FindMovedFile(std::string &fileName, const std::string &refFile);
// The user's data folder of the program: $XDG_DATA_HOME (default
// ~/.local/share) + "/Dravikon/" + appTitle, created when missing. Without
// a home folder, the temporary folder.
std::string GetAppDataDir(const std::string &appTitle = "Zavina");
// Drops leading folders, replacing them by "...", until the path fits in
// maxLen characters or only the file name is left.
std::string ShortenPathName(const std::string &path, int maxLen);
// The absolute, normalised path; "Path %s does not exist!" when it is not
// on disk.
std::string ExpandLongPath(const std::string &fileName);
// True when no CR occurs in the first 10000 bytes (up to a NUL byte).
// An empty file is an error ("File %s is empty (length is zero bytes)"), or
// a silent abort with silent set.
bool IsUnixTextFile(const std::string &fileName, bool silent);
// The user's text for a failed file operation.
std::string IOErrorText(const EInOutError &error);

// ---- Numbers as text ----

// Text of a statistical result: "< 1E-12" for zero with zeroAsLimit;
// values between 10^-decimals and 10^(2*decimals) rounded to decimals
// places; others in exponent form with decimals significant digits
// (1.23E-4, 1.23E+6). Locale decimal separator.
std::string FormatResultValue(int decimals, bool zeroAsLimit, double x);
// Up to 15 significant digits, trailing zeros dropped, exponent form
// (1E-10, 1.5E20) for very small or large values; locale decimal separator.
std::string FloatToGeneralStr(double x);
// Axis and label values: digits decimals, or the exponent form above
// 10^(2*digits); digits 0 gives the general text with 3 decimals at most.
std::string FloatToStrDigits(int digits, double x);
// Locale-independent text for settings (a point as separator, no
// blanks); reads back unchanged through StrToFloatDefault.
std::string FloatToPlainStr(int decimals, double x);
// S read with a point as separator, whatever the locale; anything that is
// not wholly a number gives def.
double StrToFloatDefault(const std::string &s, double def);
// "%.2f GB", "MB" or "KB" with the locale decimal separator.
std::string FormatByteSize(int64_t size);
// The date-time d (days since 30 December 1899) in the locale's long date
// format, followed by a blank and the long time format when d has a time
// of day.
std::string DateToLongStr(double d);
// True when s is a number under the locale's separators (digits, signs,
// exponent letters and the separators only; no blanks).
bool IsNumberStr(const std::string &s);

// ---- Reals, rounding and angles ----

long double PowerOfTen(int n);
// Nearest integer with halves away from zero (2.5 -> 3, -2.5 -> -3);
// outside the 32-bit range an ERangeError.
int32_t RoundHalfAway(double x);
// x rounded to decimals places, halves to even.
double RoundToDecimals(int decimals, double x);
// |a - b| <= max(1e-12 * min(|a|, |b|), 1e-12).
bool SameFloat(double a, double b);
// lo <= x <= hi with the tolerance of SameFloat at both ends.
bool BetweenFloat(double x, double lo, double hi);
// The fraction (toward zero) is at most 1e-12: 2.9999999 is not whole.
bool IsWholeNumber(double x);
double MaxReal(double a, double b);
// log10(x); 0 for x = 0.
double Log10OrZero(double x);
void ExchangeLongInt(int32_t &a, int32_t &b);
void ExchangeDouble(double &a, double &b);
// x wrapped into [0, modulus); a modulus that is not positive is an
// ERangeError.
long double PosMod(int modulus, long double x);
long double PosModFloat(long double x, long double modulus);
// Bearing of (x, y) in degrees in [0, 360): 0 along +y, 90 along +x.
long double VectorDirection(long double x, long double y);

// Axis scale for data between a and b: lo <= min(a, b), hi >= max(a, b),
// both multiples of step, with minDivs..maxDivs steps over the data range.
// maxDivs - minDivs must be at least 3.
struct TPlxInterval {
    double Lo = 0;
    double Hi = 0;
    double Step = 0;
};
TPlxInterval PlxInterval(int minDivs, int maxDivs, double a, double b);

// An angular class width that divides the circle (180 degrees for axial
// data) into whole classes, between 1 and 90.
double FitClassWidth(bool axial, double width);

// ---- Strings ----

// head = the text before the first c, s = the text after it; without c,
// head = s and s = "".
void SplitAtChar(std::string &s, char c, std::string &head);
std::string RemoveSpaces(const std::string &s);
// Blanks (only) taken off both ends.
std::string TrimSpaces(const std::string &s);
bool ContainsDigit(const std::string &s);
// Adds n to the first run of digits, keeping its width with leading zeros
// (Var09 + 1 = Var10, Var99 + 1 = Var100). A text without digits is an
// EConvertError.
std::string IncNumberInStr(const std::string &s, int n);
// Counts in letters: A + 1 = B, Z + 1 = AA, AZ + 1 = BA, zz + 1 = aaa.
void IncLetterStr(std::string &s, uint8_t step);

// True only when the list exists and index lies outside 0..size-1.
template <typename List>
bool BadListIndex(const List *list, int index)
{
    return list != nullptr && (index < 0 || static_cast<size_t>(index) >= list->size());
}

// The same test for a list of strings.
inline bool BadStringsIndex(const std::vector<std::string> *strings, int index)
{
    return BadListIndex(strings, index);
}

} // namespace zav
