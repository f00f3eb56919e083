/*
 * Checks the line printer's layout by printing to a fake device and reading back what was drawn.
 * The device records each page on a canvas of its own, and the printer draws through a forwarding
 * canvas that sends its calls to the newest page. A test sets margins and formats, opens a job
 * with BeginDoc, writes lines, ends the job and compares the recorded texts and positions. The
 * expected pixels follow from the fixed geometry, with (0, 0) at the corner of the printable area
 * rather than of the paper.
 */
#include "foundation/LinePrinter.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <deque>

using namespace zav;

namespace {

// A printer of 100 pixels per inch on letter paper with quarter-inch
// unprintable edges. Each page is a recording whose text is measured
// fixed-width: Courier 10 points at 100 dpi is Round(13.89) = 14 pixels
// high and Round(14 x 0.6) = 8 pixels a character.
class FakePrinter : public TPrinterDevice {
public:
    // In pixels, the paper is 850 by 1100 and the printable part 800 by 1050, starting 25 in from
    // the left and top, which leaves 25 on the other sides too.
    TPrinterGeometry Geometry() const override { return {100, 100, 850, 1100, 800, 1050, 25, 25}; }
    std::string Title() const override { return m_title; }
    void SetTitle(const std::string &title) override { m_title = title; }
    TPrinterOrientation Orientation() const override { return TPrinterOrientation::poPortrait; }
    void SetOrientation(TPrinterOrientation) override {}
    bool BeginDoc() override
    {
        // A new job discards the pages of the last one and starts with page one in place. EndDoc
        // keeps the pages, so tests can read them after the job.
        pages.clear();
        pages.emplace_back();
        m_printing = true;
        return true;
    }
    bool NewPage() override
    {
        pages.emplace_back();
        return true;
    }
    bool EndDoc() override
    {
        m_printing = false;
        return true;
    }
    bool Printing() const override { return m_printing; }
    int PageNumber() const override { return m_printing ? int(pages.size()) : 0; }
    // The same canvas object is returned for every page, so a reference taken before NewPage stays
    // valid and draws on the new page.
    TCanvas &Canvas() override { return m_current; }

    // The texts drawn on a page with their positions.
    std::vector<std::pair<TPoint, std::string>> texts(std::size_t page) const
    {
        std::vector<std::pair<TPoint, std::string>> result;
        for (const TCanvasOp &op : pages.at(page).Ops())
            if (op.kind == TCanvasOpKind::TextOut)
                result.emplace_back(op.points[0], op.text);
        return result;
    }

    // A deque grows at its end without moving the pages already recorded.
    std::deque<TRecordingCanvas> pages;

private:
    // Forwards to the current page, keeping the state set through it.
    class CurrentPage : public TCanvas {
    public:
        explicit CurrentPage(FakePrinter &printer) : m_printer(printer) {}
        void Line(TPoint a, TPoint b) override { page().Line(a, b); }
        void Rectangle(const TRect &r) override { page().Rectangle(r); }
        void RoundRect(const TRect &r, int w, int h) override { page().RoundRect(r, w, h); }
        void Ellipse(const TRect &r) override { page().Ellipse(r); }
        void Polygon(const std::vector<TPoint> &p) override { page().Polygon(p); }
        void Polyline(const std::vector<TPoint> &p) override { page().Polyline(p); }
        void FillRect(const TRect &r) override { page().FillRect(r); }
        void TextOut(int x, int y, const std::string &t) override { page().TextOut(x, y, t); }
        void TextRect(const TRect &r, const std::string &t, unsigned f) override { page().TextRect(r, t, f); }
        TSize MeasureText(const TFont &font, const std::string &t) const override
        {
            // The font is passed in, so no state has to be copied to the page first. A page must
            // exist, which means that BeginDoc has to come before measuring or drawing.
            return m_printer.pages.back().MeasureText(font, t);
        }
        TTextMetrics MeasureFont(const TFont &font) const override
        {
            return m_printer.pages.back().MeasureFont(font);
        }

    private:
        TRecordingCanvas &page()
        {
            // Each page has its own pen, brush, font and alignment, while callers set them on the
            // forwarding canvas. Copying them before every drawing call carries them over a page
            // change; otherwise a new page would draw with its initial state.
            TRecordingCanvas &current = m_printer.pages.back();
            current.Pen = Pen;
            current.Brush = Brush;
            current.Font = Font;
            current.TextAlign = TextAlign;
            return current;
        }
        FakePrinter &m_printer;
    };

    std::string m_title;
    bool m_printing = false;
    CurrentPage m_current{*this};
};

std::vector<std::string> textsOnly(const std::vector<std::pair<TPoint, std::string>> &texts)
{
    std::vector<std::string> result;
    for (const auto &[point, text] : texts)
        result.push_back(text);
    return result;
}

// Margins that leave a text area 80 pixels (ten characters) wide.
void narrowTextArea(TLinePrinter &printer)
{
    // Margins count from the paper edge: 3.85 inches are 385 pixels, 360 of them inside the
    // printable area. Taking 360 from both sides of 800 leaves 80.
    printer.SetMarginLeft(0.25 + 3.6);
    printer.SetMarginRight(0.25 + 3.6);
}

} // namespace

TEST(LinePrinterTest, ExpandsTabsToTheNextStop)
{
    // A tab fills up to the next multiple of TabSize: after "a" it gives seven blanks. A tab that
    // is already on a stop, as after "abcdefgh", gives a full eight. No device is needed for this.
    TLinePrinter printer(nullptr);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\tb", "a       b"},
        {"abcdefgh\tx", "abcdefgh        x"},
        {"\t", "        "},
        {"ab\tc\td", "ab      c       d"},
    };
    for (const auto &[text, expanded] : cases)
        EXPECT_EQ(printer.ExpandTabs(text), expanded) << text;
    printer.TabSize = 4;
    EXPECT_EQ(printer.ExpandTabs("a\tb"), "a   b");
}

TEST(LinePrinterTest, WrapsAtBlanksAndSplitsLongWords)
{
    // Ten characters fit. In the first case the tenth is the blank after "bbbb", so it stays on
    // the line; in the second the blank is the eleventh and is dropped. A word without blanks is
    // split at ten characters, and an empty text still draws one empty line.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        // the piece keeps the blank it is cut back to
        {"aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
        // a break exactly at a blank consumes it
        {"aaaaa bbbb ccc", {"aaaaa bbbb", "ccc"}},
        {"abcdefghijklmn", {"abcdefghij", "klmn"}},
        {"short", {"short"}},
        {"", {""}},
    };
    for (const auto &[text, lines] : cases) {
        SCOPED_TRACE(text);
        FakePrinter device;
        TLinePrinter printer(&device);
        narrowTextArea(printer);
        printer.BeginDoc();
        printer.WriteLine(text);
        printer.EndDoc();
        EXPECT_EQ(textsOnly(device.texts(0)), lines);
    }
}

TEST(LinePrinterTest, CutsLongLinesWithoutWordWrap)
{
    FakePrinter device;
    TLinePrinter printer(&device);
    narrowTextArea(printer);
    printer.WordWrap = false;
    printer.BeginDoc();
    printer.WriteLine("abcdefghijklmn");
    printer.EndDoc();
    EXPECT_EQ(textsOnly(device.texts(0)), std::vector<std::string>{"abcdefghij"});
}

TEST(LinePrinterTest, AlignsLinesInTheTextArea)
{
    FakePrinter device;
    TLinePrinter printer(&device);
    narrowTextArea(printer); // text area from x = 360, 80 wide
    printer.BeginDoc();
    // "ab" is 16 pixels wide, which leaves 64 free pixels: all of them go before the text here,
    // half of them when centred.
    printer.Alignment = TAlignment::taRightJustify;
    printer.WriteLine("ab");
    printer.Alignment = TAlignment::taCenter;
    printer.WriteLine("ab");
    printer.EndDoc();
    const auto texts = device.texts(0);
    EXPECT_EQ(texts[0].first, (TPoint{360 + 64, 0}));
    EXPECT_EQ(texts[1].first, (TPoint{360 + 32, 14}));
}

TEST(LinePrinterTest, TableLinesPlaceCellsInTheirColumns)
{
    FakePrinter device;
    TLinePrinter printer(&device);
    // Columns are separated by bars. Each may start with an alignment sign, < for left, > for
    // right and ^ for centre, followed by its width in the measure unit. These two are 200 and 150
    // pixels wide, so "y" ends at 350. The third cell has no column and is not drawn.
    printer.TableFormat = "<2|>1.5";
    printer.BeginDoc();
    printer.WriteTableLine("x|y|z");
    // A new format applies from the next table line. Twelve characters, 96 pixels, fit into the
    // 100 of the first column, and the 4 left over are shared by both sides. A column without a
    // sign aligns left.
    printer.TableFormat = "^1|5";
    printer.WriteTableLine("abcdefghijklmn|w"); // the first cell is cut to 100 pixels
    printer.EndDoc();
    const auto texts = device.texts(0);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], std::make_pair(TPoint{0, 0}, std::string("x")));
    EXPECT_EQ(texts[1], std::make_pair(TPoint{200 + 150 - 8, 0}, std::string("y")));
    EXPECT_EQ(texts[2], std::make_pair(TPoint{(100 - 96) / 2, 14}, std::string("abcdefghijkl")));
    EXPECT_EQ(texts[3], std::make_pair(TPoint{100, 14}, std::string("w")));
}

TEST(LinePrinterTest, ColumnsWithoutAWidthTakeTheDefault)
{
    FakePrinter device;
    TLinePrinter printer(&device);
    printer.SetDefaultColWidth(1);
    // The three columns have no width, a sign without a width, and a width that is not a number.
    // All of them take the default of 100 pixels.
    printer.TableFormat = "|>|<x";
    printer.BeginDoc();
    printer.WriteTableLine("a|b|c");
    printer.EndDoc();
    const auto texts = device.texts(0);
    EXPECT_EQ(texts[0].first.x, 0);
    EXPECT_EQ(texts[1].first.x, 100 + 100 - 8);
    EXPECT_EQ(texts[2].first.x, 200);
    // The bad width is refused, and the default reads 0 afterwards rather than the earlier 1.
    EXPECT_THROW(printer.SetDefaultColWidth(-1), ELinePrinter);
    EXPECT_EQ(printer.DefaultColWidth(), 0);
}

TEST(LinePrinterTest, StartsANewPageWhenTheNextLineWouldNotFit)
{
    // 1050 pixels of text area and 14-pixel lines: a line fits while
    // y + 14 < 1050, so each page holds lines at y = 0 .. 73 x 14.
    FakePrinter device;
    TLinePrinter printer(&device);
    for (int i = 1; i <= 150; ++i)
        printer.Lines.push_back("line " + std::to_string(i));
    printer.BeginDoc();
    printer.PrintLines(false);
    printer.EndDoc();
    // At y = 74 x 14 = 1036 the sum is exactly 1050, which no longer fits. The 150 lines therefore
    // split into 74, 74 and 2.
    ASSERT_EQ(device.pages.size(), 3u);
    EXPECT_EQ(device.texts(0).size(), 74u);
    EXPECT_EQ(device.texts(0).back().first.y, 73 * 14);
    EXPECT_EQ(device.texts(1).front(), std::make_pair(TPoint{0, 0}, std::string("line 75")));
    EXPECT_EQ(device.texts(2).size(), 2u);
}

TEST(LinePrinterTest, HeaderAndFooterOnEveryPageWithTokens)
{
    FakePrinter device;
    TLinePrinter printer(&device);
    // 0.75 inch is 75 pixels from the paper edge, 25 of them unprintable. That leaves 950 of the
    // 1050 pixels for text, and 100 lines at 67 a page need two pages.
    printer.SetMarginTop(0.25 + 0.5); // 50-pixel offsets above and below the text
    printer.SetMarginBottom(0.25 + 0.5);
    printer.SetTitle("Notes");
    printer.Header = "Notes for {$TITLE}";
    printer.HeaderFormat = "^" + std::to_string(printer.PrintWidth());
    printer.Footer = "{$PAGE}";
    printer.FooterFormat = "^8";
    for (int i = 0; i < 100; ++i)
        printer.Lines.push_back("x");
    printer.BeginDoc();
    printer.PrintLines(false);
    printer.EndDoc();

    // Text area 950 high: 67 lines a page.
    ASSERT_EQ(device.pages.size(), 2u);
    for (std::size_t page = 0; page < 2; ++page) {
        // Header and footer are drawn before the text lines of their page, so they come first in
        // the recording. Each is centred vertically in its 50-pixel strip, 18 pixels down, which
        // puts the footer at 50 + 18 + 950 = 1018.
        const auto texts = device.texts(page);
        // centred in the 800-pixel print width of the 8-inch text area
        EXPECT_EQ(texts[0], std::make_pair(TPoint{(800 - 15 * 8) / 2, (50 - 14) / 2}, std::string("Notes for Notes")));
        EXPECT_EQ(texts[1].second, std::to_string(page + 1));
        EXPECT_EQ(texts[1].first, (TPoint{(800 - 8) / 2, 50 + (50 - 14) / 2 + 950}));
        EXPECT_EQ(texts[2].first, (TPoint{0, 50})); // the first text line is not moved by the header
    }
}

TEST(LinePrinterTest, TokensAreReplacedUnlessTheValueHoldsTheToken)
{
    FakePrinter device;
    TLinePrinter printer(&device);
    // Date and time come from replaceable functions, so the expected text does not depend on the
    // clock.
    printer.DateText = [] { return std::string("12/12/2026"); };
    printer.TimeText = [] { return std::string("11:30:00"); };
    printer.SetTitle("T");
    EXPECT_EQ(printer.ReplaceTokens("{$TITLE}-{$TITLE} {$DATE} {$TIME} {$LINE}"), "T-T 12/12/2026 11:30:00 0");
    // Replacing the token by this title would bring the token back each time, so it is left as it
    // stands.
    printer.SetTitle("my {$TITLE}");
    EXPECT_EQ(printer.ReplaceTokens("{$TITLE}"), "{$TITLE}");
    printer.BeginDoc();
    printer.NewLine();
    printer.NewLine();
    EXPECT_EQ(printer.ReplaceTokens("{$LINE}/{$PAGE}"), "2/1");
    printer.EndDoc();
}

TEST(LinePrinterTest, MarginsAreClampedConvertedAndFixedWhilePrinting)
{
    FakePrinter device;
    TLinePrinter printer(&device);
    EXPECT_DOUBLE_EQ(printer.MarginTop(), 0.25);
    EXPECT_DOUBLE_EQ(printer.MinMarginBottom(), 0.25);
    printer.SetMarginLeft(0.1);
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), 0.25);
    // The top margin may at most reach the paper height less the bottom margin, 10.75 inches; the
    // left one above was raised to its minimum.
    printer.SetMarginTop(20);
    EXPECT_DOUBLE_EQ(printer.MarginTop(), 11 - 0.25);
    printer.SetMarginLeft(1);
    printer.SetMeasureUnit(TMeasureUnit::muMillimeters);
    EXPECT_DOUBLE_EQ(printer.MarginLeft(), 25.4);
    EXPECT_DOUBLE_EQ(printer.MinMarginLeft(), 6.35);

    printer.BeginDoc();
    EXPECT_THROW(printer.SetMarginTop(10), ELinePrinter);
    EXPECT_THROW(printer.SetTitle("x"), ELinePrinter);
    printer.EndDoc();
}

TEST(LinePrinterTest, WithoutAPrinterTheUsualGeometryAndNoJob)
{
    TLinePrinter printer(nullptr);
    EXPECT_EQ(printer.Title(), "<Unknown>");
    EXPECT_DOUBLE_EQ(printer.PaperWidth(), 8.5);
    EXPECT_DOUBLE_EQ(printer.MarginBottom(), 0.25);
    EXPECT_EQ(printer.LineHeight(), 10);
    printer.SetMeasureUnit(TMeasureUnit::muMillimeters);
    EXPECT_DOUBLE_EQ(printer.PageHeight(), 284);
    try {
        printer.BeginDoc();
        FAIL();
    } catch (const ELinePrinter &e) {
        EXPECT_STREQ(e.what(), "Unable to begin printing.");
    }
}

TEST(LinePrinterTest, BordersFrameTheTextArea)
{
    FakePrinter device;
    TLinePrinter printer(&device);
    // 1.25 inches put the corner of the text area at 125 - 25 = 100 pixels. The border lies 10
    // pixels outside it on each side, so the lines run from 90 to 800 + 10 across and to 1050 + 10
    // down. It is drawn although no text is written.
    printer.SetMarginLeft(1.25);
    printer.SetMarginTop(1.25);
    printer.SetBorderOffset(0.1);
    printer.PageBorders = pbTop | pbLeft;
    printer.BeginDoc();
    printer.EndDoc();
    std::vector<std::vector<TPoint>> lines;
    for (const TCanvasOp &op : device.pages[0].Ops())
        if (op.kind == TCanvasOpKind::Line)
            lines.push_back(op.points);
    // text area from (100, 100), 700 wide and 950 high; offset 10 pixels
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::vector<TPoint>{{90, 90}, {810, 90}}));
    EXPECT_EQ(lines[1], (std::vector<TPoint>{{90, 90}, {90, 1060}}));
}
