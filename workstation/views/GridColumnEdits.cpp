/*
 * Edits a grid view's list of column definitions without touching the window: types and formats,
 * copied attributes, inserted and deleted columns, colours. The functions work on the caller's
 * list and report whether something changed or what was added, leaving it to the caller to update
 * the display. InsertColumns and DeleteColumn use one number both as list position and as m_id, so
 * the two must agree beforehand, and both shift the later ids to keep it so. Copy and paste share
 * the one clipboard definition returned by AttributeClipboard.
 */
#include "workstation/views/GridColumnEdits.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/gui/Font.h"

namespace olbem {

namespace {

bool IsNumberType(int type) {
    return type == ColumnDef::Short || type == ColumnDef::Long || type == ColumnDef::Double;
}

std::string LeftTrimmed(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && platform::IsBlank(text[i]))
        ++i;
    return std::string(text.substr(i));
}

} // namespace

bool SetColumnType(ColumnDef& column, int type) {
    // Read before the switch overwrites m_type. A number column keeps its format when it becomes
    // another number type: a Long with "8ld" turned into Double still has "8ld".
    const bool wasNumber = IsNumberType(column.m_type);
    const ColumnDef before = column;
    switch (type) {
    case ColumnDef::Text:
        column.m_type = ColumnDef::Text;
        // Set even when the column already is text, so a text column with the format "S" changes
        // to "s" and the call returns true.
        column.m_format = "s";
        break;
    case ColumnDef::Long:
        column.m_type = ColumnDef::Long;
        if (!wasNumber)
            column.m_format = "8ld";
        break;
    case ColumnDef::Double:
        column.m_type = ColumnDef::Double;
        if (!wasNumber)
            column.m_format = "0.2lf";
        break;
    case ColumnDef::Date:
        // Choosing Date again must not replace a format the date column already has.
        if (column.m_type == ColumnDef::Date)
            return false;
        column.m_type = ColumnDef::Date;
        column.m_format = "d/%m/%y";
        break;
    default:
        return false;
    }
    return column.m_type != before.m_type || column.m_format != before.m_format;
}

// Builds the spreadsheet format from the column's own one: ",12.2lf" gives "#,##0.00", "0.2lf"
// gives "#0.00" and "8ld" gives "#0". The output is cleared first, so it holds no old text on the
// early returns.
int GetColumnNumberFormat(const ColumnList& columns, int id, std::string& format) {
    format.clear();
    const ColumnDef* c = FindColumnDef(columns, id);
    if (c == nullptr)
        return -1;
    const int kind = c->GetNumberKind();
    if (kind != 1 && kind != 2)
        return kind;
    const std::string& f = c->m_format;
    format = !f.empty() && f[0] == ',' ? "#,##0" : "#0";
    const std::size_t dot = f.find('.');
    if (dot != std::string::npos) {
        int places = 0;
        // Capping at 99 on each digit keeps a long run of digits from overflowing the int or
        // asking for a huge string: ".123" goes 1, 12, 99.
        for (std::size_t i = dot + 1; i < f.size() && platform::IsDigit(f[i]); ++i)
            places = std::min(places * 10 + (f[i] - '0'), 99);
        if (places > 0)
            format += "." + std::string(static_cast<std::size_t>(places), '0');
    }
    return kind;
}

ColumnDef& AttributeClipboard() {
    static ColumnDef clipboard;
    return clipboard;
}

// The width comes from listWidth, not from the stored from.m_width. The field and label are copied
// too, but PasteAttributes does not write them, so a paste never changes which field a column
// shows.
void CopyAttributes(const ColumnDef& from, int listWidth, ColumnDef& clipboard) {
    clipboard.m_field = from.m_field;
    clipboard.m_label = from.m_label;
    clipboard.m_backColor = from.m_backColor;
    clipboard.m_textColor = from.m_textColor;
    clipboard.m_alignment = from.m_alignment;
    clipboard.m_type = from.m_type;
    clipboard.m_format = from.m_format;
    clipboard.m_tick = from.m_tick;
    clipboard.m_noTranslate = from.m_noTranslate;
    clipboard.m_width = listWidth;
}

// All covers the colours and the form but not the width, which is written for PastePart::Width
// alone. The result comes from comparing with a copy taken first, so pasting equal values returns
// false.
bool PasteAttributes(ColumnDef& to, const ColumnDef& clip, PastePart part) {
    const ColumnDef before = to;
    if (part == PastePart::All || part == PastePart::Colors) {
        to.m_backColor = clip.m_backColor;
        to.m_textColor = clip.m_textColor;
    }
    if (part == PastePart::All || part == PastePart::Form) {
        to.m_alignment = clip.m_alignment;
        to.m_type = clip.m_type;
        to.m_format = clip.m_format;
        to.m_tick = clip.m_tick;
        to.m_noTranslate = clip.m_noTranslate;
    }
    if (part == PastePart::Width && clip.m_width != to.m_width)
        to.m_width = clip.m_width;
    return to.m_backColor != before.m_backColor || to.m_textColor != before.m_textColor ||
           to.m_alignment != before.m_alignment || to.m_type != before.m_type ||
           to.m_format != before.m_format || to.m_tick != before.m_tick ||
           to.m_noTranslate != before.m_noTranslate || to.m_width != before.m_width;
}

std::vector<std::string> InsertColumns(ColumnList& columns, int at, const std::string& answer,
                                       const InsertSources& sources, platform::Language language) {
    std::vector<std::string> headers;
    // An index out of range is moved to the nearest end, so -1 inserts at the front and a large
    // one appends.
    at = std::clamp(at, 0, static_cast<int>(columns.size()));
    for (const std::string& piece : platform::SplitKeepingEmpty(answer, '|')) {
        const std::string item = LeftTrimmed(piece);
        if (item.empty())
            continue;
        // A leading '&' marks an expression instead of a table field. With a '(' in it the column
        // is Text, otherwise Double, and neither the table nor the column library is asked about
        // it.
        const bool computed = item[0] == '&';
        int type = ColumnDef::Text;
        int size = 30;
        std::string header = item;
        if (computed) {
            type = item.find('(', 1) != std::string::npos ? ColumnDef::Text : ColumnDef::Double;
            // Upper-casing ASCII letters keeps the length, so the position found also holds in the
            // item: "&Price*2 As Twice" gets the header "Twice", while its field stays the whole
            // item.
            const std::size_t as = platform::AsciiUpper(item).find(" AS ");
            if (as != std::string::npos)
                header = LeftTrimmed(std::string_view(item).substr(as + 4));
        } else {
            FieldInfo info;
            if (sources.field && sources.field(item, info)) {
                type = info.type;
                size = info.size;
            }
        }
        int chars = 8;
        std::string format = "s";
        switch (type) {
        case ColumnDef::Short:
            chars = 6;
            format = "6d";
            break;
        case ColumnDef::Long:
            chars = 8;
            format = "8ld";
            break;
        case ColumnDef::Double:
            chars = 12;
            format = "12.2lf";
            break;
        case ColumnDef::Text:
            // Long fields are cut to 30 characters: a size of 12 gives a width of 12 * 8 = 96, a
            // size of 255 gives 30 * 8 = 240.
            chars = std::min(size, 30);
            break;
        default:
            break;
        }
        // Frees the id before the new column takes it. For "A|B" at 2, A gets id 2, then moves to
        // 3 when B arrives.
        for (auto& c : columns)
            if (c->m_id >= at)
                ++c->m_id;
        std::unique_ptr<ColumnDef> def =
            !computed && sources.library ? sources.library(item, at) : nullptr;
        // A library entry keeps its own type, format, width and colours; just its id is set below,
        // and its label becomes the header.
        if (def) {
            header = def->GetLabel(platform::StoredLanguage(language));
        } else {
            def = std::make_unique<ColumnDef>(at, header, item);
            def->m_width = chars * 8;
            def->m_type = type;
            def->m_format = format;
            def->m_textColor = 0;
            if (sources.defaultColour)
                def->m_backColor = sources.defaultColour(at % 2 == 0 ? 1 : 0);
        }
        def->m_id = at;
        columns.insert(columns.begin() + at, std::move(def));
        headers.push_back(header);
    }
    return headers;
}

bool DeleteColumn(ColumnList& columns, int at) {
    if (at < 0 || at >= static_cast<int>(columns.size()))
        return false;
    // Here the number is a list position, in the loop below an id. Deleting 1 from ids 0, 1, 2, 3
    // leaves 0, 2, 3, which become 0, 1, 2.
    columns.erase(columns.begin() + at);
    for (auto& c : columns)
        if (c->m_id > at)
            --c->m_id;
    return true;
}

void RefillCustomColours(const ColumnList& columns, const std::vector<std::uint32_t>& listColours,
                         std::vector<std::uint32_t>& custom) {
    // Exactly 16 entries whatever the caller passed, with white in the slots added. Since seen
    // stops at 16, the copy at the end always fits.
    custom.resize(16, 0xFFFFFF);
    std::vector<std::uint32_t> seen;
    auto add = [&](std::uint32_t c) {
        if (seen.size() < 16 && std::find(seen.begin(), seen.end(), c) == seen.end())
            seen.push_back(c);
    };
    for (const auto& column : columns) {
        add(column->m_backColor);
        add(column->m_textColor);
    }
    for (std::uint32_t c : listColours)
        add(c);
    std::copy(seen.begin(), seen.end(), custom.begin());
}

bool SetAlternateBackColour(ColumnList& columns, int first, std::uint32_t colour) {
    if (FindColumnDef(columns, first) == nullptr)
        return false;
    // Stops at the first missing id, so it needs ids without gaps: from 1 in a list of 0 to 5 it
    // colours 1, 3 and 5.
    for (int id = first; ColumnDef* c = FindColumnDef(columns, id); id += 2)
        c->m_backColor = colour;
    return true;
}

// The step is made in points, not pixels. A height of -16 at 96 pixels per inch is 12 points; one
// more gives 13, which is 17 pixels, returned as -17. The sign is turned because a negative font
// height stands for the character height.
int StepFontHeight(int height, int points, int pixelsPerInch) {
    const int now = platform::gui::MulDiv(-height, 72, pixelsPerInch);
    return -platform::gui::MulDiv(now + points, pixelsPerInch, 72);
}

// 0x0305 gives command 3 and column 5. The column has one byte, so this message can name columns 0
// to 255.
VisualAttribute DecodeVisualAttribute(std::uintptr_t wParam) {
    return {static_cast<int>((wParam >> 8) & 0xFFFF), static_cast<int>(wParam & 0xFF)};
}

// The same packing as DecodeVisualAttribute, but the result lists the column first: 0x0102 gives
// column 2, part 1.
ColumnEdit DecodeColumnEdit(std::uintptr_t wParam) {
    return {static_cast<int>(wParam & 0xFF), static_cast<int>((wParam >> 8) & 0xFFFF)};
}

} // namespace olbem
