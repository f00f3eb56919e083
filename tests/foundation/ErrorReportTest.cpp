/*
 * Checks the text blocks of an error report: wrapping of long lines, the error information, the
 * settings dump and the maker's address. Each block is a list of lines opened by a dashed rule,
 * and the expected lists are written out in full where order and separators matter.
 */
#include "foundation/ErrorReport.h"
#include "foundation/PlxIniFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zav;

TEST(ErrorReportTest, WrapsAtTheLastBlankOrDashAfterPosition30)
{
    const std::string a69(69, 'a');
    const std::string b30(30, 'b');
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    // Width is the longest line allowed. In the first case the last blank within 80 characters is
    // at 70, so the line is cut after it and the blank stays at its end. With nothing to break at,
    // 70 characters at width 30 become 30, 30 and 10. An empty text still gives one empty line.
    const std::vector<Case> cases = {
        // a blank at position 70 of a 100-character line
        {a69 + " " + b30, 80, {a69 + " ", b30}},
        // no blank or dash: split after 30 characters
        {std::string(100, 'x'), 80, {std::string(30, 'x'), std::string(70, 'x')}},
        {std::string(70, 'x'), 30, {std::string(30, 'x'), std::string(30, 'x'), std::string(10, 'x')}},
        // a dash is a break too, and blanks before position 31 are not
        {"aaaa bbbb " + std::string(25, 'c') + "-" + std::string(30, 'd'), 50,
         {"aaaa bbbb " + std::string(25, 'c') + "-", std::string(30, 'd')}},
        {"short", 50, {"short"}},
        {"", 80, {""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines;
        AddWrapped(lines, c.text, c.width);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(ErrorReportTest, ErrorInformationInItsParts)
{
    TErrorReportInfo info;
    info.Message = "Access violation at address 0040ABCD in module zavina. Read of address 00000000";
    info.ProgramName = "Zavina";
    info.Version = "0.1.0";
    info.ExtraLines = {"File: angles.zav", "Cases: 12"};
    info.WindowCaptions = {"Status", "Data Editor"};
    // The details arrive as one string with CR LF line ends; they're split into lines, and the
    // final line end adds no empty one.
    info.Details = "exception class : EAccessViolation\r\nmain thread\r\n";

    // Follows the build: a pointer of 8 bytes gives "64-bit".
    const std::string bits = std::to_string(sizeof(void *) * 8);
    const std::vector<std::string> expected = {
        "------------------------------",
        "Access violation at address 0040ABCD in module ",
        "zavina. Read of address 00000000",
        "",
        "Zavina 0.1.0 (" + bits + "-bit)",
        "------------------------------",
        "File: angles.zav",
        "Cases: 12",
        "------------------------------",
        "Open windows:",
        "Status",
        "Data Editor",
        "------------------------------",
        "exception class : EAccessViolation",
        "main thread",
    };
    EXPECT_EQ(ErrorInfoLines(info), expected);

    // Without extra lines, windows and details their sections vanish along with their rules. Six
    // lines remain: a rule, two of message, a blank, the version and the closing rule.
    info.ExtraLines.clear();
    info.WindowCaptions.clear();
    info.Details.clear();
    const std::vector<std::string> plain = ErrorInfoLines(info);
    EXPECT_EQ(plain.size(), 6u);
    EXPECT_EQ(plain.back(), "------------------------------");
}

TEST(ErrorReportTest, SettingsDumpSkipsTheBinarySection)
{
    zavtest::TempDir dir;
    TPlxIniFile settings("Software\\Dravikon\\Zavina", TPlxIniFile::RegistryMode, dir.file("settings.ini"));
    // An empty section name puts the value directly under the root key, which heads the dump with
    // its full path.
    settings.WriteString("", "BugReportEmail", "me@example.org");
    settings.WriteInteger("WindowsInfo", "TResultsWin_Deci", 3);
    // This value is stored but must not turn up among the expected lines, neither its heading nor
    // its content.
    settings.WriteString("Binary", "Blob", "x");

    const std::vector<std::string> expected = {
        "------------------------------",
        "[Software\\Dravikon\\Zavina]",
        "BugReportEmail=me@example.org",
        "[WindowsInfo]",
        "TResultsWin_Deci=3",
    };
    EXPECT_EQ(SettingsLines(settings), expected);
}

TEST(ErrorReportTest, MakerAddressEndsWithTheSupportAddress)
{
    const std::vector<std::string> lines = MakerAddressLines();
    EXPECT_EQ(lines.front(), "------------------------------");
    EXPECT_EQ(lines.back(), std::string("E-mail: ") + MakerSupportEmail);
}
