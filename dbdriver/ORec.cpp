/*
 * Writes a record set to an archive as a header followed by rows of text, and reads single rows
 * back. WriteRows drives it: ReadColumns fills the column fields from the open set, the header
 * goes out, then each row is loaded into values and passed to Serialize. The values member is the
 * one shared row buffer, so its size at the moment Serialize runs decides what is written.
 */
#include "dbdriver/ORec.h"

#include "dbdriver/OledbRset.h"

namespace sorbix {

QEB_IMPLEMENT_SERIAL(ORec, void, 0)

namespace {
// ASCII is the same in the archive's code page, so it skips the codec (most values are).
void WriteText(platform::Archive& ar, const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ar.WriteString(text);
            return;
        }
    }
    ar.WriteBytesString(text);
}
} // namespace

void ORec::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint32_t>(values.size()));
        for (const std::string& value : values)
            WriteText(ar, value);
        return;
    }
    values.clear();
    std::uint32_t count = ar.ReadCount();
    for (std::uint32_t i = 0; i < count; ++i)
        values.push_back(ar.ReadString());
}

// Refills every column field from the set, so nothing of an earlier set remains. The brackets are
// emptied before the list text is built, so names ID and NAME give "(ID,NAME)".
std::int32_t ORec::ReadColumns(DRset& rs) {
    values.clear();
    columnNames.clear();
    columnTypes.clear();
    openBracket.clear();
    closeBracket.clear();
    columnCount = rs.GetFieldCount();
    for (std::int32_t i = 0; i < columnCount; ++i) {
        std::string columnName;
        rs.GetFieldName(i, columnName);
        columnNames.push_back(columnName);
        columnTypes.push_back(rs.GetFieldType(i));
    }
    columnListText = GetColumnListText();
    return columnCount;
}

// An index below zero or past the last name gives an empty string instead of reading out of
// bounds.
std::string ORec::GetColumnName(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= columnNames.size())
        return {};
    return columnNames[static_cast<std::size_t>(index)];
}

std::string ORec::GetColumnListText() const {
    if (columnNames.empty())
        return {};
    std::string text = "(";
    for (std::size_t i = 0; i < columnNames.size(); ++i) {
        if (i)
            text += ',';
        text += openBracket + columnNames[i] + closeBracket;
    }
    return text + ")";
}

std::int32_t ORec::WriteRows(platform::Archive& ar, DRset& rs) {
    // This must come first, because the header below is written from the fields it fills.
    ReadColumns(rs);
    sourceTypeText.clear();
    rs.GetDbTypeStr(sourceTypeText);
    ar.WriteLong(columnCount);
    ar.WriteString(tableName);
    ar.WriteString(spare);
    ar.WriteString(sourceTypeText);
    ar.WriteCount(static_cast<std::uint32_t>(columnNames.size()));
    for (const std::string& columnName : columnNames)
        ar.WriteString(columnName);
    ar.WriteCount(static_cast<std::uint32_t>(columnTypes.size()));
    for (std::int32_t code : columnTypes)
        ar.WriteLong(code);

    std::int32_t rows = 0;
    values.resize(columnNames.size());
    while (!rs.IsEOF()) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i].clear();
            rs.GetFieldValue(static_cast<std::int32_t>(i), values[i]);
        }
        Serialize(ar);
        ++rows;
        if (!rs.MoveNext())
            break;
    }
    // An empty values array makes Serialize write the count 0, which ends the row list for a
    // reader.
    values.clear();
    Serialize(ar);
    return rows;
}

} // namespace sorbix
