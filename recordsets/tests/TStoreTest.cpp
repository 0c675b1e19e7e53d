/*
 * Drives TStore, a map from non-negative int ids to strings kept as one separated text, through
 * storing, replacing, removing, walking, copying and archiving. Expected texts are written by hand
 * in the tables; in the random test they come from Encode, which builds the text from a plain
 * vector in storage order. Walk turns a store back into such a vector through its position calls,
 * so stores and models compare with one ==. The tests share only the two separator constants and
 * these helpers, so they can run in any order.
 */
#include "recordsets/records/TStore.h"

#include "platform/core/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace kelmora;

namespace {

// RS opens the text and closes each entry; US stands between an id and its value.
const std::string RS = "\x1E", US = "\x1C";

// Collects the entries by position, where 0 means there is nothing further. A pass records
// whatever id and v hold afterwards, so the store has to skip malformed entries before it hands
// out a position: with nothing readable in the text, the start position itself must be 0.
std::vector<std::pair<int, std::string>> Walk(const TStore& s) {
    std::vector<std::pair<int, std::string>> out;
    Position pos = s.GetStartPosition();
    int id = -1;
    std::string v;
    // Bounded, so a walk that failed to end shows as a failure rather than a hang.
    for (int guard = 0; pos && guard < 1000; ++guard) {
        s.GetNextAssoc(pos, id, v);
        out.emplace_back(id, v);
    }
    // Tells a walk that ended by itself from one the guard cut off after 1000 entries.
    EXPECT_EQ(pos, 0);
    return out;
}

// The text the header's encoding gives for entries in storage order.
std::string Encode(const std::vector<std::pair<int, std::string>>& entries) {
    std::string out = RS;
    for (const auto& [id, value] : entries) {
        out += std::to_string(id) + US;
        // The bytes 1C to 1E become 1D followed by the byte plus 0x20, so 1E is written as 1D and
        // '>'. An encoded value therefore holds no raw RS or US.
        for (char c : value)
            if (c >= '\x1C' && c <= '\x1E')
                out += {'\x1D', static_cast<char>(c + 0x20)};
            else
                out += c;
        // The closing RS also opens the next entry, so n entries give n + 1 of them and an empty
        // store gives one.
        out += RS;
    }
    return out;
}

} // namespace

TEST(TStoreEncoding, EmptyStore) {
    TStore s;
    EXPECT_EQ(s.GetEncoded(), RS);
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetSize(), 0);
    EXPECT_EQ(s.GetStartPosition(), 0);
    // Filled beforehand to show that a failed Lookup leaves the output string alone.
    std::string v = "untouched";
    EXPECT_EQ(s.Lookup(0, v), 0);
    EXPECT_EQ(v, "untouched");
    // GetAt answers an absent id with an empty string, the same as for a stored empty value; only
    // the result of Lookup tells the two apart.
    EXPECT_EQ(s.GetAt(5), "");
    EXPECT_EQ(s.RemoveKey(0), 0);
}

TEST(TStoreEncoding, OperationsGiveTheEncodedText) {
    struct Step {
        const char* op;
        int id;
        const char* value;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string encoded;
        int count;
        // GetSize is one more than the highest id stored, not a number of entries: ids 3 and 1
        // give 4. Removing an entry leaves it as it is, so storing and removing 7 still gives 8,
        // while RemoveAll takes it back to 0.
        int size;
    };
    const Case cases[] = {
        {"first stored first",
         {{"set", 3, "v"}, {"set", 1, "w"}},
         RS + "3" + US + "v" + RS + "1" + US + "w" + RS,
         2,
         4},
        {"longer value keeps its place",
         {{"set", 3, "v"}, {"set", 1, "w"}, {"set", 3, "longer"}},
         RS + "3" + US + "longer" + RS + "1" + US + "w" + RS,
         2,
         4},
        {"shorter value keeps its place",
         {{"set", 3, "abc"}, {"set", 1, "w"}, {"set", 3, ""}},
         RS + "3" + US + RS + "1" + US + "w" + RS,
         2,
         4},
        {"removed then stored goes last",
         {{"set", 3, "v"}, {"set", 1, "w"}, {"del", 3, ""}, {"set", 3, "x"}},
         RS + "1" + US + "w" + RS + "3" + US + "x" + RS,
         2,
         4},
        {"removing the only entry keeps the size", {{"set", 7, "12.5"}, {"del", 7, ""}}, RS, 0, 8},
        {"remove in the middle",
         {{"set", 1, "a"}, {"set", 2, "b"}, {"set", 3, "c"}, {"del", 2, ""}},
         RS + "1" + US + "a" + RS + "3" + US + "c" + RS,
         2,
         4},
        {"remove absent", {{"set", 1, "a"}, {"del", 2, ""}}, RS + "1" + US + "a" + RS, 1, 2},
        {"clear", {{"set", 9, "a"}, {"clear", 0, ""}}, RS, 0, 0},
        {"negative id ignored", {{"set", -1, "a"}}, RS, 0, 0},
        // A separator inside a value is escaped, so it cannot cut the entry.
        {"record separator in value",
         {{"set", 1,
           "a\x1E"
           "2\x1C"
           "b"},
          {"set", 2, "c"}},
         RS + "1" + US + "a\x1D>2\x1D<b" + RS + "2" + US + "c" + RS,
         2,
         3},
        {"escape byte in value", {{"set", 0, "x\x1Dy"}}, RS + "0" + US + "x\x1D=y" + RS, 1, 1},
    };
    for (const auto& c : cases) {
        TStore s;
        for (const auto& st : c.steps) {
            // Made a std::string so that == compares the text and not two pointers. An op other
            // than "set" and "del" clears the store.
            std::string op = st.op;
            if (op == "set")
                s.SetAt(st.id, st.value);
            else if (op == "del")
                s.RemoveKey(st.id);
            else
                s.RemoveAll();
        }
        EXPECT_EQ(s.GetEncoded(), c.encoded) << c.name;
        EXPECT_EQ(s.GetCount(), c.count) << c.name;
        EXPECT_EQ(s.GetSize(), c.size) << c.name;
    }
}

// Each id here ends in the next one, so a search for "12" and US alone would stop inside 112. The
// match has to begin right after an RS.
TEST(TStoreEncoding, IdsDoNotMatchInsideOtherIds) {
    TStore s;
    s.SetAt(112, "a");
    s.SetAt(12, "b");
    s.SetAt(2, "c");
    EXPECT_EQ(s.GetAt(112), "a");
    EXPECT_EQ(s.GetAt(12), "b");
    EXPECT_EQ(s.GetAt(2), "c");
    // 1 begins both 112 and 12 but was never stored, so a match on the leading digits would show
    // here.
    EXPECT_EQ(s.GetAt(1), "");
    EXPECT_EQ(s.RemoveKey(12), 1);
    EXPECT_EQ(s.GetAt(112), "a");
    EXPECT_EQ(s.GetAt(2), "c");
    EXPECT_EQ(s.GetSize(), 113);
}

TEST(TStoreEncoding, SeparatorsInValuesNeverChangeOtherEntries) {
    // Some literals are split because a hex escape takes in all hex digits that follow: "\x1E5"
    // would be one escape. The values "\x1D<" and "a\x1D>b" already look escaped and must come
    // back unchanged, which needs the 1D itself to be escaped.
    const std::string nasty[] = {"\x1E",
                                 "\x1C",
                                 "\x1D",
                                 "\x1D<",
                                 "\x1E"
                                 "5\x1C"
                                 "evil\x1E",
                                 "a\x1D>b",
                                 std::string("\x1C\x1D\x1E", 3)};
    for (const auto& v : nasty) {
        TStore s;
        s.SetAt(4, "before");
        s.SetAt(5, v);
        s.SetAt(6, "after");
        EXPECT_EQ(s.GetAt(5), v);
        EXPECT_EQ(s.GetAt(4), "before");
        EXPECT_EQ(s.GetAt(6), "after");
        EXPECT_EQ(s.GetCount(), 3);
        s.SetAt(5, "plain");
        EXPECT_EQ(s.GetAt(5), "plain");
        // Changing the first entry's length shifts the entries behind it, so the removal of 5 and
        // the read of 6 must use their new places.
        s.SetAt(4, v);
        EXPECT_EQ(s.RemoveKey(5), 1);
        EXPECT_EQ(s.GetAt(4), v);
        EXPECT_EQ(s.GetAt(6), "after");
        auto w = Walk(s);
        ASSERT_EQ(w.size(), 2u);
        EXPECT_EQ(w[0], std::make_pair(4, v));
        EXPECT_EQ(w[1], std::make_pair(6, std::string("after")));
    }
}

TEST(TStoreIteration, WalksInStorageOrder) {
    TStore s;
    s.SetAt(3, "v");
    s.SetAt(1, "w");
    s.SetAt(20, "");
    auto w = Walk(s);
    std::vector<std::pair<int, std::string>> want = {{3, "v"}, {1, "w"}, {20, ""}};
    EXPECT_EQ(w, want);
    // The copy must own its text: changing it may not show in s. It also takes over the highest
    // id, 20, hence the size of 21.
    TStore copy = s;
    copy.SetAt(1, "changed");
    EXPECT_EQ(s.GetAt(1), "w");
    EXPECT_EQ(copy.GetSize(), 21);
}

// Archive form: count (int32), highest (int32), then the text with a one-byte length.
TEST(TStoreArchive, StoresCountHighestAndText) {
    TStore s;
    s.SetAt(3, "v");
    s.SetAt(1, "w");
    platform::Archive out;
    s.Serialize(out);
    // Integers are stored low byte first. The text is 9 bytes: the opening RS and four bytes for
    // each of the two entries.
    const std::vector<std::uint8_t> want = {
        0x02, 0x00, 0x00, 0x00, // count 2
        0x03, 0x00, 0x00, 0x00, // highest 3
        0x09,                   // length of the text
        0x1E, '3',  0x1C, 'v',  0x1E, '1', 0x1C, 'w', 0x1E,
    };
    EXPECT_EQ(out.Buffer(), want);

    // An archive made from bytes reads, and one made empty writes; the same Serialize serves both
    // directions.
    platform::Archive in(want);
    TStore back;
    back.Serialize(in);
    EXPECT_EQ(back.GetEncoded(), s.GetEncoded());
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetSize(), 4);
    EXPECT_EQ(back.GetAt(1), "w");
}

TEST(TStoreArchive, RefusesBadHeadersAndKeepsTheStore) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The highest id may be -1, which is how an empty store is written, but nothing lower. The
    // last case ends in the middle of that field.
    const Case cases[] = {
        {"text without leading separator", {1, 0, 0, 0, 0, 0, 0, 0, 3, '0', 0x1C, 'a'}},
        {"empty text", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0x1E}},
        {"highest below -1", {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0x1E}},
        {"truncated", {0, 0, 0, 0, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        TStore s;
        s.SetAt(2, "keep");
        platform::Archive in(c.bytes);
        // A refused load must leave the old entry and count in place, so nothing of the store may
        // be replaced before the whole input has been accepted.
        EXPECT_THROW(s.Serialize(in), platform::ArchiveError) << c.name;
        EXPECT_EQ(s.GetAt(2), "keep") << c.name;
        EXPECT_EQ(s.GetCount(), 1) << c.name;
    }
}

// Whatever text an archive brings, every operation stays inside it and walks end, passing
// over malformed entries.
TEST(TStoreArchive, ToleratesMalformedTexts) {
    using Walked = std::vector<std::pair<int, std::string>>;
    struct Case {
        std::string text;
        Walked walk;
    };
    const Case cases[] = {
        {RS + "1" + US + "a", {{1, "a"}}},                            // no closing separator
        {RS + "1a" + RS, {}},                                         // no key end
        {RS + "x" + US + "a" + RS + "2" + US + "b" + RS, {{2, "b"}}}, // id not a number
        {RS + "1" + US + "a" + RS + "1" + US + "b" + RS, {{1, "a"}, {1, "b"}}}, // one id twice
        {RS + "99999999999" + US + "a" + RS, {}},                               // id beyond 32 bits
        {RS + "007" + US + "a" + RS, {}}, // not how an id is written
        {RS + RS + RS, {}},
        {RS + "3" + US + "v" + US + "w" + RS, {{3, "v" + US + "w"}}}, // a stray key end
    };
    for (const auto& c : cases) {
        platform::Archive out;
        // The count of 5 matches none of the texts, and the load must still succeed.
        out.WriteLong(5);
        out.WriteLong(INT32_MAX);
        out.WriteString(c.text);
        platform::Archive in(out.Buffer());
        TStore s;
        s.Serialize(in);
        // One more than this highest id would overflow an int, so the size stops at INT32_MAX.
        EXPECT_EQ(s.GetSize(), INT32_MAX);
        EXPECT_EQ(Walk(s), c.walk);
        std::string v;
        // The result depends on the text, so it is not checked; the call only has to stay within
        // bounds.
        s.Lookup(1, v);
        s.SetAt(1, "z");
        EXPECT_EQ(s.GetAt(1), "z");
        s.SetAt(7, "n");
        EXPECT_EQ(s.GetAt(7), "n");
        // Where the text held id 1 twice, one entry of it remains after this, so only id 7 is
        // checked as gone.
        s.RemoveKey(1);
        s.RemoveKey(7);
        EXPECT_EQ(s.GetAt(7), "");
    }
}

// The store against a plain model: random stores, replacements and removals, with values of
// every length and with separator bytes, must read back as the model says, in first-stored order.
TEST(TStoreEncoding, AgreesWithAModelUnderRandomChanges) {
    // A fixed seed makes a failing step repeatable. The multiplication wraps as unsigned
    // arithmetic does, and the low bits are shifted out because they repeat after short periods in
    // such a generator.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const std::string pieces[] = {
        "", "1", "12.5", "HOLD", "\x1E", "\x1C", "\x1D", "\x1D>", "a much longer value"};
    TStore s;
    std::vector<std::pair<int, std::string>> model; // in storage order
    for (int step = 0; step < 5000; ++step) {
        // Gives ids 0 to 39, and about one time in ten 600 to 639.
        int id = static_cast<int>(next(40)) + (next(10) == 0 ? 600 : 0); // some ids past the cache
        auto it =
            std::find_if(model.begin(), model.end(), [id](const auto& e) { return e.first == id; });
        if (next(5) == 0) {
            EXPECT_EQ(s.RemoveKey(id), it != model.end() ? 1 : 0);
            if (it != model.end())
                model.erase(it);
        } else {
            // Joining two pieces can put an escape byte right before a separator or before text
            // that looks escaped.
            std::string v = pieces[next(9)] + pieces[next(9)];
            s.SetAt(id, v);
            if (it != model.end())
                it->second = v;
            else
                model.emplace_back(id, v);
        }
        if (step % 97 == 0) { // a copy and an archive round trip keep agreeing too
            TStore copy = s;
            s = copy;
            platform::Archive out;
            s.Serialize(out);
            platform::Archive in(out.Buffer());
            // Loads over a store that may already hold entries, so the load must replace them
            // rather than add to them.
            s.Serialize(in);
        }
        // Comparing the whole text also catches a wrong order and covers the ids from 600 up,
        // which the probe below does not reach.
        ASSERT_EQ(s.GetEncoded(), Encode(model)) << step;
        int probe = static_cast<int>(next(40));
        auto m = std::find_if(model.begin(), model.end(),
                              [probe](const auto& e) { return e.first == probe; });
        std::string got;
        ASSERT_EQ(s.Lookup(probe, got), m != model.end() ? 1 : 0) << step;
        if (m != model.end()) {
            ASSERT_EQ(got, m->second) << step;
        }
    }
    EXPECT_EQ(Walk(s), model);
    EXPECT_EQ(s.GetCount(), static_cast<int>(model.size()));
}

// A value read from the store's own text, separators included, is stored as a copy of it would be.
TEST(TStoreEncoding, ValueFromTheStoresOwnText) {
    // The 9 bytes taken hold four separators, so they are stored as 13. For id 2 that equals the
    // old length and the value could be overwritten in place, although its first x is the last
    // byte of the view; for ids 1 and 3 the text has to grow.
    for (int id : {1, 2, 3}) {
        TStore s, copy;
        for (TStore* t : {&s, &copy}) {
            t->SetAt(1, "ab");
            t->SetAt(2, std::string(13, 'x')); // as many stored bytes as the value below
            t->SetAt(3, "c");
        }
        // A separate string, so it still holds the old text after s changes.
        const std::string before = s.GetEncoded();
        const std::string_view own = std::string_view(s.GetEncoded()).substr(0, 9);
        copy.SetAt(id, before.substr(0, 9));
        s.SetAt(id, own);
        EXPECT_EQ(s.GetEncoded(), copy.GetEncoded()) << id;
        EXPECT_EQ(s.GetAt(id), before.substr(0, 9)) << id;
    }
}

// A loaded text that holds an id twice answers with the first entry, as a search of the text does.
TEST(TStoreArchive, DuplicateIdsReadTheFirstEntry) {
    platform::Archive out;
    out.WriteLong(3);
    out.WriteLong(2);
    // The entry "01" is not how an id is written, so it must not answer for id 1, even once the
    // first real entry is gone.
    out.WriteString(RS + "1" + US + "a" + RS + "01" + US + "z" + RS + "1" + US + "b" + RS + "2" +
                    US + "c" + RS);
    platform::Archive in(out.Buffer());
    TStore s;
    s.Serialize(in);
    EXPECT_EQ(s.GetAt(1), "a");
    EXPECT_EQ(s.GetAt(2), "c");
    // Replaces the first entry of id 1 only; the longer value shifts the rest, and id 2 must still
    // be found.
    s.SetAt(1, "longer");
    EXPECT_EQ(s.GetAt(2), "c");
    EXPECT_EQ(s.RemoveKey(1), 1);
    EXPECT_EQ(s.GetAt(1), "b"); // the second entry of id 1 now comes first
    EXPECT_EQ(s.GetAt(2), "c");
}
