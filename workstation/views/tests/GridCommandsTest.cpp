/*
 * Checks the text and arithmetic behind the grid's sort, print and print-to-file commands, without
 * a view or printer. The sort functions turn an existing order and a field into a new order text,
 * and the delimited writer turns captions and rows into file content. LayOutPrint works out scale,
 * widths and page counts, and PageRows uses its result to find the rows of one page. The last test
 * changes the program's language and has to put it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workstation/resources/OlbemResources.h"
#include "workstation/views/GridCommands.h"

namespace olbem {
namespace {

// Ascending puts brackets only around a name that needs them, such as one with a space, while the
// other ways bracket a plain field whenever quote characters are given. A computed column sorts by
// its name after AS, or by its formula without the ampersand. Toggle adds DESC only if the present
// order is this field ascending, ignoring case; otherwise it starts ascending again.
TEST(GridSortTerms, OrderTextsOfTheSortCommands) {
    struct Case {
        const char* order;
        const char* field;
        const char* brackets;
        SortWay way;
        const char* expected;
    } cases[] = {
        {"", "Volume", "[]", SortWay::Ascending, "Volume"},
        {"", "Last Price", "[]", SortWay::Ascending, "[Last Price]"},
        {"Symbol", "Volume", "[]", SortWay::Descending, "[Volume] DESC"},
        {"", "Volume", "", SortWay::Descending, "Volume DESC"}, // no quote characters
        {"", "&Close*2 AS Twice", "[]", SortWay::Descending, "Twice DESC"},
        {"", "&Close*2 as Twice", "[]", SortWay::Ascending, "Twice"},
        {"", "&Close*2", "[]", SortWay::Descending, "Close*2 DESC"},
        {"", "Volume", "[]", SortWay::Toggle, "[Volume]"},
        {"[volume]", "Volume", "[]", SortWay::Toggle, "[volume] DESC"},
        {"[Volume] DESC", "Volume", "[]", SortWay::Toggle, "[Volume]"},
        {"Symbol", "Volume", "[]", SortWay::Toggle, "[Volume]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortedOrder(c.order, c.field, c.brackets, c.way), c.expected)
            << c.order << " / " << c.field;
}

// Each result is fed back as the next order, so Toggle must recognise the text it wrote itself.
TEST(GridSortTerms, ThreeHeaderClicksGoUpDownUp) {
    std::string order;
    std::vector<std::string> seen;
    for (int click = 0; click < 3; ++click) {
        order = SortedOrder(order, "Volume", "[]", SortWay::Toggle);
        seen.push_back(order);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"[Volume]", "[Volume] DESC", "[Volume]"}));
}

// The new term goes after the existing order with a comma; an empty order gets no leading comma.
TEST(GridSortTerms, SortWithinAppendsTheTerm) {
    EXPECT_EQ(SortedWithin("Symbol", "Last Price", "[]", false), "Symbol, [Last Price]");
    EXPECT_EQ(SortedWithin("Symbol", "Volume", "[]", false), "Symbol, Volume");
    EXPECT_EQ(SortedWithin("Symbol", "Volume", "[]", true), "Symbol, [Volume] DESC");
    EXPECT_EQ(SortedWithin("", "Volume", "[]", false), "Volume");
    EXPECT_EQ(SortedWithin("", "&Close*2 AS Twice", "[]", false), "Twice");
}

// Captions and cells are trimmed first. A field is then quoted if it contains the separator, a
// quote or a line break, and inner quotes are doubled. A blank cell becomes an empty field, and
// each row ends with the line end, the last one too.
TEST(GridPrintToFile, ThreeRowsByteForByte) {
    const std::vector<std::string> captions = {" Symbol ", "Name", "Close"};
    const std::vector<std::vector<std::string>> cells = {
        {"AAA", "  Alpha, Inc. ", "1,234.50"},
        {"BBB", "The \"B\" Co", " "},
        {"CCC", "Two\r\nlines", "7"},
    };
    auto cell = [&](int r, std::vector<std::string>& out) { out = cells[r]; };
    DelimitedOptions history;
    history.header = true;
    EXPECT_EQ(DelimitedText(captions, 3, cell, history), "Symbol,Name,Close\r\n"
                                                         "AAA,\"Alpha, Inc.\",\"1,234.50\"\r\n"
                                                         "BBB,\"The \"\"B\"\" Co\",\r\n"
                                                         "CCC,\"Two\r\nlines\",7\r\n");
    // With a tab as separator the commas in "Alpha, Inc." and "1,234.50" no longer call for
    // quotes. The line break inside a cell keeps its own characters whatever the line end is.
    DelimitedOptions tabs;
    tabs.separator = "\t";
    tabs.lineEnd = "\n";
    EXPECT_EQ(DelimitedText(captions, 3, cell, tabs), "AAA\tAlpha, Inc.\t1,234.50\n"
                                                      "BBB\t\"The \"\"B\"\" Co\"\t\n"
                                                      "CCC\t\"Two\r\nlines\"\t7\n");
    DelimitedOptions none; // an empty separator runs the fields together
    none.separator = "";
    EXPECT_EQ(DelimitedText(
                  {"a", "b"}, 1,
                  [](int, std::vector<std::string>& o) {
                      o = {"x", "y"};
                  },
                  none),
              "xy\r\n");
}

TEST(GridPrintLayout, PagesAndRowsPerPage) {
    // 600 dpi on a 96 dpi screen: scale 6. Text 50 high: rows 60, reserved 2 * 70 + 600.
    // (3140 - 740) / 60 - 1 = 39 rows a page.
    PrintLayout l = LayOutPrint(600, 96, 3140, 50, {80, 60}, 2, 1, 100);
    EXPECT_EQ(l.scale, 6);
    EXPECT_EQ(l.widths, (std::vector<int>{480, 360}));
    // The scaled widths add up to 480 + 360 = 840, and the grid is 20 wider than that.
    EXPECT_EQ(l.gridWidth, 860);
    EXPECT_EQ(l.rowsPerPage, 39);
    EXPECT_EQ(l.pages, 3);
    int first = 0, count = 0;
    // Pages count from 1 but rows from 0: page 3 starts after 2 * 39 = 78 rows, and 100 - 78 = 22
    // are left for it.
    PageRows(l, 3, 100, first, count);
    EXPECT_EQ(first, 78);
    EXPECT_EQ(count, 22);

    // 40 rows a page over 100 rows: 3 pages, the last with 20.
    l = LayOutPrint(600, 96, 740 + 41 * 60, 50, {80}, 1, 1, 100);
    EXPECT_EQ(l.rowsPerPage, 40);
    EXPECT_EQ(l.pages, 3);
    PageRows(l, 3, 100, first, count);
    EXPECT_EQ(count, 20);

    // Extreme sizes must still give at least one row a page and a scale of at least 1, since
    // either at 0 would leave nothing to print. In the 72 dpi case rows are 20 high and 660 is
    // reserved, so (1000 - 660) / 20 - 1 = 16.
    struct Case {
        int dpi, height, tallest, rowsPerRecord;
        int scale, rowsPerPage;
    } edges[] = {
        {600, 1000, 5000, 1, 6, 1}, // a huge font: one row a page
        {72, 1000, 10, 1, 1, 16},   // coarser than the screen: scale 1
        {600, 100, 10, 3, 6, 1},    // small paper
        {600, 3000, 10, 2, 6, 77},  // two list rows a record: 2 * 15 + 5 high
    };
    for (const Case& c : edges) {
        l = LayOutPrint(c.dpi, 96, c.height, c.tallest, {80}, 1, c.rowsPerRecord, 10);
        EXPECT_EQ(l.scale, c.scale) << c.height;
        EXPECT_EQ(l.rowsPerPage, c.rowsPerPage) << c.height;
        EXPECT_GE(l.pages, 1);
    }
    // A screen resolution of 0, no columns and no records still give one page instead of a
    // division by zero.
    EXPECT_EQ(LayOutPrint(600, 0, 1000, 10, {}, 0, 1, 0).pages, 1);
    EXPECT_EQ(PageNumberText(2, 3), "Page 2 of 3 ");
}

TEST(GridPrintLayout, ThePageNumberSpeaksTheInterfacesLanguage) {
    ASSERT_TRUE(olbem::InstallProgramResources());
    EXPECT_EQ(PageNumberText(2, 3), "Page 2 of 3 ");
    ASSERT_TRUE(olbem::SwitchResourceLanguage(platform::Language::Arabic));
    EXPECT_EQ(PageNumberText(12, 30), "صفحة 12 من 30 ");
    // The language holds for the whole program, so without this step later tests would read Arabic
    // texts.
    ASSERT_TRUE(olbem::SwitchResourceLanguage(platform::Language::English));
}

} // namespace
} // namespace olbem
