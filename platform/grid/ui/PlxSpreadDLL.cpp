/*
 * Adapts the grid widget to a flat interface addressed by column and row: a call is checked or
 * converted here, then goes to the data behind Store() or to the TGridWidget base. Setters that
 * alter what is drawn mostly end in Changed(), or in LayoutChanged() when counts, sizes or headers
 * moved. In the other direction the base raises its own callbacks, which WireEvents links to the
 * public events. Several narrow integer arguments pass through CheckInt16 or CheckUInt8, which
 * throw ERangeError. BeginUpdate and EndUpdate have to be paired around a batch of changes.
 */
#include "platform/grid/ui/PlxSpreadDLL.h"

#include "base/Exceptions.h"
#include "base/StrFormat.h"

#include <QFontMetrics>
#include <QPrinter>

namespace zav {

namespace {

// Packs a colour as 0xRRGGBB, so red 255, green 128, blue 0 becomes 0xFF8000. Alpha is dropped,
// and an invalid colour becomes kGridNoColor, which ToQColor turns back into an invalid one.
TGridColor FromQColor(const QColor &c)
{
    return c.isValid() ? (static_cast<TGridColor>(c.red()) << 16) |
                             (static_cast<TGridColor>(c.green()) << 8) |
                             static_cast<TGridColor>(c.blue())
                       : kGridNoColor;
}

QColor ToQColor(TGridColor c)
{
    // The marker has to be tested before the unpacking, or the masks below would turn it into a
    // real colour.
    if (c == kGridNoColor)
        return {};
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// Returns the value unchanged so that the check can stand inside an argument list: 255 passes, 256
// and -1 throw.
int CheckUInt8(int value)
{
    if (value < 0 || value > 255)
        throw ERangeError(Format("Range check error: %d does not fit 8 bits", value));
    return value;
}

// A single cell as a rectangle whose two corners coincide, for the store calls that take an area.
TGridRect AreaOf(int col, int row)
{
    return {col, row, col, row};
}

} // namespace

// Hands the value back so that it can wrap an argument in place: 32767 passes, 32768 throws.
int CheckInt16(int value)
{
    if (value < -32768 || value > 32767)
        throw ERangeError(Format("Range check error: %d does not fit 16 bits", value));
    return value;
}

TPlxSpreadDLL::TPlxSpreadDLL(QWidget *owner) : TGridWidget(owner)
{
    resize(121, 25);
    setFocusPolicy(Qt::StrongFocus);
    // The events may still be assigned long after construction, because each forwarder tests its
    // event at the moment it fires.
    WireEvents();
}

// Occupies the base's callbacks, so assigning one of them elsewhere would silence the matching
// public event. The forwarders take most numbers by value: a handler that writes to its col or row
// reference changes a local copy. What travels back to the grid is rowsLoaded, cancel and key.
void TPlxSpreadDLL::WireEvents()
{
    OnCellChanged = [this](int col, int row) {
        if (OnChange)
            OnChange(*this, col, row);
    };
    OnEditErrorRaised = [this](int col, int row, int error) {
        if (OnEditError)
            OnEditError(*this, col, row, error);
    };
    OnLeave = [this](int col, int row, int newCol, int newRow, bool &cancel) {
        // With no handler assigned, cancel keeps the value the grid passed in.
        if (!OnLeaveCell)
            return;
        int c = 0;
        OnLeaveCell(*this, col, row, newCol, newRow, c);
        // Any nonzero answer from the handler, not just 1, keeps the user in the cell.
        cancel = c != 0;
    };
    OnColWidthChanged = [this](int col1, int col2) {
        if (OnColWidthChange)
            OnColWidthChange(*this, col1, col2);
    };
    OnRowHeightChanged = [this](int row1, int row2) {
        if (OnRowHeightChange)
            OnRowHeightChange(*this, row1, row2);
    };
    OnQuery = [this](int row, int rowsNeeded, int &rowsLoaded, int direction, bool atTop,
                     bool atBottom) {
        if (OnQueryData)
            OnQueryData(*this, row, rowsNeeded, rowsLoaded, direction, atTop ? 1 : 0,
                        atBottom ? 1 : 0);
    };
    OnTopLeft = [this](int oldLeft, int oldTop, int newLeft, int newTop) {
        if (OnTopLeftChange)
            OnTopLeftChange(*this, oldLeft, oldTop, newLeft, newTop);
    };
    OnBlock = [this](int col, int row, int col2, int row2) {
        if (OnBlockSelected)
            OnBlockSelected(*this, col, row, col2, row2);
    };
    OnKey = [this](int &key, Qt::KeyboardModifiers shift) {
        if (OnKeyDown)
            OnKeyDown(*this, key, shift);
    };
}

void TPlxSpreadDLL::BeginUpdate()
{
    SetReDraw(false);
    ++m_updateCount;
}

// After two BeginUpdate calls the count is 2; the first EndUpdate leaves 1 and drawing stays off,
// the second reaches 0 and turns it on. Drawing is then on whatever its state was before the
// batch.
void TPlxSpreadDLL::EndUpdate()
{
    --m_updateCount;
    if (m_updateCount <= 0) {
        SetReDraw(true);
        // An EndUpdate without a partner would leave -1 here, and the next BeginUpdate would then
        // count to 0 instead of 1.
        m_updateCount = 0;
    }
}

int TPlxSpreadDLL::GetMaxCols() const
{
    return Store().MaxCols();
}

void TPlxSpreadDLL::SetMaxCols(int cols)
{
    Store().SetMaxCols(cols);
    LayoutChanged();
}

int TPlxSpreadDLL::GetMaxRows() const
{
    return VirtualMode() ? VGetMax() : Store().MaxRows();
}

// The counterpart of GetMaxRows: in virtual mode the limit goes to the virtual maximum, and the
// store's own row count stays untouched.
void TPlxSpreadDLL::SetMaxRows(int rows)
{
    if (VirtualMode()) {
        VSetMax(rows);
        return;
    }
    Store().SetMaxRows(rows);
    LayoutChanged();
}

bool TPlxSpreadDLL::GetProtect() const
{
    return Store().Protect();
}

void TPlxSpreadDLL::SetProtect(bool on)
{
    Store().SetProtect(on);
}

void TPlxSpreadDLL::SetAllowCellOverflow(bool on)
{
    AllowCellOverflow = on;
    Changed();
}

void TPlxSpreadDLL::SetColHeaderDisplay(int mode)
{
    Store().SetColHeaderDisplay(CheckInt16(mode));
    LayoutChanged();
}

void TPlxSpreadDLL::SetRowHeaderDisplay(int mode)
{
    Store().SetRowHeaderDisplay(CheckInt16(mode));
    LayoutChanged();
}

// Changes one bit and keeps the others: with GridType 3, setting bit 4 gives 7, and clearing bit 2
// from that gives 5.
void TPlxSpreadDLL::SetGridBit(int bit, bool on)
{
    SetGridType(on ? GridType | bit : GridType & ~bit);
}

void TPlxSpreadDLL::SetGridType(int bits)
{
    GridType = bits;
    Changed();
}

void TPlxSpreadDLL::Clear(int col, int row)
{
    Store().Clear(col, row);
    Changed();
}

void TPlxSpreadDLL::ClearData(int col, int row)
{
    Store().ClearData(col, row);
    Changed();
}

void TPlxSpreadDLL::SetData(int col, int row, const std::string &text)
{
    Store().SetData(col, row, text);
    Changed();
}

void TPlxSpreadDLL::SetValue(int col, int row, const std::string &raw)
{
    Store().SetValue(col, row, raw);
    Changed();
}

void TPlxSpreadDLL::SetCellType(int col, int row, const TGridCellType &type)
{
    Store().SetCellType(AreaOf(col, row), type);
    Changed();
}

void TPlxSpreadDLL::SetCellTypeRange(int col, int row, int col2, int row2,
                                     const TGridCellType &type)
{
    Store().SetCellType(TGridRect::Block(col, row, col2, row2), type);
    Changed();
}

// Like the other SetType methods it fills rec and leaves the grid alone; the type takes effect
// once it is passed to SetCellType or SetCellTypeRange. Both checks run before rec is assigned, so
// a range error leaves the old record intact.
void TPlxSpreadDLL::SetTypeEdit(TGridCellType &rec, std::uint32_t style, int len, int chrSet,
                                int chrCase)
{
    CheckInt16(chrSet);
    rec = TGridCellType::Edit(len, style, static_cast<std::uint8_t>(CheckUInt8(chrCase)));
}

void TPlxSpreadDLL::SetTypeNumber(TGridCellType &rec, std::uint32_t style, int decimals,
                                  double min, double max, int separator)
{
    rec = TGridCellType::Number(CheckUInt8(decimals), min, max, CheckUInt8(separator) != 0);
    // The assignment above replaced the whole record, so the style has to be set after it or it
    // would be lost.
    rec.Style = style;
}

// Builds the same record as SetTypeNumber, then puts the caller's own separator characters over
// those Number() chose.
void TPlxSpreadDLL::SetTypeNumberEx(TGridCellType &rec, std::uint32_t style, int decimals,
                                    double min, double max, int separators, char decimalSep,
                                    char thousandSep, int option1, int option2, int option3,
                                    int option4, double multiplier)
{
    for (int option : {option1, option2, option3, option4})
        CheckUInt8(option);
    (void)multiplier;   // shown values are never scaled
    rec = TGridCellType::Number(CheckUInt8(decimals), min, max, CheckUInt8(separators) != 0);
    rec.Style = style;
    rec.DecimalSep = decimalSep;
    rec.ThousandSep = thousandSep;
}

void TPlxSpreadDLL::SetTypeInteger(TGridCellType &rec, int min, int max)
{
    rec = TGridCellType::Integer(min, max);
}

void TPlxSpreadDLL::SetTypeDate(TGridCellType &rec, std::uint32_t style)
{
    rec = TGridCellType::Date();
    rec.Style = style;
}

void TPlxSpreadDLL::SetTypeTime(TGridCellType &rec, std::uint32_t style)
{
    rec = TGridCellType::Time(true);
    rec.Style = style;
}

void TPlxSpreadDLL::SetTypeComboBoxEx(TGridCellType &rec, std::uint32_t style,
                                      const std::string &items, int maxRows, int maxEditLen,
                                      int comboWidth, int autoSearch)
{
    CheckInt16(maxRows);
    CheckInt16(maxEditLen);
    CheckInt16(comboWidth);
    rec = TGridCellType::ComboBox(items, false, maxRows, maxEditLen);
    rec.Style = style;
    rec.AutoSearch = CheckUInt8(autoSearch);
}

// A cell without a colour of its own yields an invalid QColor, so callers should test isValid()
// before painting with it.
void TPlxSpreadDLL::GetCellColor(int col, int row, QColor &back, QColor &fore) const
{
    const TGridColors c = Store().Colors(col, row);
    back = ToQColor(c.Back);
    fore = ToQColor(c.Fore);
}

// Writes both colours together; an invalid one is stored as "no colour" and does not keep the
// previous value, unlike in SetShadowColors. To change one colour, read the pair with GetCellColor
// first.
void TPlxSpreadDLL::SetCellColor(int col, int row, const QColor &back, const QColor &fore)
{
    Store().SetColors(AreaOf(col, row), {FromQColor(back), FromQColor(fore)});
    Changed();
}

// Reduces the font to family, point size and four style bits; other attributes such as letter
// spacing are not carried over. Pass redraw as false while formatting many cells and request the
// repaint once at the end.
void TPlxSpreadDLL::SetCellFont(int col, int row, const QFont &font, bool redraw)
{
    std::uint8_t style = 0;
    if (font.bold())
        style |= kGridFontBold;
    if (font.italic())
        style |= kGridFontItalic;
    if (font.underline())
        style |= kGridFontUnderline;
    if (font.strikeOut())
        style |= kGridFontStrikeOut;
    // Qt reports a point size of -1 for a font sized in pixels; it is stored as 0.
    Store().SetFont(AreaOf(col, row),
                    {font.family().toStdString(), std::max(0, font.pointSize()), style});
    if (redraw)
        Changed();
}

// Records the flag without asking for a repaint, as SetProtect does.
void TPlxSpreadDLL::SetLock(int col, int row, bool locked)
{
    Store().SetLock(AreaOf(col, row), locked);
}

// The type and style are checked as signed values and then stored unsigned, so -1 is accepted and
// becomes 65535, while 40000 throws.
void TPlxSpreadDLL::SetBorderRange(int col, int row, int col2, int row2, int type, int style,
                                   const QColor &color)
{
    Store().SetBorder(TGridRect::Block(col, row, col2, row2),
                      static_cast<std::uint16_t>(CheckInt16(type)),
                      static_cast<std::uint16_t>(CheckInt16(style)), FromQColor(color));
    Changed();
}

void TPlxSpreadDLL::SetColWidth(int col, double width)
{
    Store().SetColWidth(col, width);
    LayoutChanged();
}

void TPlxSpreadDLL::SetRowHeight(int row, double height)
{
    Store().SetRowHeight(row, height);
    LayoutChanged();
}

// Measures in pixels and converts to the grid's units. Height becomes points, 72 to the inch: 20
// pixels on a 96 dpi screen give 15.
void TPlxSpreadDLL::GetMaxTextCellSize(int col, int row, double &width, double &height) const
{
    const QSize s = TextExtent(col, row);
    width = PixelsToColWidth(s.width());
    height = s.height() * 72.0 / logicalDpiY();
}

double TPlxSpreadDLL::GetMaxTextCellWidth(int col, int row) const
{
    double w = 0, h = 0;
    GetMaxTextCellSize(col, row, w, h);
    return w;
}

// CellRect answers in viewport coordinates; the shift makes the result relative to this widget. An
// empty rectangle is returned unmoved, so it still reads as empty.
QRect TPlxSpreadDLL::GetCellRect(int col, int row) const
{
    const QRect r = CellRect(col, row);
    return r.isEmpty() ? r : r.translated(viewport()->pos());
}

QRect TPlxSpreadDLL::GetSheetClientRect() const
{
    return SheetClientRect();
}

void TPlxSpreadDLL::GetFreeze(int &cols, int &rows) const
{
    cols = Store().FrozenCols();
    rows = Store().FrozenRows();
}

void TPlxSpreadDLL::GetShadowColors(QColor &shadow, QColor &text, QColor &dark,
                                    QColor &highlight) const
{
    shadow = ShadowColor;
    text = ShadowText;
    dark = ShadowDark;
    highlight = ShadowHighlight;
}

// Also serves the single-colour setters of the header, which pass invalid colours for the three
// they leave alone.
void TPlxSpreadDLL::SetShadowColors(const QColor &shadow, const QColor &text, const QColor &dark,
                                    const QColor &highlight)
{
    if (shadow.isValid())
        ShadowColor = shadow;
    if (text.isValid())
        ShadowText = text;
    if (dark.isValid())
        ShadowDark = dark;
    if (highlight.isValid())
        ShadowHighlight = highlight;
    Changed();
}

// Stores both colours as given, without the validity test of SetShadowColors.
void TPlxSpreadDLL::SetGrayAreaColor(const QColor &back, const QColor &fore)
{
    GrayAreaBack = back;
    GrayAreaFore = fore;
    Changed();
}

// Reads the option where it really lives, so the result agrees with the named getter. An index
// without a case here comes from m_otherOptions and is false until SetBool has stored it; looking
// it up adds no entry.
bool TPlxSpreadDLL::GetBool(int index) const
{
    switch (CheckInt16(index)) {
    case kProtect: return GetProtect();
    case kReDraw: return ReDraw();
    case kEditModePermanent: return EditModePermanent;
    case kProcessTab: return ProcessTab;
    case kEditModeReplace: return EditModeReplace;
    case kAllowMultiBlocks: return AllowMultiBlocks;
    case kAllowCellOverflow: return AllowCellOverflow;
    case kVirtualMode: return VirtualMode();
    default: {
        const auto it = m_otherOptions.find(index);
        return it != m_otherOptions.end() && it->second;
    }
    }
}

// Has to list the same indices as GetBool, or a value would be written in one place and read from
// another. Options with a side effect go through their setter; the plain flags are assigned
// directly.
void TPlxSpreadDLL::SetBool(int index, bool value)
{
    switch (CheckInt16(index)) {
    case kProtect: SetProtect(value); break;
    case kReDraw: SetReDraw(value); break;
    case kEditModePermanent: EditModePermanent = value; break;
    case kProcessTab: ProcessTab = value; break;
    case kEditModeReplace: EditModeReplace = value; break;
    case kAllowMultiBlocks: AllowMultiBlocks = value; break;
    case kAllowCellOverflow: SetAllowCellOverflow(value); break;
    case kVirtualMode: SetVirtualMode(value); break;
    default: m_otherOptions[index] = value; break;
    }
}

void TPlxSpreadDLL::GetActiveCell(int &col, int &row) const
{
    col = GetActiveCol();
    row = GetActiveRow();
}

void TPlxSpreadDLL::GetTopLeftCell(int &col, int &row) const
{
    col = LeftCol();
    row = TopRow();
}

void TPlxSpreadDLL::GetTopLeftPrev(int &col, int &row) const
{
    col = PrevLeftCol();
    row = PrevTopRow();
}

void TPlxSpreadDLL::ShowCell(int col, int row, int position)
{
    TGridWidget::ShowCell(col, row, CheckInt16(position));
}

void TPlxSpreadDLL::ShowActiveCell(int position)
{
    ShowCell(GetActiveCol(), GetActiveRow(), position);
}

// The answer depends on the cell alone; mode is checked for its range.
bool TPlxSpreadDLL::IsCellVisible(int col, int row, int mode) const
{
    CheckInt16(mode);
    return TGridWidget::IsCellVisible(col, row);
}

// The four corners are filled in even when the result is false, so test the result before using
// them.
bool TPlxSpreadDLL::GetSelectBlock(int &col, int &row, int &col2, int &row2) const
{
    const TGridRect b = Store().SelectBlock();
    col = b.Col;
    row = b.Row;
    col2 = b.Col2;
    row2 = b.Row2;
    return Store().IsBlockSelected();
}

// Turns the store's Exception into a false result; exceptions of other types still reach the
// caller.
bool TPlxSpreadDLL::SaveToFile(const std::string &fileName, bool) const
{
    try {
        Store().SaveToFile(fileName);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

bool TPlxSpreadDLL::LoadFromFile(const std::string &fileName)
{
    try {
        Store().LoadFromFile(fileName);
    } catch (const Exception &) {
        return false;
    }
    // Passes the frozen counts that came with the file through the widget's own setter, so that
    // the view follows the loaded data. A failed load returns before this step.
    SetFreeze(Store().FrozenCols(), Store().FrozenRows());
    return true;
}

bool TPlxSpreadDLL::PrintSheet(QPrinter &printer, const std::string &jobName,
                               const TGridPrintOptions &options,
                               const TGridPageCallback &callback)
{
    printer.setDocName(QString::fromStdString(jobName));
    return Print(printer, options, callback);
}

// A name list is taken over when it has exactly 7 days or 12 months; with any other length the
// current names stay. The two button texts are replaced in every case, even by empty ones.
void TPlxSpreadDLL::SetCalText(const std::vector<std::string> &shortDays,
                               const std::vector<std::string> &longDays,
                               const std::vector<std::string> &shortMonths,
                               const std::vector<std::string> &longMonths,
                               const std::string &okText, const std::string &cancelText)
{
    TGridLocaleSettings &loc = Store().Locale();
    if (shortDays.size() == 7)
        loc.ShortDayNames = shortDays;
    if (longDays.size() == 7)
        loc.LongDayNames = longDays;
    if (shortMonths.size() == 12)
        loc.ShortMonthNames = shortMonths;
    if (longMonths.size() == 12)
        loc.LongMonthNames = longMonths;
    loc.OkText = okText;
    loc.CancelText = cancelText;
    Changed();
}

void TPlxSpreadDLL::VGetBufferSize(int &rows, int &overlap) const
{
    rows = VirtualRows();
    overlap = VirtualOverlap();
}

} // namespace zav
