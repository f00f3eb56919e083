/*
 * Turns what libwps reports about a worksheet file into a list of named sheets. A cheap look at
 * the first bytes decides whether a file is worth trying; the reader then asks libwps for its own
 * verdict, parses, and raises EOexError when the result cannot be used. During the parse libwps
 * calls the collector in a fixed order: a sheet opens a page, a cell opening notes position and
 * value, text calls gather the text, and the cell's closing picks one of the two and stores it on
 * the newest page. These calls share the cell state, so it is reset at every cell opening.
 */
#include "platform/conversion/WpsWorkbook.h"

#include "base/DateUtils.h"
#include "base/StrFormat.h"
#include "platform/conversion/LotusFile.h"

#include <librevenge-stream/librevenge-stream.h>
#include <librevenge/librevenge.h>
#include <libwps/libwps.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace zav {

namespace {

namespace fs = std::filesystem;
using librevenge::RVNGPropertyList;
using librevenge::RVNGString;

// A missing property gives a null pointer, so the fallback lets the caller tell absent from 0.
int IntOf(const RVNGPropertyList &props, const char *key, int fallback)
{
    const librevenge::RVNGProperty *value = props[key];
    return value ? value->getInt() : fallback;
}

// The cells libwps reports, sheet by sheet. A cell's value comes with its
// opening (numbers, dates, times); its text follows as paragraphs.
class TSheetCollector : public librevenge::RVNGSpreadsheetInterface {
public:
    std::vector<TOexPage> Pages;
    // A cell lay beyond an .xlsx sheet's last row or column.
    bool BeyondSheet = false;

    void openSheet(const RVNGPropertyList &props) override
    {
        const librevenge::RVNGProperty *name = props["librevenge:sheet-name"];
        // A sheet without a name is numbered by its place: with two pages already gathered it
        // becomes Sheet3.
        Pages.push_back({name ? std::string(name->getStr().cstr()) : Format("Sheet%d", Pages.size() + 1), {}});
    }

    void openSheetCell(const RVNGPropertyList &props) override
    {
        // One collector serves the whole document, so whatever the previous cell left must be
        // cleared here. A missing row or column becomes -1, which makes closeSheetCell drop the
        // cell.
        m_inCell = true;
        m_row = IntOf(props, "librevenge:row", -1);
        m_column = IntOf(props, "librevenge:column", -1);
        m_text.clear();
        m_paragraphs = 0;
        // The value has to be taken now, because the closing call brings no properties.
        m_value = ValueOf(props);
        // libwps leaves out a formula's stored result when it is 0.
        m_formulaWithoutValue = m_value.kind == okAbsent && props.child("librevenge:formula") != nullptr;
    }

    void closeSheetCell() override
    {
        m_inCell = false;
        // A cell outside a sheet or without a position has nowhere to go.
        if (Pages.empty() || m_row < 0 || m_column < 0)
            return;
        // Thrown after the parse, not through libwps.
        if (m_row >= XlsxLimits.Rows || m_column >= XlsxLimits.Cols) {
            // Rows and columns count from 0, so an index equal to the limit is already one too
            // far. The parse goes on, but ReadLaterWorksheet then refuses the whole file rather
            // than return it with cells missing.
            BeyondSheet = true;
            return;
        }
        // A value from the properties wins over the text; text comes next, and the 0 of a formula
        // last. A formula that shows text therefore stays text.
        if (m_value.kind == okAbsent && !m_text.empty())
            m_value = {okText, 0, m_text};
        else if (m_value.kind == okAbsent && m_formulaWithoutValue)
            m_value = {okNumber, 0, {}};
        // A cell with neither value nor text, such as one that is only formatted, leaves no entry
        // in the sheet.
        if (m_value.kind != okAbsent)
            Pages.back().sheet.Set(m_row, m_column, m_value);
    }

    void insertText(const RVNGString &text) override { Append(text.cstr()); }
    void insertSpace() override { Append(" "); }
    void insertTab() override { Append("\t"); }
    void insertLineBreak() override { Append("\n"); }
    void closeParagraph() override
    {
        if (m_inCell)
            m_paragraphs++;
    }
    void openParagraph(const RVNGPropertyList &) override
    {
        // The break is added when the next paragraph opens, so the last one leaves no trailing
        // newline. Paragraphs "a", "" and "b" give "a\n\nb", while empty paragraphs before the
        // first text add nothing.
        if (m_inCell && m_paragraphs > 0 && !m_text.empty())
            Append("\n");
    }

    // What a spreadsheet reader has no use for.
    void setDocumentMetaData(const RVNGPropertyList &) override {}
    // The interface declares these calls pure virtual, so they need a body, even an empty one,
    // before a collector can be created.
    void startDocument(const RVNGPropertyList &) override {}
    void endDocument() override {}
    void definePageStyle(const RVNGPropertyList &) override {}
    void defineEmbeddedFont(const RVNGPropertyList &) override {}
    void openPageSpan(const RVNGPropertyList &) override {}
    void closePageSpan() override {}
    void openHeader(const RVNGPropertyList &) override {}
    void closeHeader() override {}
    void openFooter(const RVNGPropertyList &) override {}
    void closeFooter() override {}
    void defineSheetNumberingStyle(const RVNGPropertyList &) override {}
    void closeSheet() override {}
    void openSheetRow(const RVNGPropertyList &) override {}
    void closeSheetRow() override {}
    void defineChartStyle(const RVNGPropertyList &) override {}
    void openChart(const RVNGPropertyList &) override {}
    void closeChart() override {}
    void openChartTextObject(const RVNGPropertyList &) override {}
    void closeChartTextObject() override {}
    void openChartPlotArea(const RVNGPropertyList &) override {}
    void closeChartPlotArea() override {}
    void insertChartAxis(const RVNGPropertyList &) override {}
    void openChartSerie(const RVNGPropertyList &) override {}
    void closeChartSerie() override {}
    void defineParagraphStyle(const RVNGPropertyList &) override {}
    void defineCharacterStyle(const RVNGPropertyList &) override {}
    void openSpan(const RVNGPropertyList &) override {}
    void closeSpan() override {}
    void openLink(const RVNGPropertyList &) override {}
    void closeLink() override {}
    void defineSectionStyle(const RVNGPropertyList &) override {}
    void openSection(const RVNGPropertyList &) override {}
    void closeSection() override {}
    void insertField(const RVNGPropertyList &) override {}
    void openOrderedListLevel(const RVNGPropertyList &) override {}
    void openUnorderedListLevel(const RVNGPropertyList &) override {}
    void closeOrderedListLevel() override {}
    void closeUnorderedListLevel() override {}
    void openListElement(const RVNGPropertyList &) override {}
    void closeListElement() override {}
    void openFootnote(const RVNGPropertyList &) override {}
    void closeFootnote() override {}
    // A counter and not a flag: a text box inside a comment must not switch the gathering of text
    // back on when it closes. Openings and closings have to stay paired.
    void openComment(const RVNGPropertyList &) override { ++m_ignored; }
    void closeComment() override { --m_ignored; }
    void openFrame(const RVNGPropertyList &) override {}
    void closeFrame() override {}
    void insertBinaryObject(const RVNGPropertyList &) override {}
    void openTextBox(const RVNGPropertyList &) override { ++m_ignored; }
    void closeTextBox() override { --m_ignored; }
    void openTable(const RVNGPropertyList &) override {}
    void openTableRow(const RVNGPropertyList &) override {}
    void closeTableRow() override {}
    void openTableCell(const RVNGPropertyList &) override {}
    void closeTableCell() override {}
    void insertCoveredTableCell(const RVNGPropertyList &) override {}
    void closeTable() override {}
    void openGroup(const RVNGPropertyList &) override {}
    void closeGroup() override {}
    void defineGraphicStyle(const RVNGPropertyList &) override {}
    void drawRectangle(const RVNGPropertyList &) override {}
    void drawEllipse(const RVNGPropertyList &) override {}
    void drawPolygon(const RVNGPropertyList &) override {}
    void drawPolyline(const RVNGPropertyList &) override {}
    void drawPath(const RVNGPropertyList &) override {}
    void drawConnector(const RVNGPropertyList &) override {}
    void insertEquation(const RVNGPropertyList &) override {}

private:
    // A number, date or time the cell's properties carry; none for text.
    static TOexValue ValueOf(const RVNGPropertyList &props)
    {
        // Without a type the value stays absent, and closeSheetCell falls back on the text.
        const librevenge::RVNGProperty *type = props["librevenge:value-type"];
        if (!type)
            return {};
        const std::string kind = type->getStr().cstr();
        // The calendar parts are used only when the year is there; otherwise the cell may still be
        // read as a plain number below.
        if (kind == "date" && props["librevenge:year"])
            return DateValue(IntOf(props, "librevenge:year", 0), IntOf(props, "librevenge:month", 0),
                             IntOf(props, "librevenge:day", 0));
        if (kind == "time" && props["librevenge:hours"])
            return {okTime,
                    TimeOfDayFraction(IntOf(props, "librevenge:hours", 0), IntOf(props, "librevenge:minutes", 0),
                                      IntOf(props, "librevenge:seconds", 0)),
                    {}};
        const librevenge::RVNGProperty *value = props["librevenge:value"];
        if (!value || kind == "text" || kind == "string")
            return {};
        // Truth values become text, not the numbers 0 and 1.
        if (kind == "boolean")
            return {okText, 0, TruthText(value->getDouble() != 0)};
        // Any kind not handled above ends here as a plain number, and so does a date or time that
        // came without its parts.
        return {okNumber, value->getDouble(), {}};
    }

    // A day no calendar has is left to the cell's text.
    static TOexValue DateValue(int year, int month, int day)
    {
        // EncodeDateInt raises on a day such as 30 February. Catching it here keeps the exception
        // from passing through libwps, which is the caller at this point.
        try {
            return {okDate, EncodeDateInt(year, month, day), {}};
        } catch (const Exception &) {
            return {};
        }
    }

    void Append(const char *text)
    {
        // Text outside a cell, or inside a comment or text box, is not part of the cell's content.
        if (m_inCell && m_ignored == 0)
            m_text += text;
    }

    bool m_inCell = false;
    // Set at the opening, used at the closing, when it is known whether any text came.
    bool m_formulaWithoutValue = false;
    int m_row = -1;
    int m_column = -1;
    // Paragraphs closed so far in the current cell.
    int m_paragraphs = 0;
    // Depth of open comments and text boxes; text is gathered only at 0.
    int m_ignored = 0;
    std::string m_text;
    TOexValue m_value;
};

} // namespace

bool IsLaterWorksheetFile(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    unsigned char head[8] = {};
    // A file that cannot be opened or is shorter than eight bytes is simply not one of these
    // formats.
    if (!in.read(reinterpret_cast<char *>(head), sizeof head))
        return false;
    const bool compound = head[0] == 0xD0 && head[1] == 0xCF && head[2] == 0x11 && head[3] == 0xE0;
    // The version is stored low byte first in bytes 4 and 5, so testing byte 5 accepts 0x1000 to
    // 0x10FF.
    const bool laterRecord = head[0] == 0 && head[1] == 0 && head[5] == 0x10; // BOF, version 0x10..
    return compound || laterRecord;
}

std::vector<TOexPage> ReadLaterWorksheet(const std::string &fileName)
{
    librevenge::RVNGFileStream input(fileName.c_str());
    // Starting values only; isFileFormatSupported fills in all three.
    libwps::WPSKind kind = libwps::WPS_TEXT;
    libwps::WPSCreator creator = libwps::WPS_MSWORKS;
    bool needEncoding = false;
    // Anything short of full confidence is refused, and so are the text documents and databases
    // that libwps can also recognise.
    if (libwps::WPSDocument::isFileFormatSupported(&input, kind, creator, needEncoding) !=
            libwps::WPS_CONFIDENCE_EXCELLENT ||
        kind != libwps::WPS_SPREADSHEET)
        throw EOexError(DamagedWorksheetText(fileName));
    TSheetCollector collector;
    // Files of these releases do not name their character set: Windows
    // Western European is the likeliest.
    if (libwps::WPSDocument::parse(&input, &collector, "", needEncoding ? "CP1252" : "") != libwps::WPS_OK)
        throw EOexError(DamagedWorksheetText(fileName));
    // A parse can succeed without reporting a single sheet; that counts as damage too.
    if (collector.Pages.empty())
        throw EOexError(DamagedWorksheetText(fileName));
    if (collector.BeyondSheet)
        throw EOexError(Format("The file %s holds cells beyond row 1048576 or column XFD, which cannot be read.",
                               fs::path(fileName).filename().string()));
    // Pages is a member of a local object, so without the move the return would copy every sheet.
    return std::move(collector.Pages);
}

} // namespace zav
