/*
 * Checks the export of a grid to an Excel workbook and the link that keeps the saved file up to
 * date. A fake grid supplies the cells, the link fills a workbook and saves it, and the file is
 * then unpacked and parsed here, apart from the code that wrote it, into a map from cell name to
 * value and number format. Smaller tests cover cell names, number recognition, link formulas and
 * file names. The live tests poll, since rewrites follow a change with a delay.
 */
#include "workstation/feed/links/ExcelLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <pugixml.hpp>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using olbem::ExcelGrid;
using olbem::ExcelLink;
using olbem::Workbook;

// The entries of a zip file, from its central directory (stored or deflated).
std::map<std::string, std::string> Unzip(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::string z(std::istreambuf_iterator<char>(f), {});
    // Zip numbers are little-endian. The cast to an unsigned byte is needed because a negative
    // char would spread its sign bits over the result.
    auto u16 = [&](std::size_t at) {
        return unsigned(std::uint8_t(z[at])) | unsigned(std::uint8_t(z[at + 1])) << 8;
    };
    auto u32 = [&](std::size_t at) { return u16(at) | std::uint32_t(u16(at + 2)) << 16; };
    std::map<std::string, std::string> out;
    // The end record sits behind the entries, so the search runs from the back. A missing or empty
    // file has none and gives an empty map.
    std::size_t end = z.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos)
        return out;
    std::size_t at = u32(end + 16);
    for (unsigned n = u16(end + 10); n > 0; --n) {
        unsigned method = u16(at + 10);
        std::uint32_t packed = u32(at + 20), size = u32(at + 24);
        unsigned nameLen = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
        std::size_t local = u32(at + 42);
        std::string name = z.substr(at + 46, nameLen);
        // The name and extra lengths are read again from the local header, since its extra field
        // may differ in length from the one in the directory. With a 13-byte name and no extra
        // field the data starts at local + 43.
        std::size_t data = local + 30 + u16(local + 26) + u16(local + 28);
        std::string bytes = z.substr(data, packed);
        if (method == 8) {
            std::string plain(size, '\0');
            z_stream s{};
            // Negative window bits select raw deflate, because zip entries carry no zlib header.
            // The output buffer already has the unpacked size from the directory, so one call can
            // finish the entry.
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = reinterpret_cast<Bytef*>(bytes.data());
            s.avail_in = uInt(bytes.size());
            s.next_out = reinterpret_cast<Bytef*>(plain.data());
            s.avail_out = uInt(plain.size());
            inflate(&s, Z_FINISH);
            inflateEnd(&s);
            bytes = plain;
        }
        out[name] = bytes;
        at += 46 + nameLen + extra + comment;
    }
    return out;
}

// A written workbook as cells by A1 name: "n:<value>|<format>" or "s:<text>".
struct ReadBack {
    std::map<std::string, std::string> cells;
    std::string title, sheetName;
    bool anyFormula = false;

    // A missing file or entry becomes an empty document and so an empty map, not an error; it is
    // the comparison in the test that fails.
    explicit ReadBack(const fs::path& path) {
        auto files = Unzip(path);
        pugi::xml_document strings, sheet, styles, core, book;
        strings.load_string(files["xl/sharedStrings.xml"].c_str());
        sheet.load_string(files["xl/worksheets/sheet1.xml"].c_str());
        styles.load_string(files["xl/styles.xml"].c_str());
        core.load_string(files["docProps/core.xml"].c_str());
        book.load_string(files["xl/workbook.xml"].c_str());
        title = core.child("cp:coreProperties").child("dc:title").text().get();
        sheetName = book.child("workbook").child("sheets").child("sheet").attribute("name").value();
        std::vector<std::string> shared;
        for (auto si : strings.child("sst").children("si"))
            shared.push_back(si.child("t").text().get());
        std::map<int, std::string> numFmts;
        for (auto nf : styles.child("styleSheet").child("numFmts").children("numFmt"))
            numFmts[nf.attribute("numFmtId").as_int()] = nf.attribute("formatCode").value();
        // A cell's style number is a position in this list, which leads to a format id and from
        // there to the format text. An id with no text in numFmts gives an empty format, as in
        // "n:1|".
        std::vector<int> xfs;
        for (auto xf : styles.child("styleSheet").child("cellXfs").children("xf"))
            xfs.push_back(xf.attribute("numFmtId").as_int());
        for (auto row : sheet.child("worksheet").child("sheetData").children("row")) {
            for (auto c : row.children("c")) {
                if (c.child("f"))
                    anyFormula = true;
                std::string v = c.child("v").text().get();
                std::string t = c.attribute("t").value();
                int s = c.attribute("s").as_int();
                std::string fmt = s < int(xfs.size()) ? numFmts[xfs[std::size_t(s)]] : "";
                // For type s the value is an index into the shared strings; other cells hold the
                // number itself. Cells without a value are left out, so a cleared cell does not
                // appear in the map.
                if (t == "s")
                    cells[c.attribute("r").value()] = "s:" + shared.at(std::size_t(std::stoi(v)));
                else if (!v.empty())
                    cells[c.attribute("r").value()] = "n:" + v + "|" + fmt;
            }
        }
    }
};

// Columns are counted by captions; fields, kinds and each row must be as long, because the
// accessors do not check their index.
struct FakeGrid : ExcelGrid {
    std::vector<std::string> captions, fields;
    std::vector<int> kinds;
    std::vector<std::vector<std::string>> rows;
    int unreadableRow = -1;

    int GetRowCount() const override { return int(rows.size()); }
    int GetColumnCount() const override { return int(captions.size()); }
    bool GetItemText(int r, int c, std::string& text) const override {
        if (r == unreadableRow)
            return false;
        text = rows[std::size_t(r)][std::size_t(c)];
        return true;
    }
    std::string GetColumnCaption(int c) const override { return captions[std::size_t(c)]; }
    std::string GetColumnField(int c) const override { return fields[std::size_t(c)]; }
    int GetColumnNumberFormat(int c, std::string& format) const override {
        format = kinds[std::size_t(c)] ? "#,##0.00" : "";
        return kinds[std::size_t(c)];
    }
    bool GetRowSymbol(int, std::string&, std::string&) const override { return false; }
};

struct Excel : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the unique name into this array, so it cannot be a pointer to a string
        // literal.
        char pattern[] = "/tmp/qebxlsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    ReadBack Save(ExcelLink& link) {
        std::string error;
        EXPECT_TRUE(link.GetWorkbook().Save((dir / "book.xlsx").string(), &error)) << error;
        return ReadBack(dir / "book.xlsx");
    }
};

TEST(ExcelCells, NamesInA1Notation) {
    struct Case {
        int row, column;
        const char* name;
    };
    // Columns count in base 26 without a zero digit: 25 is Z, 26 is AA, 29 is AD, and 26 + 26 * 26
    // - 1 = 701 is the last two-letter name.
    const Case cases[] = {{0, 0, "A1"},   {4, 25, "Z5"},  {0, 26, "AA1"},  {9, 29, "AD10"},
                          {0, 51, "AZ1"}, {0, 52, "BA1"}, {0, 701, "ZZ1"}, {0, 702, "AAA1"}};
    for (const auto& k : cases)
        EXPECT_EQ(Workbook::CellName(k.row, k.column), k.name);
}

TEST(ExcelCells, OnlyWholeNumbersBecomeNumbers) {
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    // Grouping commas, outer blanks and exponents are accepted, but the entire text must be a
    // number: 12abc stays text, and so does inf, which strtod would take.
    const Case cases[] = {{"1,234.50", true, 1234.5}, {"-3", true, -3},    {" 7 ", true, 7},
                          {"=1+1", false, 0},         {"12abc", false, 0}, {"", false, 0},
                          {"1e3", true, 1000},        {"inf", false, 0},   {"@SUM(A1)", false, 0}};
    for (const auto& k : cases) {
        double v = 0;
        EXPECT_EQ(Workbook::ReadsAsNumber(k.text, v), k.number) << k.text;
        if (k.number) {
            EXPECT_EQ(v, k.value) << k.text;
        }
    }
}

TEST_F(Excel, ExportWritesTheHeaderAndTheCellsWithTheirFormats) {
    FakeGrid g;
    g.captions = {"Symbol", "Last"};
    g.fields = {"SymbolID", "LastTradePrice"};
    g.kinds = {0, 1};
    g.rows = {{"ABC", "1,234.5"}, {"=1+1", "=HYPERLINK(\"x\")"}};
    ExcelLink link(g);
    link.Export();
    // One header row and two data rows make 3. Grid text that begins with = must arrive as a
    // string cell and not as a formula.
    EXPECT_EQ(link.ExtentRows(), 3);
    EXPECT_EQ(link.ExtentColumns(), 2);
    ReadBack r = Save(link);
    EXPECT_EQ(r.title, "DDE Link From Zorvan");
    EXPECT_EQ(r.sheetName, "From Zorvan");
    EXPECT_FALSE(r.anyFormula);
    EXPECT_EQ(r.cells, (std::map<std::string, std::string>{{"A1", "s:Symbol"},
                                                           {"B1", "s:Last"},
                                                           {"A2", "s:ABC"},
                                                           {"B2", "n:1234.5|#,##0.00"},
                                                           {"A3", "s:=1+1"},
                                                           {"B3", "s:=HYPERLINK(\"x\")"}}));
}

TEST_F(Excel, EdgesOfTheExtent) {
    FakeGrid g;
    for (int c = 0; c < 30; ++c) {
        g.captions.push_back("C" + std::to_string(c));
        g.fields.push_back("F" + std::to_string(c));
        g.kinds.push_back(0);
    }
    {
        ExcelLink empty(g); // no rows: the header alone
        empty.Export();
        EXPECT_EQ(empty.ExtentRows(), 1);
        ReadBack r = Save(empty);
        EXPECT_EQ(r.cells.size(), 30u);
        EXPECT_EQ(r.cells["AD1"], "s:C29");
    }
    g.rows.assign(3, std::vector<std::string>(30, "x"));
    g.unreadableRow = 1; // the fill ends at the first row that cannot be read
    ExcelLink link(g);
    // With the header off, only grid row 0 is written: 1 * 30 = 30 cells, where a header would
    // make it 60. Row 2 is readable but lies behind the unreadable row 1, so it is not reached.
    link.SetHeaderRow(0);
    link.Export();
    EXPECT_EQ(link.ExtentRows(), 1);
    EXPECT_EQ(Save(link).cells.size(), 30u);
}

TEST_F(Excel, ResizeClearsDroppedColumnsAndRowsWithTheirHeader) {
    FakeGrid g;
    g.captions = {"A", "B", "C"};
    g.fields = {"a", "b", "c"};
    g.kinds = {0, 0, 1};
    g.rows = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
    ExcelLink link(g);
    link.Export();
    // The size counts data rows without the header, so 2 rows leave an extent of 3. Column C must
    // go together with its caption, and so must the row 7, 8, 9.
    link.ResizeArea(2, 2); // a row and a column fewer
    ReadBack r = Save(link);
    EXPECT_EQ(r.cells, (std::map<std::string, std::string>{{"A1", "s:A"},
                                                           {"B1", "s:B"},
                                                           {"A2", "n:1|"},
                                                           {"B2", "n:2|"},
                                                           {"A3", "n:4|"},
                                                           {"B3", "n:5|"}}));
    EXPECT_EQ(link.ExtentRows(), 3);
    EXPECT_EQ(link.ExtentColumns(), 2);
    // A live cell goes under the header, with its column's format.
    EXPECT_TRUE(link.SetCell(0, 2, "9.5"));
    // Column 2 was cut off by the resize, yet its number format still applies. Grid row 0 is sheet
    // row 2 because of the header, hence C2.
    EXPECT_EQ(Save(link).cells["C2"], "n:9.5|#,##0.00");
    EXPECT_FALSE(link.SetCell(-1, 0, "x"));
}

TEST(ExcelFormulas, DdeLinkFormulas) {
    struct Case {
        const char* field;
        const char* formula;
    };
    // Without a leading & the field is one name and its blanks become underscores. With it, the
    // rest is an expression in which each identifier gets the link prefix; a digit may continue an
    // identifier but not start one, so Open2 is prefixed while 3 and 12 stay as they are.
    const Case cases[] = {
        {"LastTradePrice", "=ZORVAN|S1234C1!LastTradePrice"},
        {"Last Price", "=ZORVAN|S1234C1!Last_Price"},
        {"&High-Low", "=ZORVAN|S1234C1!High-ZORVAN|S1234C1!Low"},
        {"&Close*1.5", "=ZORVAN|S1234C1!Close*1.5"},
        {"&Bid_Ask", "=ZORVAN|S1234C1!Bid_ZORVAN|S1234C1!Ask"}, // "_" ends an identifier
        {"&(Open2+3)", "=(ZORVAN|S1234C1!Open2+3)"},
        {"&12", "=12"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(olbem::DdeLinkFormula("1234", k.field), k.formula) << k.field;
}

TEST_F(Excel, AnUnwritablePlaceIsReported) {
    Workbook book;
    book.SetCell(0, 0, "x");
    std::string error;
    // Workbook::Save does not create the parent folder, whereas SaveAs does in the test further
    // down.
    EXPECT_FALSE(book.Save((dir / "missing" / "book.xlsx").string(), &error));
    EXPECT_FALSE(error.empty());
}

// Polls until `done` or about five seconds passed.
bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(ExcelFiles, WorkbooksAreNamedByTheirTimeInTheExcelFolder) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Pinning the zone to UTC makes the names the same on a machine in any zone. 1709303705 is
    // 52505 seconds into 2024-03-01, and 14 * 3600 + 35 * 60 + 5 = 52505.
    const struct {
        std::time_t when;
        const char* name;
    } cases[] = {{0, "From Zorvan 1970-01-01 00-00-00.xlsx"},
                 {1709303705, "From Zorvan 2024-03-01 14-35-05.xlsx"}};
    for (const auto& c : cases)
        EXPECT_EQ(olbem::ExcelWorkbookPath("/data", c.when), fs::path("/data/Excel") / c.name);
}

TEST_F(Excel, SavingMakesTheFolderAndReplacesTheFileWhole) {
    FakeGrid grid;
    grid.captions = {"Symbol"};
    grid.fields = {"SymbolID"};
    grid.kinds = {0};
    grid.rows = {{"ABC"}};
    ExcelLink link(grid);
    link.Export();
    const fs::path file = dir / "Excel" / "book.xlsx";
    ASSERT_TRUE(link.SaveAs(file));
    link.SetCell(0, 0, "XYZ");
    ASSERT_TRUE(link.SaveAs(file));
    EXPECT_EQ(ReadBack(file).cells["A2"], "s:XYZ");
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir / "Excel"))
        entries += e.is_regular_file();
    EXPECT_EQ(entries, 1u) << "no temporary stays behind";
    std::string error;
    fs::create_directories(dir / "taken");
    EXPECT_FALSE(link.SaveAs(dir / "taken", &error)) << "a folder of that name";
    EXPECT_FALSE(error.empty());
}

TEST_F(Excel, ALiveLinkRewritesItsFileAtMostOnceAnIntervalUntilTheFileGoes) {
    FakeGrid grid;
    grid.captions = {"Symbol", "Last"};
    grid.fields = {"SymbolID", "LastTradePrice"};
    grid.kinds = {0, 2};
    grid.rows = {{"ABC", "1.5"}};
    ExcelLink link(grid);
    link.Export();
    const fs::path file = dir / "live.xlsx";
    ASSERT_TRUE(link.SaveAs(file));
    link.StartLive(file, 300);
    // The values run from 2 to 51, so only the last change satisfies the poll below. The first
    // change may be written at once; the others then share the write after the 300 ms interval.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(link.SetCell(0, 1, std::to_string(2 + i)));
    ASSERT_TRUE(Eventually([&] { return ReadBack(file).cells["B2"] == "n:51|#,##0.00"; }));
    EXPECT_LE(link.Live()->Writes(), 2) << "fifty changes in one burst: one or two rewrites";
    // The user deletes the workbook: the next change ends the link.
    fs::remove(file);
    // The result is not checked here: the test waits until the link reports the failure, and from
    // then on SetCell must refuse.
    link.SetCell(0, 1, "7");
    ASSERT_TRUE(Eventually([&] { return link.Live()->Failed(); }));
    EXPECT_FALSE(link.SetCell(0, 1, "8"));
    EXPECT_FALSE(fs::exists(file)) << "not made again";
}

TEST_F(Excel, ALiveLinkWritesItsLastChangeWhenItEnds) {
    FakeGrid grid;
    grid.captions = {"Symbol"};
    grid.fields = {"SymbolID"};
    grid.kinds = {0};
    grid.rows = {{"ABC"}};
    const fs::path file = dir / "last.xlsx";
    {
        ExcelLink link(grid);
        link.Export();
        ASSERT_TRUE(link.SaveAs(file));
        // A minute between writes is far longer than the five seconds Eventually polls. The first
        // write therefore shows that the first change does not wait, and LAST can reach the file
        // in time only because the link ends with this block.
        link.StartLive(file, 60000);
        link.SetCell(0, 0, "FIRST");
        ASSERT_TRUE(Eventually([&] { return link.Live()->Writes() == 1; }));
        link.SetCell(0, 0, "LAST"); // inside the interval: waits for it or for the end
    }
    EXPECT_EQ(ReadBack(file).cells["A2"], "s:LAST");
}

} // namespace
