/*
 * Holds a column's definition, copies display attributes between columns and stores a keyed
 * library of definitions in a binary archive. Serialize handles one definition, with Tail and
 * SetTail packing some extra fields into bytes stored beside the label. WriteColumnLibrary and
 * ReadColumnLibrary wrap it for the whole map, and the load and save functions add the file.
 * Reading works on temporaries that replace the target only at the end, so damaged input leaves it
 * unchanged. One drag buffer, shared by the whole program, carries attributes from column to
 * column.
 */
#include "workstation/views/ColumnDef.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/FileReplace.h"
#include "platform/core/Text.h"

namespace olbem {

QEB_IMPLEMENT_SERIAL(ColumnDef, void, 0)

ColumnDef::ColumnDef() = default;

// Takes the label as it is; unlike SetHeaderText it does not split off a formula at a colon.
ColumnDef::ColumnDef(int id, std::string label, std::string field)
    : m_label(std::move(label)), m_field(std::move(field)), m_id(id) {}

// Lays out two 32-bit values at offsets 0 and 4, lowest byte first, then four single bytes at 8 to
// 11. A value of 0x01020304 becomes 04 03 02 01, whatever the machine's byte order.
std::string ColumnDef::Tail() const {
    std::string tail(kTailSize, '\0');
    auto put32 = [&](std::size_t at, std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            tail[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    };
    put32(0, m_reserved1);
    put32(4, m_reserved2);
    tail[8] = static_cast<char>(m_useMono);
    tail[9] = static_cast<char>(m_style);
    tail[10] = static_cast<char>(m_padding[0]);
    tail[11] = static_cast<char>(m_padding[1]);
    return tail;
}

// Reads 12 bytes without checking the length, so the caller must do that, as Serialize does.
void ColumnDef::SetTail(std::string_view tail) {
    auto get32 = [&](std::size_t at) {
        std::uint32_t u = 0;
        // The cast to uint8_t stops sign extension: where char is signed, a byte of 0xFF would
        // otherwise set all the higher bits too.
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(tail[at + i])) << (8 * i);
        return static_cast<std::int32_t>(u);
    };
    m_reserved1 = get32(0);
    m_reserved2 = get32(4);
    m_useMono = static_cast<std::uint8_t>(tail[8]);
    m_style = static_cast<std::uint8_t>(tail[9]);
    m_padding[0] = static_cast<std::uint8_t>(tail[10]);
    m_padding[1] = static_cast<std::uint8_t>(tail[11]);
}

// Both branches must keep the same field order, since the archive holds values without names.
void ColumnDef::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteLong(m_id);
        ar.WriteMixedString(GetLabel(-1), Tail());
        ar.WriteString(m_field);
        ar.WriteLong(m_width);
        ar.WriteDword(m_textColor);
        ar.WriteDword(m_backColor);
        // Type takes bits 0 to 7, alignment 8 to 11, tick bit 12 and no-translate bit 13. Type 7
        // with alignment 3 and tick set gives 0x1307. Higher bits of a field are cut off.
        std::uint32_t packed = (static_cast<std::uint32_t>(m_type) & 0xFF) |
                               ((static_cast<std::uint32_t>(m_alignment) & 0xF) << 8) |
                               ((static_cast<std::uint32_t>(m_tick) & 1) << 12) |
                               ((static_cast<std::uint32_t>(m_noTranslate) & 1) << 13);
        ar.WriteDword(packed);
        ar.WriteString(m_format);
        return;
    }
    // Read into a copy so a short archive leaves this definition whole.
    ColumnDef d(*this);
    d.m_id = ar.ReadLong();
    std::string tail;
    std::string text = ar.ReadMixedString(&tail);
    // A NUL with anything but 12 bytes after it keeps the default tail. ReadMixedString
    // gives an empty tail both without a NUL and with a NUL at the very end.
    ColumnDef defaults;
    d.m_reserved1 = defaults.m_reserved1;
    d.m_reserved2 = defaults.m_reserved2;
    d.m_useMono = defaults.m_useMono;
    d.m_style = defaults.m_style;
    d.m_padding[0] = d.m_padding[1] = 0;
    if (tail.size() == kTailSize)
        d.SetTail(tail);
    // Undoes GetLabel(-1): "Total:sum" becomes label "Total" and formula "sum". A colon in first
    // place does not split, so ":sum" stays whole as the label.
    std::size_t colon = text.find(':');
    if (colon != std::string::npos && colon > 0) {
        d.m_label = text.substr(0, colon);
        d.m_formula = text.substr(colon + 1);
    } else {
        d.m_label = text;
        d.m_formula.clear();
    }
    d.m_field = ar.ReadString();
    d.m_width = ar.ReadLong();
    // Thrown while only the copy has changed. The field name is read before the width so that the
    // message can name the column.
    if (d.m_width < -platform::Archive::kMaxScreenExtent ||
        d.m_width > platform::Archive::kMaxScreenExtent)
        throw platform::ArchiveError("column \"" + d.m_field + "\" is " +
                                     std::to_string(d.m_width) + " px wide");
    d.m_textColor = ar.ReadDword();
    d.m_backColor = ar.ReadDword();
    std::uint32_t packed = ar.ReadDword();
    d.m_format = ar.ReadString();
    d.m_type = static_cast<std::int32_t>(packed & 0xFF);
    d.m_alignment = static_cast<std::int32_t>((packed >> 8) & 0xF);
    d.m_tick = static_cast<std::int32_t>((packed >> 12) & 1);
    d.m_noTranslate = static_cast<std::int32_t>((packed >> 13) & 1);
    *this = std::move(d);
}

// Part -1 gives the stored form, label and formula together. Part 0 is the text before the first
// '|' and any other part the text after it; a label without a bar serves for both.
std::string ColumnDef::GetLabel(int part) const {
    if (part == -1)
        return m_formula.empty() ? m_label : m_label + ":" + m_formula;
    std::size_t bar = m_label.find('|');
    if (bar == std::string::npos)
        return m_label;
    return part == 0 ? m_label.substr(0, bar) : m_label.substr(bar + 1);
}

// Splits at the first colon, even one in first place. Without a colon the existing formula is
// kept, so a plain relabelling does not clear it.
void ColumnDef::SetHeaderText(std::string_view text) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        m_label = std::string(text);
        return;
    }
    m_label = std::string(text.substr(0, colon));
    m_formula = std::string(text.substr(colon + 1));
}

int ColumnDef::GetNumberKind() const {
    switch (m_type) {
    case Short:
    case Long:
        return 1;
    case Double:
        return 2;
    case Date:
        return 3;
    default:
        return 0;
    }
}

// The formula is lower-cased for the lookup, so the map's keys must be lower case. A match
// replaces the whole label, both language parts included. Returns 1 if a match was found.
int ColumnDef::RelabelByFormula(const std::map<std::string, std::string>& names) {
    if (m_formula.empty())
        return 0;
    auto it = names.find(platform::ToLower(m_formula));
    if (it == names.end())
        return 0;
    m_label = it->second;
    return 1;
}

// The flags can be combined, and each group is copied on its own. Id, label, field, formula and
// m_style are left alone whatever the flags.
void ColumnDef::CopyAttributes(int flags, const ColumnDef& source, ColumnWidthSink* list) {
    if (flags & CopyColors) {
        m_backColor = source.m_backColor;
        m_textColor = source.m_textColor;
        m_useMono = source.m_useMono;
        m_reserved1 = source.m_reserved1;
        m_reserved2 = source.m_reserved2;
    }
    if (flags & CopyForm) {
        m_alignment = source.m_alignment;
        m_type = source.m_type;
        m_format = source.m_format;
        m_tick = source.m_tick;
        m_noTranslate = source.m_noTranslate;
    }
    if (flags & CopyWidth) {
        m_width = source.m_width;
        // The list is told this column's own id, not the source's. It may be null when no list is
        // showing the column.
        if (list != nullptr)
            list->SetColumnWidth(m_id, m_width);
    }
}

ColumnDef& ColumnDef::DragBuffer() {
    static ColumnDef buffer;
    return buffer;
}

// The width comes from the caller and not from m_width. Id, formula and m_style are not copied, so
// the buffer keeps what it had there.
void ColumnDef::CopyToDragBuffer(int width) const {
    ColumnDef& b = DragBuffer();
    b.m_field = m_field;
    b.m_label = m_label;
    b.m_backColor = m_backColor;
    b.m_textColor = m_textColor;
    b.m_alignment = m_alignment;
    b.m_type = m_type;
    b.m_format = m_format;
    b.m_tick = m_tick;
    b.m_noTranslate = m_noTranslate;
    b.m_useMono = m_useMono;
    b.m_reserved1 = m_reserved1;
    b.m_reserved2 = m_reserved2;
    b.m_width = width;
}

void ColumnDef::PasteFromDragBuffer(int flags, ColumnWidthSink* list) {
    if (this == &DragBuffer())
        return;
    CopyAttributes(flags, DragBuffer(), list);
}

// One bit per flag: tick and mono without no-translate give 1 + 4 = 5.
int ColumnDef::KindFlags() const {
    return (m_tick ? 1 : 0) | (m_noTranslate ? 2 : 0) | (m_useMono ? 4 : 0);
}

// Returns 3 for right or 1 for left. Numbers go right, and other types go left only when the field
// name contains LATIN or _ENG in any case: "name_eng" gives 1, "name" gives 3.
int DefaultColumnAlignment(int type, std::string_view field) {
    if (type == ColumnDef::Short || type == ColumnDef::Long || type == ColumnDef::Double)
        return 3;
    std::string upper = platform::AsciiUpper(field);
    if (upper.find("LATIN") != std::string::npos || upper.find("_ENG") != std::string::npos)
        return 1;
    return 3;
}

// Upper-cased so that lookups ignore case: "orders" and "id" give "ORDERS.ID". Code that searches
// the library must build its keys here.
std::string ColumnLibraryKey(std::string_view table, std::string_view field) {
    std::string key(table);
    key += '.';
    key += field;
    return platform::ToUpper(key);
}

// Writes the count, then a key and an object per entry, which is the order ReadColumnLibrary
// expects. Each entry needs a definition, as the reader rejects one without.
std::vector<std::uint8_t> WriteColumnLibrary(const ColumnLibrary& library) {
    platform::Archive ar;
    ar.WriteCount(static_cast<std::uint32_t>(library.size()));
    for (const auto& [key, def] : library) {
        ar.WriteString(key);
        ar.WriteObject(def.get());
    }
    return ar.Buffer();
}

// Fills a fresh map and moves it over only once all entries are read, so an error in the fifth of
// nine leaves `library` as it was. An ArchiveError becomes a 0 return with its text in `error`, if
// given.
int ReadColumnLibrary(const std::vector<std::uint8_t>& bytes, ColumnLibrary& library,
                      std::string* error) {
    try {
        platform::Archive ar(bytes);
        ColumnLibrary fresh;
        std::uint32_t count = ar.ReadCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string key = ar.ReadString();
            std::unique_ptr<ColumnDef> def = ar.ReadOwnedObjectAs<ColumnDef>();
            if (!def)
                throw platform::ArchiveError("column library entry without a definition");
            // A second definition under a key would free the first, which later
            // back-references in the archive still name.
            if (!fresh.emplace(key, std::move(def)).second)
                throw platform::ArchiveError("column library key \"" + key + "\" repeated");
        }
        library = std::move(fresh);
        return 1;
    } catch (const platform::ArchiveError& e) {
        if (error != nullptr)
            *error = e.what();
        return 0;
    }
}

// Returns the number of entries in `library` in every case, after a failure the old ones. Callers
// tell failure by `error`, which is written only then and so should start empty.
int LoadColumnLibrary(const std::filesystem::path& file, ColumnLibrary& library,
                      std::string* error) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is not reported, so a library that has not been saved yet
    // simply starts from what the caller passed.
    if (!in)
        return static_cast<int>(library.size());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        if (error != nullptr)
            *error = file.string() + ": cannot be read";
        return static_cast<int>(library.size());
    }
    std::string why;
    if (!ReadColumnLibrary(bytes, library, &why) && error != nullptr)
        *error = file.string() + ": " + why;
    return static_cast<int>(library.size());
}

int SaveColumnLibrary(const std::filesystem::path& file, const ColumnLibrary& library,
                      std::string* error) {
    if (platform::ReplaceFile(file, WriteColumnLibrary(library)))
        return 1;
    if (error != nullptr)
        *error = file.string() + ": " + std::strerror(errno);
    return 0;
}

// An entry already in the library wins and is copied, so the caller owns the result and can change
// it without touching the library. Otherwise a definition is built from the field's type and size,
// with id 0.
std::unique_ptr<ColumnDef> MakeDefaultColumn(const ColumnLibrary& library, std::string_view table,
                                             std::string_view field, const FieldShape& shape) {
    auto it = library.find(ColumnLibraryKey(table, field));
    if (it != library.end() && it->second)
        return std::make_unique<ColumnDef>(*it->second);
    const char* format = "s";
    int chars = 8;
    switch (shape.type) {
    case ColumnDef::Short:
        format = "6d";
        chars = 6;
        break;
    case ColumnDef::Long:
        format = "8ld";
        chars = 8;
        break;
    case ColumnDef::Double:
        format = "12.2lf";
        chars = 12;
        break;
    case ColumnDef::Text:
        // Clamped to 0 to 30 characters, so a 50-character field gets 30.
        chars = shape.size < 0 ? 0 : (shape.size < 30 ? shape.size : 30);
        break;
    default:
        break;
    }
    auto def = std::make_unique<ColumnDef>(0, std::string(field), std::string(field));
    // 8 pixels per character: 6 for Short gives 48, 12 for Double gives 96, and types without a
    // case above get 64.
    def->m_width = chars * 8;
    def->m_backColor = 0x00FFFF;
    def->m_textColor = 0;
    def->m_type = shape.type;
    def->m_format = format;
    def->m_alignment = DefaultColumnAlignment(shape.type, field);
    return def;
}

// Strips the width from a floating-point format so that it compares equal to a catalogue entry.
// Formats such as "s", "6d" and "8ld" come back unchanged.
std::string ReduceFormatForMatching(std::string_view format) {
    // Date formats are stored with the '*' that makes the cell formatter treat them as dates;
    // the catalogue lists them without it.
    if (!format.empty() && format.back() == '*')
        return std::string(format.substr(0, format.size() - 1));
    if (format.size() < 2 || format.substr(format.size() - 2) != "lf")
        return std::string(format);
    std::size_t dot = format.rfind('.');
    // Without a precision part, or with nothing before the dot, there is no width to remove.
    if (dot == std::string_view::npos || dot == 0)
        return std::string(format);
    std::string head;
    // Text up to the '%' is kept, so "$%12.2lf" gives "$%.2lf". Without a '%' one is added, after
    // a leading comma if there is one: "12.2lf" gives "%.2lf" and ",12.2lf" gives ",%.2lf".
    std::size_t percent = format.find('%');
    if (percent != std::string_view::npos && percent < dot)
        head = std::string(format.substr(0, percent + 1));
    else
        head = format.front() == ',' ? ",%" : "%";
    return head + std::string(format.substr(dot));
}

} // namespace olbem
