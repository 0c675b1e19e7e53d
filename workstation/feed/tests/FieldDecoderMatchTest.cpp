// The decoder against a plain one written apart from it, first on rows worked out by hand from
// the format, then on random, damaged and oversized coded rows: the text and the result must
// be the same byte for byte, and the item form must give that text.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/tests/Restore.h"
#include "workstation/feed/tests/FieldDecoderReference.h"
#include "workstation/feed/tests/FieldItemsText.h"
#include "workstation/feed/wire/FieldCodec.h"

using olbem::FieldCode;
using olbem::FieldCodec;
using olbem::FieldItems;
using olbem::SymbolCode;

namespace {

// xorshift64*: the generator's own cost stays small beside the two decoders'.
struct Rng {
    // Must start nonzero: shifts and xors turn 0 into 0, so every later draw would be 0 as well.
    std::uint64_t state;
    std::uint64_t operator()() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
};

// Gives 0 to below - 1 from the upper 32 bits of a draw. `below` must be positive, since 0 would
// divide by zero; callers that pass a size make sure that it is not empty.
int Pick(Rng& rng, int below) {
    return static_cast<int>((rng() >> 32) % static_cast<unsigned>(below));
}

std::string Hex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string h;
    for (char c : s) {
        // A plain char may be signed, and 0xF0 would then index in front of the table; as unsigned
        // it gives "f0 ".
        auto b = static_cast<unsigned char>(c);
        h += digits[b >> 4];
        h += digits[b & 15];
        h += ' ';
    }
    return h;
}

// Codes 0..254 for fields of every printed length, negatives and the int extremes included.
void FillCodes(FieldCode& codes) {
    // Seven values take codes 0 to 6, codes 7 to 129 stand for fields 8 to 130, and the rest run
    // from 77010 (130 * 977 - 50000) to 198158. Code 255 stays out because 0xFF marks an uncoded
    // item. The encoder rows at the end rely on 101 and 117 having codes here, and fields 1 to 7
    // have none.
    const int wide[] = {INT_MIN, INT_MAX, -1, 0, -2, 1000000000, -999999};
    for (int c = 0; c < 255; ++c)
        codes.Add(c < 7 ? wide[c] : c < 130 ? c + 1 : c * 977 - 50000, c);
}

// Two-byte codes (some with upper-half bytes) for symbols of 0 to 40 bytes, one far longer
// than the decoder's buffer, and a code of three bytes that no coded row can name.
std::vector<std::string> FillSymbols(SymbolCode& symbols, Rng& rng) {
    std::vector<std::string> twoByte;
    for (int i = 0; i < 60; ++i) {
        std::string code{static_cast<char>(i < 30 ? 'A' + i % 26 : 0x80 + i),
                         static_cast<char>(i % 3 ? 'a' + i % 26 : 0xC0 + i % 50)};
        std::string symbol;
        // Symbol 7 is the long one; the others may be empty, so a known code with no text is met
        // too.
        int length = i == 7 ? 3000 : Pick(rng, 41);
        for (int k = 0; k < length; ++k)
            symbol.push_back(static_cast<char>(k % 5 ? 'A' + Pick(rng, 26) : 0xC1 + Pick(rng, 40)));
        symbols.Add(symbol, code);
        twoByte.push_back(code);
    }
    // These two are not returned, so the generator does not pick them on purpose; the encoder rows
    // use the second by its name.
    symbols.Add("LONGCODE", "ABC");
    symbols.Add("EGS60121C018", "FE");
    return twoByte;
}

// The items written back as the text form; a one-byte record's text as it is.
std::string Joined(const std::string& record, const FieldItems& items) {
    return record.size() == 1 ? items.text : olbem::testing::JoinedItems(items);
}

struct Generator {
    Rng rng;
    // Must be filled before the first Record(): Item picks an index below its size, and an empty
    // list would make Pick divide by zero.
    std::vector<std::string> codes; // two-byte symbol codes known to the dictionary

    int Byte() { return static_cast<int>(rng() >> 56); }

    void Text(std::string& r, int longest) {
        auto length = static_cast<std::size_t>(Pick(rng, longest + 1));
        // The row already holds earlier items, so the new bytes are written from this offset. One
        // draw fills eight of them.
        std::size_t at = r.size();
        r.resize(at + length);
        for (std::size_t k = 0; k < length; k += 8) {
            std::uint64_t bytes = rng();
            for (std::size_t b = k; b < k + 8 && b < length; ++b, bytes >>= 8)
                r[at + b] = (bytes & 0xFF) == ';' ? 'x' : static_cast<char>(bytes & 0xFF);
        }
        // One text in fifty lacks its end mark: it then swallows the following items up to their
        // next ';' or, with none left, makes the row damaged.
        if (Pick(rng, 50))
            r.push_back(';');
    }

    // One item in any of its forms; bytes drawn at random where the form leaves them free.
    void Item(std::string& r, int longestText) {
        // Out of 100 items about 5 are uncoded text, 5 text under a code, 60 numbers, 15
        // date-times, 12 symbols and 3 carry a bad tag.
        int form = Pick(rng, 100);
        if (form < 5) {
            r.push_back(static_cast<char>(0xFF));
            Text(r, longestText);
            return;
        }
        // 0 to 254 only, as 0xFF here would turn the item into an uncoded one.
        r.push_back(static_cast<char>(Pick(rng, 255)));
        if (form < 10) {
            r.push_back(static_cast<char>(0xFF));
            Text(r, longestText);
        } else if (form < 70) {
            // Any header but the two markers, up to four value bytes.
            int h = Byte();
            if (h == 0xF0 || h == 0xFF)
                h = Pick(rng, 0xF0);
            r.push_back(static_cast<char>(h));
            // Bits 5 and 6 of the header hold the byte count less one: 0xAC gives 1 + 1 = 2 bytes.
            // A third of the value bytes are forced to zero, so small values padded with zero
            // bytes are common.
            int n = ((h >> 5) & 3) + 1;
            for (int k = 0; k < n; ++k)
                r.push_back(static_cast<char>(Pick(rng, 3) ? Byte() : 0));
        } else if (form < 85) {
            r.push_back(static_cast<char>(0xF0));
            // Bit 7 makes it a date-time; the quote bit and the two top serial bits stay random.
            // So do the five bytes after it, which gives months up to 15, minutes up to 63 and
            // serials up to 1023 * 16 + 15 = 16383, five digits where four are the minimum.
            r.push_back(static_cast<char>(0x80 | Byte()));
            for (int k = 0; k < 5; ++k)
                r.push_back(static_cast<char>(Byte()));
        } else if (form < 97) {
            r.push_back(static_cast<char>(0xF0));
            // The mask clears bit 7, which would mean a date-time, and bit 5 is then set for a
            // symbol. Bit 6, the quotes, stays random.
            r.push_back(static_cast<char>(0x20 | (Byte() & 0x5F)));
            if (Pick(rng, 4))
                r += codes[static_cast<std::size_t>(Pick(rng, static_cast<int>(codes.size())))];
            else
                r += {static_cast<char>(Byte()), static_cast<char>(Byte())};
        } else {
            r.push_back(static_cast<char>(0xF0));
            r.push_back(static_cast<char>(Byte() & 0x1F)); // no such tag
            r.push_back(static_cast<char>(Byte()));
        }
    }

    std::string Record() {
        std::string r;
        // 3 rows in 100 are pure noise of 0 to 39 bytes, which also brings in empty and one-byte
        // records; 2 in 100 are big.
        int shape = Pick(rng, 100);
        if (shape < 3) {
            int length = Pick(rng, 40);
            for (int k = 0; k < length; ++k)
                r.push_back(static_cast<char>(Byte()));
            return r;
        }
        // Long rows: many items, long texts and long symbols cross the decoder's buffer.
        bool big = shape < 5;
        // 127 is the largest count the first byte can hold, since it is read as signed: 0x80 and
        // above mean no items. One row in twenty gets a random count that need not match its
        // items.
        int items = big ? 1 + Pick(rng, 127) : 1 + Pick(rng, 14);
        r.push_back(static_cast<char>(Pick(rng, 20) ? items : Byte()));
        for (int i = 0; i < items; ++i)
            Item(r, big && !Pick(rng, 20) ? 1500 : 12);
        // Three rows in ten are damaged: cut short but never to nothing, up to three bytes
        // overwritten, or one byte inserted anywhere, the end included, which shifts all that
        // follows.
        int damage = Pick(rng, 10);
        if (damage == 0 && r.size() > 1) {
            r.resize(1 + static_cast<std::size_t>(Pick(rng, static_cast<int>(r.size()) - 1)));
        } else if (damage == 1) {
            int flips = 1 + Pick(rng, 3);
            for (int k = 0; k < flips; ++k)
                r[static_cast<std::size_t>(Pick(rng, static_cast<int>(r.size())))] =
                    static_cast<char>(Byte());
        } else if (damage == 2) {
            r.insert(static_cast<std::size_t>(Pick(rng, static_cast<int>(r.size()) + 1)), 1,
                     static_cast<char>(Byte()));
        }
        return r;
    }
};

// Takes ints so that values such as 0xF0 need no cast, and keeps zero bytes, at which a string
// literal would be cut off.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// Rows worked out by hand: both decoders must give what the format says.
TEST(FieldDecoder, RowsWorkedOutByHandFromTheFormat) {
    // The base year is shared by all codecs, so it is read here, before the change below, and put
    // back for the other tests.
    const qebtest::AtScopeEnd restoreYear(
        [year = FieldCodec::GetBaseYear()] { FieldCodec::SetBaseYear(year); });
    FieldCodec::SetBaseYear(2015);
    FieldCode codes;
    codes.Add(41, 5);
    SymbolCode symbols;
    symbols.Add("EGS60121C018", "FE");
    // 2018-12-31 15:59:58, serial 1234 = 77 * 16 + 2.
    const std::uint32_t w = 3u | 12u << 3 | 31u << 7 | 15u << 12 | 59u << 16 | 58u << 22 | 2u << 28;
    // Type byte 0xC0 is a date-time in quotes, and 77 holds the upper serial bits. The word goes
    // high byte first, unlike a number's value bytes, which go low byte first. Its year field is
    // 3, counted from 2015.
    const std::string when = Bytes(
        {0xF0, 0xC0, 77, int(w >> 24), int(w >> 16 & 0xFF), int(w >> 8 & 0xFF), int(w & 0xFF)});
    // For "decimals", header 0xAC has the decimals bit, two value bytes and k = 3; 0x4E + 0x06 *
    // 256 = 1614, so the text is 1.614. In "four bytes and two bits" the header's low bits go on
    // top: 3 * 2^32 + 2^32 - 1 = 17179869183.
    const struct {
        const char* what;
        std::string record;
        int result;
        // For a damaged row, what was read before the break, including the "41=" of the item that
        // failed.
        const char* text;
    } cases[] = {
        {"empty", "", 0, ""},
        {"one byte", "Z", 1, "Z"},
        {"no items", Bytes({0x80, 5, 0x0C, 0x0F}), 0, ""},
        {"decimals", Bytes({1, 5, 0xAC, 0x4E, 0x06}), 1, "41=1.614;"},
        {"stripped zeros", Bytes({1, 5, 0x0C, 0x0F}), 1, "41=15000;"},
        {"zeros in front", Bytes({1, 5, 0x88, 5}), 1, "41=0.05;"},
        {"negative", Bytes({1, 5, 0x98, 5}), 1, "41=-0.05;"},
        {"negative whole", Bytes({1, 5, 0x90, 7}), 1, "41=-7;"},
        {"decimals, k 0", Bytes({1, 5, 0x80, 7}), 1, "41=7.;"},
        {"header bits above the bytes", Bytes({1, 5, 0x01, 0x02}), 1, "41=258;"},
        {"four bytes and two bits", Bytes({1, 5, 0x63, 0xFF, 0xFF, 0xFF, 0xFF}), 1,
         "41=17179869183;"},
        {"unknown code", Bytes({1, 9, 0x00, 3}), 1, "-1=3;"},
        {"date-time", Bytes({1, 5}) + when, 1, "41='201812311559581234';"},
        {"symbol", Bytes({1, 5, 0xF0, 0x60, 'F', 'E'}), 1, "41='EGS60121C018';"},
        {"unknown symbol", Bytes({1, 5, 0xF0, 0x20, 'Q', 'Q'}), 1, "41=;"},
        {"uncoded and text", Bytes({2, 0xFF, '7', '=', 'a', ';', 5, 0xFF, 'b', ';'}), 2,
         "7=a;41=b;"},
        {"bytes after the items", Bytes({1, 5, 0x00, 3, 0xFF, 'x'}), 1, "41=3;"},
        {"number cut short", Bytes({2, 5, 0x00, 3, 5, 0xAC, 0x4E}), -1, "41=3;41="},
        {"item missing", Bytes({2, 5, 0x00, 3}), -1, "41=3;"},
        {"text without ';'", Bytes({1, 5, 0xFF, 'a', 'b'}), -1, "41=ab"},
        {"no such tag", Bytes({1, 5, 0xF0, 0x01, 0, 0}), -1, "41="},
        {"date-time cut short", Bytes({1, 5, 0xF0, 0x80, 0, 0, 0}), -1, "41="},
    };
    FieldCodec codec;
    codec.SetFieldCode(&codes);
    codec.SetDictionary(&symbols);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both outputs start dirty, so a decoder that appends or leaves them untouched fails, on
        // the empty row too.
        std::string reference = "left over", decoded = "left over";
        EXPECT_EQ(olbem::reference::Decode(&codes, &symbols, c.record, reference), c.result);
        EXPECT_EQ(reference, c.text);
        EXPECT_EQ(codec.Decode(c.record, decoded), c.result);
        EXPECT_EQ(decoded, c.text);
    }
}

TEST(FieldDecoder, MatchesItsReferenceOnRandomAndDamagedRecords) {
    const qebtest::AtScopeEnd restoreYear(
        [year = FieldCodec::GetBaseYear()] { FieldCodec::SetBaseYear(year); });
    // The fixed seed gives the same rows on every run, so a failure can be repeated. FillSymbols
    // draws from this same generator, and a change there shifts all later rows.
    Generator gen{Rng{20261219}, {}};
    FieldCode codes;
    FillCodes(codes);
    SymbolCode symbols;
    gen.codes = FillSymbols(symbols, gen.rng);

    struct Setup {
        const char* what;
        bool codes;
        bool symbols;
        // A date adds 0 to 7 to this: 9995 reaches 10002, and INT_MAX - 7 is the highest base that
        // cannot overflow.
        int baseYear;
        int records;
    };
    // Base years whose dates reach five digits, and far beyond.
    const Setup setups[] = {
        {"both maps", true, true, 2015, 1500000},
        {"both maps, later base year", true, true, 2026, 500000},
        {"years of five digits", true, true, 9995, 300000},
        {"years of six digits", true, true, 99999, 100000},
        {"years near the int limit", true, true, INT_MAX - 7, 100000},
        {"no field codes", false, true, 2015, 250000},
        {"no dictionary", true, false, 2015, 250000},
    };
    std::string expected, got;
    FieldItems decoded; // kept from record to record, as the dispatcher keeps it
    for (const Setup& s : setups) {
        FieldCodec::SetBaseYear(s.baseYear);
        FieldCodec codec;
        // Without field codes every coded item reads "-2=", while an unknown code in a map reads
        // "-1="; without a dictionary every symbol is empty.
        codec.SetFieldCode(s.codes ? &codes : nullptr);
        codec.SetDictionary(s.symbols ? &symbols : nullptr);
        for (int i = 0; i < s.records; ++i) {
            std::string record = gen.Record();
            int want = olbem::reference::Decode(s.codes ? &codes : nullptr,
                                                s.symbols ? &symbols : nullptr, record, expected);
            got = "left over";
            int result = codec.Decode(record, got);
            ASSERT_EQ(result, want) << s.what << ": " << Hex(record);
            ASSERT_EQ(got, expected) << s.what << ": " << Hex(record);
            ASSERT_EQ(codec.DecodeItems(record, decoded), want) << s.what << ": " << Hex(record);
            // For a damaged record only the result of the item form is compared, not its items.
            if (want >= 0) {
                ASSERT_EQ(Joined(record, decoded), expected) << s.what << ": " << Hex(record);
            }
        }
    }
    // Rows as the encoder writes them, of every value kind.
    FieldCodec::SetBaseYear(2015);
    FieldCodec codec;
    codec.SetFieldCode(&codes);
    codec.SetDictionary(&symbols);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        int items = 1 + Pick(gen.rng, 12);
        for (int k = 0; k < items; ++k) {
            switch (Pick(gen.rng, 4)) {
            case 0:
                text += Pick(gen.rng, 2) ? "101='EGS60121C018';" : "101=EGS60121C018;";
                break;
            case 1:
                // Years 2015 to 2022 are all that three bits can hold above the base year. The
                // fixed part is day 12, 15:30 and the tens of the seconds; of the five random
                // digits the first completes the seconds and four are the serial, so 51234 gives
                // 45 seconds, serial 1234.
                text += "117='20" + std::to_string(15 + Pick(gen.rng, 8)) + "0" +
                        std::to_string(1 + Pick(gen.rng, 9)) + "1215304" +
                        std::to_string(10000 + Pick(gen.rng, 90000)) + "';";
                break;
            default: {
                std::string v =
                    std::to_string(static_cast<long long>(gen.rng() % 2000000000) - 1000000000);
                // The number of decimals, 0 for a whole number: "12345" with 2 becomes "123.45". A
                // point that would fall at or before the first character is left out.
                int point = Pick(gen.rng, 10);
                if (point > 0 && static_cast<std::size_t>(point) < v.size())
                    v.insert(v.size() - static_cast<std::size_t>(point), ".");
                text += std::to_string(1 + Pick(gen.rng, 99)) + "=" + v + ";";
            }
            }
        }
        std::string record;
        // The decoders are held to each other and to the item count, not to `text`: the encoder
        // may write a value in another form than it was given.
        ASSERT_EQ(codec.Encode(text, record), items) << text;
        int want = olbem::reference::Decode(&codes, &symbols, record, expected);
        ASSERT_EQ(want, items) << text;
        ASSERT_EQ(codec.Decode(record, got), want) << text;
        ASSERT_EQ(got, expected) << text;
        ASSERT_EQ(codec.DecodeItems(record, decoded), want) << text;
        ASSERT_EQ(Joined(record, decoded), expected) << text;
    }
}

} // namespace
