/*
 * Turns a grid view's definition into archive bytes and back, field by field in a fixed order. Two
 * flags words, one for the view and one for its list state, say which optional blocks follow, so
 * shorter records still parse. Saving walks the definition straight into an archive. Loading
 * parses into a new definition seeded with a few of the current view's values, then applies the
 * load rules and moves the result over the caller's view, so a parse error leaves that view as it
 * was. Each Write and its Read must change together, because nothing in the stream names a field.
 */
#include "workstation/views/ViewFile.h"

#include <string>

#include "platform/core/Text.h"

namespace olbem {

namespace {
// Bits 18 and 19 of the view's flags word. Write sets both through the 0xC00 it adds above the Top
// count, so a change here must be matched there.
constexpr std::uint32_t kAlarmBlock = 0x40000;
constexpr std::uint32_t kSymbolBlock = 0x80000;
constexpr std::uint32_t kPinnedBit = 0x1000000;
constexpr std::size_t kMaxFaceChars = 31;
constexpr std::int32_t kMaxFontPixels = 32767;
// A column is at least a pixel wide.
constexpr std::int32_t kMaxListColumns = platform::Archive::kMaxScreenExtent;
} // namespace

void ListStateRecord::Write(platform::Archive& ar) const {
    ar.WriteLong(columns);
    // 0x700 announces all three blocks, which are written unconditionally below. With groups 2 the
    // word is 0x702, and Read gets 2 back from its low byte.
    ar.WriteLong((groups & 0xFF) + 0x700);
    ar.WriteLong(ownColours);
    ar.WriteDword(background);
    ar.WriteDword(background2);
    ar.WriteDword(textColour);
    ar.WriteLong(horizontalLines);
    ar.WriteDword(gridColour);
    ar.WriteLong(verticalLines);
    ar.WriteLong(reserved);
    ar.WriteLong(headerFlags);
}

void ListStateRecord::Read(platform::Archive& ar) {
    columns = ar.ReadLong();
    if (columns < 0 || columns > kMaxListColumns)
        throw platform::ArchiveError("a list of " + std::to_string(columns) + " columns");
    const std::int32_t word = ar.ReadLong();
    // The groups are written as the low byte under the block bits; bits above are no count
    // (read as one, a file would claim 65,538 rows per record and save back as 2).
    groups = word & 0xFF;
    // A block that is not announced leaves its fields as they were. LoadViewRecord does not seed
    // the list state, so there they end up at the struct's defaults, such as white backgrounds.
    if (word & 0x100) {
        ownColours = ar.ReadLong();
        background = ar.ReadDword();
        background2 = ar.ReadDword();
        textColour = ar.ReadDword();
    }
    if (word & 0x200) {
        horizontalLines = ar.ReadLong();
        gridColour = ar.ReadDword();
    }
    if (word & 0x400) {
        verticalLines = ar.ReadLong();
        reserved = ar.ReadLong();
        headerFlags = ar.ReadLong();
    }
}

void FontRecord::Write(platform::Archive& ar) const {
    // The order inside these braces is the order in the file, and Read lists the same fields in
    // the same order.
    for (std::int32_t v : {height, width, escapement, orientation, weight})
        ar.WriteLong(v);
    for (std::uint8_t b : {italic, underline, strikeOut, charSet, outPrecision, clipPrecision,
                           quality, pitchAndFamily})
        ar.WriteByte(b);
    ar.WriteString(face);
}

void FontRecord::Read(platform::Archive& ar) {
    for (std::int32_t* v : {&height, &width, &escapement, &orientation, &weight})
        *v = ar.ReadLong();
    // A character cell larger than any screen is damage (and -height must not overflow).
    if (height < -kMaxFontPixels || height > kMaxFontPixels || width < -kMaxFontPixels ||
        width > kMaxFontPixels)
        throw platform::ArchiveError("font size " + std::to_string(height) + " x " +
                                     std::to_string(width) + " is past what a screen shows");
    for (std::uint8_t* b : {&italic, &underline, &strikeOut, &charSet, &outPrecision,
                            &clipPrecision, &quality, &pitchAndFamily})
        *b = ar.ReadByte();
    face = platform::CharLeft(ar.ReadString(), kMaxFaceChars);
}

void TitleRecord::Write(platform::Archive& ar) const {
    ar.WriteMixedString(caption, frameOverrides);
    ar.WriteDword(background);
    ar.WriteDword(textColour);
}

void TitleRecord::Read(platform::Archive& ar) {
    caption = ar.ReadMixedString(&frameOverrides);
    background = ar.ReadDword();
    textColour = ar.ReadDword();
}

void ViewDefinition::Write(platform::Archive& ar) const {
    ar.WriteMixedString(dbPath, themeOverrides);
    ar.WriteString(table);
    ar.WriteString(orderBy);
    ar.WriteString(filter);
    ar.WriteString(groupBy);
    for (std::int32_t v : {frame.left, frame.top, frame.right, frame.bottom})
        ar.WriteLong(v);
    // 0xC00 shifted by 8 gives 0xC0000, the alarm and symbol block bits. View flags 0x05, a Top
    // count of 10 and pinned make 0x10C0A05. The mask keeps a larger Top count out of the block
    // bits, so 1024 is stored as 0.
    const std::uint32_t word = (static_cast<std::uint32_t>(viewFlags) & 0xFF) +
                               ((static_cast<std::uint32_t>(topCount & 0x3FF) + 0xC00) << 8) +
                               (pinned ? kPinnedBit : 0);
    ar.WriteDword(word);
    ar.WriteLong(titleShown);
    ar.WriteString(sqlText);
    ar.WriteLong(keptValue);
    ar.WriteLong(alarmOn);
    ar.WriteString(alarmSound);
    ar.WriteLong(unionHistory);
    ar.WriteLong(symbolMode);
    // The text is present only with a non-zero mode, the same condition Read uses to decide
    // whether to expect it.
    if (symbolMode != 0)
        ar.WriteString(viewOptions.empty() ? followedSymbol : followedSymbol + "|" + viewOptions);
    ar.WriteCount(static_cast<std::uint32_t>(columns.size()));
    for (const auto& c : columns)
        ar.WriteObject(c.get());
    listState.Write(ar);
    font.Write(ar);
    title.Write(ar);
}

void ViewDefinition::Read(platform::Archive& ar) {
    loadedFromFile = 1;
    dbPath = ar.ReadMixedString(&themeOverrides);
    table = ar.ReadString();
    orderBy = ar.ReadString();
    filter = ar.ReadString();
    groupBy = ar.ReadString();
    frame.left = ar.ReadLong();
    frame.top = ar.ReadLong();
    frame.right = ar.ReadLong();
    frame.bottom = ar.ReadLong();
    platform::Archive::CheckScreenRect(frame.left, frame.top, frame.right, frame.bottom,
                                       "the view's frame");
    std::uint32_t word = ar.ReadDword();
    titleShown = ar.ReadLong();
    sqlText = ar.ReadString();
    keptValue = ar.ReadLong();
    pinned = 0;
    if (word & kPinnedBit) {
        pinned = 1;
        word &= ~kPinnedBit;
    }
    // The mask drops the block bits that the shift brings down: 0xC0A05 becomes 0xC0A, then 10.
    topCount = static_cast<int>((word >> 8) & 0x3FF);
    viewFlags = static_cast<int>(word & 0xFF);
    // Without this block the alarm fields keep what LoadViewRecord seeded from the current view.
    if (word & kAlarmBlock) {
        alarmOn = ar.ReadLong();
        alarmSound = ar.ReadString();
        unionHistory = ar.ReadLong();
    }
    if (word & kSymbolBlock)
        symbolMode = ar.ReadLong();
    // The mode can be non-zero although the file has no symbol block, since it may come from the
    // current view. For a class that follows a symbol such a file holds no text, and reading one
    // would consume the column list's bytes and shift all later fields.
    const bool symbolAbsent = !(word & kSymbolBlock) && classFollowsSymbol;
    if (!symbolAbsent && symbolMode != 0) {
        std::string text = ar.ReadString();
        // Only the first bar splits: "A|B|C" gives the symbol A and the options "B|C".
        std::size_t bar = text.find('|');
        if (bar == std::string::npos) {
            followedSymbol = text;
        } else {
            followedSymbol = text.substr(0, bar);
            viewOptions = text.substr(bar + 1);
        }
    }
    // Only ColumnDef objects; the count is checked against the bytes before anything is made.
    const std::uint32_t count = ar.ReadCount();
    // Collected apart from the member, so a damaged entry throws before the old columns are
    // replaced.
    ColumnList read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<ColumnDef> c = ar.ReadOwnedObjectAs<ColumnDef>();
        if (!c)
            throw platform::ArchiveError("view file column list holds a null entry");
        read.push_back(std::move(c));
    }
    columns = std::move(read);
    listState.Read(ar);
    font.Read(ar);
    title.Read(ar);
}

int LoadViewRecord(platform::Archive& ar, const ViewFileContext& context, ViewDefinition& view,
                   std::string* error) {
    // Parsing into a separate object is what keeps the caller's view intact, because Read can
    // throw halfway through.
    ViewDefinition fresh;
    // Fields an older file leaves out keep the view's values.
    fresh.alarmOn = view.alarmOn;
    fresh.alarmSound = view.alarmSound;
    fresh.unionHistory = view.unionHistory;
    fresh.symbolMode = view.symbolMode;
    fresh.followedSymbol = view.followedSymbol;
    fresh.viewOptions = view.viewOptions;
    fresh.classFollowsSymbol = view.classFollowsSymbol;
    // Only archive errors become a 0 result; other exceptions pass through to the caller, still
    // before the view is touched.
    try {
        fresh.Read(ar);
    } catch (const platform::ArchiveError& e) {
        if (error != nullptr)
            *error = e.what();
        return 0;
    }
    // The path stored in the file is parsed to keep the stream in step, then replaced by the
    // context's.
    fresh.dbPath = context.localDbPath;
    MergeSymbolInFilters(fresh.filter);
    // A groups value of 0 counts as not wrapped, like 1.
    if (fresh.listState.groups <= 1 && context.renumberColumns)
        RenumberColumns(fresh.columns);
    SwapLanguageFields(fresh.columns, context.language, fresh.table, context.acceptsField);
    // The move comes last, after the load rules have run, so the caller never sees a half-adjusted
    // view.
    view = std::move(fresh);
    return 1;
}

int LoadViewFile(const std::vector<std::uint8_t>& bytes, const ViewFileContext& context,
                 ViewDefinition& view, std::string* error) {
    platform::Archive ar(bytes);
    return LoadViewRecord(ar, context, view, error);
}

// Writes the view as it stands and undoes none of the load rules: a loaded view is saved with the
// local database path and its merged filter.
std::vector<std::uint8_t> SaveViewFile(const ViewDefinition& view) {
    platform::Archive ar;
    view.Write(ar);
    return ar.Buffer();
}

} // namespace olbem
