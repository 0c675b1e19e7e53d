#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"
#include "workstation/views/GridColumns.h"

// The definition of a grid view as its document file holds it (".sav" and the other grid
// documents, workspace entries, layouts sent by the server). Archive fields in order:
//   1  string   database path [NUL, the view's own theme overrides, raw]
//   2-5 string  table, order by, filter, group by
//   6  4 x int32 frame rectangle left, top, right, bottom
//   7  int32    flags word: bits 0-7 view flags, 8-17 Top count, 18 alarm block present,
//               19 symbol block present, 24 pinned
//   8  int32    title shown
//   9  string   query text
//   10 int32    kept value
//   11-13       alarm on (int32), alarm sound (string), history union (int32); bit 18 only
//   14 int32    symbol mode; bit 19 only
//   15 string   followed symbol ["|" view options]; only with a symbol mode
//   16 count, tagged ColumnDef objects
//   17 list state record, 18 font record, 19 title record (below)
namespace olbem {

// The grid list's own state: int32 columns, groups + 0x700, then the blocks the bits 0x100,
// 0x200 and 0x400 announce: (own colours, background, second background, text colour),
// (horizontal lines, grid colour), (vertical lines, reserved, header flags).
struct ListStateRecord {
    std::int32_t columns = 0;
    std::int32_t groups = 1; // list rows per record; 1 = not wrapped
    std::int32_t ownColours = 0;
    std::uint32_t background = 0xFFFFFF;
    std::uint32_t background2 = 0xFFFFFF;
    std::uint32_t textColour = 0;
    std::int32_t horizontalLines = 0;
    std::uint32_t gridColour = 0;
    std::int32_t verticalLines = 0;
    std::int32_t reserved = 0;
    std::int32_t headerFlags = 1;

    void Write(platform::Archive& ar) const;
    void Read(platform::Archive& ar);
};

// A font definition: five int32 (height, width, escapement, orientation, weight), eight
// bytes (italic, underline, strike-out, charset, out precision, clip precision, quality,
// pitch and family), the face name string (at most 31 characters kept).
struct FontRecord {
    std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0,
                 clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    std::string face;

    bool IsEmpty() const { return face.empty(); }
    void Write(platform::Archive& ar) const;
    void Read(platform::Archive& ar);
};

// The caption strip: caption string [NUL, the frame's theme overrides, raw], background
// colour, text colour (int32 each). The caption is "English|Arabic".
struct TitleRecord {
    std::string caption;
    std::string frameOverrides;
    std::uint32_t background = 0xFFFFFF;
    std::uint32_t textColour = 0;

    void Write(platform::Archive& ar) const;
    void Read(platform::Archive& ar);
};

struct FrameRect {
    std::int32_t left = 20, top = 20, right = 500, bottom = 300;
    bool operator==(const FrameRect&) const = default;
};

// View flag bits.
enum ViewFlag {
    kViewFixed = 0x01,
    kViewSerialColumn = 0x04,
    kViewPriceColumn = 0x08,
    kViewNoHighlight = 0x10,
    kViewTellsFrame = 0x80,
};

class ViewDefinition {
public:
    ViewDefinition() = default;
    ViewDefinition(ViewDefinition&&) = default;
    ViewDefinition& operator=(ViewDefinition&&) = default;

    std::string dbPath;
    std::string themeOverrides; // raw, after field 1's NUL
    std::string table, orderBy, filter, groupBy;
    FrameRect frame;
    int viewFlags = 0; // low byte
    int topCount = 0;  // 0..1023, 0 = no Top
    int pinned = 0;
    int titleShown = 0;
    std::string sqlText;
    int keptValue = 0;
    int alarmOn = 0;
    std::string alarmSound;
    int unionHistory = 0;
    int symbolMode = 0;
    std::string followedSymbol;
    std::string viewOptions;
    ColumnList columns; // in list display order
    ListStateRecord listState;
    FontRecord font;
    TitleRecord title;
    int loadedFromFile = 0;
    // Set by derived views whose class always follows a symbol: an old file without the
    // symbol block then carries no symbol text.
    bool classFollowsSymbol = false;

    // The fields exactly as the archive holds them.
    void Write(platform::Archive& ar) const;
    // Reads into this definition; throws platform::ArchiveError on damaged bytes, leaving
    // this definition partly read: read into a fresh one and keep it only on success.
    void Read(platform::Archive& ar);
};

// The application's local database, the one every loaded view opens.
inline constexpr const char* kLocalDbPath = "c:\\qeb\\QebLocal.mdb";

// What reading a file settles besides the bytes.
struct ViewFileContext {
    std::string localDbPath = kLocalDbPath; // every view opens the local database
    platform::Language language = platform::Language::English;
    bool (*acceptsField)(std::string_view, std::string_view) = MarketTableAcceptsField;
    // Views whose column ids name field groups keep them as saved.
    bool renumberColumns = true;
};

// Reads a whole view file and applies the load rules (local database path, merged
// symbol-list filter, renumbered columns when not wrapped, fields in the view's language).
// Fields the file leaves out keep the view's values; the columns are the file's. `view` is
// replaced only when every field parsed; 0 and `error` otherwise, `view` untouched.
int LoadViewFile(const std::vector<std::uint8_t>& bytes, const ViewFileContext& context,
                 ViewDefinition& view, std::string* error = nullptr);
std::vector<std::uint8_t> SaveViewFile(const ViewDefinition& view);
// The same rules over a view record inside a larger archive (a workspace embeds its
// documents): reads exactly the record, so what follows it stays readable.
int LoadViewRecord(platform::Archive& ar, const ViewFileContext& context, ViewDefinition& view,
                   std::string* error = nullptr);

} // namespace olbem
