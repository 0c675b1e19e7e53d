/*
 * Reads the current row of a DRset by column name and reshapes texts. Named lookups rest on
 * ColumnIndex, where a negative index means an absent column; ReadInt, Field and HasIntegerSeq
 * build on ReadText. AppendEveryRow alone moves the set, leaving it at its end.
 */
#include "dbdriver/CatalogRows.h"

#include "dbdriver/OledbRset.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace sorbix {

bool ReadText(DRset& rs, const char* column, std::string& value) {
    const std::int32_t index = rs.ColumnIndex(column);
    return index >= 0 && rs.GetFieldValue(index, value);
}

bool ReadInt(DRset& rs, const char* column, std::int32_t& value) {
    std::string text;
    if (!ReadText(rs, column, text))
        return false;
    text = std::string(platform::TrimBlanks(text));
    // Looks at the first character only, before ReadLong runs: "-" and "7x" pass, "+5" fails and
    // leaves value untouched.
    if (text.empty() || !(platform::IsDigit(text[0]) || text[0] == '-'))
        return false;
    value = platform::ReadLong(text);
    return true;
}

std::string Field(DRset& rs, const char* column) {
    std::string value;
    ReadText(rs, column, value);
    return value;
}

bool HasColumn(DRset& rs, const char* column) {
    return rs.ColumnIndex(column) >= 0;
}

bool HasIntegerSeq(DRset& rs) {
    std::string seq;
    if (!ReadText(rs, "Seq", seq))
        return false;
    std::string_view trimmed = platform::TrimBlanks(seq);
    return !trimmed.empty() && platform::IsDigit(trimmed[0]);
}

void AppendEveryRow(DRset& rs, const char* column, std::string& out) {
    const std::int32_t at = rs.ColumnIndex(column);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Declared inside the loop so that no text from the previous row can be appended again.
        std::string part;
        rs.GetFieldValue(at, part);
        out += part;
    }
}

std::string Underscored(std::string text) {
    for (char& c : text)
        if (c == ' ')
            c = '_';
    return text;
}

std::string UnderscoredAfterFirst(std::string text) {
    // Keeps the first blank: "a b c d" becomes "a b_c_d".
    const std::size_t first = text.find(' ');
    if (first != std::string::npos)
        for (std::size_t i = first + 1; i < text.size(); ++i)
            if (text[i] == ' ')
                text[i] = '_';
    return text;
}

} // namespace sorbix
