#include "foundation/GraphConsts.h"

#include "base/Rounding.h"
#include "base/StrFormat.h"
#include "foundation/PlxDLib.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace zav {

namespace {

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

bool divides(int m, double nice)
{
    return std::trunc((nice + 0.1) / m) * m >= nice - 0.1;
}

} // namespace

int ImageFileExtIndex(const std::string &ext)
{
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = std::find(ImageFileExts.begin(), ImageFileExts.end(), lower);
    return found == ImageFileExts.end() ? -1 : static_cast<int>(found - ImageFileExts.begin());
}

// ---- Stream forms ----

void WriteDoubleArray(TStream &stream, const TPlxDynArrayDouble &values)
{
    stream.WriteInt32(static_cast<int32_t>(values.size()));
    stream.WriteBuffer(values.data(), static_cast<int64_t>(values.size() * sizeof(double)));
}

void WriteIntArray(TStream &stream, const TPlxDynArrayInt &values)
{
    stream.WriteInt32(static_cast<int32_t>(values.size()));
    stream.WriteBuffer(values.data(), static_cast<int64_t>(values.size() * sizeof(int32_t)));
}

void Write2dDoubleArray(TStream &stream, const TPlx2dDynArrayDouble &values)
{
    const size_t columns = values.empty() ? 0 : values.front().size();
    for (size_t row = 0; row < values.size(); ++row) {
        if (values[row].size() != columns)
            throw ERangeError(Format("Cannot store a 2-D array with rows of unequal length "
                                     "(row %d has %d values, row 0 has %d)",
                                     static_cast<int>(row), static_cast<int>(values[row].size()),
                                     static_cast<int>(columns)));
    }
    stream.WriteInt32(static_cast<int32_t>(values.size()));
    stream.WriteInt32(static_cast<int32_t>(columns));
    for (const auto &row : values)
        stream.WriteBuffer(row.data(), static_cast<int64_t>(row.size() * sizeof(double)));
}

namespace {

// An array's count and values, appended block by block: a million values
// are read once, not zero-filled first.
template <class T>
void readArray(TStream &stream, std::vector<T> &values)
{
    values.clear();
    size_t count = static_cast<size_t>(stream.ReadCheckedCount(sizeof(T)));
    values.reserve(count);
    std::array<T, 8192> block;
    while (count > 0) {
        const size_t n = std::min(count, block.size());
        stream.ReadBuffer(block.data(), static_cast<int64_t>(n * sizeof(T)));
        values.insert(values.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
        count -= n;
    }
}

} // namespace

void ReadDoubleArray(TStream &stream, TPlxDynArrayDouble &values)
{
    readArray(stream, values);
}

void ReadIntArray(TStream &stream, TPlxDynArrayInt &values)
{
    readArray(stream, values);
}

void Read2dDoubleArray(TStream &stream, TPlx2dDynArrayDouble &values)
{
    values.clear();
    const int32_t rows = stream.ReadInt32();
    const int32_t columns = stream.ReadInt32();
    if (rows < 0 || columns < 0)
        throw EReadError();
    // Divided rather than multiplied: two damaged counts can overflow even
    // a 64-bit product.
    const int64_t rowBytes = static_cast<int64_t>(columns) * static_cast<int64_t>(sizeof(double));
    if (rowBytes > 0 && rows > stream.Remaining() / rowBytes)
        throw EReadError();
    // No values follow an array without rows or without columns, whatever
    // the other count says; a damaged one must not size rows or a row
    // that no byte of the stream stands for.
    if (rows == 0 || columns == 0)
        return;
    values.resize(static_cast<size_t>(rows));
    for (auto &row : values) {
        row.resize(static_cast<size_t>(columns));
        stream.ReadBuffer(row.data(), rowBytes);
    }
}

// ---- Polar co-ordinates ----

TPoint PolarToXY(double angle, double radius)
{
    return TPoint{PolarX(angle, radius), PolarY(angle, radius)};
}

int PolarX(double angle, double radius)
{
    return Round(radius * std::sin(radians(angle)));
}

int PolarY(double angle, double radius)
{
    return Round(radius * std::cos(radians(angle)));
}

// ---- Nice class intervals ----

TNiceClasses NiceClassIntervals(int n, int k, double min, double max)
{
    TNiceClasses result;
    // A range beyond the largest double would never scale down to 10..100.
    if (max < min || !std::isfinite(min) || !std::isfinite(max) || !std::isfinite(max - min))
        result.Fault += 1;
    if (n < 2 || n > 10000)
        result.Fault += 2;
    if (k < 1 || k >= n)
        result.Fault += 4;
    if (result.Fault != 0)
        return result;

    result.Classes = (n - 1) / k + 1;
    if (max - min <= 5e-6 * std::max(std::fabs(max), std::fabs(min))) {
        result.Fault = -1;
        if (max < 0)
            max = 0;
        else if (max == 0)
            max = 1;
        else
            min = 0;
    }
    const double t = static_cast<double>(n) / k;
    double u = (max - min) * 1.00002 / t;
    // A class width below the normal doubles (or beyond them) cannot be
    // scaled into 10..100: zero would never grow, and the width would come
    // out as zero.
    if (!std::isnormal(u)) {
        result.Fault = 1;
        return result;
    }
    int exponent = 0;
    while (u <= 10) {
        u *= 10;
        ++exponent;
    }
    while (u > 100) {
        u /= 10;
        --exponent;
    }

    size_t i = 0;
    while (i + 1 < NiceNumbers.size() && u > NiceNumbers[i])
        ++i;
    int m = 1;
    for (;;) {
        const double nice = NiceNumbers[i];
        // In extended precision, where 10^309 is still finite.
        result.Width = static_cast<double>(exponent >= 0 ? nice / PowerOfTen(exponent) : nice * PowerOfTen(-exponent));
        // m = nice always divides and always passes the 0.7 test below, so
        // the search moves on before m runs past it.
        for (m = 1; m <= nice; ++m) {
            if (!divides(m, nice))
                continue;
            const double d = result.Width / m;
            const double q = min / d;
            result.Start = std::trunc(q) * d;
            if (q < 0 && std::fabs(q - std::round(q)) > 5e-6)
                result.Start -= d;
            if (result.Start + result.Width * t > max)
                break;
            // Past the last nice number there is nothing wider to try:
            // keep the width tried last.
            if (i + 1 == NiceNumbers.size())
                break;
            if (nice / NiceNumbers[i + 1] * (1 - 1 / (m * t)) >= 0.7)
                break;
        }
        if (result.Start + result.Width * t > max || i + 1 == NiceNumbers.size())
            break;
        ++i;
    }
    for (int factor : {10, 100}) {
        if (divides(m * factor, NiceNumbers[i]))
            --exponent;
    }
    result.Exponent = exponent;
    return result;
}

} // namespace zav
