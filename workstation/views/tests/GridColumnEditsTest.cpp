/*
 * Pins down, on column lists and strings held in memory, the rules behind the grid's column
 * commands: changing a type, deriving a spreadsheet number format, copying attributes, inserting
 * and deleting columns, and the texts and answers of the dialogs. One helper builds a list from
 * field names and another flattens a list back to strings for comparison. The insertion test hands
 * in its field, library and colour lookups as lambdas, so it needs no table or file. The tests
 * keep no objects in common, so each can run alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "workstation/views/GridColumnEdits.h"
#include "workstation/views/GridDialogTexts.h"

namespace olbem {
namespace {

// Uses each name as both label and field. The id is the list size before the push, so ids start at
// 0 and equal the positions, which is the state the edits expect to find and must restore.
ColumnList Columns(std::initializer_list<const char*> fields) {
    ColumnList list;
    for (const char* f : fields)
        list.push_back(std::make_unique<ColumnDef>(static_cast<int>(list.size()), f, f));
    return list;
}

// Joins field and id, as in "B#2", so that one comparison checks both the order of the columns and
// their renumbering.
std::vector<std::string> Fields(const ColumnList& list) {
    std::vector<std::string> out;
    for (const auto& c : list)
        out.push_back(c->m_field + "#" + std::to_string(c->m_id));
    return out;
}

// A format survives a change between number types, as "12.2lf" does from Double to Long. Coming
// from Text, the column gets the new type's own format, because "s" cannot show a number. Asking
// for the type the column already has returns false and leaves the format alone, so a customised
// date format is not reset.
TEST(GridColumnType, TypeCommands) {
    struct Case {
        int typeBefore;
        const char* formatBefore;
        int command;
        bool changed;
        int type;
        const char* format;
    } cases[] = {
        {ColumnDef::Double, "12.2lf", ColumnDef::Long, true, ColumnDef::Long, "12.2lf"},
        {ColumnDef::Text, "s", ColumnDef::Long, true, ColumnDef::Long, "8ld"},
        {ColumnDef::Text, "s", ColumnDef::Double, true, ColumnDef::Double, "0.2lf"},
        {ColumnDef::Long, "8ld", ColumnDef::Double, true, ColumnDef::Double, "8ld"},
        {ColumnDef::Double, ",%.2lf", ColumnDef::Text, true, ColumnDef::Text, "s"},
        {ColumnDef::Date, "%d/%m/%y*", ColumnDef::Date, false, ColumnDef::Date, "%d/%m/%y*"},
        {ColumnDef::Text, "s", ColumnDef::Date, true, ColumnDef::Date, "d/%m/%y"},
        {ColumnDef::Text, "s", ColumnDef::Text, false, ColumnDef::Text, "s"},
    };
    for (const Case& c : cases) {
        ColumnDef d(0, "L", "F");
        d.m_type = c.typeBefore;
        d.m_format = c.formatBefore;
        EXPECT_EQ(SetColumnType(d, c.command), c.changed) << c.typeBefore << "->" << c.command;
        EXPECT_EQ(d.m_type, c.type);
        EXPECT_EQ(d.m_format, c.format);
    }
}

// The width is dropped, a leading comma brings in "#,##", and each decimal becomes a zero:
// ",%.2lf" gives "#,##0.00", and ",%.0lf" gives "#,##0" with no point. The returned kind separates
// text 0, whole numbers 1, fractions 2 and dates 3.
TEST(GridColumnType, SpreadsheetNumberFormats) {
    struct Case {
        int type;
        const char* format;
        int kind;
        const char* out;
    } cases[] = {
        {ColumnDef::Double, "12.2lf", 2, "#0.00"},
        {ColumnDef::Double, ",%.2lf", 2, "#,##0.00"},
        {ColumnDef::Double, ",%.0lf", 2, "#,##0"},
        {ColumnDef::Short, "6d", 1, "#0"},
        {ColumnDef::Text, "s", 0, ""},
        {ColumnDef::Date, "%d/%m/%y*", 3, ""},
    };
    for (const Case& c : cases) {
        ColumnList list = Columns({"F"});
        list[0]->m_type = c.type;
        list[0]->m_format = c.format;
        // Text and dates must clear the output, not just leave it, so it starts with a value that
        // would show up in the comparison.
        std::string out = "stale";
        EXPECT_EQ(GetColumnNumberFormat(list, 0, out), c.kind) << c.format;
        EXPECT_EQ(out, c.out) << c.format;
    }
    ColumnList none;
    std::string out;
    EXPECT_EQ(GetColumnNumberFormat(none, 0, out), -1);
}

// One copied definition serves three kinds of paste. Each target is a fresh column, so an
// attribute that leaks from another part shows as a difference from the start values.
TEST(GridColumnAttributes, CopyAndPasteByPart) {
    ColumnDef from(0, "From", "A");
    from.m_backColor = 0x112233;
    from.m_textColor = 0x445566;
    from.m_alignment = 3;
    from.m_type = ColumnDef::Double;
    from.m_format = ",%.2lf";
    from.m_tick = 1;
    from.m_width = 50;
    ColumnDef clip;
    CopyAttributes(from, 120, clip);
    EXPECT_EQ(clip.m_width, 120); // the list's width, not the stored one

    ColumnDef colours(1, "To", "B");
    EXPECT_TRUE(PasteAttributes(colours, clip, PastePart::Colors));
    EXPECT_EQ(colours.m_backColor, 0x112233u);
    // Still the empty format of a new column: pasting colours must not bring the number format
    // along.
    EXPECT_EQ(colours.m_format, "");
    ColumnDef form(1, "To", "B");
    EXPECT_TRUE(PasteAttributes(form, clip, PastePart::Form));
    // Pasting the form takes format and alignment but leaves the white background a new column
    // starts with.
    EXPECT_EQ(form.m_backColor, 0xFFFFFFu);
    EXPECT_EQ(form.m_format, ",%.2lf");
    EXPECT_EQ(form.m_alignment, 3);
    ColumnDef width(1, "To", "B");
    width.m_width = 120;
    EXPECT_FALSE(PasteAttributes(width, clip, PastePart::Width)); // same width: no change
    width.m_width = 80;
    EXPECT_TRUE(PasteAttributes(width, clip, PastePart::Width));
    EXPECT_EQ(width.m_width, 120);
    EXPECT_EQ(width.m_label, "To"); // never the label or the field
    EXPECT_EQ(width.m_field, "B");
}

// Every item is inserted at the same index, so a later item pushes the earlier ones right: "A| B"
// at 2 leaves B at 2 and A at 3. The returned headers keep the order of the request instead. Ids
// are renumbered over the whole list, including the columns behind the insertion.
TEST(GridColumnInsert, ItemsGoInAtTheColumnInTurn) {
    ColumnList list = Columns({"S", "T", "U", "V"});
    InsertSources sources;
    // Only A is known here. Returning false is the normal answer for an unknown field and makes
    // the insertion fall back to a text column.
    sources.field = [](const std::string& field, FieldInfo& info) {
        if (field == "A") {
            info = {ColumnDef::Long, 4};
            return true;
        }
        return false;
    };
    // A null result means the library has no entry, and the column is then built from the field
    // description. The id passed in goes into the new definition.
    sources.library = [](const std::string& field, int id) -> std::unique_ptr<ColumnDef> {
        if (field != "B")
            return nullptr;
        // The label holds both languages around the bar, so the Arabic insertion below reports the
        // second half as the header.
        auto d = std::make_unique<ColumnDef>(id, "Bee|\xD8\xA8", "B");
        d->m_width = 77;
        return d;
    };
    sources.defaultColour = [](int which) { return which ? 0xAAAAAAu : 0xBBBBBBu; };
    const auto headers = InsertColumns(list, 2, "A| B", sources, platform::Language::Arabic);
    EXPECT_EQ(headers, (std::vector<std::string>{"A", "\xD8\xA8"}));
    EXPECT_EQ(Fields(list), (std::vector<std::string>{"S#0", "T#1", "B#2", "A#3", "U#4", "V#5"}));
    EXPECT_EQ(list[3]->m_type, ColumnDef::Long);
    EXPECT_EQ(list[3]->m_format, "8ld");
    EXPECT_EQ(list[3]->m_width, 64);
    EXPECT_EQ(list[2]->m_width, 77); // from the library

    // The three items end up in reverse order behind S: Unknown, Twice, R. The name after AS, in
    // either case, becomes the label of a computed column.
    ColumnList computed = Columns({"S"});
    InsertColumns(computed, 1, "&Round(Close) AS R|&Close*2 as Twice|Unknown", sources,
                  platform::Language::English);
    ASSERT_EQ(computed.size(), 4u);
    EXPECT_EQ(computed[1]->m_field, "Unknown");
    EXPECT_EQ(computed[1]->m_type, ColumnDef::Text); // not described: text of 30
    EXPECT_EQ(computed[1]->m_width, 240);
    EXPECT_EQ(computed[1]->m_backColor, 0xBBBBBBu); // odd index
    EXPECT_EQ(computed[2]->m_label, "Twice");
    EXPECT_EQ(computed[2]->m_type, ColumnDef::Double);
    EXPECT_EQ(computed[3]->m_label, "R");
    EXPECT_EQ(computed[3]->m_type, ColumnDef::Text); // '(' after the start

    // Removing B closes the gap in the ids as well: A drops from 3 to 2.
    EXPECT_TRUE(DeleteColumn(list, 2));
    EXPECT_EQ(Fields(list), (std::vector<std::string>{"S#0", "T#1", "A#2", "U#3", "V#4"}));
    // An index past the end is refused with false.
    EXPECT_FALSE(DeleteColumn(list, 9));
}

// The labels are keyed by table and field in capitals, so "Mainl" and "LastPrice" find
// MAINL.LASTPRICE. A label is trimmed and shown in brackets only when it says more than the field
// name; Volume therefore stays bare, as does Open, which has no label. The empty field is left
// out.
TEST(GridColumnInsert, ChoicesAndAnswer) {
    const std::map<std::string, std::string> labels = {{"MAINL.LASTPRICE", " Last "},
                                                       {"MAINL.VOLUME", "Volume"}};
    const auto choices = InsertColumnChoices("Mainl", {"LastPrice", "", "Volume", "Open"}, labels);
    EXPECT_EQ(choices, (std::vector<std::string>{"LastPrice (Last)", "Volume", "Open"}));
    // The answer cuts the bracketed label off again and ends each field with a bar, the form in
    // which the insertion takes its items. A typed formula replaces the chosen fields.
    EXPECT_EQ(InsertColumnAnswer("", {"LastPrice (Last)"}), "LastPrice|");
    EXPECT_EQ(InsertColumnAnswer("", {"LastPrice (Last)", "Open"}), "LastPrice|Open|");
    EXPECT_EQ(InsertColumnAnswer("&Close*2", {"Open"}), "&Close*2");
    EXPECT_EQ(InsertColumnAnswer("", {}), "");
}

// The low byte is the column and the next 16 bits are the part. 0x12345607 gives column 7 and part
// 0x3456; the top byte 0x12 is dropped.
TEST(GridColumnEditMessage, Decoding) {
    struct Case {
        std::uintptr_t w;
        int column, part;
    } cases[] = {{0x0003, 3, 0}, {0x0105, 5, 1}, {0x0200, 0, 2}, {0x12345607, 7, 0x3456}};
    for (const Case& c : cases) {
        const ColumnEdit e = DecodeColumnEdit(c.w);
        EXPECT_EQ(e.column, c.column);
        EXPECT_EQ(e.part, c.part);
    }
}

// Names are matched without regard to case. A text that is no known name stands for itself, so
// "::" works as a separator, and only an empty text takes the fallback.
TEST(GridDialogs, SeparatorNames) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {{"Comma", ","}, {"comma", ","},   {"TAB", "\t"},   {"Semicolon", ";"},
                 {"Space", " "}, {"crlf", "\r\n"}, {"LF", "\n"},    {"Cr", "\r"},
                 {"|", "|"},     {"::", "::"},     {"", "fallback"}};
    for (const Case& c : cases)
        EXPECT_EQ(SeparatorText(c.name, "fallback"), c.text) << c.name;
}

// The kind letter decides which entries are offered: two for numbers, eight for dates, none for
// text. Answer takes the entry's index with the typed width and decimals, and returns false with a
// message when it cannot build a format.
TEST(GridDialogs, FormatChooserForEachKind) {
    FormatChooser number('n', "12.2lf");
    EXPECT_EQ(number.Width(), 12);
    EXPECT_EQ(number.Decimals(), 2);
    EXPECT_TRUE(number.ShowsNumberControls());
    ASSERT_EQ(number.Texts(), (std::vector<std::string>{"Fixed - 1234.56", "Standard - 1,234.56"}));
    EXPECT_EQ(number.Selected(), 0);
    std::string format, message;
    // Entry 1 is Standard, whose format starts with a comma: width 10 and 3 decimals give
    // ",10.3lf". The next call fails because a width of 41 is above the limit of 40.
    ASSERT_TRUE(number.Answer(1, 10, 3, format, message));
    EXPECT_EQ(format, ",10.3lf");
    EXPECT_FALSE(number.Answer(1, 41, 3, format, message));
    EXPECT_EQ(FormatChooser('n', ",%.0lf").Selected(), 1);

    // A fixed moment is passed for the samples, so that the text "05/03/14" can be compared.
    FormatChooser date('d', "%d/%m/%y*", "2014-03-05 14:30:00");
    EXPECT_FALSE(date.ShowsNumberControls());
    ASSERT_EQ(date.Texts().size(), 8u);
    EXPECT_EQ(date.Texts()[3], "Short Date - 05/03/14");
    EXPECT_EQ(date.Selected(), 3);
    ASSERT_TRUE(date.Answer(4, 0, 0, format, message));
    EXPECT_EQ(format, "%I:%M:%S %p*");

    FormatChooser text('s', "s");
    EXPECT_TRUE(text.Texts().empty());
    EXPECT_EQ(text.Selected(), -1);
    EXPECT_FALSE(text.Answer(-1, 0, 0, format, message));
    EXPECT_EQ(message, "Select a format Please!");
}

// Mode 0 looks anywhere in the cell, 1 at its start and 2 compares the whole. Outer blanks of the
// cell do not count: "  Banque Misr" still matches "Banque Misr" in all three modes.
TEST(GridDialogs, FindCaptionAndModes) {
    EXPECT_EQ(FindCaption("Symbol", platform::Language::English), "Find in Symbol");
    EXPECT_EQ(FindCaption("\xD8\xA7\xD9\x84\xD8\xB1\xD9\x85\xD8\xB2", platform::Language::Arabic),
              "\xD8\xA7\xD9\x84\xD8\xA8\xD8\xAD\xD8\xAB \xD9\x81\xD9\x8A "
              "\xD8\xA7\xD9\x84\xD8\xB1\xD9\x85\xD8\xB2");
    struct Case {
        const char* cell;
        const char* text;
        bool any, start, whole;
    } cases[] = {
        {" Banque Misr ", "Misr", true, false, false},
        {"Banque Misr", "Banque", true, true, false},
        {"  Banque Misr", "Banque Misr", true, true, true},
        {"Bank", "bank", false, false, false}, // case counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindMatches(c.cell, c.text, 0), c.any) << c.cell;
        EXPECT_EQ(FindMatches(c.cell, c.text, 1), c.start) << c.cell;
        EXPECT_EQ(FindMatches(c.cell, c.text, 2), c.whole) << c.cell;
    }
}

} // namespace
} // namespace olbem
