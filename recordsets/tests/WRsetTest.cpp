#include "recordsets/records/WRset.h"
#include "recordsets/records/UpdateString.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "recordsets/tests/RecordsTestSupport.h"

using namespace kelmora;

namespace {

// What one event showed its subscriber.
struct Seen {
    unsigned long event;
    std::string key;
    std::vector<int> dirty;
    bool inSet; // the record was still reachable by key
};

// Records every event of a set; an optional action runs inside the callback.
struct Recorder {
    WRset* set;
    std::vector<Seen> seen;
    WatchList list;
    std::function<void(unsigned long, WRecord*)> action;

    explicit Recorder(WRset& s) : set(&s) { list.Add(s.Watch(1, &Recorder::Callback, this)); }
    static int Callback(long, unsigned long event, void* ctx, void* sender, void* item, void*) {
        auto* self = static_cast<Recorder*>(ctx);
        if (event == WatchGoingAway) {
            self->list.Remove(item, 1);
            self->seen.push_back({event, "", {}, false});
            return 0;
        }
        auto* rec = static_cast<WRecord*>(item);
        EXPECT_EQ(sender, self->set);
        self->seen.push_back(
            {event, rec->GetKey(), rec->GetDirtyList(), self->set->Exists(rec->GetKey()) == 1});
        if (self->action)
            self->action(event, rec);
        return 0;
    }
    std::string Events() const {
        std::string out;
        for (const auto& s : seen)
            out += std::to_string(s.event) + (s.key.empty() ? "" : ":" + s.key) + " ";
        return out;
    }
};

// A quote table: Symbol (code 1, text), Last (code 2, numeric), Volume (code 3, numeric).
struct Quotes : WRset {
    Quotes() {
        AddColumn(1, "Symbol", 0);
        AddColumn(2, "Last", 1);
        AddColumn(3, "Volume", 1);
    }
};

std::string Get(const WRset& s, const std::string& key, int ordinal) {
    std::string v = "<none>";
    s.GetData(key, ordinal, v);
    return v;
}

} // namespace

// Names match in any case, ASCII and beyond (the mapping that also pairs œ with Œ), and a name
// with other letters matches only itself.
TEST(WRsetColumns, NamesMatchInAnyCase) {
    WRset s;
    s.AddColumn(1, "Last", 1);
    s.AddColumn(2, "\xC5\x93uvre", 0);             // œuvre
    s.AddColumn(3, "\xD8\xB3\xD8\xB9\xD8\xB1", 1); // an Arabic name
    struct Case {
        const char* name;
        int ordinal;
    } cases[] = {
        {"last", 0},
        {"LAST", 0},
        {"lAsT", 0},
        {"\xC5\x92UVRE", 1},
        {"\xC5\x93uvre", 1},
        {"\xC5\x92uVrE", 1},
        {"\xD8\xB3\xD8\xB9\xD8\xB1", 2},
        {"oeuvre", -1},
        {"last ", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        const ColDef* col = s.GetColumnDef(std::string(c.name));
        EXPECT_EQ(col ? col->ordinal : -1, c.ordinal) << c.name;
    }
}

TEST(WRsetColumns, CodesOrdinalsAndNames) {
    WRset s;
    EXPECT_EQ(s.AddColumn(5, "Last", 1), 0);
    EXPECT_EQ(s.AddColumn(6, "LAST", 0), 0);   // a second code of the same column
    EXPECT_EQ(s.AddColumn(5, "Other", 0), -1); // code taken
    EXPECT_EQ(s.AddColumn(1500, "Big", 0), 1);
    EXPECT_EQ(s.AddColumn(9, "Name", 0), 2);
    EXPECT_EQ(s.GetColumnCount(), 3);

    struct Case {
        int code;
        int ordinal;
    };
    const Case ords[] = {{5, 0},   {6, 0},    {1500, 1},       {9, 2},     {7, -1},        {-2, 2},
                         {-3, -1}, {-50, -1}, {INT32_MIN, -1}, {1499, -1}, {INT32_MAX, -1}};
    for (const auto& c : ords)
        EXPECT_EQ(s.GetColOrd(c.code), c.ordinal) << c.code;

    struct Find {
        const char* text;
        int ordinal;
    };
    const Find finds[] = {{"last", 0},         {"  Name ", 2}, {"1500", 1}, {"6", 0},
                          {"6x", 0},           {"", -1},       {"   ", -1}, {"7", -1},
                          {"99999999999", -1}, {"nope", -1}};
    for (const auto& f : finds) {
        ColDef* c = s.FindColumn(f.text);
        EXPECT_EQ(c ? c->ordinal : -1, f.ordinal) << f.text;
    }
    EXPECT_EQ(s.GetColumnDef(" Name"), nullptr); // by name: not trimmed
    EXPECT_EQ(s.GetColumnDef("NAME")->name, "Name");
    EXPECT_EQ(s.GetColumnDef(3), nullptr);
    EXPECT_EQ(s.GetColumnDef(-1), nullptr);
    EXPECT_EQ(s.GetColumnSeq("big"), 1);
    EXPECT_EQ(s.GetColumnSeq("x"), -1);
    EXPECT_EQ(s.GetColumnType(0), 1);
    EXPECT_EQ(s.GetColumnType(3), -1);
    std::int32_t width = 7;
    EXPECT_EQ(s.GetColumnInfo("last", width), 1);
    EXPECT_EQ(width, 50);
    width = 7;
    EXPECT_EQ(s.GetColumnInfo("none", width), -1);
    EXPECT_EQ(width, 7);

    s.Insert("K", "5=1;");
    EXPECT_EQ(Get(s, "K", 0), "1");
    s.Update("K", "6=2;");
    EXPECT_EQ(Get(s, "K", 0), "2");
}

TEST(WRsetColumns, UpdateReferenceColumnByName) {
    const char* names[] = {"Update_Number", "UREF", "updateref", "uPdAtE_nUmBeR"};
    for (const char* n : names) {
        WRset s;
        s.AddColumn(1, "A", 0);
        s.AddColumn(2, n, 1);
        EXPECT_EQ(s.GetUpdateRefFno(), 1) << n;
    }
    WRset plain;
    plain.AddColumn(1, "Update", 0);
    EXPECT_EQ(plain.GetUpdateRefFno(), -1);
}

TEST(WRsetColumns, FormulaColumnsTakeCodesFromTheSharedCounter) {
    WRset s;
    s.AddColumn(1, "Last", 1);
    const std::int32_t start = WRset::Codes();
    EXPECT_EQ(s.AddColumn(-1, "Last*2 Dbl", 1), 1);
    EXPECT_EQ(s.GetColumnDef(1)->code, start);
    EXPECT_EQ(s.GetColumnDef("DBL")->ordinal, 1);
    EXPECT_EQ(s.AddColumn(-1, "NoAlias", 1), -1);
    EXPECT_EQ(s.AddColumn(-1, "Last*2 ", 1), -1);
    EXPECT_EQ(s.AddColumn(-1, " Alias", 1), -1);
    WRset other;
    EXPECT_EQ(other.AddColumn(-1, "a+b C", 0), 0);
    EXPECT_EQ(other.GetColumnDef(0)->code, start + 4); // refused calls advanced it too
    EXPECT_EQ(s.GetColumnCount(), 2);
}

TEST(WRsetRecords, InsertUpdateDeleteAndTheirEvents) {
    Quotes s;
    Recorder r(s);
    ASSERT_NE(s.Insert("AAA", "1=AAA;2=10;"), nullptr);
    EXPECT_EQ(s.Insert("AAA", "2=11;"), nullptr); // existing key: nothing changes
    EXPECT_EQ(Get(s, "AAA", 1), "10");
    EXPECT_NE(s.Insert("BBB"), nullptr);   // no event
    EXPECT_EQ(s.Update("CCC", "2=1;"), 0); // absent: nothing raised
    EXPECT_EQ(s.Update("AAA", "2=12;3=100;"), 1);
    EXPECT_EQ(s.Update("AAA", "2=12;3=100;"), 1); // unchanged values: event, empty dirty list
    EXPECT_EQ(s.Delete("BBB"), 1);
    EXPECT_EQ(s.Delete("BBB"), 0);
    EXPECT_EQ(s.GetCount(), 1);

    ASSERT_EQ(r.seen.size(), 4u);
    EXPECT_EQ(r.Events(), "3:AAA 5:AAA 5:AAA 9:BBB ");
    EXPECT_EQ(r.seen[0].dirty, (std::vector<int>{0, 1}));
    EXPECT_EQ(r.seen[1].dirty, (std::vector<int>{1, 2})); // reset after the event 3
    EXPECT_TRUE(r.seen[2].dirty.empty());                 // and after each event 5
    EXPECT_FALSE(r.seen[3].inSet);                        // 9: no longer in the map
    EXPECT_EQ(s.GetRecord("AAA")->GetDirtyList().size(), 0u);
}

TEST(WRsetRecords, UnchangedUpdateRightAfterAnInsertChangesNothing) {
    Quotes s;
    Recorder r(s);
    ASSERT_NE(s.Insert("AAA", "1=AAA;2=10;3=5;"), nullptr);
    s.Update("AAA", "1=AAA;2=10;3=5;");
    ASSERT_EQ(r.Events(), "3:AAA 5:AAA ");
    EXPECT_EQ(r.seen[0].dirty, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(r.seen[1].dirty.empty());
    std::string update, key;
    Position pos = 0;
    EXPECT_EQ(s.GetUpdateStr(update, key, 0, pos), 0); // nothing left to mirror
}

TEST(WRsetRecords, UpdateStringsThatStopEarly) {
    Quotes s;
    Recorder r(s);
    // Insert finishes the record and announces it even when its text stops early.
    WRecord* rec = s.Insert("A", "2=5;junk;3=7;");
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(Get(s, "A", 1), "5");
    EXPECT_EQ(Get(s, "A", 2), "<none>");
    EXPECT_EQ(s.Update("A", "3=8;bad;2=9;"), 0);
    EXPECT_EQ(Get(s, "A", 2), "8");
    EXPECT_EQ(Get(s, "A", 1), "5");
    EXPECT_EQ(r.Events(), "3:A 5:A ");
}

TEST(WRsetRecords, CodesAddressColumnsAndNegativeCodesAddressOrdinals) {
    Quotes s;
    struct Case {
        const char* update;
        const char* symbol;
        const char* last;
        const char* volume;
    };
    const Case cases[] = {
        {"-2=9;", "", "", "9"},       // ordinals below GetSize read as empty
        {"-1=4;-0=S;", "", "4", "9"}, // -0 is code 0, which no column has
        {"-50=x;", "", "4", "9"},     // beyond the columns: skipped
        {"-2147483648=x;", "", "4", "9"},
        {"77=x;1=T;", "T", "4", "9"},         // unknown code skipped silently
        {"4294967297=x;2=5;", "T", "5", "9"}, // beyond 32 bits: skipped
    };
    s.Insert("K");
    for (const auto& c : cases) {
        s.Update("K", c.update);
        EXPECT_EQ(Get(s, "K", 0), c.symbol) << c.update;
        EXPECT_EQ(Get(s, "K", 1), c.last) << c.update;
        EXPECT_EQ(Get(s, "K", 2), c.volume) << c.update;
    }
}

TEST(WRsetRecords, GetDataBoundsAndEmptyValues) {
    Quotes s;
    s.SetAutoReset(0); // the insert's dirty list stays to be read
    WRecord* rec = s.Insert("K", "2=;");
    // Ordinal 0 lies below GetSize, so an empty value there is not stored and reads as empty.
    EXPECT_EQ(rec->GetSize(), 2);
    EXPECT_EQ(Get(s, "K", 0), "");
    EXPECT_EQ(Get(s, "K", 1), "");
    EXPECT_EQ(Get(s, "K", 2), "<none>"); // at GetSize
    EXPECT_EQ(Get(s, "K", 3), "<none>"); // beyond the columns
    EXPECT_EQ(Get(s, "K", -1), "<none>");
    EXPECT_EQ(Get(s, "Z", 0), "<none>");
    EXPECT_EQ(rec->GetDirtyList(), (std::vector<int>{1}));
    s.Update("K", "1=;");
    EXPECT_EQ(rec->GetCount(), 1);
    EXPECT_EQ(rec->GetData(2), "");
    EXPECT_EQ(rec->GetCols(), 3);
    WRecord orphan;
    EXPECT_EQ(orphan.Update("1=x;"), 1);
    EXPECT_EQ(orphan.GetCount(), 0);
    EXPECT_EQ(orphan.Update("x;"), 0);
}

TEST(WRsetRecords, CallbackUpdatingItsRecordGetsNoNestedEvent) {
    Quotes s;
    Recorder r(s);
    r.action = [&](unsigned long ev, WRecord* rec) {
        if (ev == WatchInsert || ev == WatchUpdate) {
            EXPECT_EQ(s.Update(rec->GetKey(), "3=42;"), 1);
        }
    };
    s.Insert("A", "2=1;");
    EXPECT_EQ(Get(s, "A", 2), "42");
    EXPECT_EQ(r.Events(), "3:A ");
    s.Update("A", "2=2;");
    EXPECT_EQ(r.Events(), "3:A 5:A ");
    EXPECT_EQ(s.GetRecord("A")->GetDirtyList().size(), 0u);
}

TEST(WRsetRecords, DeletingTheAnnouncedRecordIsCarriedOutAfterTheAnnouncement) {
    struct Case {
        const char* name;
        bool onInsert;
    };
    for (const Case& c : {Case{"insert", true}, Case{"update", false}}) {
        Quotes s;
        Recorder first(s), second(s);
        if (!c.onInsert)
            s.Insert("A", "2=1;");
        first.action = [&](unsigned long ev, WRecord* rec) {
            if (ev == WatchInsert || ev == WatchUpdate) {
                EXPECT_EQ(s.Delete(rec->GetKey()), 1);
                EXPECT_EQ(s.Delete(rec->GetKey()), 0); // already queued
                EXPECT_EQ(s.Update(rec->GetKey(), "3=5;"), 1);
            }
        };
        WRecord* inserted = nullptr;
        if (c.onInsert)
            inserted = s.Insert("A", "2=1;");
        else
            EXPECT_EQ(s.Update("A", "2=2;"), 1);
        EXPECT_EQ(inserted, nullptr) << c.name;
        EXPECT_EQ(s.Exists("A"), 0) << c.name;
        EXPECT_EQ(s.GetCount(), 0) << c.name;
        // The second subscriber still saw the live record, then its deletion.
        const char* want = c.onInsert ? "3:A 9:A " : "3:A 5:A 9:A ";
        EXPECT_EQ(second.Events(), want) << c.name;
    }
}

TEST(WRsetRecords, DeleteAllSurvivesCallbacksThatChangeTheSet) {
    Quotes s;
    for (int i = 0; i < 40; ++i)
        s.Insert("K" + std::to_string(i), "2=1;");
    Recorder r(s);
    std::set<std::string> deleted;
    int inserted = 0, byCallback = 0;
    r.action = [&](unsigned long ev, WRecord* rec) {
        if (ev != WatchDelete)
            return;
        deleted.insert(rec->GetKey());
        if (rec->GetKey() == "K7") {
            byCallback += s.Delete("K8"); // other records deleted inside event 9
            byCallback += s.Delete("K9");
        }
        if (inserted < 3)
            s.Insert("N" + std::to_string(inserted++), "2=1;");
    };
    int n = s.DeleteAll();
    // Every original record went exactly once; records added meanwhile stay.
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(deleted.count("K" + std::to_string(i))) << i;
    EXPECT_EQ(n + byCallback, 40);
    int nines = 0;
    for (const auto& e : r.seen)
        nines += e.event == WatchDelete;
    EXPECT_EQ(nines, 40);
    EXPECT_EQ(s.GetCount(), 3);
    EXPECT_EQ(s.DeleteAll(), 3);
}

TEST(WRsetRecords, OldValuesAndCopyOld) {
    Quotes s;
    s.Insert("A", "1=AAA;2=10;");
    std::string seenOld;
    WRecord2 copy;
    Recorder r(s);
    r.action = [&](unsigned long ev, WRecord* rec) {
        if (ev != WatchUpdate)
            return;
        auto* r2 = static_cast<WRecord2*>(rec);
        std::string v = "untouched";
        EXPECT_EQ(r2->GetOldValue(0, v), 0);
        EXPECT_EQ(v, "untouched");
        EXPECT_EQ(r2->GetOldValue(1, v), 1);
        seenOld = v;
        EXPECT_EQ(r2->GetOldValue(2, v), 1);
        EXPECT_EQ(v, ""); // it had no value
        copy.RemoveAll();
        r2->CopyOld(copy);
    };
    s.Update("A", "2=11;3=5;2=12;"); // the first saved old value per ordinal is kept
    EXPECT_EQ(seenOld, "10");
    EXPECT_EQ(copy.GetAt(0), "AAA");
    EXPECT_EQ(copy.GetAt(1), "10");
    std::string v;
    EXPECT_EQ(copy.Lookup(2, v), 1); // an empty old value is written into the copy too
    EXPECT_EQ(v, "");
    auto* a = static_cast<WRecord2*>(s.GetRecord("A"));
    EXPECT_EQ(a->GetOldValue(1, v), 0); // reset after the event
}

// The changed list and the old values of one update never show in the event of another:
// not for a record updated inside another record's event, nor for the updates after it.
TEST(WRsetRecords, EachEventShowsOnlyItsOwnRecordsChanges) {
    Quotes s;
    s.Insert("A", "2=10;");
    s.Insert("B", "2=20;3=7;");
    Recorder r(s);
    std::vector<std::string> olds; // key: the old Last its event shows, "-" for none
    r.action = [&](unsigned long ev, WRecord* rec) {
        if (ev != WatchUpdate)
            return;
        auto* r2 = static_cast<WRecord2*>(rec);
        std::string v;
        olds.push_back(rec->GetKey() + ":" + (r2->GetOldValue(1, v) ? v : "-"));
        if (rec->GetKey() == "A" && olds.size() == 1) {
            s.Update("B", "2=21;");
            EXPECT_EQ(rec->GetDirtyList(), (std::vector<int>{1}));
            EXPECT_EQ(r2->GetOldValue(1, v), 1);
            EXPECT_EQ(v, "10");
            EXPECT_EQ(r2->GetOldValue(2, v), 0);
        }
    };
    s.Update("A", "2=11;");
    s.Update("B", "3=8;");
    s.Update("A", "2=12;3=1;");
    s.Update("B", "2=22;");
    EXPECT_EQ(r.Events(), "5:A 5:B 5:B 5:A 5:B ");
    ASSERT_EQ(r.seen.size(), 5u);
    const std::vector<std::vector<int>> dirty = {{1}, {1}, {2}, {1, 2}, {1}};
    for (std::size_t i = 0; i < dirty.size(); ++i)
        EXPECT_EQ(r.seen[i].dirty, dirty[i]) << i;
    EXPECT_EQ(olds, (std::vector<std::string>{"A:10", "B:20", "B:-", "A:11", "B:21"}));
    EXPECT_EQ(Get(s, "B", 1), "22");
    EXPECT_EQ(Get(s, "B", 2), "8");
}

// Values held apart do what the same pairs in an update text do: stores, dirty lists, old
// values, events, codes no column has and negative codes; and they are stored as given.
TEST(WRsetRecords, ValuesHeldApartUpdateAsTheirUpdateText) {
    struct Step {
        std::vector<CodedValue> values;
        const char* text;
    };
    const Step steps[] = {
        {{{2, "11"}, {3, "5"}, {2, "12"}}, "2=11;3=5;2=12;"}, // first old value per ordinal kept
        {{{2, "12"}}, "2=12;"},                               // unchanged: empty dirty list
        {{{77, "x"}, {1, "BBB"}}, "77=x;1=BBB;"},             // unknown code skipped
        {{{-2, "9"}, {3, ""}}, "-2=9;3=;"},                   // ordinal code, emptied value
        {{{2, "1234.5678"}, {1, "B"}}, "2=1234.5678;1=B;"},   // other lengths move the store
    };
    Quotes byText, byValues;
    byText.Insert("A", "1=AAA;2=10;");
    byValues.Insert("A", "1=AAA;2=10;");
    std::vector<std::string> oldByText, oldByValues;
    const auto olds = [](std::vector<std::string>& out) {
        return [&out](unsigned long, WRecord* rec) {
            std::string line;
            for (int ordinal = 0; ordinal < 3; ++ordinal) {
                std::string v = "-";
                static_cast<WRecord2*>(rec)->GetOldValue(ordinal, v);
                line += v + "|";
            }
            out.push_back(line);
        };
    };
    Recorder textEvents(byText), valueEvents(byValues);
    textEvents.action = olds(oldByText);
    valueEvents.action = olds(oldByValues);
    for (const Step& step : steps) {
        EXPECT_EQ(byText.Update("A", step.text), 1);
        EXPECT_EQ(byValues.Update("A", std::span<const CodedValue>(step.values)), 1);
        for (int ordinal = 0; ordinal < 3; ++ordinal)
            EXPECT_EQ(Get(byValues, "A", ordinal), Get(byText, "A", ordinal)) << step.text;
        ASSERT_EQ(valueEvents.seen.size(), textEvents.seen.size()) << step.text;
        EXPECT_EQ(valueEvents.seen.back().dirty, textEvents.seen.back().dirty) << step.text;
        EXPECT_EQ(oldByValues.back(), oldByText.back()) << step.text;
    }
    EXPECT_EQ(byValues.GetRecord("A")->GetEncoded(), byText.GetRecord("A")->GetEncoded());
    // No update-text reading: quotes and ';' stay as they are.
    const std::vector<CodedValue> raw = {{1, "'x;y'"}};
    EXPECT_EQ(byValues.Update("A", std::span<const CodedValue>(raw)), 1);
    EXPECT_EQ(Get(byValues, "A", 0), "'x;y'");
    EXPECT_EQ(byValues.Update("B", std::span<const CodedValue>(raw)), 0); // absent key
}

namespace {

// Stands in for the formula engine: writes the length of column 0 into its own column.
struct LengthColumn : FormulaColumnBase {
    int ordinal = -1;
    static int recomputes;
    int Init(int ord, const std::string&, WRset*) override {
        ordinal = ord;
        return 1;
    }
    int Recompute(WRecord* record, int all) override {
        ++recomputes;
        if (!all) {
            bool touched = false;
            for (int o : record->GetDirtyList())
                touched |= o == 0;
            if (!touched)
                return 0;
        }
        record->Update("-" + std::to_string(ordinal) + "=" +
                       std::to_string(record->GetAt(0).size()) + ";");
        return 1;
    }
};
int LengthColumn::recomputes = 0;

} // namespace

TEST(WRsetRecords, FormulaColumnsRecomputeBeforeTheEventAndKeepFirstOldValues) {
    const WRset::FormulaMaker engine = WRset::GetFormulaMaker();
    WRset::SetFormulaMaker(
        []() -> std::unique_ptr<FormulaColumnBase> { return std::make_unique<LengthColumn>(); });
    WRset s;
    kelmora::testing::AddColumns(s, {{"Name", 0}, {"Other", 0}});
    EXPECT_EQ(s.AddColumn(-1, "Len(Name) NameLen", 1), 2);
    WRset::SetFormulaMaker(engine);
    Recorder r(s);
    std::string oldName, oldLen;
    r.action = [&](unsigned long ev, WRecord* rec) {
        if (ev == WatchUpdate) {
            static_cast<WRecord2*>(rec)->GetOldValue(0, oldName);
            static_cast<WRecord2*>(rec)->GetOldValue(2, oldLen);
        }
    };
    s.Insert("A", "1=abc;");
    EXPECT_EQ(Get(s, "A", 2), "3");
    EXPECT_EQ(r.seen[0].dirty, (std::vector<int>{0, 2}));
    s.GetRecord("A")->ResetUpdates();
    s.Update("A", "2=x;");
    EXPECT_EQ(r.seen[1].dirty, (std::vector<int>{1}));
    s.Update("A", "1=abcdef;");
    EXPECT_EQ(Get(s, "A", 2), "6");
    EXPECT_EQ(r.seen[2].dirty, (std::vector<int>{0, 2}));
    EXPECT_EQ(oldName, "abc"); // the recomputation did not wipe the triggering update's old value
    EXPECT_EQ(oldLen, "3");
}

namespace {

// Stands in for the formula engine: copies column 0 into its own column, as one pair written
// directly (WRecord::UpdatePair) or through the pair's update text.
struct EchoColumn : FormulaColumnBase {
    static bool direct;
    bool viaPair = direct;
    int ordinal = -1;
    std::string scratch;
    int Init(int ord, const std::string&, WRset*) override {
        ordinal = ord;
        return 1;
    }
    int Recompute(WRecord* record, int) override {
        const std::string value = record->GetAt(0);
        if (viaPair) {
            record->UpdatePair(-ordinal, value, scratch);
        } else {
            std::string text;
            UpdateString::AppendPair(text, -ordinal, value);
            record->Update(text);
        }
        return 1;
    }
};
bool EchoColumn::direct = false;

} // namespace

// A pair written directly does what its update text does: the same stored bytes, events,
// changed lists and old values, over plain values, values the text would lose quotes or
// carets of, empty values and an ordinal written twice in one update.
TEST(WRsetRecords, OnePairUpdatesAsItsUpdateText) {
    const char* const steps[] = {
        "1=ABC;",       // plain
        "1=ABC;",       // unchanged: the copy changes nothing either
        "1=''q'';",     // Name 'q': its text loses the quotes
        "1='';",        // two quotes only: kept
        "1=;",          // empty
        "1=a^b;",       // Name a;b: travels as a caret
        "-2=zz;1=XY;",  // the copy's ordinal written by the update, then by the copy
        "1=1234.5678;", // another length
        "1=\x1Dx\x1E;", // the store's own bytes
    };
    const WRset::FormulaMaker engine = WRset::GetFormulaMaker();
    WRset::SetFormulaMaker(
        []() -> std::unique_ptr<FormulaColumnBase> { return std::make_unique<EchoColumn>(); });
    WRset byText, byPair;
    for (WRset* s : {&byText, &byPair}) {
        EchoColumn::direct = s == &byPair;
        s->AddColumn(1, "Name", 0);
        s->AddColumn(2, "Other", 0);
        ASSERT_EQ(s->AddColumn(-1, "Echo(Name) Copy", 0), 2);
    }
    WRset::SetFormulaMaker(engine);
    const auto olds = [](std::vector<std::string>& out) {
        return [&out](unsigned long, WRecord* rec) {
            std::string line = rec->GetEncoded() + "|";
            for (int ordinal = 0; ordinal < 3; ++ordinal) {
                std::string v = "-";
                static_cast<WRecord2*>(rec)->GetOldValue(ordinal, v);
                line += v + "|";
            }
            out.push_back(line);
        };
    };
    std::vector<std::string> seenByText, seenByPair;
    Recorder textEvents(byText), pairEvents(byPair);
    textEvents.action = olds(seenByText);
    pairEvents.action = olds(seenByPair);
    byText.Insert("A", "2=o;");
    byPair.Insert("A", "2=o;");
    for (const char* step : steps) {
        EXPECT_EQ(byPair.Update("A", step), byText.Update("A", step)) << step;
        ASSERT_EQ(pairEvents.seen.size(), textEvents.seen.size()) << step;
        EXPECT_EQ(pairEvents.seen.back().dirty, textEvents.seen.back().dirty) << step;
        EXPECT_EQ(seenByPair.back(), seenByText.back()) << step;
    }
    EXPECT_EQ(pairEvents.Events(), textEvents.Events());
    EXPECT_EQ(Get(byPair, "A", 2), "\x1Dx\x1E");

    // A record of no kind that keeps old values, the same ordinal twice.
    struct Pair {
        int code;
        const char* value;
    };
    const Pair pairs[] = {{2, "x"}, {2, "'y'"}, {2, ""}, {2, "u;v^w"}, {2, "z"}, {9, "none"}};
    WRecord direct("K", &byPair), text("K", &byPair);
    std::string scratch;
    for (const Pair& p : pairs) {
        direct.UpdatePair(p.code, p.value, scratch);
        std::string update;
        UpdateString::AppendPair(update, p.code, p.value);
        text.Update(update);
        EXPECT_EQ(direct.GetEncoded(), text.GetEncoded()) << p.value;
        EXPECT_EQ(direct.GetDirtyList(), text.GetDirtyList()) << p.value;
    }
}

// DataView reads what GetData reads (empty where GetData gives 0): values the store keeps as
// they are, values with its own separator bytes (held escaped), lookups, and every bound.
TEST(WRsetRecords, DataViewReadsWhatGetDataReads) {
    WRset names;
    kelmora::testing::RegisterSet(names, "DvNames", {{"Id", 0}, {"Name", 0}},
                                  {{"S1", "1=S1;2=Fi\x1Erst;"}});
    Quotes s;
    ASSERT_EQ(s.AddLookupColumn("Name", "DvNames.Name", "Symbol"), 3);
    s.Insert("A", "1=S1;2=12.5;");
    WRecord* rec = s.Insert("B");
    rec->SetAt(0, std::string("x\x1Dy\x1Cz"));
    rec->SetAt(2, "7");
    s.Insert("C", "2=;");
    for (const char* key : {"A", "B", "C"}) {
        const WRecord* r = s.GetRecord(key);
        for (int ordinal = -1; ordinal <= 5; ++ordinal) {
            std::string expected;
            if (!s.GetData(r, ordinal, expected))
                expected.clear();
            std::string scratch = "stale";
            EXPECT_EQ(s.DataView(r, ordinal, scratch), expected) << key << " " << ordinal;
        }
    }
    std::string scratch;
    EXPECT_EQ(s.DataView(nullptr, 0, scratch), "");
    EXPECT_EQ(s.DataView(s.GetRecord("A"), 3, scratch), "Fi\x1Erst");
    WRset::Unregister("DvNames");
}

TEST(WRsetRegistry, NamesAreUpperCased) {
    Quotes a, b;
    EXPECT_EQ(WRset::Register(&a, "RegQuotes"), 1);
    EXPECT_EQ(WRset::Register(&b, "REGQUOTES"), 0);
    EXPECT_EQ(WRset::Register(nullptr, "RegNull"), 0);
    EXPECT_EQ(WRset::GetEntity("regquotes"), &a);
    EXPECT_EQ(WRset::GetEntity("RegOther"), nullptr);
    EXPECT_EQ(WRset::Unregister("RegQuotes"), 1);
    EXPECT_EQ(WRset::Unregister("RegQuotes"), 0);
    EXPECT_EQ(WRset::GetEntity("REGQUOTES"), nullptr);
}

TEST(WRsetRegistry, DestroyedSetLeavesTheRegistryAndTellsItsWatchers) {
    std::vector<std::string> log;
    WatchList list;
    {
        Quotes s;
        ASSERT_EQ(WRset::Register(&s, "RegGone"), 1);
        s.Insert("A", "2=1;");
        list.Add(s.Watch(
            1,
            [](long, unsigned long ev, void* ctx, void*, void* item, void*) {
                auto* l = static_cast<WatchList*>(ctx);
                EXPECT_EQ(ev,
                          static_cast<unsigned long>(WatchGoingAway)); // no event 9 for its records
                EXPECT_EQ(WRset::GetEntity("RegGone"), nullptr);
                l->Remove(item, 1);
                return 0;
            },
            &list));
    }
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(WRset::GetEntity("RegGone"), nullptr);
}

TEST(WRsetRegistry, StaticLookupByColumnPath) {
    Quotes s;
    WRset::Register(&s, "RegLook");
    s.Insert("AAA", "1=Alpha;2=3.5;");
    struct Case {
        const char* column;
        const char* key;
        int found;
        const char* value;
    };
    const Case cases[] = {
        {"RegLook.Symbol", "AAA", 1, "Alpha"}, {"reglook.LAST", "AAA", 1, "3.5"},
        {"RegLook.Volume", "AAA", 0, "-"}, // beyond the record's size
        {"RegLook.Symbol", "aaa", 0, "-"}, // keys are case-sensitive
        {"RegLook.Nope", "AAA", 0, "-"},       {"Missing.Symbol", "AAA", 0, "-"},
        {"RegLookSymbol", "AAA", 0, "-"},      {"RegLook.Symbol.x", "AAA", 0, "-"},
    };
    for (const auto& c : cases) {
        std::string v = "-";
        EXPECT_EQ(WRset::Lookup(c.column, c.key, v), c.found) << c.column;
        EXPECT_EQ(v, c.value) << c.column;
    }
    WRset::Unregister("RegLook");
}

TEST(WRsetLookupColumns, ReadThroughTheKeyColumn) {
    WRset symbols;
    kelmora::testing::RegisterSet(symbols, "LkSymbols", {{"Id", 0}, {"Name", 0}, {"Cap", 1}},
                                  {{"S1", "1=S1;2=First;3=100;"}, {"S2", "1=S2;2=Second;3=200;"}});

    WRset trades;
    trades.AddColumn(10, "Sym", 0);
    trades.AddColumn(11, "Price", 1);
    EXPECT_EQ(trades.AddLookupColumn("SymName", "LkSymbols.Name", "Sym"), 2);
    EXPECT_EQ(trades.AddLookupColumn("SymCap", "LkSymbols.Cap", "10"), 3); // key column by code
    EXPECT_EQ(trades.AddLookupColumn("symname", "LkSymbols.Name", "Sym"), -1);
    EXPECT_EQ(trades.AddLookupColumn("NoKey", "LkSymbols.Name", "Nope"), -1);
    EXPECT_EQ(trades.AddLookupColumn("NoSet", "Absent.Name", "Sym"), 4);
    EXPECT_EQ(trades.AddLookupColumn("NoCol", "LkSymbols.Nope", "Sym"), 5);
    EXPECT_EQ(trades.GetColumnType(3), 1);
    EXPECT_EQ(trades.GetColumnType(4), 0);
    EXPECT_EQ(trades.GetColumnType(5), -1);
    EXPECT_EQ(trades.GetColOrd(-2), 2);
    EXPECT_EQ(trades.GetColumnDef(0)->dependents, (std::vector<std::int32_t>{2, 3, 4, 5}));

    Recorder r(trades);
    std::string oldName;
    r.action = [&](unsigned long ev, WRecord* rec) {
        if (ev == WatchUpdate)
            static_cast<WRecord2*>(rec)->GetOldValue(2, oldName);
    };
    trades.Insert("T1", "10=S1;11=5;");
    EXPECT_EQ(Get(trades, "T1", 2), "First");
    EXPECT_EQ(Get(trades, "T1", 3), "100");
    EXPECT_EQ(Get(trades, "T1", 4), "<none>");
    EXPECT_EQ(Get(trades, "T1", 5), "<none>");
    trades.GetRecord("T1")->ResetUpdates(); // an insert leaves its columns listed
    trades.Update("T1", "10=S2;");
    EXPECT_EQ(r.seen[1].dirty, (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(oldName, "First"); // read through the key as it was
    EXPECT_EQ(Get(trades, "T1", 2), "Second");
    trades.Update("T1", "10=S9;");
    EXPECT_EQ(Get(trades, "T1", 2), "<none>");
    WRset::Unregister("LkSymbols");
    trades.Update("T1", "10=S1;");
    EXPECT_EQ(Get(trades, "T1", 2), "<none>");
}

TEST(WRsetLookupColumns, LookupsThatReadBackIntoEachOtherEnd) {
    WRset a, b;
    a.AddColumn(1, "K", 0);
    b.AddColumn(1, "K", 0);
    WRset::Register(&a, "LoopA");
    WRset::Register(&b, "LoopB");
    a.AddLookupColumn("X", "LoopB.Y", "K");
    b.AddLookupColumn("Y", "LoopA.X", "K");
    a.Insert("k", "1=k;");
    b.Insert("k", "1=k;");
    std::string v = "-";
    EXPECT_EQ(a.GetData("k", 1, v), 0);
    WRset::Unregister("LoopA");
    WRset::Unregister("LoopB");
}

TEST(WRsetRecords, UpdateReferenceFollowsItsColumn) {
    WRset s;
    kelmora::testing::AddColumns(s, {{"Id", 0}, {"Update_Number", 1}});
    s.Insert("A");
    struct Case {
        const char* value;
        std::uint32_t ref;
    };
    const Case cases[] = {
        {"500", 500},
        {"400", 500},
        {"600", 600},
        {"-1", 0},
        {"7", 7},
        {"4294967295", 2147483647}, // read as a 32-bit long: saturates, does not reset
        {"-1", 0},
        {"x", 0},
        {"  12abc", 12},
    };
    for (const auto& c : cases) {
        s.Update("A", std::string("2=") + c.value + ";");
        EXPECT_EQ(s.GetUpdateRef(), c.ref) << c.value;
    }
}

TEST(WRsetRecords, AutoResetOffKeepsTheDirtyList) {
    Quotes s;
    s.SetAutoReset(0);
    s.Insert("A", "2=1;");
    s.Update("A", "3=1;");
    EXPECT_EQ(s.GetRecord("A")->GetDirtyList(), (std::vector<int>{1, 2}));
}

TEST(WRsetRecords, WalkSurvivesInsertsAndDeletes) {
    Quotes s;
    for (int i = 0; i < 10; ++i)
        s.Insert("K" + std::to_string(i));
    std::set<std::string> seen;
    Position pos = s.GetStartPosition();
    int steps = 0;
    while (pos && steps++ < 100) {
        WRecord* r = s.GetNextRecord(pos);
        ASSERT_NE(r, nullptr);
        seen.insert(r->GetKey());
        if (steps == 3) {
            s.Delete("K0");
            s.Delete("K9");
            s.Insert("N");
        }
    }
    EXPECT_EQ(pos, 0);
    EXPECT_GE(seen.size(), 8u);
}

// Keys against a plain model through many inserts and deletes, so records stay reachable as the
// set grows and shrinks.
TEST(WRsetRecords, KeysStayReachableThroughInsertsAndDeletes) {
    WRset s;
    s.AddColumn(1, "V", 0);
    std::set<std::string> model;
    std::uint32_t seed = 7;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 20000; ++step) {
        std::string key = "K" + std::to_string(next(700));
        if (next(3) == 0) {
            EXPECT_EQ(s.Delete(key), model.erase(key) ? 1 : 0) << step;
        } else {
            WRecord* r = s.Insert(key, "1=" + key + ";");
            EXPECT_EQ(r != nullptr, model.insert(key).second) << step;
        }
        if (step % 500 == 0) {
            ASSERT_EQ(s.GetCount(), static_cast<int>(model.size()));
            for (int k = 0; k < 700; ++k) {
                std::string probe = "K" + std::to_string(k);
                ASSERT_EQ(s.Exists(probe), model.count(probe) ? 1 : 0) << probe;
            }
        }
    }
    int walked = 0;
    for (Position pos = s.GetStartPosition(); pos;) {
        WRecord* r = s.GetNextRecord(pos);
        EXPECT_TRUE(model.count(r->GetKey()));
        EXPECT_EQ(r->GetAt(0), r->GetKey());
        ++walked;
    }
    EXPECT_EQ(walked, static_cast<int>(model.size()));
    EXPECT_EQ(s.DeleteAll(), static_cast<int>(model.size()));
    EXPECT_EQ(s.GetCount(), 0);
}
