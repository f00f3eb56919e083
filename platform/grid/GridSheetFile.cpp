// The grid's own sheet file: a signature, a version and the sheet's parts
// in a fixed order. Every count and length is checked against the bytes
// left before anything is allocated, so a damaged file is refused with a
// message instead of crashing.
#include "platform/grid/GridStore.h"

#include "base/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace zav {

namespace {

// Turns a whole grid sheet into one byte string and back. Saving appends the sheet's fields to a
// growing buffer, and loading walks the same bytes with a cursor that throws when a read would
// pass the end. Paired Put and Get overloads handle the value types, and the layer templates pick
// among them by the layer's value type. The bytes carry no field names or tags, so reading must
// follow the writing order and widths exactly. Loading fills a separate sheet and moves it into
// the target as its last step.
const char kSignature[8] = {'Z', 'V', 'G', 'R', 'I', 'D', '\r', '\n'};
// Load accepts versions from 1 up to this number and reads them all with one layout, so a change
// of layout needs a new number and a branch in Load.
constexpr std::uint16_t kVersion = 1;
const char *const kBadFile = "The sheet file is damaged or not a sheet file.";
// Widths (characters) and heights (points) beyond this are damage: they
// could not be turned into screen pixels.
constexpr double kMaxSize = 10000;

// The largest sheet the grid shows; a file claiming more is damaged.
constexpr std::int32_t kMaxSheetCols = 16384;
constexpr std::int32_t kMaxSheetRows = 1048576;

double CheckedSize(double size)
{
    // The test is written as a negated range because a NaN fails both comparisons and is refused
    // too; "size < 0 || size > kMaxSize" would let it through.
    if (!(size >= 0 && size <= kMaxSize))
        throw Exception(kBadFile);
    return size;
}

// The key of a cell with contents: the sheet keeps contents only at the
// positions 0..MaxCols and 0..MaxRows (0 being the headers), so a cell
// beyond them is damage.
std::uint64_t CheckedCellKey(std::uint64_t key, std::int32_t maxCols, std::int32_t maxRows)
{
    // The low 32 bits hold the column and the high 32 bits the row: key 0x0000000300000002 is
    // column 2, row 3. Both limits must already be known to be non-negative, since a limit of -1
    // would become a huge unsigned number and let any key pass.
    const std::uint64_t col = key & 0xFFFFFFFFu;
    const std::uint64_t row = key >> 32;
    if (col > static_cast<std::uint64_t>(maxCols) || row > static_cast<std::uint64_t>(maxRows))
        throw Exception(kBadFile);
    return key;
}

// Append-only buffer for the saved form. Numbers go in without padding and in the machine's own
// byte order; strings are preceded by a 32-bit length.
class Writer {
public:
    // Callers name T explicitly, so the width in the file is fixed at the call and does not follow
    // the type of the member being saved. T must be trivially copyable, as its bytes are copied as
    // they are.
    template <class T>
    void Pod(T v)
    {
        char buf[sizeof(T)];
        std::memcpy(buf, &v, sizeof(T));
        m_bytes.append(buf, sizeof(T));
    }
    void Str(const std::string &s)
    {
        Pod<std::uint32_t>(static_cast<std::uint32_t>(s.size()));
        m_bytes += s;
    }
    void Rect(const TGridRect &r)
    {
        Pod<std::int32_t>(r.Col);
        Pod<std::int32_t>(r.Row);
        Pod<std::int32_t>(r.Col2);
        Pod<std::int32_t>(r.Row2);
    }
    void Raw(const char *p, size_t n) { m_bytes.append(p, n); }
    // Returns a modifiable reference so that Save can move the finished buffer out rather than
    // copy it.
    std::string &Bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

// Cursor over the bytes being loaded. It keeps a reference, not a copy, so the string must outlive
// the reader. Its invariant is that m_pos never exceeds the size, which holds because the position
// moves on only after Need has passed.
class Reader {
public:
    explicit Reader(const std::string &bytes) : m_bytes(bytes) {}
    template <class T>
    T Pod()
    {
        Need(sizeof(T));
        T v;
        // Copying through memcpy matters because strings and single bytes leave later numbers at
        // unaligned offsets, where reading through a cast pointer would be undefined.
        std::memcpy(&v, m_bytes.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }
    std::string Str()
    {
        const std::uint32_t n = Pod<std::uint32_t>();
        // The length is checked first because substr would quietly return a shorter string when
        // too few bytes are left.
        Need(n);
        std::string s = m_bytes.substr(m_pos, n);
        m_pos += n;
        return s;
    }
    TGridRect Rect()
    {
        TGridRect r;
        r.Col = Pod<std::int32_t>();
        r.Row = Pod<std::int32_t>();
        r.Col2 = Pod<std::int32_t>();
        r.Row2 = Pod<std::int32_t>();
        return r;
    }
    // A count of records each at least minSize bytes long.
    std::uint32_t Count(size_t minSize)
    {
        const std::uint32_t n = Pod<std::uint32_t>();
        // Dividing the bytes left avoids a product that could overflow. With 100 bytes left and
        // records of at least 25, a count of 4 passes and 5 throws. Passing does not prove that
        // the records fit, as they may be longer; the later reads check that.
        if (minSize > 0 && n > (m_bytes.size() - m_pos) / minSize)
            throw Exception(kBadFile);
        return n;
    }
    void Need(size_t n) const
    {
        // Comparing with the remainder, rather than testing m_pos + n, cannot wrap round for a
        // huge n; the subtraction itself cannot go below zero while the invariant on m_pos holds.
        if (n > m_bytes.size() - m_pos)
            throw Exception(kBadFile);
    }
    bool AtEnd() const { return m_pos == m_bytes.size(); }
    size_t Pos() const { return m_pos; }
    void Skip(size_t n)
    {
        Need(n);
        m_pos += n;
    }

private:
    const std::string &m_bytes;
    size_t m_pos = 0;
};

// Field order and widths here must match the Get below; a field added to one side alone shifts
// everything read after it.
void Put(Writer &w, const TGridCellType &t)
{
    w.Pod<std::uint8_t>(static_cast<std::uint8_t>(t.Kind));
    w.Pod<std::uint32_t>(t.Style);
    w.Pod<std::int32_t>(t.MaxLen);
    w.Pod<std::uint8_t>(t.CharCase);
    w.Pod<std::int32_t>(t.Decimals);
    w.Pod<double>(t.Min);
    w.Pod<double>(t.Max);
    w.Pod<std::uint8_t>(t.Separators);
    w.Pod<char>(t.DecimalSep);
    w.Pod<char>(t.ThousandSep);
    w.Pod<std::uint32_t>(static_cast<std::uint32_t>(t.Items.size()));
    for (const std::string &item : t.Items)
        w.Str(item);
    w.Pod<std::int32_t>(t.ListRows);
    w.Pod<std::int32_t>(t.AutoSearch);
    w.Pod<std::uint8_t>(t.ShowSeconds);
}

void Get(Reader &r, TGridCellType &t)
{
    const auto kind = r.Pod<std::uint8_t>();
    // Listing the known codes keeps a byte such as 5, which has no enumerator, from becoming a
    // kind the rest of the grid does not expect.
    switch (kind) {
    case 1: case 2: case 3: case 4: case 6: case 7:
        t.Kind = static_cast<TGridCellKind>(kind);
        break;
    default:
        throw Exception(kBadFile);
    }
    t.Style = r.Pod<std::uint32_t>();
    t.MaxLen = r.Pod<std::int32_t>();
    t.CharCase = r.Pod<std::uint8_t>();
    t.Decimals = r.Pod<std::int32_t>();
    t.Min = r.Pod<double>();
    t.Max = r.Pod<double>();
    t.Separators = r.Pod<std::uint8_t>() != 0;
    t.DecimalSep = r.Pod<char>();
    t.ThousandSep = r.Pod<char>();
    // An item takes at least 4 bytes, the length of an empty string.
    const std::uint32_t n = r.Count(4);
    t.Items.clear();
    for (std::uint32_t i = 0; i < n; ++i)
        t.Items.push_back(r.Str());
    t.ListRows = r.Pod<std::int32_t>();
    t.AutoSearch = r.Pod<std::int32_t>();
    t.ShowSeconds = r.Pod<std::uint8_t>() != 0;
}

void Put(Writer &w, const TGridColors &c)
{
    w.Pod<std::uint32_t>(c.Back);
    w.Pod<std::uint32_t>(c.Fore);
}
void Get(Reader &r, TGridColors &c)
{
    c.Back = r.Pod<std::uint32_t>();
    c.Fore = r.Pod<std::uint32_t>();
}
void Put(Writer &w, const TGridFont &f)
{
    w.Str(f.Family);
    w.Pod<std::int32_t>(f.PointSize);
    w.Pod<std::uint8_t>(f.Style);
}
void Get(Reader &r, TGridFont &f)
{
    f.Family = r.Str();
    f.PointSize = r.Pod<std::int32_t>();
    f.Style = r.Pod<std::uint8_t>();
}
void Put(Writer &w, bool b) { w.Pod<std::uint8_t>(b); }
// Any non-zero byte reads as true, and is written back as 1.
void Get(Reader &r, bool &b) { b = r.Pod<std::uint8_t>() != 0; }
void Put(Writer &w, TGridAlign a) { w.Pod<std::uint8_t>(static_cast<std::uint8_t>(a)); }
void Get(Reader &r, TGridAlign &a)
{
    // The byte is range-checked before the cast, so that values above 3 never reach the enum.
    const auto v = r.Pod<std::uint8_t>();
    if (v > 3)
        throw Exception(kBadFile);
    a = static_cast<TGridAlign>(v);
}
void Put(Writer &w, const TGridBorder &b)
{
    w.Pod<std::uint16_t>(b.Type);
    w.Pod<std::uint16_t>(b.Style);
    w.Pod<std::uint32_t>(b.Color);
    w.Rect(b.Area);
}
void Get(Reader &r, TGridBorder &b)
{
    b.Type = r.Pod<std::uint16_t>();
    b.Style = r.Pod<std::uint16_t>();
    b.Color = r.Pod<std::uint32_t>();
    b.Area = r.Rect();
}

// Keys in order, so that the same sheet always gives the same bytes.
template <class Map>
std::vector<std::uint64_t> SortedKeys(const Map &map)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(map.size());
    for (const auto &kv : map)
        keys.push_back(kv.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Writes one attribute layer: its sequence number, its area rules, then its single-cell entries.
// Rules keep the order they have in the layer, while cell entries go out sorted by key because a
// hash map has no stable order.
template <class T>
void PutLayer(Writer &w, const TGridAttrLayer<T> &layer)
{
    w.Pod<std::uint64_t>(layer.Seq());
    w.Pod<std::uint32_t>(static_cast<std::uint32_t>(layer.Rules().size()));
    for (const auto &rule : layer.Rules()) {
        w.Rect(rule.Area);
        Put(w, rule.Value);
        w.Pod<std::uint64_t>(rule.Seq);
    }
    w.Pod<std::uint32_t>(static_cast<std::uint32_t>(layer.Cells().size()));
    for (const std::uint64_t key : SortedKeys(layer.Cells())) {
        const auto &entry = layer.Cells().at(key);
        w.Pod<std::uint64_t>(key);
        Put(w, entry.Value);
        w.Pod<std::uint64_t>(entry.Seq);
    }
}

// Mirror of PutLayer. Everything is gathered in local containers and handed over in a single
// Restore at the end, so a throw midway leaves the layer untouched.
template <class T>
void GetLayer(Reader &r, TGridAttrLayer<T> &layer)
{
    const auto seq = r.Pod<std::uint64_t>();
    std::vector<typename TGridAttrLayer<T>::Rule> rules;
    // The smallest rule is 25 bytes: 16 for the rectangle, 1 for a value such as a lock flag, and
    // 8 for the sequence number. A value type saved in no bytes would need a lower figure.
    const std::uint32_t nRules = r.Count(25);
    for (std::uint32_t i = 0; i < nRules; ++i) {
        typename TGridAttrLayer<T>::Rule rule{r.Rect(), T{}, 0};
        Get(r, rule.Value);
        rule.Seq = r.Pod<std::uint64_t>();
        rules.push_back(std::move(rule));
    }
    std::unordered_map<std::uint64_t, typename TGridAttrLayer<T>::CellEntry> cells;
    // The smallest entry is 17 bytes: 8 for the key, at least 1 for the value and 8 for the
    // sequence number.
    const std::uint32_t nCells = r.Count(17);
    for (std::uint32_t i = 0; i < nCells; ++i) {
        const auto key = r.Pod<std::uint64_t>();
        typename TGridAttrLayer<T>::CellEntry entry{T{}, 0};
        Get(r, entry.Value);
        entry.Seq = r.Pod<std::uint64_t>();
        // If a key occurs twice, the later entry replaces the earlier one.
        cells[key] = std::move(entry);
    }
    layer.Restore(std::move(rules), std::move(cells), seq);
}

} // namespace

class TGridSheetFile {
public:
    static std::string Save(const TGridStore &s)
    {
        Writer w;
        // The signature array has no terminating null, so its length must come from sizeof. Its
        // closing CR and LF mean that a copy with converted line endings no longer matches and is
        // refused.
        w.Raw(kSignature, sizeof kSignature);
        w.Pod<std::uint16_t>(kVersion);
        w.Pod<std::int32_t>(s.m_maxCols);
        w.Pod<std::int32_t>(s.m_maxRows);
        w.Pod<std::int32_t>(s.m_frozenCols);
        w.Pod<std::int32_t>(s.m_frozenRows);
        w.Pod<std::int32_t>(s.m_colHeaderDisplay);
        w.Pod<std::int32_t>(s.m_rowHeaderDisplay);
        w.Pod<std::uint8_t>(s.m_protect);
        w.Pod<double>(s.m_defaultColWidth);
        w.Pod<double>(s.m_rowHeaderWidth);
        w.Pod<double>(s.m_defaultRowHeight);
        // Column widths come first, then row heights, each as a count followed by 12-byte pairs of
        // index and size. Load runs through the two maps in the same order.
        for (const auto *sizes : {&s.m_colWidths, &s.m_rowHeights}) {
            w.Pod<std::uint32_t>(static_cast<std::uint32_t>(sizes->size()));
            for (const auto &[index, size] : *sizes) {
                w.Pod<std::int32_t>(index);
                w.Pod<double>(size);
            }
        }
        w.Pod<std::uint32_t>(static_cast<std::uint32_t>(s.m_cells.size()));
        for (const std::uint64_t key : SortedKeys(s.m_cells)) {
            const TGridCell &cell = s.m_cells.at(key);
            w.Pod<std::uint64_t>(key);
            w.Pod<std::uint8_t>(cell.Literal);
            w.Str(cell.Value);
        }
        PutLayer(w, s.m_types);
        PutLayer(w, s.m_colors);
        PutLayer(w, s.m_fonts);
        PutLayer(w, s.m_locks);
        PutLayer(w, s.m_aligns);
        PutLayer(w, s.m_borders);
        // Bytes() yields a reference to a member, so without the move the whole buffer would be
        // copied into the result.
        return std::move(w.Bytes());
    }

    static void Load(TGridStore &target, const std::string &bytes)
    {
        Reader r(bytes);
        // Needed before memcmp, which would otherwise read past the end of an input shorter than
        // the signature.
        r.Need(sizeof kSignature);
        if (std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
            throw Exception(kBadFile);
        r.Skip(sizeof kSignature);
        const auto version = r.Pod<std::uint16_t>();
        if (version < 1 || version > kVersion)
            throw Exception("The sheet file was written by a newer version of the program.");
        // Read into a fresh sheet so that a damaged file leaves the grid as it was.
        TGridStore s;
        // The locale is not part of the file, so the target's own is carried over before the fresh
        // sheet replaces it.
        s.m_locale = target.m_locale;
        s.m_maxCols = r.Pod<std::int32_t>();
        s.m_maxRows = r.Pod<std::int32_t>();
        s.m_frozenCols = r.Pod<std::int32_t>();
        s.m_frozenRows = r.Pod<std::int32_t>();
        s.m_colHeaderDisplay = r.Pod<std::int32_t>();
        s.m_rowHeaderDisplay = r.Pod<std::int32_t>();
        s.m_protect = r.Pod<std::uint8_t>() != 0;
        s.m_defaultColWidth = CheckedSize(r.Pod<double>());
        s.m_rowHeaderWidth = CheckedSize(r.Pod<double>());
        s.m_defaultRowHeight = CheckedSize(r.Pod<double>());
        // This check has to come before the cells are read, because CheckedCellKey relies on
        // non-negative limits. Frozen columns and rows may equal the sheet's size but not exceed
        // it.
        if (s.m_maxCols < 0 || s.m_maxRows < 0 || s.m_maxCols > kMaxSheetCols || s.m_maxRows > kMaxSheetRows ||
            s.m_frozenCols < 0 || s.m_frozenRows < 0 || s.m_frozenCols > s.m_maxCols ||
            s.m_frozenRows > s.m_maxRows)
            throw Exception(kBadFile);
        for (auto *sizes : {&s.m_colWidths, &s.m_rowHeights}) {
            const std::uint32_t n = r.Count(12);
            for (std::uint32_t i = 0; i < n; ++i) {
                const auto index = r.Pod<std::int32_t>();
                (*sizes)[index] = CheckedSize(r.Pod<double>());
            }
        }
        // The smallest cell is 13 bytes: an 8-byte key, the literal flag and the 4-byte length of
        // an empty value.
        const std::uint32_t nCells = r.Count(13);
        for (std::uint32_t i = 0; i < nCells; ++i) {
            const auto key = CheckedCellKey(r.Pod<std::uint64_t>(), s.m_maxCols, s.m_maxRows);
            TGridCell cell;
            cell.Literal = r.Pod<std::uint8_t>() != 0;
            cell.Value = r.Str();
            s.m_cells[key] = std::move(cell);
        }
        GetLayer(r, s.m_types);
        GetLayer(r, s.m_colors);
        GetLayer(r, s.m_fonts);
        GetLayer(r, s.m_locks);
        GetLayer(r, s.m_aligns);
        GetLayer(r, s.m_borders);
        // Bytes left over after the last layer count as damage, so nothing can be appended to a
        // file without a change here.
        if (!r.AtEnd())
            throw Exception(kBadFile);
        // The file holds no active cell, so a loaded sheet starts at 1, 1, the first cell past the
        // headers at 0.
        s.SetActiveCell(1, 1);
        target = std::move(s);
    }
};

std::string TGridStore::SaveToBytes() const
{
    return TGridSheetFile::Save(*this);
}

// Throws Exception when the bytes are refused, in which case the sheet keeps its present contents.
void TGridStore::LoadFromBytes(const std::string &bytes)
{
    TGridSheetFile::Load(*this, bytes);
}

} // namespace zav
