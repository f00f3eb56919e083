#pragma once

// Prints plain text line by line: each line aligned, expanded at tabs and
// wrapped or cut at the right margin, new pages as they fill, a header and
// a footer laid out as table lines with tokens for page, line, date, time
// and title, and optional border lines around the text area.

#include "base/Exceptions.h"
#include "platform/PrinterDevice.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zav {

class ELinePrinter : public Exception {
public:
    using Exception::Exception;
};

enum class TMeasureUnit : uint8_t { muInches, muMillimeters };
enum class TLineSpacing : uint8_t { lsHalfSpace, lsSingleSpace, lsSingleAndAHalf, lsDoubleSpace };
enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TPageBorderStyle : uint8_t { pbTop = 1, pbBottom = 2, pbLeft = 4, pbRight = 8 };

// The small window that tells which page is printing.
class TPrintProgressWindow {
public:
    virtual ~TPrintProgressWindow() = default;
    // status is null when it stays as it was.
    virtual void Update(const std::string *status, const std::string &title, int pageNumber) = 0;
};

class TLinePrinter {
public:
    // printer may be null: there is no printer, and the geometry takes the
    // usual letter-size values.
    explicit TLinePrinter(TPrinterDevice *printer);
    ~TLinePrinter();
    TLinePrinter(const TLinePrinter &) = delete;
    TLinePrinter &operator=(const TLinePrinter &) = delete;

    // Margins from the paper edges, in MeasureUnit.
    double MarginTop() const { return m_marginTop; }
    double MarginBottom() const { return m_marginBottom; }
    double MarginLeft() const { return m_marginLeft; }
    double MarginRight() const { return m_marginRight; }
    void SetMarginTop(double value);
    void SetMarginBottom(double value);
    void SetMarginLeft(double value);
    void SetMarginRight(double value);

    TMeasureUnit MeasureUnit() const { return m_measureUnit; }
    void SetMeasureUnit(TMeasureUnit unit);
    TLineSpacing LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(TLineSpacing spacing);
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font);
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);
    std::string Title() const;
    void SetTitle(const std::string &title);
    double DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(double width);
    double BorderOffset() const { return m_borderOffset; }
    void SetBorderOffset(double offset) { m_borderOffset = offset; }

    int TabSize = 8;
    bool WordWrap = true;
    std::vector<std::string> Lines;
    TAlignment Alignment = TAlignment::taLeftJustify;
    std::string Header;
    std::string HeaderFormat;
    std::string Footer;
    std::string FooterFormat;
    uint8_t PageBorders = 0; // TPageBorderStyle bits
    bool ShowProgress = false;
    std::string TableFormat;

    std::function<void()> OnBeginDoc, OnEndDoc, OnNewLine, OnNewPage;
    // Makes the progress window when ShowProgress first needs one.
    std::function<std::unique_ptr<TPrintProgressWindow>()> ProgressWindowFactory;
    // Texts of the {$DATE} and {$TIME} tokens; by default today's date and
    // the time in the current locale's short date and long time formats.
    std::function<std::string()> DateText, TimeText;

    void BeginDoc();
    void EndDoc();
    void NewPage();
    int NewLine();
    void WriteLine(const std::string &text);
    void WriteTableLine(const std::string &text);
    void PrintLines(bool asTable);

    // Geometry in MeasureUnit.
    double PaperWidth() const;
    double PaperHeight() const;
    double PageWidth() const;
    double PageHeight() const;
    double PrintWidth() const { return PaperWidth() - m_marginLeft - m_marginRight; }
    double MinMarginTop() const;
    double MinMarginLeft() const;
    double MinMarginBottom() const { return PaperHeight() - PageHeight() - MinMarginTop(); }
    double MinMarginRight() const { return PaperWidth() - PageWidth() - MinMarginLeft(); }

    int PageNumber() const;
    bool Printing() const;
    int LineNumber() const { return m_lineNumber; }
    int LineHeight() const { return m_lineHeight; }

    // Tabs expanded to blanks up to the next multiple of TabSize characters.
    std::string ExpandTabs(const std::string &text) const;
    // Every token of the text replaced by its value.
    std::string ReplaceTokens(const std::string &text) const;

private:
    TPrinterGeometry geometry() const;
    double toInches(double value) const;
    double fromInches(double inches) const;
    int toPixelsX(double value) const;
    int toPixelsY(double value) const;
    int leftOffset() const;
    int rightOffset() const;
    int topOffset() const;
    int bottomOffset() const;
    int textAreaWidth() const;
    int textAreaHeight() const;
    void checkNotPrinting(const char *message) const;
    double clamp(double value, double minimum, double opposite, double paper) const;
    void clampMargins();

    void startPage();
    void drawBorders();
    void drawText(int x, int y, const std::u32string &text);
    int widthOf(const std::u32string &text) const;
    std::size_t fittingLength(const std::u32string &text, int width) const;
    void writeFitting(const std::u32string &text);
    // Header and footer lines do not advance to the next line.
    void writeTableLineWith(const std::string &format, const std::string &text, bool advance);
    void updateProgress(const std::string *status);

    TPrinterDevice *m_printer;
    std::unique_ptr<TPrintProgressWindow> m_progress;
    double m_marginTop = 0, m_marginBottom = 0, m_marginLeft = 0, m_marginRight = 0;
    TMeasureUnit m_measureUnit = TMeasureUnit::muInches;
    TLineSpacing m_lineSpacing = TLineSpacing::lsSingleSpace;
    TFont m_font;
    double m_defaultColWidth = 0;
    double m_borderOffset = 0;
    int m_x = 0, m_y = 0;
    int m_lineHeight = 0;
    int m_lineNumber = 0;
};

} // namespace zav
