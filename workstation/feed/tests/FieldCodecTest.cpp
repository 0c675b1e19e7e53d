#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "recordsets/records/UpdateString.h"
#include "workstation/feed/tests/FieldItemsText.h"
#include "workstation/feed/wire/FieldCodec.h"

using olbem::FieldCode;
using olbem::FieldCodec;
using olbem::SymbolCode;

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// Codes 10.. for the fields of the sample row; the symbol FE with the short code "Xy".
struct CodecFixture : ::testing::Test {
    FieldCode codes;
    SymbolCode symbols;
    FieldCodec codec;
    void SetUp() override {
        FieldCodec::SetBaseYear(2015);
        for (int f : {30, 31, 32, 33, 34})
            codes.Add(f, f - 20); // 30 -> 10 ... 34 -> 14
        codes.Add(101, 20);
        codes.Add(117, 21);
        codes.Add(40, 22);
        symbols.Add("FE", "Xy");
        codec.SetFieldCode(&codes);
        codec.SetDictionary(&symbols);
    }
    std::string RoundTrip(const std::string& text) {
        std::string binary, back;
        EXPECT_GT(codec.Encode(text, binary), 0) << text;
        EXPECT_GT(codec.Decode(binary, back), 0) << text;
        return back;
    }
    std::string PackedValue(const std::string& value) {
        std::string out;
        return FieldCodec::PackNumber(value, out) ? out : std::string("text");
    }
};

TEST_F(CodecFixture, HandWrittenRecordsDecodeExactly) {
    struct Case {
        const char* what;
        std::string record;
        const char* text;
    };
    const Case cases[] = {
        // N=1; code 13 (field 33); H=0xAC: decimals, 2 value bytes, k=3; M=0x064E=1614.
        {"decimals", Bytes({1, 13, 0xAC, 0x4E, 0x06}), "33=1.614;"},
        // H=0x0C: no decimals, 1 byte, k=3 zeros stripped; M=15.
        {"stripped zeros", Bytes({1, 12, 0x0C, 0x0F}), "32=15000;"},
        // H=0x94: negative (D and bit 4), 1 byte, k=1; M=125.
        {"negative", Bytes({1, 10, 0x94, 0x7D}), "30=-12.5;"},
        // H=0x88: decimals, k=2, M=5: leading zeros restored.
        {"leading zeros", Bytes({1, 10, 0x88, 0x05}), "30=0.05;"},
        // H=0x01: 1 byte plus bit 8 of M: 0x100 + 0x2C = 300.
        {"extra bits", Bytes({1, 10, 0x01, 0x2C}), "30=300;"},
        // 0xFF item copied with its ';', then code 14 with an 0xFF value (empty).
        {"text forms", Bytes({2, 0xFF, '9', '=', 'a', 'b', ';', 14, 0xFF, ';'}), "9=ab;34=;"},
        // Code 99 was never defined: field -1.
        {"unknown code", Bytes({1, 99, 0x00, 0x07}), "-1=7;"},
        // Symbol tag, quoted (0x60), short code "Xy".
        {"quoted symbol", Bytes({1, 20, 0xF0, 0x60, 'X', 'y'}), "101='FE';"},
        // Unknown short code: empty symbol.
        {"unknown symbol", Bytes({1, 20, 0xF0, 0x20, 'Q', 'Q'}), "101=;"},
        // Date-time tag, quoted (0xC0), high serial bits 0x012; W = 0x178FA299: year 1 (2016),
        // month 3, day 5, hour 10, minute 15, second 30, low serial bits 1: serial 289.
        {"date-time", Bytes({1, 21, 0xF0, 0xC0, 0x12, 0x17, 0x8F, 0xA2, 0x99}),
         "117='20160305101530"
         "0289';"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_GT(codec.Decode(c.record, out), 0) << c.what;
        EXPECT_EQ(out, c.text) << c.what;
    }
}

TEST_F(CodecFixture, SpecialRecordLengths) {
    std::string out = "old";
    EXPECT_EQ(codec.Decode("", out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(codec.Decode("A", out), 1);
    EXPECT_EQ(out, "A");
    EXPECT_EQ(codec.Decode(Bytes({0x80, 10, 0, 1}), out), 0); // N taken as signed
    EXPECT_EQ(out, "");
}

TEST_F(CodecFixture, DamagedRecordsAreRefused) {
    const std::string damaged[] = {
        Bytes({2, 10, 0x00, 0x07}),           // second item missing
        Bytes({1, 10, 0x21, 0x07}),           // 2 value bytes announced, 1 present
        Bytes({1, 0xFF, '9', '=', 'a'}),      // text item without ';'
        Bytes({1, 10, 0xFF, 'a'}),            // text value without ';'
        Bytes({1, 10}),                       // code without value
        Bytes({1, 21, 0xF0, 0x80, 0x00}),     // date-time cut short
        Bytes({1, 20, 0xF0, 0x20, 'X'}),      // symbol cut short
        Bytes({1, 20, 0xF0, 0x10, 'X', 'y'}), // no such tag
    };
    for (const std::string& record : damaged) {
        std::string out;
        EXPECT_EQ(codec.Decode(record, out), -1) << ::testing::PrintToString(record);
    }
}

TEST_F(CodecFixture, SampleRowRoundTrips) {
    const std::string row = "30=69843;31=0;32=15000;33=1.614;34=;101=FE;";
    std::string binary;
    ASSERT_EQ(codec.Encode(row, binary), 6);
    // 34 has an empty value: 0xFF form after its code.
    EXPECT_NE(binary.find(Bytes({14, 0xFF, ';'})), std::string::npos);
    // 101 packs as the symbol tag with the short code.
    EXPECT_NE(binary.find(Bytes({20, 0xF0, 0x20, 'X', 'y'})), std::string::npos);
    std::string back;
    EXPECT_EQ(codec.Decode(binary, back), 6);
    EXPECT_EQ(back, row);
}

TEST_F(CodecFixture, NumberPacking) {
    struct Case {
        const char* value;
        std::string packed; // "text" when it must go in the text form
        const char* decoded;
    };
    const Case cases[] = {
        {"-12.5", Bytes({0x94, 0x7D}), "-12.5"},
        {"-1.2345", "text", nullptr},
        {"0.05", Bytes({0x88, 0x05}), "0.05"},
        {"100.0", Bytes({0x08, 0x01}), "100"},
        {"  +7", Bytes({0x00, 0x07}), "7"},
        // Nine leading digits kept, 4 digits stripped as zeros: M=123456789 in 4 bytes.
        {"1234567890123", Bytes({0x70, 0x15, 0xCD, 0x5B, 0x07}), "1234567890000"},
        // Fraction digits dropped, not just the flag.
        {"12345678.12", Bytes({0x40, 0x4E, 0x61, 0xBC}), "12345678"},
        // Positive numbers with 4 to 7 decimals would read as negative.
        {"1.2345", "text", nullptr},
        {"0.1234567", "text", nullptr},
        // A negative integer of 4 value bytes would have the header 0xF0 (the tag).
        {"-123456789", "text", nullptr},
        {"-12345678", Bytes({0xD0, 0x4E, 0x61, 0xBC}), "-12345678"},
        {"-1234567.5", Bytes({0xD4, 0x4B, 0x61, 0xBC}), "-1234567.5"},
        // Leading zeros are not significant digits.
        {"0000000000001", Bytes({0x00, 0x01}), "1"},
        // A magnitude beyond 999,999,999 does not pack.
        {"-1234567890123", "text", nullptr},
        {"12345678900000000", "text", nullptr},
        {"0.0000000000005", "text", nullptr},
        {"", "text", nullptr},
        {"abc", "text", nullptr},
        {"1.2.3", "text", nullptr},
        {"1e5", "text", nullptr},
        {"-", "text", nullptr},
        // The value sizes at their edges: 10, 18 and 26 bits of magnitude in 1, 2 and 3 bytes.
        {"1023", Bytes({0x03, 0xFF}), "1023"},
        {"1024", Bytes({0x20, 0x00, 0x04}), "1024"},
        {"10240", Bytes({0x24, 0x00, 0x04}), "10240"},
        {"102400", Bytes({0x28, 0x00, 0x04}), "102400"},
        {"262143", Bytes({0x23, 0xFF, 0xFF}), "262143"},
        {"262144", Bytes({0x40, 0x00, 0x00, 0x04}), "262144"},
        {"67108863", Bytes({0x43, 0xFF, 0xFF, 0xFF}), "67108863"},
        {"67108864", Bytes({0x60, 0x00, 0x00, 0x00, 0x04}), "67108864"},
        {"-1023", Bytes({0x93, 0xFF}), "-1023"},
        {"-1024", Bytes({0xB0, 0x00, 0x04}), "-1024"},
        {"-262143", Bytes({0xB3, 0xFF, 0xFF}), "-262143"},
        {"-262144", Bytes({0xD0, 0x00, 0x00, 0x04}), "-262144"},
        {"-67108863", Bytes({0xD3, 0xFF, 0xFF, 0xFF}), "-67108863"},
        {"-67108864", "text", nullptr}, // header 0xF0
        {"102.3", Bytes({0x87, 0xFF}), "102.3"},
        {"102.4", Bytes({0xA4, 0x00, 0x04}), "102.4"},
        {"26214.3", Bytes({0xA7, 0xFF, 0xFF}), "26214.3"},
        {"26214.4", Bytes({0xC4, 0x00, 0x00, 0x04}), "26214.4"},
        {"6710886.3", Bytes({0xC7, 0xFF, 0xFF, 0xFF}), "6710886.3"},
        {"6710886.4", Bytes({0xE4, 0x00, 0x00, 0x00, 0x04}), "6710886.4"},
        {"-102.3", Bytes({0x97, 0xFF}), "-102.3"},
        {"-102.4", Bytes({0xB4, 0x00, 0x04}), "-102.4"},
        {"-26214.3", Bytes({0xB7, 0xFF, 0xFF}), "-26214.3"},
        {"-26214.4", Bytes({0xD4, 0x00, 0x00, 0x04}), "-26214.4"},
        {"-6710886.3", Bytes({0xD7, 0xFF, 0xFF, 0xFF}), "-6710886.3"},
        {"-6710886.4", Bytes({0xF4, 0x00, 0x00, 0x00, 0x04}), "-6710886.4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackedValue(c.value), c.packed) << c.value;
        if (!c.decoded)
            continue;
        std::string out;
        ASSERT_GT(codec.Decode(Bytes({1, 10}) + c.packed, out), 0) << c.value;
        EXPECT_EQ(out, std::string("30=") + c.decoded + ";") << c.value;
    }
}

TEST_F(CodecFixture, DateTimePackingKeepsOnlyExactValues) {
    struct Case {
        const char* value;
        bool packs;
    };
    const Case cases[] = {
        {"'201603051015300289'", true},  {"201603051015300289", true},
        {"'202201311559599999'", true},  // base + 7
        {"'201603051615300289'", false}, // hour 16 does not fit 4 bits
        {"'202301010000000000'", false}, // base + 8
        {"'201401010000000000'", false}, // before the base year
        {"'20160305101530028'", false},  // 17 digits
        {"'201603051015300289", false},  // one quote
        {"2016030510153002891", false},
    };
    for (const Case& c : cases) {
        std::string row = std::string("117=") + c.value + ";";
        std::string binary;
        ASSERT_EQ(codec.Encode(row, binary), 1);
        EXPECT_EQ(static_cast<unsigned char>(binary[2]) == 0xF0, c.packs) << c.value;
        std::string back;
        EXPECT_EQ(codec.Decode(binary, back), 1);
        EXPECT_EQ(back, row) << c.value;
    }
}

TEST_F(CodecFixture, LaterBaseYearMovesTheWindow) {
    FieldCodec::SetBaseYear(2014); // ignored
    EXPECT_EQ(FieldCodec::GetBaseYear(), 2015);
    FieldCodec::SetBaseYear(2026);
    EXPECT_EQ(RoundTrip("117='202612181015000001';"), "117='202612181015000001';");
    std::string binary;
    codec.Encode("117='202612181015000001';", binary);
    EXPECT_EQ(static_cast<unsigned char>(binary[2]), 0xF0);
    FieldCodec::SetBaseYear(2015);
}

TEST_F(CodecFixture, SymbolPackingNeedsAnExactTwoByteCode) {
    symbols.Add("LONG", "ABC");
    symbols.Add("OLD", "Zz");
    symbols.Add("NEW", "Zz"); // the code now means NEW: OLD must not pack as it
    for (const char* value : {"LONG", "OLD", "'FE", "UNKNOWN"}) {
        std::string row = std::string("101=") + value + ";";
        std::string binary;
        codec.Encode(row, binary);
        EXPECT_EQ(static_cast<unsigned char>(binary[2]), 0xFF) << value;
        EXPECT_EQ(RoundTrip(row), row);
    }
    EXPECT_EQ(RoundTrip("101=NEW;"), "101=NEW;");
}

// A symbol of the dictionary holding ';' decodes with it as '^', as every value carries one, so
// the row stays one pair per field; that text packs to the symbol's code again.
TEST_F(CodecFixture, ASymbolHoldingASemicolonKeepsItsRowWhole) {
    symbols.Add("A;B", "Qs");
    std::string out;
    ASSERT_GT(codec.Decode(Bytes({2, 20, 0xF0, 0x20, 'Q', 's', 10, 0x00, 0x07}), out), 0);
    EXPECT_EQ(out, "101=A^B;30=7;");
    ASSERT_GT(codec.Decode(Bytes({1, 20, 0xF0, 0x60, 'Q', 's'}), out), 0);
    EXPECT_EQ(out, "101='A^B';");
    olbem::FieldItems items;
    ASSERT_GT(codec.DecodeItems(Bytes({2, 20, 0xF0, 0x20, 'Q', 's', 10, 0x00, 0x07}), items), 0);
    EXPECT_EQ(olbem::testing::JoinedItems(items), "101=A^B;30=7;");
    for (const char* row : {"101=A^B;", "101='A^B';"}) {
        std::string binary;
        ASSERT_GT(codec.Encode(row, binary), 0);
        EXPECT_EQ(static_cast<unsigned char>(binary[2]), 0xF0) << row; // packed as the code
        EXPECT_EQ(RoundTrip(row), row);
    }
    int pairs = 0;
    EXPECT_EQ(kelmora::UpdateString::Read("101=A^B;30=7;",
                                          [&](bool, std::int32_t code, std::string_view value) {
                                              ++pairs;
                                              if (code == 101) {
                                                  EXPECT_EQ(value, "A;B");
                                              }
                                          }),
              1);
    EXPECT_EQ(pairs, 2);
}

TEST_F(CodecFixture, EncoderRowRules) {
    // Runs of ';' count once; an uncoded field and a part without a field go as text.
    EXPECT_EQ(RoundTrip("30=1;;;77=x;junk;"), "30=1;77=x;junk;");
    std::string binary;
    EXPECT_EQ(codec.Encode("", binary), 0);
    EXPECT_TRUE(binary.empty());
    std::string many;
    for (int i = 0; i < 127; ++i)
        many += "30=1;";
    EXPECT_EQ(codec.Encode(many, binary), 127);
    many += "30=1;";
    EXPECT_EQ(codec.Encode(many, binary), -1);
    EXPECT_TRUE(binary.empty());
    // Without code maps every item is text, and decoding names no field (-2).
    FieldCodec bare;
    EXPECT_EQ(bare.Encode("30=1;", binary), 1);
    EXPECT_EQ(binary, Bytes({1, 0xFF, '3', '0', '=', '1', ';'}));
    std::string out;
    EXPECT_EQ(bare.Decode(Bytes({1, 10, 0x00, 0x01}), out), 1);
    EXPECT_EQ(out, "-2=1;");
}

// A canonical decimal text: no '+', no leading zeros, no trailing fraction zeros, "-0" is 0.
std::string Canonical(std::string v) {
    bool negative = !v.empty() && v[0] == '-';
    if (!v.empty() && (v[0] == '-' || v[0] == '+'))
        v.erase(0, 1);
    std::size_t point = v.find('.');
    std::string whole = v.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : v.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    while (whole.size() > 1 && whole[0] == '0')
        whole.erase(0, 1);
    if (whole.empty())
        whole = "0";
    std::string r = whole + (fraction.empty() ? "" : "." + fraction);
    return negative && r != "0" ? "-" + r : r;
}

TEST_F(CodecFixture, RandomRowsRoundTripByValue) {
    std::mt19937 rng(20261218);
    std::uniform_int_distribution<int> pick(0, 99);
    for (int row = 0; row < 2000; ++row) {
        std::vector<std::pair<int, std::string>> fields;
        int count = 1 + pick(rng) % 12;
        for (int i = 0; i < count; ++i) {
            int kind = pick(rng) % 5;
            if (kind <= 2) {
                // Up to 9 significant digits and up to 7 decimals, signed or not: nothing is
                // rounded away, so the value must come back exactly.
                int digits = 1 + pick(rng) % 9;
                int decimals = pick(rng) % 8;
                if (decimals > digits)
                    decimals = digits;
                std::string d;
                for (int k = 0; k < digits; ++k)
                    d.push_back(static_cast<char>('0' + pick(rng) % 10));
                std::string v = d.substr(0, d.size() - decimals);
                if (decimals)
                    v += "." + d.substr(d.size() - decimals);
                if (v.empty() || v[0] == '.')
                    v = "0" + v;
                int sign = pick(rng) % 3;
                v = (sign == 0 ? "-" : sign == 1 ? "+" : "") + v;
                fields.emplace_back(30 + pick(rng) % 5, v);
            } else if (kind == 3) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "'%04d%02d%02d%02d%02d%02d%04d'",
                              2015 + pick(rng) % 9, 1 + pick(rng) % 12, 1 + pick(rng) % 28,
                              pick(rng) % 24, pick(rng) % 60, pick(rng) % 60, pick(rng) * 99);
                fields.emplace_back(117, buf);
            } else {
                // Texts that do not read as numbers, ASCII and upper-half bytes, no ';'.
                std::string v(1, static_cast<char>('A' + pick(rng) % 26));
                int len = pick(rng) % 6;
                for (int k = 0; k < len; ++k) {
                    char c = static_cast<char>(k % 2 ? 160 + pick(rng) % 90 : 32 + pick(rng) % 90);
                    v.push_back(c == ';' ? 'x' : c);
                }
                fields.emplace_back(40 + pick(rng) % 2, v);
            }
        }
        std::string text;
        for (auto& [f, v] : fields)
            text += std::to_string(f) + "=" + v + ";";
        std::string binary, back;
        ASSERT_EQ(codec.Encode(text, binary), count) << text;
        ASSERT_EQ(codec.Decode(binary, back), count) << text;
        // Compare field by field.
        std::size_t pos = 0;
        for (auto& [f, v] : fields) {
            std::size_t semi = back.find(';', pos);
            ASSERT_NE(semi, std::string::npos) << text;
            std::string part = back.substr(pos, semi - pos);
            pos = semi + 1;
            std::string expectField = std::to_string(f) + "=";
            ASSERT_EQ(part.compare(0, expectField.size(), expectField), 0) << text;
            std::string got = part.substr(expectField.size());
            if (f >= 30 && f <= 34)
                EXPECT_EQ(Canonical(got), Canonical(v)) << text;
            else
                EXPECT_EQ(got, v) << text;
        }
    }
}

TEST_F(CodecFixture, ChartReplies) {
    // id 1042 | n 1, date 2016-03-05 (bit 23), open 10, high 11, low 9, close 10.5, volume 1000
    std::string payload = Bytes({0x20, 0x12, 0x04}) + Bytes({0x00, 0x01}) +
                          Bytes({0x80, 0x02, 0x99}) + Bytes({0x00, 0x0A}) + Bytes({0x00, 0x0B}) +
                          Bytes({0x00, 0x09}) + Bytes({0x84, 0x69}) + Bytes({0x0C, 0x01});
    std::string out;
    ASSERT_EQ(codec.DecodeGraphRecord(payload, out), 8);
    EXPECT_EQ(out, "1042|1,2016-03-05,10,11,9,10.5,1000");
    // S = 0x800000 + 1 + 3*8 + 5*128 is 5 March 2016 at base year 2015.
    EXPECT_EQ(0x800000 + 1 + 3 * 8 + 5 * 128, 0x800299);

    struct Case {
        const char* text;
        int result;
    };
    const Case cases[] = {
        {"1042|1,2016-03-05,10,11,9,10.5,1000", 8},
        {"7|3,2016-03-05 10:30,1.25,1.5,1,1.25,20000", 8},
        {"7|3,2016-03-05 10:30,n/a,1.5,1,1.25,20000", 8}, // a value in the text form
        {"7|3,2016-03-05 16:30,1,1,1,1,1", -1},           // hour does not fit
        {"7|3,2030-03-05,1,1,1,1,1", -1},                 // year beyond base + 7
        {"7|3,2016-03-05,1,1,1,1", -1},                   // a value missing
        {"7|3,2016-03-05,1,1,1,1,1,1", -1},               // one too many
        {"no bar", -1},
    };
    for (const Case& c : cases) {
        std::string binary, back;
        EXPECT_EQ(codec.EncodeGraphRecord(c.text, binary), c.result) << c.text;
        if (c.result < 0)
            continue;
        ASSERT_EQ(codec.DecodeGraphRecord(binary, back), 8) << c.text;
        EXPECT_EQ(back, c.text);
    }
    EXPECT_EQ(codec.DecodeGraphRecord(payload.substr(0, payload.size() - 1), out), -1);
}

TEST(SymbolCodes, LookUpsAfterRedefinitionCopyAndClear) {
    auto copy = std::make_unique<SymbolCode>();
    {
        SymbolCode symbols;
        symbols.Add("OLD", "Zz");
        symbols.Add("NEW", "Zz"); // the code now means NEW
        symbols.Add("LONG", "ABC");
        ASSERT_NE(symbols.SymbolOf("Zz"), nullptr);
        EXPECT_EQ(*symbols.SymbolOf("Zz"), "NEW");
        EXPECT_EQ(*symbols.SymbolOf("ABC"), "LONG");
        EXPECT_EQ(symbols.SymbolOf("Zy"), nullptr);
        EXPECT_EQ(symbols.SymbolOf("Z"), nullptr);
        *copy = symbols;
        const std::string* own = symbols.SymbolOf("Zz");
        EXPECT_NE(copy->SymbolOf("Zz"), own); // the copy answers from its own entries
        symbols.Clear();
        EXPECT_EQ(symbols.SymbolOf("Zz"), nullptr);
        EXPECT_EQ(symbols.CodeOf("NEW"), nullptr);
    }
    // The original is gone: the copy's answers are still its own.
    ASSERT_NE(copy->SymbolOf("Zz"), nullptr);
    EXPECT_EQ(*copy->SymbolOf("Zz"), "NEW");
    EXPECT_EQ(*copy->SymbolOf("ABC"), "LONG");
    EXPECT_EQ(*copy->CodeOf("OLD"), "Zz");
    SymbolCode again(*copy);
    copy.reset();
    EXPECT_EQ(*again.SymbolOf("Zz"), "NEW");
}

TEST(FieldCodeTable, CodesStayPairedBothWays) {
    FieldCode codes;
    EXPECT_FALSE(codes.Add(30, -3));  // would write below the table
    EXPECT_FALSE(codes.Add(30, 255)); // marks the uncoded form
    EXPECT_FALSE(codes.Add(30, 256));
    EXPECT_TRUE(codes.Add(30, 254));
    EXPECT_EQ(codes.Lookup(30), 254);
    EXPECT_EQ(codes.FieldOf(254), 30);

    // Field 30 moves to code 10: code 254 is free again.
    EXPECT_TRUE(codes.Add(30, 10));
    EXPECT_EQ(codes.FieldOf(254), -1);
    // Code 10 goes to field 31: field 30 has no code any more.
    EXPECT_TRUE(codes.Add(31, 10));
    EXPECT_EQ(codes.Lookup(30), -1);
    EXPECT_EQ(codes.Lookup(31), 10);
    EXPECT_EQ(codes.FieldOf(10), 31);
    EXPECT_EQ(codes.FieldOf(-1), -1);
    EXPECT_EQ(codes.FieldOf(300), -1);
    codes.ClearTable();
    EXPECT_EQ(codes.Lookup(31), -1);
    EXPECT_EQ(codes.FieldOf(10), -1);
}

TEST(FieldDefinitions, FDefPayloads) {
    FieldCodec::SetBaseYear(2015);
    FieldCode codes;
    EXPECT_EQ(olbem::ApplyFieldDefinition(codes, "10|30,31"), 2);
    EXPECT_EQ(codes.FieldOf(10), 30);
    EXPECT_EQ(codes.FieldOf(11), 31);
    // Codes past 254 are skipped, the ones before still entered.
    EXPECT_EQ(olbem::ApplyFieldDefinition(codes, "253|40,41,42"), 2);
    EXPECT_EQ(codes.FieldOf(253), 40);
    EXPECT_EQ(codes.FieldOf(254), 41);
    EXPECT_EQ(codes.FieldOf(255), -1);
    EXPECT_EQ(codes.Lookup(42), -1);
    // A negative first code would write below the table.
    EXPECT_EQ(olbem::ApplyFieldDefinition(codes, "-3|30"), 0);
    EXPECT_EQ(codes.FieldOf(10), 30);
    EXPECT_EQ(olbem::ApplyFieldDefinition(codes, "|30,31"), 0);
    EXPECT_EQ(codes.Lookup(30), 10);

    EXPECT_EQ(olbem::ApplyFieldDefinition(codes, "2014"), 0);
    EXPECT_EQ(FieldCodec::GetBaseYear(), 2015);
    olbem::ApplyFieldDefinition(codes, "2020x");
    EXPECT_EQ(FieldCodec::GetBaseYear(), 2015);
    olbem::ApplyFieldDefinition(codes, "2020");
    EXPECT_EQ(FieldCodec::GetBaseYear(), 2020);
    FieldCodec::SetBaseYear(2015);
}

} // namespace
