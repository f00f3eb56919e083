#include "foundation/LinePrinter.h"

#include "base/Locale.h"
#include "base/Rounding.h"
#include "base/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace zav {

namespace {

constexpr double MillimetresPerInch = 25.4;

bool isBlankOrControl(char32_t c)
{
    return c <= U' ';
}

// A pixel count, or 0 when it does not fit 32 bits.
int pixelsOrZero(double value)
{
    if (!(value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()))
        return 0;
    return Round(value);
}

std::vector<std::string> splitAtBars(const std::string &text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return pieces;
        start = bar + 1;
    }
}

// A column width as the format writes it: the locale's decimal separator
// or a point.
bool parseWidth(std::string text, double &width)
{
    const std::string &separator = CurrentLocale().DecimalSeparator;
    if (!separator.empty() && separator != ".")
        for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at + 1))
            text.replace(at, separator.size(), ".");
    const char *end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, width);
    return error == std::errc() && ptr == end && !text.empty();
}

// Printer pixels in inches; 300 pixels an inch when the printer gives no
// resolution.
double pixelsToInches(int pixels, int dpi)
{
    return double(pixels) / (dpi > 0 ? dpi : 300);
}

void replaceToken(std::string &text, const std::string &token, const std::string &value)
{
    if (value.find(token) != std::string::npos)
        return;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

// Today's date or the time of day in one of the locale's formats (d, M, y,
// h, H, m, s and AP letters).
std::string formatNow(const std::string &format)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    const TLocale &locale = CurrentLocale();
    const bool twelveHour = format.find("AP") != std::string::npos || format.find("ap") != std::string::npos;
    std::string result;
    for (std::size_t i = 0; i < format.size();) {
        const char letter = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == letter)
            ++run;
        auto number = [&](int value) {
            std::string digits = std::to_string(value);
            if (run >= 2 && digits.size() < 2)
                digits = "0" + digits;
            result += digits;
        };
        if ((letter == 'A' || letter == 'a') && i + 1 < format.size() && (format[i + 1] == 'P' || format[i + 1] == 'p')) {
            result += parts.tm_hour < 12 ? locale.TimeAMString : locale.TimePMString;
            i += 2;
            continue;
        }
        switch (letter) {
        case 'd':
            if (run >= 4)
                result += locale.LongDayNames[std::size_t(parts.tm_wday)];
            else if (run == 3)
                result += locale.ShortDayNames[std::size_t(parts.tm_wday)];
            else
                number(parts.tm_mday);
            break;
        case 'M':
            if (run >= 4)
                result += locale.LongMonthNames[std::size_t(parts.tm_mon)];
            else if (run == 3)
                result += locale.ShortMonthNames[std::size_t(parts.tm_mon)];
            else
                number(parts.tm_mon + 1);
            break;
        case 'y':
            if (run >= 4)
                result += std::to_string(parts.tm_year + 1900);
            else
                number((parts.tm_year + 1900) % 100);
            break;
        case 'h':
        case 'H':
            number(twelveHour ? (parts.tm_hour + 11) % 12 + 1 : parts.tm_hour);
            break;
        case 'm':
            number(parts.tm_min);
            break;
        case 's':
            number(parts.tm_sec);
            break;
        default:
            result.append(run, letter);
            break;
        }
        i += run;
    }
    return result;
}

} // namespace

TLinePrinter::TLinePrinter(TPrinterDevice *printer) : m_printer(printer)
{
    m_font.name = "Courier New";
    m_font.size = 10;
    m_marginTop = MinMarginTop();
    m_marginBottom = MinMarginBottom();
    m_marginLeft = MinMarginLeft();
    m_marginRight = MinMarginRight();
    SetFont(m_font);
}

TLinePrinter::~TLinePrinter() = default;

// --- geometry -------------------------------------------------------------

TPrinterGeometry TLinePrinter::geometry() const
{
    return m_printer ? m_printer->Geometry() : TPrinterGeometry{};
}

double TLinePrinter::toInches(double value) const
{
    return m_measureUnit == TMeasureUnit::muMillimeters ? value / MillimetresPerInch : value;
}

double TLinePrinter::fromInches(double inches) const
{
    return m_measureUnit == TMeasureUnit::muMillimeters ? inches * MillimetresPerInch : inches;
}

int TLinePrinter::toPixelsX(double value) const
{
    return pixelsOrZero(toInches(value) * geometry().dpiX);
}

int TLinePrinter::toPixelsY(double value) const
{
    return pixelsOrZero(toInches(value) * geometry().dpiY);
}

double TLinePrinter::PaperWidth() const
{
    if (!m_printer)
        return m_measureUnit == TMeasureUnit::muInches ? 8.5 : 210;
    return fromInches(pixelsToInches(geometry().paperWidth, geometry().dpiX));
}

double TLinePrinter::PaperHeight() const
{
    if (!m_printer)
        return m_measureUnit == TMeasureUnit::muInches ? 11 : 297;
    return fromInches(pixelsToInches(geometry().paperHeight, geometry().dpiY));
}

double TLinePrinter::PageWidth() const
{
    if (!m_printer)
        return m_measureUnit == TMeasureUnit::muInches ? 8 : 198;
    return fromInches(pixelsToInches(geometry().pageWidth, geometry().dpiX));
}

double TLinePrinter::PageHeight() const
{
    if (!m_printer)
        return m_measureUnit == TMeasureUnit::muInches ? 10.5 : 284;
    return fromInches(pixelsToInches(geometry().pageHeight, geometry().dpiY));
}

double TLinePrinter::MinMarginTop() const
{
    if (!m_printer)
        return m_measureUnit == TMeasureUnit::muInches ? 0.25 : 6;
    return fromInches(pixelsToInches(geometry().offsetY, geometry().dpiY));
}

double TLinePrinter::MinMarginLeft() const
{
    if (!m_printer)
        return m_measureUnit == TMeasureUnit::muInches ? 0.25 : 6;
    return fromInches(pixelsToInches(geometry().offsetX, geometry().dpiX));
}

int TLinePrinter::leftOffset() const
{
    return toPixelsX(m_marginLeft - MinMarginLeft());
}

int TLinePrinter::rightOffset() const
{
    return toPixelsX(m_marginRight - MinMarginRight());
}

int TLinePrinter::topOffset() const
{
    return toPixelsY(m_marginTop - MinMarginTop());
}

int TLinePrinter::bottomOffset() const
{
    return toPixelsY(m_marginBottom - MinMarginBottom());
}

int TLinePrinter::textAreaWidth() const
{
    return toPixelsX(PageWidth()) - leftOffset() - rightOffset();
}

int TLinePrinter::textAreaHeight() const
{
    return toPixelsY(PageHeight()) - topOffset() - bottomOffset();
}

int TLinePrinter::PageNumber() const
{
    return m_printer ? m_printer->PageNumber() : 0;
}

bool TLinePrinter::Printing() const
{
    return m_printer && m_printer->Printing();
}

// --- properties -----------------------------------------------------------

void TLinePrinter::checkNotPrinting(const char *message) const
{
    if (Printing())
        throw ELinePrinter(message);
}

double TLinePrinter::clamp(double value, double minimum, double opposite, double paper) const
{
    return std::max(minimum, std::min(value, paper - opposite));
}

void TLinePrinter::SetMarginTop(double value)
{
    checkNotPrinting("Unable to change top margin while printing");
    m_marginTop = clamp(value, MinMarginTop(), MinMarginBottom(), PaperHeight());
}

void TLinePrinter::SetMarginBottom(double value)
{
    checkNotPrinting("Unable to change bottom margin while printing");
    m_marginBottom = clamp(value, MinMarginBottom(), MinMarginTop(), PaperHeight());
}

void TLinePrinter::SetMarginLeft(double value)
{
    checkNotPrinting("Unable to change left margin while printing");
    m_marginLeft = clamp(value, MinMarginLeft(), MinMarginRight(), PaperWidth());
}

void TLinePrinter::SetMarginRight(double value)
{
    checkNotPrinting("Unable to change right margin while printing");
    m_marginRight = clamp(value, MinMarginRight(), MinMarginLeft(), PaperWidth());
}

void TLinePrinter::clampMargins()
{
    SetMarginTop(m_marginTop);
    SetMarginBottom(m_marginBottom);
    SetMarginLeft(m_marginLeft);
    SetMarginRight(m_marginRight);
}

void TLinePrinter::SetMeasureUnit(TMeasureUnit unit)
{
    if (unit == m_measureUnit)
        return;
    const double factor = unit == TMeasureUnit::muMillimeters ? MillimetresPerInch : 1 / MillimetresPerInch;
    m_measureUnit = unit;
    m_marginTop *= factor;
    m_marginBottom *= factor;
    m_marginLeft *= factor;
    m_marginRight *= factor;
    m_borderOffset *= factor;
    m_defaultColWidth *= factor;
    clampMargins();
}

void TLinePrinter::SetLineSpacing(TLineSpacing spacing)
{
    m_lineSpacing = spacing;
    int h = 10;
    if (Printing()) {
        const TTextMetrics metrics = m_printer->Canvas().TextMetrics();
        h = metrics.height + metrics.externalLeading;
    } else if (m_printer) {
        TFont font = m_font;
        font.pixelsPerInch = geometry().dpiY;
        h = font.pixelHeight();
    }
    switch (spacing) {
    case TLineSpacing::lsHalfSpace:
        m_lineHeight = h / 2;
        break;
    case TLineSpacing::lsSingleSpace:
        m_lineHeight = h;
        break;
    case TLineSpacing::lsSingleAndAHalf:
        m_lineHeight = h / 2 + h;
        break;
    case TLineSpacing::lsDoubleSpace:
        m_lineHeight = 2 * h;
        break;
    }
}

void TLinePrinter::SetFont(const TFont &font)
{
    m_font = font;
    m_font.pixelsPerInch = geometry().dpiY;
    if (Printing())
        m_printer->Canvas().Font = m_font;
    SetLineSpacing(m_lineSpacing);
}

TPrinterOrientation TLinePrinter::Orientation() const
{
    return m_printer ? m_printer->Orientation() : TPrinterOrientation::poPortrait;
}

void TLinePrinter::SetOrientation(TPrinterOrientation orientation)
{
    checkNotPrinting("Unable to change orientation while printing");
    if (m_printer)
        m_printer->SetOrientation(orientation);
}

std::string TLinePrinter::Title() const
{
    return m_printer ? m_printer->Title() : "<Unknown>";
}

void TLinePrinter::SetTitle(const std::string &title)
{
    checkNotPrinting("Unable to change title while printing");
    if (m_printer)
        m_printer->SetTitle(title);
}

void TLinePrinter::SetDefaultColWidth(double width)
{
    if (width < 0) {
        m_defaultColWidth = 0;
        throw ELinePrinter("DefaultColWidth must be greater than or equal to 0");
    }
    m_defaultColWidth = width;
}

// --- the print job --------------------------------------------------------

void TLinePrinter::BeginDoc()
{
    if (OnBeginDoc)
        OnBeginDoc();
    if (!m_printer || !m_printer->BeginDoc())
        throw ELinePrinter("Unable to begin printing.");
    SetFont(m_font);
    const std::string status = "Preparing to Print";
    updateProgress(&status);
    startPage();
}

void TLinePrinter::EndDoc()
{
    const std::string status = "Finished Printing";
    updateProgress(&status);
    const bool ended = m_printer && m_printer->EndDoc();
    m_progress.reset();
    if (OnEndDoc)
        OnEndDoc();
    if (!ended)
        throw ELinePrinter("Unable to finish printing.");
}

void TLinePrinter::NewPage()
{
    if (!m_printer || !m_printer->NewPage())
        throw ELinePrinter("Unable to print a new page.");
    startPage();
}

void TLinePrinter::startPage()
{
    const std::string status = "Currently Printing";
    updateProgress(&status);

    const std::string tableFormat = TableFormat;
    // A margin narrower than a line would put the header or footer off the
    // paper; they then keep to the printable page.
    if (!Header.empty()) {
        m_y = std::max((topOffset() - m_lineHeight) / 2 - topOffset(), -topOffset());
        writeTableLineWith(HeaderFormat, Header, false);
    }
    if (!Footer.empty()) {
        m_y = std::min((bottomOffset() - m_lineHeight) / 2 + textAreaHeight(),
                       textAreaHeight() + bottomOffset() - m_lineHeight);
        writeTableLineWith(FooterFormat, Footer, false);
    }
    TableFormat = tableFormat;

    m_x = 0;
    m_y = 0;
    m_lineNumber = 0;
    if (OnNewPage)
        OnNewPage();
    if (OnNewLine)
        OnNewLine();
    drawBorders();
}

void TLinePrinter::drawBorders()
{
    if (!PageBorders)
        return;
    TCanvas &canvas = m_printer->Canvas();
    const TPrinterGeometry g = geometry();
    const int left = leftOffset();
    const int top = topOffset();
    const int width = textAreaWidth();
    const int height = textAreaHeight();
    const TPen kept = canvas.Pen;
    canvas.Pen = TPen{};

    canvas.Pen.width = (g.dpiY / 300) * 2;
    const int dy = toPixelsY(m_borderOffset);
    if (PageBorders & pbTop)
        canvas.Line({left - dy, top - dy}, {left + width + dy, top - dy});
    if (PageBorders & pbBottom)
        canvas.Line({left - dy, top + height + dy}, {left + width + dy, top + height + dy});

    canvas.Pen.width = (g.dpiX / 300) * 2;
    const int dx = toPixelsX(m_borderOffset);
    if (PageBorders & pbLeft)
        canvas.Line({left - dx, top - dx}, {left - dx, top + height + dx});
    if (PageBorders & pbRight)
        canvas.Line({left + width + dx, top - dx}, {left + width + dx, top + height + dx});
    canvas.Pen = kept;
}

int TLinePrinter::NewLine()
{
    m_x = 0;
    m_y += m_lineHeight;
    if (m_y + m_lineHeight < textAreaHeight())
        ++m_lineNumber;
    else
        NewPage();
    if (OnNewLine)
        OnNewLine();
    return m_lineNumber;
}

void TLinePrinter::updateProgress(const std::string *status)
{
    if (!ShowProgress || !Printing()) {
        m_progress.reset();
        return;
    }
    if (!m_progress && ProgressWindowFactory)
        m_progress = ProgressWindowFactory();
    if (m_progress)
        m_progress->Update(status, Title(), PageNumber());
}

// --- text lines -------------------------------------------------------------

std::string TLinePrinter::ExpandTabs(const std::string &text) const
{
    const std::u32string source = Utf8ToU32(text);
    std::u32string result;
    for (char32_t c : source) {
        if (c != U'\t') {
            result += c;
            continue;
        }
        const std::size_t size = TabSize > 0 ? std::size_t(TabSize) : 1;
        result.append(size - result.size() % size, U' ');
    }
    return U32ToUtf8(result);
}

int TLinePrinter::widthOf(const std::u32string &text) const
{
    return m_printer->Canvas().TextWidth(U32ToUtf8(text));
}

std::size_t TLinePrinter::fittingLength(const std::u32string &text, int width) const
{
    if (widthOf(text) <= width)
        return text.size();
    // Bisection on the length; lo never fits, hi always does (but for a
    // first character wider than the line, which is taken whole).
    std::size_t lo = text.size(), hi = 1, last = 0, mid = 0;
    for (;;) {
        mid = (lo + hi) / 2;
        const int w = widthOf(text.substr(0, mid));
        if (w > width)
            lo = mid;
        else if (w < width)
            hi = mid;
        else
            hi = lo;
        if (mid == last || hi >= lo)
            break;
        last = mid;
    }
    return mid;
}

void TLinePrinter::drawText(int x, int y, const std::u32string &text)
{
    TCanvas &canvas = m_printer->Canvas();
    canvas.Brush.style = TBrushStyle::bsClear;
    canvas.TextAlign = {};
    canvas.TextOut(x, y, U32ToUtf8(text));
}

void TLinePrinter::writeFitting(const std::u32string &text)
{
    const int width = widthOf(text);
    switch (Alignment) {
    case TAlignment::taLeftJustify:
        m_x = 0;
        break;
    case TAlignment::taRightJustify:
        m_x = textAreaWidth() - width;
        break;
    case TAlignment::taCenter:
        m_x = (textAreaWidth() - width) / 2;
        break;
    }
    if (m_y + m_lineHeight >= textAreaHeight())
        NewPage();
    drawText(leftOffset() + m_x, topOffset() + m_y, text);
    NewLine();
}

void TLinePrinter::WriteLine(const std::string &line)
{
    std::u32string text = Utf8ToU32(ExpandTabs(line));
    const int width = textAreaWidth();
    if (widthOf(text) <= width) {
        writeFitting(text);
        return;
    }
    if (!WordWrap) {
        writeFitting(text.substr(0, fittingLength(text, width)));
        return;
    }
    while (!text.empty()) {
        std::size_t length = fittingLength(text, width);
        std::size_t consumed = length;
        if (length < text.size()) {
            if (isBlankOrControl(text[length])) {
                consumed = length + 1;
            } else {
                std::size_t cut = length;
                while (cut > 0 && !isBlankOrControl(text[cut - 1]))
                    --cut;
                if (cut > 0)
                    length = consumed = cut;
            }
        }
        writeFitting(text.substr(0, length));
        text.erase(0, consumed);
    }
}

std::string TLinePrinter::ReplaceTokens(const std::string &text) const
{
    std::string result = text;
    replaceToken(result, "{$LINE}", std::to_string(m_lineNumber));
    replaceToken(result, "{$PAGE}", std::to_string(PageNumber()));
    replaceToken(result, "{$DATE}", DateText ? DateText() : formatNow(CurrentLocale().ShortDateFormat));
    replaceToken(result, "{$TIME}", TimeText ? TimeText() : formatNow(CurrentLocale().LongTimeFormat));
    replaceToken(result, "{$TITLE}", Title());
    return result;
}

void TLinePrinter::writeTableLineWith(const std::string &format, const std::string &text, bool advance)
{
    TableFormat = format;
    const std::vector<std::string> columns = splitAtBars(format);
    const std::vector<std::string> cells = splitAtBars(text);
    int x = leftOffset();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string column = columns[i];
        TAlignment alignment = TAlignment::taLeftJustify;
        if (!column.empty() && (column[0] == '<' || column[0] == '>' || column[0] == '^')) {
            alignment = column[0] == '>'   ? TAlignment::taRightJustify
                        : column[0] == '^' ? TAlignment::taCenter
                                           : TAlignment::taLeftJustify;
            column.erase(0, 1);
        }
        double units = m_defaultColWidth;
        if (!parseWidth(column, units))
            units = m_defaultColWidth;
        const int columnWidth = toPixelsX(units);

        std::string cell = i < cells.size() ? cells[i] : std::string();
        if (cell.find("{$") != std::string::npos)
            cell = ReplaceTokens(cell);
        std::u32string shown = Utf8ToU32(cell);
        shown.resize(fittingLength(shown, columnWidth));
        const int textWidth = widthOf(shown);
        int dx = 0;
        if (alignment == TAlignment::taRightJustify)
            dx = columnWidth - textWidth;
        else if (alignment == TAlignment::taCenter)
            dx = (columnWidth - textWidth) / 2;
        drawText(x + dx, topOffset() + m_y, shown);
        x += columnWidth;
    }
    if (advance && m_y >= 0 && m_y < textAreaHeight())
        NewLine();
}

void TLinePrinter::WriteTableLine(const std::string &text)
{
    writeTableLineWith(TableFormat, text, true);
}

void TLinePrinter::PrintLines(bool asTable)
{
    for (const std::string &line : Lines) {
        if (asTable && !TableFormat.empty())
            WriteTableLine(line);
        else
            WriteLine(line);
    }
}

} // namespace zav
