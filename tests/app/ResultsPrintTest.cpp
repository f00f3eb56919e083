// Wide results pages on paper, read back by poppler: every sheet holds
// values, each beside its label, and nothing runs past the printable area.

#include "tests/app/ResultsTestSupport.h"
#include "tests/stats/SampleBuilder.h"
#include "tests/support/PdfImages.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintedRows.h"

#include "stats/PairTestList.h"

#include <QPrinter>

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>

using namespace zav;
using namespace zavtest;

namespace {

constexpr int RenderDpi = 60;

class ResultsPrintTest : public ResultsFixture {
protected:
    void SetUp() override
    {
        ResultsFixture::SetUp();
        ZAV_NEED_CHECKER(HavePoppler(), "poppler-utils");
        current.FileName = "/home/user/field/Cross-bedding of the lower sandstone.zav";
        current.Title = "Palaeocurrents";
        CurrentData = &current;
        std::filesystem::create_directories("test-artifacts");
    }
    void TearDown() override
    {
        CurrentData = nullptr;
        ResultsFixture::TearDown();
    }

    // n samples of 30 angles named by name(i), spread about means 7 degrees apart.
    std::vector<const TZavCircular *> Samples30(int n, const std::function<std::string(int)> &name)
    {
        static const double spread[] = {-38, -31, -27, -22, -19, -15, -12, -10, -8, -6, -4, -3, -2, -1, 0,
                                        1,   2,   3,   4,   6,   8,   10,  12,  15,  19,  22,  27,  31, 35, 39};
        std::vector<const TZavCircular *> vars;
        for (int i = 0; i < n; ++i) {
            std::vector<double> angles;
            for (int k = 0; k < 30; ++k)
                angles.push_back(std::fmod(360 + 20 + 7 * i + spread[(k * 7 + i) % 30], 360));
            vars.push_back(&data.Circular(name(i), angles));
        }
        return vars;
    }

    // The page of a test of every pair of the samples, with its matrix.
    void WritePairwisePage(TResultsWin &win, TPairTestKind kind, const std::vector<const TZavCircular *> &vars)
    {
        TPairTestList tests(kind, win.Decimals);
        const auto n = static_cast<int32_t>(vars.size());
        tests.Matrix.SetSize(n, n, 1);
        for (int32_t a = 0; a < n; ++a)
            for (int32_t b = a + 1; b < n; ++b)
                tests.RunTest(zavtest::Samples({vars[a], vars[b]}), a, b, 0);
        win.WriteTestResults(tests);
    }

    // Prints the active page; its sheets as text and as rendered pages.
    void Print(TResultsWin &win, const std::string &name)
    {
        pdf = "test-artifacts/results-print-" + name + ".pdf";
        QPrinter printer(QPrinter::HighResolution);
        printToA4Pdf(printer, pdf);
        win.PrintSheetTo(printer, {});
        const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Inch);
        printableLeft = (paint.left() + win.LeftMargin) * RenderDpi;
        printableRight = (paint.right() - win.RightMargin) * RenderDpi;
    }

    TZav2Dat current;
    SampleData data;
    std::filesystem::path pdf;
    double printableLeft = 0, printableRight = 0;
};

// Every value on the sheet (a class width too) stands beside a label of its page, whole,
// perhaps wrapped, and there is at least one. A number alone in its block
// is the page number.
void ExpectValuesBesideLabels(const std::string &sheet, const std::vector<std::string> &labels)
{
    static const std::regex value(R"(\d+\.\d+(E-\d+)?|< 1E-12|\*{5}|-{5}|\s{3}\d+(?:°)?(?=\s{3}|\s*$))");
    std::vector<PrintedRow> rows = PrintedRows(sheet, value);
    std::erase_if(rows, [](const PrintedRow &row) {
        return row.Label.empty() && row.Values.size() == 1 &&
               JoinedWords(row.Values[0]).find_first_not_of("0123456789") == std::string::npos;
    });
    EXPECT_FALSE(rows.empty()) << "a sheet without values:\n" << sheet;
    // A label wrapped after a hyphen reads with a blank after it.
    const auto unwrapped = [](std::string text) {
        for (std::size_t at; (at = text.find("- ")) != std::string::npos;)
            text.erase(at + 1, 1);
        return text;
    };
    for (const PrintedRow &row : rows) {
        const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const std::string &label) {
            return unwrapped(row.Label).find(unwrapped(JoinedWords(label))) != std::string::npos;
        });
        EXPECT_TRUE(labelled) << "values without their label: " << row.Values.front() << " beside: " << row.Label;
    }
}

std::string TwoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace

TEST_F(ResultsPrintTest, WidePagesPrintEveryValueBesideItsLabelWithinThePaper)
{
    struct Case {
        std::string name;
        TResultKind page;
        TPairTestKind test;
        int decimals;
        int samples;
        std::function<std::string(int)> sampleName;
    };
    const auto setName = [](int i) { return "Lower sandstone foresets, set " + TwoDigits(i + 1); };
    const std::vector<Case> cases = {
        {"ww-12-samples", TResultKind::FTest, ptkWatsonWilliams, 3, 12, setName},
        // Labels of two 60-character names are wider than the paper.
        {"ww-long-names", TResultKind::FTest, ptkWatsonWilliams, 3, 3,
         [](int i) { return "Lower sandstone trough cross-bedding foresets, cliff, set " + TwoDigits(i + 1); }},
        {"u2-12-samples-10-decimals", TResultKind::WatsonU2, ptkWatsonU2, 10, 12, setName},
        {"chi-12-samples-10-decimals", TResultKind::ChiSquared, ptkChiSquare, 10, 12, setName},
        {"correlations-12-samples", TResultKind::CircCircCorrelation, ptkCircCircCorrelation, 3, 12, setName},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TResultsWin *win = open(c.page);
        win->SetDecimals(c.decimals);
        // A page set up with wide margins, and a heading line longer than
        // the paper is wide.
        win->LeftMargin = win->RightMargin = 1.0;
        win->PrintTitle = current.Title;
        win->PrintSubtitle = "/home/user/field/" + std::string(30, 'x') + "/" + c.sampleName(0) + "/" +
                             c.sampleName(1) + ".zav";
        WritePairwisePage(*win, c.test, Samples30(c.samples, c.sampleName));
        Print(*win, c.name);
        const std::vector<std::string> sheets = pdfPages(pdf);
        const std::vector<QImage> images = pdfImages(pdf, RenderDpi);
        ASSERT_EQ(sheets.size(), images.size());
        std::vector<std::string> labels = column(*win, 1);
        // The heading of the labels labels no values.
        std::erase_if(labels, [](const std::string &label) {
            return label.empty() || label == "Variables (& observations)";
        });
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE("sheet " + std::to_string(i + 1));
            const std::string &sheet = sheets[i];
            ExpectValuesBesideLabels(sheet, labels);
            // The heading line too long for the paper is cut at its edge.
            EXPECT_NE(sheet.find(win->PrintSubtitle.substr(0, 40)), std::string::npos) << sheet;
            EXPECT_NE(sheet.find("\xE2\x80\xA6\n"), std::string::npos) << sheet;
            EXPECT_EQ(inkOutside(images[i], static_cast<int>(printableLeft) - 1,
                                 static_cast<int>(std::ceil(printableRight)) + 1),
                      0)
                << "text past the printable area";
        }
        delete win;
    }
}

// Short numbers at ten decimals take the room they need, not three
// characters a decimal: the four values of a chi-squared test share one
// sheet with their labels.
TEST_F(ResultsPrintTest, TenDecimalValuesShareOneSheet)
{
    TResultsWin *win = open(TResultKind::ChiSquared);
    win->SetDecimals(10);
    const auto vars = Samples30(2, [](int i) { return i == 0 ? std::string("Wind") : std::string("Ozone"); });
    TPairTestList chi(ptkChiSquare, 10);
    chi.RunTest(zavtest::Samples({vars[0], vars[1]}), -1, 0, 0);
    win->WriteTestResults(chi);
    Print(*win, "chi-10-decimals");
    const std::vector<std::string> sheets = pdfPages(pdf);
    const std::vector<QImage> images = pdfImages(pdf, RenderDpi);
    ASSERT_EQ(sheets.size(), 1u) << sheets[1];
    const int row = rowOf(*win, "Wind & Ozone (30 & 30)");
    ASSERT_GT(row, 0);
    std::istringstream lines(sheets.front());
    bool found = false;
    for (std::string line; std::getline(lines, line);)
        if (line.find("Wind & Ozone (30 & 30)") != std::string::npos) {
            found = true;
            for (int col = 2; col <= 5; ++col)
                EXPECT_NE(line.find(win->GetActiveSheet()->GetData(col, row)), std::string::npos) << line;
        }
    EXPECT_TRUE(found) << sheets.front();
    EXPECT_EQ(inkOutside(images.front(), static_cast<int>(printableLeft) - 1,
                         static_cast<int>(std::ceil(printableRight)) + 1),
              0);
}

// A table cut between sheets, down or across, carries its heading to every
// sheet it goes on to: the names of the pairwise table's columns over its
// rows, the sample names over the matrix's values.
TEST_F(ResultsPrintTest, EverySheetOfATableShowsItsHeading)
{
    const auto setName = [](int i) { return "Lower sandstone foresets, set " + TwoDigits(i + 1); };
    static const std::regex value(R"(\d+\.\d+(E-\d+)?|< 1E-12|-{5}|\s{3}\d+(?=\s{3}|\s*$))");
    // Ten samples cut the matrix between sheets down, twelve the pairwise
    // table's columns across.
    for (const int samples : {10, 12}) {
        SCOPED_TRACE(std::to_string(samples) + " samples");
        TResultsWin *win = open(TResultKind::FTest);
        WritePairwisePage(*win, ptkWatsonWilliams, Samples30(samples, setName));
        Print(*win, "ww-headings-" + std::to_string(samples));
        const std::vector<std::string> sheets = pdfPages(pdf);
        std::vector<std::string> names;
        for (int i = 0; i < samples; ++i)
            names.push_back(setName(i));
        // A line holding nothing but whole sample names: the matrix's heading.
        const auto namesOnly = [&](const std::string &line) {
            std::string rest = JoinedWords(line);
            const std::string all = rest;
            for (const std::string &name : names)
                for (std::size_t at; (at = rest.find(name)) != std::string::npos;)
                    rest.erase(at, name.size());
            return !all.empty() && JoinedWords(rest).empty();
        };
        std::size_t pairSheets = 0, matrixSheets = 0;
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE("sheet " + std::to_string(i + 1));
            const std::string &sheet = sheets[i];
            bool pairs = false, matrix = false, pairHeading = false, matrixHeading = false;
            std::istringstream lines(sheet);
            for (std::string line; std::getline(lines, line);) {
                const std::string words = JoinedWords(line);
                if (words.rfind("Variables (& observations) ", 0) == 0)
                    pairHeading = true;
                else if (!std::regex_search(line, value) && namesOnly(line))
                    matrixHeading = true;
            }
            for (const PrintedRow &row : PrintedRows(sheet, value)) {
                if (row.Label.find(" & ") != std::string::npos) {
                    pairs = true;
                } else if (std::find(names.begin(), names.end(), row.Label) != names.end()) {
                    matrix = true;
                }
            }
            pairSheets += pairs;
            matrixSheets += matrix;
            EXPECT_TRUE(!pairs || pairHeading) << "pairwise values without their column names:\n" << sheet;
            EXPECT_TRUE(!matrix || matrixHeading) << "matrix values without the sample names over them:\n" << sheet;
        }
        // The page is wide and long enough to be cut both ways.
        EXPECT_GT(pairSheets, 2u);
        EXPECT_GT(matrixSheets, 1u);
        delete win;
    }
}

// Sheet breaks come from the widths the sheets are drawn with: long sample
// names wrap beside every value of their row rather than leave one value
// column to a sheet, and no label is cut short while the others wrap.
TEST_F(ResultsPrintTest, LongSampleNamesWrapBesideAllTheirValues)
{
    const std::vector<std::string> names = {
        "Swallows Shifted", "Topminnows", "Swallows released at the northern edge of the lake, 2nd year"};
    TResultsWin *win = open(TResultKind::FTest);
    WritePairwisePage(*win, ptkWatsonWilliams, Samples30(3, [&](int i) { return names[i]; }));
    Print(*win, "ww-60-character-name");
    const std::vector<std::string> sheets = pdfPages(pdf);
    static const std::regex value(R"(\d+\.\d+(E-\d+)?|< 1E-12|\*{5}|-{5}|\s{3}\d+(?=\s{3}|\s*$))");
    int pairRows = 0;
    for (const std::string &sheet : sheets) {
        EXPECT_EQ(sheet.find("\xE2\x80\xA6"), std::string::npos) << "a label cut short:\n" << sheet;
        for (const PrintedRow &row : PrintedRows(sheet, value))
            if (row.Label.find("(30 & 30)") != std::string::npos) {
                ++pairRows;
                EXPECT_EQ(row.Values.size(), 5u) << row.Label << "\n" << sheet;
            }
    }
    EXPECT_EQ(pairRows, 3);
    EXPECT_EQ(sheets.size(), 1u);
    delete win;
}

// A sheet across that holds the matrix's further columns shows the rows of
// the matrix only, not the labels of the pairwise rows whose values stand
// on other sheets.
TEST_F(ResultsPrintTest, SheetsOfFurtherMatrixColumnsRepeatNoBareLabels)
{
    const auto setName = [](int i) { return "Lower sandstone foresets, set " + TwoDigits(i + 1); };
    TResultsWin *win = open(TResultKind::FTest);
    WritePairwisePage(*win, ptkWatsonWilliams, Samples30(12, setName));
    Print(*win, "ww-12-samples-bare-labels");
    const std::vector<std::string> sheets = pdfPages(pdf);
    static const std::regex value(R"(\d+\.\d+(E-\d+)?|< 1E-12|\*{5}|-{5}|\s{3}\d+(?=\s{3}|\s*$))");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        const std::string &sheet = sheets[i];
        const std::string words = JoinedWords(sheet);
        std::size_t shown = 0;
        for (std::size_t at = 0; (at = words.find("(30 & 30)", at)) != std::string::npos; ++at)
            ++shown;
        std::size_t withValues = 0;
        for (const PrintedRow &row : PrintedRows(sheet, value))
            withValues += row.Label.find("(30 & 30)") != std::string::npos;
        EXPECT_EQ(shown, withValues) << "pairwise labels without their values:\n" << sheet;
    }
    delete win;
}
