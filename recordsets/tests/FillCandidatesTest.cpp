#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "recordsets/queries/ARset.h"
#include "recordsets/queries/Filter.h"
#include "recordsets/records/WRset.h"
#include "recordsets/tests/QueryTestSupport.h"
#include "recordsets/tests/RecordsTestSupport.h"

// A filter or view whose condition narrows its first fill to the records filed under an
// equality's text, against the same condition written so that every record is tested
// ("(C) Or (C)"): the same records announced in the same order, the same rows.
namespace kelmora {
namespace {

// Texts that differ from "AB" only by letter case or blanks: the text leaf compares bytes.
const char* const kSymbols[] = {"AB", "ab", "AB ", " AB", "CD", "", "AB", "Ab"};

// Orders with a text Symbol (code 1), numeric Price and Type, a text Note, and a lookup
// column Board read through Symbol from a set of boards. Records are made in the same order
// in every copy, so walk orders agree.
struct Orders {
    explicit Orders(const std::string& name) : name(name) {
        kelmora::testing::AddColumns(set, {{"Symbol", 0}, {"Price", 1}, {"Type", 1}, {"Note", 0}});
        set.AddLookupColumn("Board", "IXBOARDS.Name", "Symbol");
        WRset::Register(&set, name);
        for (int i = 0; i < 64; ++i) {
            const std::string rest = "2=" + std::to_string(i % 5) + ";3=" + std::to_string(i % 2) +
                                     ";4=" + (i % 3 ? "x" : "y") + ";";
            if (i % 9 == 4) // no Symbol stored at all: reads as the empty text
                set.Insert(testing::Numbered("K", i), rest);
            else
                set.Insert(testing::Numbered("K", i),
                           std::string("1=") + kSymbols[i % 8] + ";" + rest);
        }
    }
    ~Orders() { WRset::Unregister(name); }
    std::string name;
    WRset set;
};

struct Boards {
    Boards() {
        set.AddColumn(1, "Name", 0);
        WRset::Register(&set, "IXBOARDS");
        set.Insert("AB", "1=Main;");
        set.Insert("CD", "1=Second;");
    }
    ~Boards() { WRset::Unregister("IXBOARDS"); }
    WRset set;
};

// Changes of the kinds a live set sees, by key, so every copy gets the same.
void ChangeBetweenFills(WRset& set) {
    set.Update("K3", "1=AB;");  // into the text
    set.Update("K0", "1=ab;");  // out of it, by case alone
    set.Update("K8", "1=AB ;"); // out of it, by a blank
    set.Update("K14", "1=;");   // to the empty text
    set.Update("K22", "2=9;");  // another column only
    set.Delete("K6");
    set.Delete("K30");
    set.Insert("K100", "1=AB;2=1;3=0;");
    set.Insert("K101", "1=CD;2=2;3=1;");
    // Made and written with no event: a later fill still finds what it holds.
    if (WRecord* r = set.Insert("K102"))
        r->Update("1=AB;2=3;3=0;");
    if (WRecord* r = set.GetRecord("K40"))
        r->Update("1=AB;");
}

// Acts on the set from inside a fill's announcements: at the second one, moves records the
// fill has not reached into and out of the text, deletes some, adds more.
struct DuringFill {
    WRset* set = nullptr;
    std::vector<std::string> announced;
    static int Callback(long, unsigned long event, void* context, void*, void* item, void*) {
        auto* self = static_cast<DuringFill*>(context);
        if (event != WatchInsert)
            return 0;
        self->announced.push_back(static_cast<WRecord*>(item)->GetKey());
        if (self->announced.size() != 2)
            return 0;
        WRset& s = *self->set;
        s.Update("K62", "1=AB;3=0;");
        s.Update("K48", "1=CD;");
        s.Update("K56", "3=1;");
        s.Delete("K54");
        s.Delete("K41");
        s.Insert("K200", "1=AB;2=4;3=0;");
        s.Insert("K201", "1=AB;2=0;3=1;");
        return 0;
    }
};

std::vector<std::string> MemberKeys(const WRset& set, const Filter& filter) {
    std::vector<std::string> keys;
    Position pos = set.GetStartPosition();
    while (pos)
        if (WRecord* r = set.GetNextRecord(pos))
            if (filter.IsMember(r))
                keys.push_back(r->GetKey());
    return keys;
}

struct Fill {
    DuringFill watcher;
    Filter filter;
};

// Makes a filter on set, with the watcher acting inside the fill when asked.
void MakeOn(WRset& set, const std::string& condition, bool act, Fill& fill) {
    fill.watcher.set = act ? &set : nullptr;
    if (act)
        fill.filter.Watch(1, &DuringFill::Callback, &fill.watcher);
    else
        fill.filter.Watch(
            1,
            [](long, unsigned long event, void* context, void*, void* item, void*) {
                if (event == WatchInsert)
                    static_cast<DuringFill*>(context)->announced.push_back(
                        static_cast<WRecord*>(item)->GetKey());
                return 0;
            },
            &fill.watcher);
    ASSERT_EQ(MakeFilter(set, condition, fill.filter), 1) << condition;
}

const char* const kConditions[] = {
    "Symbol = 'AB'",
    "Symbol = 'ab'",
    "Symbol = 'AB '",
    "Symbol = ' AB'",
    "Symbol = ''",
    "symbol = 'AB'",
    "Symbol = 'ZZ'", // no record holds it
    "Symbol = 'AB' And Type = 0",
    "Type = 0 And Symbol = 'CD'",
    "Price > 1 And Symbol = 'AB' And Type = 1",
    "Symbol = 'AB' And (Type = 0 Or Price > 3)",
    "Symbol = 'AB' Or Symbol = 'CD'",
    "Symbol @ ('AB','CD')",
    "Not (Symbol = 'AB')",
    "Symbol <> 'AB'",
    "Symbol > 'AB'",
    "Note = 'x'",
    "Note = 'x' And Symbol = 'AB'",
    "Type = 1",
    "Price = 3",
    "Board = 'Main'",
    "Board = 'Main' And Symbol = 'AB'",
};

// Each condition on two copies, one through the index and one through the full walk: the
// first fill, a fill after changes, and a fill whose announcements change the set.
TEST(FillCandidates, FillsMatchTheFullWalk) {
    Boards boards;
    for (const char* condition : kConditions) {
        SCOPED_TRACE(condition);
        const std::string c = condition;
        const std::string walked = "(" + c + ") Or (" + c + ")";
        Orders indexed("IXA"), full("IXB");
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            if (round == 1) {
                ChangeBetweenFills(indexed.set);
                ChangeBetweenFills(full.set);
            }
            const bool act = round == 2;
            Fill a, b;
            MakeOn(indexed.set, c, act, a);
            MakeOn(full.set, walked, act, b);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(a.watcher.announced, b.watcher.announced);
            EXPECT_EQ(MemberKeys(indexed.set, a.filter), MemberKeys(full.set, b.filter));
            // Members are exactly the passing records.
            std::vector<WRecord*> passing;
            GetAll(indexed.set, a.filter, passing);
            EXPECT_EQ(static_cast<int>(passing.size()), a.filter.GetCount());
            if (const FieldIndexes* ix = indexed.set.FindFieldIndexes()) {
                EXPECT_TRUE(ix->InStep());
            }
        }
        // The same in the rows of a view, ties of Price in the order the walk gives them.
        ARset view, reference;
        ASSERT_EQ(
            view.Open(("select Symbol, Price from IXA where " + c + " order by Price").c_str()), 1);
        ASSERT_EQ(
            reference.Open(
                ("select Symbol, Price from IXB where " + walked + " order by Price").c_str()),
            1);
        EXPECT_EQ(testing::Keys(view), testing::Keys(reference));
    }
}

// Only equalities of text leaves on stored columns are filed; none of the others is.
TEST(FillCandidates, FilesOnlyStoredTextColumnsOfEqualities) {
    Boards boards;
    struct Case {
        const char* condition;
        bool files;
    };
    const Case cases[] = {
        {"Symbol = 'AB'", true},
        {"Type = 1 And Symbol = 'AB'", true},
        {"Symbol = 'AB' Or Type = 1", false},
        {"Not (Symbol = 'AB')", false},
        {"Symbol @ ('AB')", false},
        {"Price = 3", false},
        {"Board = 'Main'", false},
        {"Symbol <> 'AB'", false},
    };
    for (const Case& c : cases) {
        Orders orders("IXC");
        Filter filter;
        ASSERT_EQ(MakeFilter(orders.set, c.condition, filter), 1) << c.condition;
        const FieldIndexes* ix = orders.set.FindFieldIndexes();
        EXPECT_EQ(ix && ix->Covers(0), c.files) << c.condition;
        EXPECT_FALSE(ix && ix->Covers(4)) << c.condition; // never the lookup column
    }
}

// Filed columns kept right through every kind of change, and at most four per set: the one
// asked for least recently goes, and asked for again it is filed afresh.
TEST(FillCandidates, IndexesStayInStepAndBounded) {
    WRset set;
    for (int c = 0; c < 6; ++c)
        set.AddColumn(c + 1, testing::Numbered("T", c), 0);
    for (int i = 0; i < 50; ++i) {
        std::string update;
        for (int c = 0; c < 6; ++c)
            update += std::to_string(c + 1) + "=" + std::to_string((i + c) % 4) + ";";
        set.Insert(testing::Numbered("R", i), update);
    }
    FieldIndexes& ix = set.GetFieldIndexes();
    auto expect = [&](int ordinal, const std::string& value) {
        std::vector<WRecord*> found;
        EXPECT_TRUE(ix.Matching(ordinal, value, found));
        std::vector<WRecord*> walked;
        Position pos = set.GetStartPosition();
        while (pos)
            if (WRecord* r = set.GetNextRecord(pos))
                if (r->GetData(ordinal) == value)
                    walked.push_back(r);
        EXPECT_EQ(found, walked) << ordinal << " " << value;
    };
    for (int c = 0; c < 6; ++c) {
        expect(c, "1");
        EXPECT_LE(ix.FieldCount(), FieldIndexes::kMaxFields);
    }
    EXPECT_FALSE(ix.Covers(0));
    EXPECT_TRUE(ix.Covers(5));
    for (int i = 0; i < 50; i += 3)
        set.Update(testing::Numbered("R", i), "6=9;5=;4=1;");
    for (int i = 1; i < 50; i += 4)
        set.Delete(testing::Numbered("R", i));
    set.Insert("R900");
    set.Insert("R901", "6=9;");
    EXPECT_TRUE(ix.InStep());
    expect(5, "9");
    expect(4, "");
    expect(3, "1");
    expect(0, "2"); // filed afresh
    EXPECT_TRUE(ix.InStep());
    EXPECT_EQ(ix.FieldCount(), FieldIndexes::kMaxFields);
}

} // namespace
} // namespace kelmora
