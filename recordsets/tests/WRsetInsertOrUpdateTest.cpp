// InsertOrUpdate, over an update text and over values held apart, against Exists then Update
// or Insert: the same results, records, events, dirty lists and old values.
#include "recordsets/records/WRset.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

using namespace kelmora;

namespace {

// A quote table with a computed column: the length of Symbol, in the column that follows.
struct LengthOfSymbol : FormulaColumnBase {
    int ordinal = -1;
    int Init(int ord, const std::string&, WRset*) override {
        ordinal = ord;
        return 1;
    }
    int Recompute(WRecord* record, int) override {
        record->Update("-" + std::to_string(ordinal) + "=" +
                       std::to_string(record->GetAt(0).size()) + ";");
        return 1;
    }
};

std::unique_ptr<FormulaColumnBase> MakeLength() {
    return std::make_unique<LengthOfSymbol>();
}

struct Quotes : WRset {
    Quotes() {
        AddColumn(1, "Symbol", 0);
        AddColumn(2, "Last", 1);
        AddColumn(3, "Volume", 1);
        FormulaMaker saved = GetFormulaMaker();
        SetFormulaMaker(&MakeLength);
        AddColumn(-1, "Len Len", 1);
        SetFormulaMaker(saved);
    }
};

// Every event as "event key dirty-ordinals old-values", and the record's stored bytes.
struct Log {
    std::vector<std::string> lines;
    std::function<void(unsigned long, WRecord*)> action;
    static int Callback(long, unsigned long event, void* ctx, void*, void* item, void*) {
        auto* self = static_cast<Log*>(ctx);
        if (event == WatchGoingAway)
            return 0;
        auto* rec = static_cast<WRecord2*>(item);
        std::string line = std::to_string(event) + " " + rec->GetKey() + " [";
        for (int o : rec->GetDirtyList())
            line += std::to_string(o) + ",";
        line += "] ";
        for (int o = 0; o < 4; ++o) {
            std::string v = "-";
            rec->GetOldValue(o, v);
            line += v + "|";
        }
        self->lines.push_back(line + " " + rec->GetEncoded());
        if (self->action)
            self->action(event, rec);
        return 0;
    }
};

std::string Dump(const WRset& s) {
    std::string out;
    Position pos = s.GetStartPosition();
    while (WRecord* r = s.GetNextRecord(pos)) {
        out += r->GetKey() + ":";
        for (int o = 0; o < s.GetColumnCount(); ++o) {
            std::string v;
            s.GetData(r, o, v);
            out += v + "|";
        }
        out += "\n";
    }
    return out;
}

TEST(WRsetInsertOrUpdate, MatchesExistsThenUpdateOrInsert) {
    struct Step {
        const char* key;
        std::vector<CodedValue> values; // as the text reads them
        const char* text;
    };
    const Step steps[] = {
        {"A", {{1, "AAA"}, {2, "10"}}, "1=AAA;2=10;"},             // insert
        {"A", {{2, "11"}, {3, "5"}, {2, "12"}}, "2=11;3=5;2=12;"}, // update, first old kept
        {"A", {{2, "12"}}, "2=12;"},                               // unchanged
        {"B", {}, ""},                                             // insert of nothing
        {"B", {{1, "x;y"}, {77, "z"}}, "1='x^y';77=z;"},           // quotes, ';', no column
        {"A", {{-2, "9"}, {1, ""}}, "-2=9;1=;"},                   // ordinal code, emptied
        {"C", {{1, "it's"}, {3, "'7'"}}, "1='it's';3=''7'';"},     // quotes kept inside
    };
    Quotes byCheck, byText, byValues;
    Log checkLog, textLog, valueLog;
    for (auto [set, log] : {std::pair{&byCheck, &checkLog}, std::pair{&byText, &textLog},
                            std::pair{&byValues, &valueLog}})
        set->Watch(1, &Log::Callback, log);
    for (const Step& step : steps) {
        const std::string key = step.key;
        int want = byCheck.Exists(key) ? byCheck.Update(key, step.text)
                                       : (byCheck.Insert(key, step.text) ? 1 : 0);
        EXPECT_EQ(byText.InsertOrUpdate(key, step.text), want) << step.text;
        EXPECT_EQ(byValues.InsertOrUpdate(key, std::span<const CodedValue>(step.values)), want)
            << step.text;
        EXPECT_EQ(Dump(byText), Dump(byCheck)) << step.text;
        EXPECT_EQ(Dump(byValues), Dump(byCheck)) << step.text;
    }
    EXPECT_EQ(textLog.lines, checkLog.lines);
    EXPECT_EQ(valueLog.lines, checkLog.lines);
    EXPECT_EQ(checkLog.lines.size(), 7u);
}

// A watcher that deletes the record it is told of: an insert then gives 0 and leaves no
// record, an update gives its result and the record goes.
TEST(WRsetInsertOrUpdate, ARecordDeletedByItsWatcher) {
    Quotes set;
    Log log;
    log.action = [&set](unsigned long, WRecord* rec) { set.Delete(rec->GetKey()); };
    set.Watch(1, &Log::Callback, &log);
    const std::vector<CodedValue> values = {{1, "AAA"}};
    EXPECT_EQ(set.InsertOrUpdate("A", std::span<const CodedValue>(values)), 0);
    EXPECT_EQ(set.GetCount(), 0);
    log.action = nullptr;
    set.InsertOrUpdate("A", "1=AAA;");
    log.action = [&set](unsigned long, WRecord* rec) { set.Delete(rec->GetKey()); };
    EXPECT_EQ(set.InsertOrUpdate("A", "2=3;"), 1);
    EXPECT_EQ(set.GetCount(), 0);
}

} // namespace
