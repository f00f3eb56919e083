#pragma once

#include "platform/spreadsheet/Workbook.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zav {

// The lines and fields of a delimited text that hold a value, counted from
// 0: the first and last such line, the leftmost and rightmost such field;
// all four are -1 while there are none. A text holds as many lines and
// fields as its bytes allow, far more than a sheet, hence 64 bits.
struct TTextArea {
    int64_t FirstLine = -1, LastLine = -1, FirstCol = -1, LastCol = -1;

    bool IsEmpty() const { return LastLine < 0; }
    // Lines come in order and the fields of a line from left to right, so
    // the first field of a line is its leftmost.
    void Add(int64_t line, int64_t col)
    {
        if (LastLine != line) {
            if (FirstLine < 0)
                FirstLine = line;
            LastLine = line;
            FirstCol = FirstCol < 0 ? col : std::min(FirstCol, col);
        }
        LastCol = std::max(LastCol, col);
    }
};

// The fields of some lines of a delimited text that are not empty, each a
// number or a text, without a sheet's bounds on lines and fields. Lines
// are added in order and the fields of a line from left to right.
class TTextLines {
public:
    struct TField {
        double Number = 0;
        int64_t Col = 0;
        size_t Text = 0; // a text field's place among the texts
        TCellKind Kind = TCellKind::Number;
        TNumberShape Shape = TNumberShape::General; // text has no number formats
    };

    void AddNumber(int64_t line, int64_t col, double value);
    void AddText(int64_t line, int64_t col, std::string_view text);
    // No lines any more; the room stays.
    void Clear();

    // The lines holding fields, in order: the index-th one's line and fields.
    size_t LineCount() const { return m_lines.size(); }
    int64_t LineAt(size_t index) const { return m_lines[index].Line; }
    std::span<const TField> FieldsAt(size_t index) const;

    const TTextArea &Area() const { return m_area; }
    TCellValue ValueOf(const TField &field) const;

private:
    struct TLineStart {
        int64_t Line;
        size_t First;
    };

    TField &Add(int64_t line, int64_t col);

    TLargeVector<TLineStart> m_lines;
    TLargeVector<TField> m_fields;
    // The texts one after another, each from its start to the next one's.
    std::string m_texts;
    std::vector<size_t> m_textStarts{0};
    TTextArea m_area;
};

} // namespace zav
