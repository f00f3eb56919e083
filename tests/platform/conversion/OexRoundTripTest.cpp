// Values of every kind, a missing value in each, written through the
// conversion library in every output format and read back through it.

#include "base/DateUtils.h"
#include "tests/platform/conversion/OexReadBack.h"
#include "tests/platform/conversion/OexTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zav;
using namespace zavtest;

namespace {

// Each format case writes the same four columns to a temporary file, reads that file back with the
// same format code, and compares the result with a second copy of the sample. The third record is
// missing in every column, NaN for numbers and an empty string for text, and must come back as
// absent cells. Expected values allow for what a format changes: dBase upper-cases names and
// returns a time as text.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A time of day as a fraction of one day, so 12:00:00 gives 43200 / 86400 = 0.5.
double Hms(int h, int m, int s)
{
    return (h * 3600 + m * 60 + s) / 86400.0;
}

std::vector<OexFieldData> SampleFields()
{
    // The vectors line up by record, so all must have the same length. The final clock value 0.0
    // is midnight, which has to stay distinct from the missing time above it.
    return {
        {{"Linear", okNumber, 14, 3}, {1.5, -2.25, NaN, 123456.789}, {}},
        {{"When", okDate, 8, 3}, {EncodeDateInt(2021, 3, 5), EncodeDateInt(1950, 1, 1), NaN, EncodeDateInt(1999, 12, 31)}, {}},
        {{"Clock", okTime, 8, 3}, {Hms(12, 0, 0), Hms(13, 45, 30), NaN, 0.0}, {}},
        {{"Label", okText, 11, 3}, {}, {"N", "Grüße", "", "hello world"}},
    };
}

struct FormatCase {
    int code;
    const char *extension;
    int timeKind; // how a time column comes back
};

class OexRoundTrip : public ::testing::TestWithParam<FormatCase> {};

TEST_P(OexRoundTrip, EveryKindAndMissingSurvive)
{
    const FormatCase format = GetParam();
    TempDir dir;
    const std::string file = dir.file(std::string("sample") + format.extension).string();
    std::string message;
    ASSERT_EQ(WriteOexFile(format.code, file, SampleFields(), &message), oexOK) << message;

    const OexReadResult back = ReadOexFile(format.code, file);
    ASSERT_EQ(back.result, oexOK) << back.message;
    const bool dbf = format.code == oftDBase;
    EXPECT_EQ(back.names, (std::vector<std::string>{dbf ? "LINEAR" : "Linear", dbf ? "WHEN" : "When",
                                                     dbf ? "CLOCK" : "Clock", dbf ? "LABEL" : "Label"}));
    EXPECT_EQ(back.kinds, (std::vector<int>{okNumber, okDate, format.timeKind, okText}));
    ASSERT_EQ(back.rows.size(), 4u);
    const auto fields = SampleFields();
    for (std::size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const auto &row = back.rows[r];
        for (std::size_t c = 0; c < 3; ++c) {
            const double expected = fields[c].numbers[r];
            if (std::isnan(expected)) {
                EXPECT_EQ(row[c].kind, okAbsent) << "column " << c;
            } else if (c == 2 && format.timeKind == okText) {
                const auto parts = DecodeOexDate(expected);
                char text[16];
                std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
                EXPECT_EQ(row[c].text, text);
            } else {
                // The tolerance of 1e-9 day is under a tenth of a millisecond, which leaves room
                // for rounding but not for a lost second.
                EXPECT_NEAR(row[c].number, expected, 1e-9) << "column " << c;
            }
        }
        // The writer marks an empty text as missing, so it comes back absent rather than as an
        // empty string.
        if (fields[3].texts[r].empty())
            EXPECT_EQ(row[3].kind, okAbsent);
        else
            EXPECT_EQ(row[3].text, fields[3].texts[r]);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, OexRoundTrip,
                         ::testing::Values(FormatCase{oftLotus12, ".wks", okTime}, FormatCase{oftQuattro, ".wq1", okTime},
                                           FormatCase{oftSymphony, ".wks", okTime}, FormatCase{oftDBase, ".dbf", okText},
                                           FormatCase{oftParadox, ".db", okTime}),
                         [](const auto &info) {
                             // GoogleTest needs a unique name for each case, so another format
                             // needs its own label here; otherwise it would also be called
                             // Paradox.
                             switch (info.param.code) {
                             case oftLotus12:
                                 return std::string("Lotus");
                             case oftQuattro:
                                 return std::string("Quattro");
                             case oftSymphony:
                                 return std::string("Symphony");
                             case oftDBase:
                                 return std::string("dBase");
                             default:
                                 return std::string("Paradox");
                             }
                         });

} // namespace
