/*
 * Keeps the filled fields of a delimited text in flat arrays: a line is an index into the fields,
 * a text field an index into offsets of one string. Adding appends to these arrays, and FieldsAt
 * and ValueOf turn the indexes back into views, which hold only until the arrays change.
 */
#include "platform/spreadsheet/TextLines.h"

namespace zav {

TTextLines::TField &TTextLines::Add(int64_t line, int64_t col)
{
    m_area.Add(line, col);
    if (m_lines.empty() || m_lines.back().Line != line)
        m_lines.push_back(TLineStart{line, m_fields.size()});
    TField &field = m_fields.emplace_back();
    field.Col = col;
    return field;
}

void TTextLines::AddNumber(int64_t line, int64_t col, double value)
{
    Add(line, col).Number = value;
}

void TTextLines::AddText(int64_t line, int64_t col, std::string_view text)
{
    TField &field = Add(line, col);
    field.Kind = TCellKind::Text;
    // The offsets number one more than the texts: "ab" and "c" give 0, 2, 3. The last is thus
    // where this text will start.
    field.Text = m_textStarts.size() - 1;
    m_texts.append(text);
    m_textStarts.push_back(m_texts.size());
}

void TTextLines::Clear()
{
    m_lines.clear();
    m_fields.clear();
    m_texts.clear();
    // The leading 0 must stay, as the next text's start.
    m_textStarts.resize(1);
    m_area = {};
}

std::span<const TTextLines::TField> TTextLines::FieldsAt(size_t index) const
{
    const size_t end = index + 1 < m_lines.size() ? m_lines[index + 1].First : m_fields.size();
    return std::span<const TField>(m_fields).subspan(m_lines[index].First, end - m_lines[index].First);
}

TCellValue TTextLines::ValueOf(const TField &field) const
{
    TCellValue value;
    value.Kind = field.Kind;
    if (field.Kind == TCellKind::Text)
        value.Text = std::string_view(m_texts).substr(m_textStarts[field.Text],
                                                      m_textStarts[field.Text + 1] - m_textStarts[field.Text]);
    else
        value.Number = field.Number;
    return value;
}

} // namespace zav
