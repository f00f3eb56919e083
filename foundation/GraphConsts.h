#pragma once

// The non-drawing half of the graphics constants: name tables shared by
// the charts and graph dialogs, the dynamic-array types of chart data with
// their stream forms, polar-to-screen conversion and nice class intervals.

#include "foundation/Stream.h"
#include "platform/Canvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zav {

// Frames of text boxes; the R forms have rounded corners.
enum TPlxBoxStyle : uint8_t {
    plxboxNone,
    plxboxSingle,
    plxboxDouble,
    plxboxDropShadow,
    plxboxRSingle,
    plxboxRDouble,
    plxboxRDropShadow,
};

inline constexpr std::array<const char *, 7> BoxStyleNames = {
    "None", "Single", "Double", "Drop Shadow", "Rounded Single", "Rounded Double", "Rounded Drop Shadow"};

// Legend positions 0..6.
inline constexpr std::array<const char *, 7> PositionNames = {"None",        "Top Right", "Right",   "Bottom Right",
                                                              "Bottom Left", "Left",      "Top Left"};

// Point symbols 0..11.
inline constexpr std::array<const char *, 12> SymbolNames = {
    "Circle", "Triangle", "Down Triangle", "Left Triangle", "Right Triangle", "Square",
    "Diamond", "Cross", "Plus", "Star", "Pentangle", "Arrowhead"};

// Image export formats, numbered by their place here (0 EMF .. 5 GIF).
inline constexpr std::array<const char *, 6> ImageFileExts = {".emf", ".wmf", ".bmp", ".png", ".jpg", ".gif"};
// The format number of an extension (letter case ignored), or -1.
int ImageFileExtIndex(const std::string &ext);

// Class widths a histogram may take, times a power of ten (1-based in the
// search; index 0 here is NiceNumbers[1]).
inline constexpr std::array<double, 12> NiceNumbers = {12, 15, 20, 25, 30, 40, 50, 60, 80, 100, 120, 150};

// Chart data arrays, 0-based.
using TPlxDynArrayDouble = std::vector<double>;
using TPlxDynArrayInt = std::vector<int32_t>;
using TPlxDynArrayLongInt = std::vector<int32_t>;
using TPlxDynArrayBool = std::vector<bool>;
using TPlxDynArrayPointer = std::vector<void *>;
using TPlxDynArrayStr = std::vector<std::string>;
using TPlx2dDynArrayDouble = std::vector<std::vector<double>>; // [row][column]
using TPlx3dDynArrayDouble = std::vector<std::vector<std::vector<double>>>;
using TPlx3dDynArrayStr = std::vector<std::vector<std::vector<std::string>>>;
using TPlx3dDynArrayBool = std::vector<std::vector<std::vector<bool>>>;

// int32 count, then the elements (8-byte doubles or 4-byte integers).
void WriteDoubleArray(TStream &stream, const TPlxDynArrayDouble &values);
void WriteIntArray(TStream &stream, const TPlxDynArrayInt &values);
// int32 row count R, int32 length C of row 0, then R x C doubles row by
// row; an empty array is 0, 0. Only rectangular arrays can be written: a
// row of another length raises ERangeError before anything is written.
void Write2dDoubleArray(TStream &stream, const TPlx2dDynArrayDouble &values);
// Readers replace the array's contents; counts beyond the bytes left are
// read errors. A 2-D array without values (no rows or empty rows) reads
// as an empty array.
void ReadDoubleArray(TStream &stream, TPlxDynArrayDouble &values);
void ReadIntArray(TStream &stream, TPlxDynArrayInt &values);
void Read2dDoubleArray(TStream &stream, TPlx2dDynArrayDouble &values);

// The offset of the point at bearing angle (degrees clockwise from straight
// up) and distance radius: (Round(r sin a), Round(r cos a)). On screen the
// point lies at (cx + X, cy - Y). Beyond the 32-bit range an ERangeError.
TPoint PolarToXY(double angle, double radius);
int PolarX(double angle, double radius);
int PolarY(double angle, double radius);

// Result of NiceClassIntervals.
struct TNiceClasses {
    double Start = 0; // lower boundary of the first class
    double Width = 0;
    int Classes = 0;
    int Exponent = 0; // decimals the class boundaries need (negative: none)
    // 0 fine; bits 1 Max < Min (or not finite, or too far apart or too
    // close for a class width in doubles), 2 N outside 2..10000,
    // 4 K outside 1..N-1; -1 the range was empty and has been opened.
    int Fault = 0;
};

// Chooses a nice class width so that (N - 1) div K + 1 classes from Start
// cover min..max, for N values grouped K to a class.
TNiceClasses NiceClassIntervals(int n, int k, double min, double max);

} // namespace zav
