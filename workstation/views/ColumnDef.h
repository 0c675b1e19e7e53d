#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"

// One column of a grid view, and the column library of ready-made definitions.
//
// Archive form of a ColumnDef (view files and the library alike):
//   int32 id
//   string header: label[":" formula], NUL, 12 tail bytes
//       tail = int32 reserved1, int32 reserved2, uint8 use mono, uint8 style, 2 padding bytes
//   string field
//   int32 width, int32 text colour, int32 back colour (COLORREF 0x00BBGGRR)
//   int32 packed: bits 0-7 type, 8-11 alignment, 12 tick, 13 no translate
//   string format
// Strings are Windows-1256 with the archive's length prefix; the tail bytes are raw.
namespace olbem {

// Where CopyAttributes sets a column's width (the view's list control).
class ColumnWidthSink {
public:
    virtual ~ColumnWidthSink() = default;
    virtual void SetColumnWidth(int column, int width) = 0;
};

class ColumnDef : public platform::Serializable {
    QEB_DECLARE_SERIAL(ColumnDef)
public:
    // Field type codes.
    enum Type { Short = 3, Long = 4, Double = 7, Date = 8, Text = 10 };
    // CopyAttributes groups.
    enum CopyFlags { CopyColors = 1, CopyForm = 2, CopyWidth = 4, CopyAll = 7 };
    static constexpr std::size_t kTailSize = 12;

    ColumnDef();
    ColumnDef(int id, std::string label, std::string field);

    void Serialize(platform::Archive& ar) override;

    // 0: the text before the first '|', 1: the text after it (either the whole label
    // without '|'); -1: the label with ':' and the formula when there is one.
    std::string GetLabel(int part) const;
    // At the first ':' the text splits into label and formula; without ':' only the label
    // changes.
    void SetHeaderText(std::string_view text);
    // 1 integer, 2 double, 3 date, 0 text.
    int GetNumberKind() const;
    // Looks the lower-cased formula up in `names`; its text becomes the label. 1 when found.
    int RelabelByFormula(const std::map<std::string, std::string>& names);
    // Label, field and formula are never copied. `list` may be null.
    void CopyAttributes(int flags, const ColumnDef& source, ColumnWidthSink* list);
    void CopyToDragBuffer(int width) const;
    void PasteFromDragBuffer(int flags, ColumnWidthSink* list);
    // The drag buffer of the column tools, one for the whole run.
    static ColumnDef& DragBuffer();

    // Kind flags for the list painter: bit 0 tick, bit 1 no translate, bit 2 use mono.
    int KindFlags() const;

    std::uint32_t SetTextColor(std::uint32_t c) { return Exchange(m_textColor, c); }
    std::uint32_t SetBackColor(std::uint32_t c) { return Exchange(m_backColor, c); }
    std::int32_t SetWidth(std::int32_t w) { return Exchange(m_width, w); }

    std::string m_label;
    std::string m_field = "__Void__";
    std::string m_formula;
    std::int32_t m_id = 0;
    std::int32_t m_width = 0;
    std::uint32_t m_textColor = 0;
    std::uint32_t m_backColor = 0xFFFFFF;
    std::int32_t m_type = 0;
    std::string m_format;
    std::int32_t m_alignment = 0; // 0 default, 1 left, 2 center, 3 right
    std::int32_t m_tick = 0;
    std::int32_t m_noTranslate = 0;
    std::int32_t m_reserved1 = 0;
    std::int32_t m_reserved2 = 0;
    std::uint8_t m_useMono = 0;
    std::uint8_t m_style = 255;
    std::uint8_t m_padding[2] = {0, 0}; // kept as read, so a file writes back the same

private:
    template <class T> static T Exchange(T& member, T value) {
        T old = member;
        member = value;
        return old;
    }
    std::string Tail() const;
    void SetTail(std::string_view tail);
};

// 3 for numbers; for other types 1 when the upper-cased field holds "LATIN" or "_ENG", else 3.
int DefaultColumnAlignment(int type, std::string_view field);

// The column library: key = "TABLE.FIELD" upper-cased. Ordered, so it writes in ascending
// key order.
using ColumnLibrary = std::map<std::string, std::unique_ptr<ColumnDef>>;

std::string ColumnLibraryKey(std::string_view table, std::string_view field);

// The library file: a count, then per entry the key and the ColumnDef as a tagged object.
std::vector<std::uint8_t> WriteColumnLibrary(const ColumnLibrary& library);
// Reads the whole buffer into a new library; `library` changes only when every entry
// parsed. 0 and `error` set on damaged bytes.
int ReadColumnLibrary(const std::vector<std::uint8_t>& bytes, ColumnLibrary& library,
                      std::string* error = nullptr);

inline constexpr const char* kColumnLibraryFile = "ZorvColumns.cld";
// Replaces `library` with the file's entries; a file that is missing or damaged leaves it
// as it was (a damaged one sets `error`: the file and what is wrong). Returns the number of
// entries in `library`.
int LoadColumnLibrary(const std::filesystem::path& file, ColumnLibrary& library,
                      std::string* error = nullptr);
// Atomic: the file holds the old library or the whole new one. 0 and `error` (the file and
// the reason) when it cannot be written.
int SaveColumnLibrary(const std::filesystem::path& file, const ColumnLibrary& library,
                      std::string* error = nullptr);

// What a table knows of a field when the library has no definition for it.
struct FieldShape {
    int type = ColumnDef::Text;
    int size = 0; // characters, for text
};

// The library's definition for table.field, else a new one from the field's shape (the
// caller stores it): width = characters x 8, back colour 0x00FFFF, label = field = name.
std::unique_ptr<ColumnDef> MakeDefaultColumn(const ColumnLibrary& library, std::string_view table,
                                             std::string_view field, const FieldShape& shape);

// A stored format reduced to the form of the format catalogue: "12.2lf" -> "%.2lf",
// ",12.2lf" -> ",%.2lf", "%12.2lf" -> "%.2lf", a date "%d/%m/%y*" -> "%d/%m/%y"; other
// formats as they are.
std::string ReduceFormatForMatching(std::string_view format);

} // namespace olbem
