// Memory tables loaded, refreshed and mirrored through the real driver on a SQLite file; the
// file is checked afterwards with SQLite's own interface.

#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "DriverDatabase.h"
#include "platform/core/EventLoop.h"
#include "platform/core/tests/MessageRecorder.h"
#include "recordsets/database/DllMan.h"
#include "recordsets/database/MemTable.h"
#include "recordsets/database/XDb.h"

using namespace kelmora;
using kelmora_test::LogCapture;
using Rows = std::vector<std::vector<std::string>>;

namespace {
// The field order fixes the column codes 0 to 6 that the tests use in texts such as "2=12.75;".
// Two fields are renamed, Isin to SymbolID and Currency to CurCode, so writing back to the
// database needs a mapping for them.
const char* kLoadQuery =
    "select Isin as SymbolID, Name, Last, Currency as CurCode, Stamp, UpdNo, Deleted from Symbols"
    " order by UpdNo";

// The symbol table of a local database, as the workstation keeps it.
struct SymbolDatabase : kelmora_test::DriverDatabase {
    // The names hold a semicolon and quotes in awkward places to try the text handling on the way
    // in. The update numbers run from 1 to 5, so changes made by the tests use higher ones.
    SymbolDatabase()
        : DriverDatabase("create table Symbols(Isin varchar(12) primary key, Name varchar(40),"
                         " Last double, Currency varchar(3), Stamp datetime, UpdNo integer,"
                         " Deleted integer);"
                         "insert into Symbols values('AAA', 'Alpha;Beta', 10.5, 'USD',"
                         " '2026-01-02 10:11:12', 1, 0);"
                         "insert into Symbols values('BBB', '''quoted''', 20, 'EUR', null, 2, 0);"
                         "insert into Symbols values('CCC', '''open', 30, 'EUR', null, 3, 0);"
                         "insert into Symbols values('DDD', 'O''Neil', 40, 'USD', null, 4, 0);"
                         "insert into Symbols values('EEE', '''', 50, 'JOD', null, 5, 0);") {
        EXPECT_NE(db, nullptr);
    }
};

std::string Value(const MemTable& t, const std::string& key, const std::string& column) {
    // Lookup leaves the text alone when it finds nothing, so this marker tells a missing record or
    // column from an empty value.
    std::string v = "<absent>";
    t.Lookup(key, column, v);
    return v;
}

// Every event of a set as "<event>:<key>".
struct EventLog {
    // The object's address is the watch context, so a log must stay where it was built while the
    // watch is set.
    explicit EventLog(WRset& set) : set(set) { handle = set.Watch(1, &EventLog::OnEvent, this); }
    // Ends the watch before the log goes. A log is declared after its table so that it is
    // destroyed first, while the set still exists.
    ~EventLog() { set.WatchRemove(handle); }
    static int OnEvent(long, unsigned long event, void* context, void*, void* item, void*) {
        auto* self = static_cast<EventLog*>(context);
        // The going-away event and events without a record have no key to note, so they are
        // skipped.
        if (event != WatchGoingAway && item)
            self->events.push_back(std::to_string(event) + ":" +
                                   static_cast<WRecord*>(item)->GetKey());
        return 0;
    }
    WRset& set;
    void* handle = nullptr;
    std::vector<std::string> events;
};

// A manual event loop as the current one while it lives.
struct CurrentLoop {
    // Tables set their timers on the current loop, so this has to exist before SetTimerUpdate is
    // called. Declared before the table, it also outlives it, and the table can still remove its
    // timer.
    CurrentLoop() { platform::EventLoop::SetCurrent(&loop); }
    ~CurrentLoop() { platform::EventLoop::SetCurrent(nullptr); }
    platform::ManualLoop loop;
};
} // namespace

TEST(MemTableLoad, EveryRowBecomesARecordWithItsTextsIntact) {
    SymbolDatabase d;
    MemTable t;
    t.keyColumn = "symbolid"; // letter case does not matter
    // The result is the number of records made, one for each of the five rows.
    EXPECT_EQ(t.Load(d.db.get(), kLoadQuery), 5);
    EXPECT_EQ(t.GetKeyField(), 0);
    // Column codes are the field indices; driver types map to column types.
    struct Col {
        const char* name;
        int code;
        // In this table the varchar fields give 0, the double and integer fields 1 and the
        // datetime field 2.
        int type;
    } cols[] = {{"SymbolID", 0, 0}, {"Name", 1, 0},  {"Last", 2, 1},   {"CurCode", 3, 0},
                {"Stamp", 4, 2},    {"UpdNo", 5, 1}, {"Deleted", 6, 1}};
    ASSERT_EQ(t.Set().GetColumnCount(), 7);
    for (const Col& c : cols) {
        const ColDef* def = t.Set().GetColumnDef(c.name);
        ASSERT_NE(def, nullptr) << c.name;
        EXPECT_EQ(def->code, c.code) << c.name;
        EXPECT_EQ(def->type, c.type) << c.name;
    }
    // ';' travels as '^' and comes back; a leading quote no longer loses characters.
    struct Case {
        const char* key;
        const char* name;
    } cases[] = {{"AAA", "Alpha;Beta"},
                 {"BBB", "'quoted'"},
                 {"CCC", "'open"},
                 {"DDD", "O'Neil"},
                 {"EEE", "'"}};
    // The texts must equal the stored ones exactly, including a name that is a single quote and
    // one whose opening quote is not closed.
    for (const Case& c : cases)
        EXPECT_EQ(Value(t, c.key, "Name"), c.name) << c.key;
    EXPECT_EQ(Value(t, "AAA", "Last"), "10.5");
    EXPECT_EQ(Value(t, "AAA", "Stamp"), "2026-01-02 10:11:12");
    // A missing column and a missing record both leave the marker in place.
    EXPECT_EQ(Value(t, "AAA", "NoSuchColumn"), "<absent>");
    EXPECT_EQ(Value(t, "ZZZ", "Name"), "<absent>");
    // Loaded once: a second Load does nothing.
    EXPECT_EQ(t.Load(d.db.get(), kLoadQuery), 0);
    EXPECT_EQ(t.Set().GetCount(), 5);
}

TEST(MemTableLoad, AQueryWithoutTheKeyFieldAddsColumnsOnlyAndMayBeRepeated) {
    SymbolDatabase d;
    MemTable t;
    t.keyColumn = "Nope";
    // Without its key field no row can become a record, but the columns are made, and the table
    // does not count as loaded.
    EXPECT_EQ(t.Load(d.db.get(), kLoadQuery), 0);
    EXPECT_EQ(t.Set().GetColumnCount(), 7);
    EXPECT_EQ(t.Set().GetCount(), 0);
    t.keyColumn = "SymbolID";
    EXPECT_EQ(t.Load(d.db.get(), kLoadQuery), 5);
    // Still 7: the second Load finds the columns of the first by name and does not add them twice.
    EXPECT_EQ(t.Set().GetColumnCount(), 7);
    MemTable bad;
    bad.keyColumn = "SymbolID";
    // A query that fails and a null database both give 0, the same result as a load without the
    // key.
    EXPECT_EQ(bad.Load(d.db.get(), "select * from NoSuchTable"), 0);
    EXPECT_EQ(bad.Load(nullptr, kLoadQuery), 0);
}

TEST(MemTableLoad, ADeletedFlagNeedsTheSourceTableAndStartsFromItsHighestNumber) {
    SymbolDatabase d;
    // Lifts one row well above the others, so the starting number must be 41 and not the row count
    // or the 5 of the last inserted row.
    d.file.Exec("update Symbols set UpdNo = 41 where Isin = 'CCC'");
    MemTable t;
    t.SetSpecialColumns("SymbolID", "UpdNo", "Deleted");
    EXPECT_EQ(t.Load(d.db.get(), kLoadQuery), 0); // no source table named
    // Unlike a missing key field, this refusal comes before the columns are made, so the table
    // stays empty and can be loaded once the source is named.
    EXPECT_EQ(t.Set().GetColumnCount(), 0);
    t.sourceTable = "Symbols";
    EXPECT_EQ(t.Load(d.db.get(), kLoadQuery), 5);
    EXPECT_EQ(t.GetLastUpdateNumber(), 41);
}

TEST(MemTableRefresh, TimedRefreshAppliesChangedInsertedAndDeletedRows) {
    SymbolDatabase d;
    CurrentLoop current;
    qebtest::MessageRecorder receiver;
    {
        MemTable t;
        t.SetSpecialColumns("SymbolID", "UpdNo", "Deleted");
        t.sourceTable = "Symbols";
        ASSERT_EQ(t.Load(d.db.get(), kLoadQuery), 5);
        EXPECT_EQ(t.GetLastUpdateNumber(), 5);
        // Percent signs of the query's own stay as written; %% is one percent sign.
        EXPECT_EQ(t.SetTimerUpdate(d.db.get(),
                                   "select Isin as SymbolID, Name, Last, UpdNo, Deleted, 1 as Extra"
                                   " from Symbols where UpdNo > %d and Isin like '%%' and"
                                   " Currency like '%' order by UpdNo",
                                   1000, 0x4321, &receiver),
                  1);
        EXPECT_EQ(t.SetTimerUpdate(d.db.get(), "select 1", 1000, 0, nullptr), 0); // already set
        // Attached after the load, so the five initial inserts are not in the log.
        EventLog log(t.Set());

        // The numbers 6, 7 and 8 fix the order in which the refresh applies the three changes.
        d.file.Exec("update Symbols set Name = 'Alpha2', UpdNo = 6 where Isin = 'AAA';"
                    "insert into Symbols values('ZZZ', 'Zed', 1.25, 'USD', null, 7, 0);"
                    "update Symbols set Deleted = 1, UpdNo = 8 where Isin = 'BBB';");
        // One unit short of the interval, so nothing may have happened yet.
        current.loop.Advance(999);
        EXPECT_TRUE(log.events.empty());
        current.loop.Advance(1);
        // An update is event 5, an insert 3 and a delete 9. They come in update-number order
        // because the query sorts by it.
        EXPECT_EQ(log.events, (std::vector<std::string>{"5:AAA", "3:ZZZ", "9:BBB"}));
        // The row flagged as deleted counts too. Had the number stopped at 7, the next refresh
        // would fetch that row again.
        EXPECT_EQ(t.GetLastUpdateNumber(), 8);
        EXPECT_EQ(Value(t, "AAA", "Name"), "Alpha2");
        EXPECT_EQ(Value(t, "ZZZ", "Last"), "1.25");
        // The column exists from the load, so the new record answers with an empty text and not
        // with the absent marker.
        EXPECT_EQ(Value(t, "ZZZ", "CurCode"), ""); // not in the refresh query
        EXPECT_FALSE(t.Set().Exists("BBB"));

        // Only newer rows come back.
        log.events.clear();
        // The second tick asks for numbers above 8 and finds none, so no event is raised for
        // unchanged rows.
        current.loop.Advance(1000);
        EXPECT_TRUE(log.events.empty());
        d.file.Exec("update Symbols set Last = 11, UpdNo = 9 where Isin = 'AAA'");
        // Update runs the same refresh at once, without waiting for the timer.
        EXPECT_EQ(t.Update(), 1);
        EXPECT_EQ(Value(t, "AAA", "Last"), "11");
        EXPECT_EQ(current.loop.LiveTimers(), 1u);
    }
    // The table's timer went with it.
    EXPECT_EQ(current.loop.LiveTimers(), 0u);
    // A full interval after the table is gone: a timer still alive would call into a destroyed
    // object here.
    current.loop.Advance(1000);
    EXPECT_TRUE(receiver.got.empty());
}

TEST(MemTableRefresh, AFailedRefreshPostsItsMessageOnceAndStops) {
    SymbolDatabase d;
    CurrentLoop current;
    qebtest::MessageRecorder receiver;
    MemTable t;
    t.keyColumn = "SymbolID";
    ASSERT_EQ(t.Load(d.db.get(), kLoadQuery), 5);
    ASSERT_EQ(t.SetTimerUpdate(d.db.get(), "select * from NoSuchTable where UpdNo > %d", 500,
                               0x4321, &receiver),
              1);
    current.loop.Advance(500);
    // The message is posted rather than delivered inside the refresh, so the loop has to run
    // before the receiver has it.
    current.loop.RunPending();
    ASSERT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(receiver.got[0].msg, 0x4321u);
    EXPECT_EQ(receiver.got[0].w, 0u);
    // The table's address travels with the message, which lets one receiver tell several tables
    // apart.
    EXPECT_EQ(receiver.got[0].l, reinterpret_cast<std::intptr_t>(&t));
    // The table gives up its database after the failure. That is what ends the refreshing: the
    // later tick posts nothing and Update returns 0.
    EXPECT_EQ(t.GetDb(), nullptr);
    current.loop.Advance(500);
    current.loop.RunPending();
    EXPECT_EQ(receiver.got.size(), 1u);
    EXPECT_EQ(t.Update(), 0);
}

TEST(MemTableRefresh, TwoTablesOnTheirOwnTimersRefreshOnlyThemselves) {
    SymbolDatabase d;
    CurrentLoop current;
    MemTable fast, slow;
    for (MemTable* t : {&fast, &slow}) {
        // The empty third name means no deleted flag, so no source table has to be named before
        // Load.
        t->SetSpecialColumns("SymbolID", "UpdNo", "");
        ASSERT_EQ(t->Load(d.db.get(), kLoadQuery), 5);
    }
    const char* refresh = "select Isin as SymbolID, Name, UpdNo from Symbols where UpdNo > %d";
    // Both tables share the query text, but each fills in its own last number and runs on its own
    // interval.
    fast.SetTimerUpdate(d.db.get(), refresh, 100, 0);
    slow.SetTimerUpdate(d.db.get(), refresh, 300, 0);
    EXPECT_NE(fast.GetTimer(), slow.GetTimer());
    d.file.Exec("update Symbols set Name = 'New', UpdNo = 10 where Isin = 'DDD'");
    current.loop.Advance(100);
    EXPECT_EQ(Value(fast, "DDD", "Name"), "New");
    // At 100 the fast table alone is due, so the slow one must still show the old name.
    EXPECT_EQ(Value(slow, "DDD", "Name"), "O'Neil");
    // Two more steps bring the time to 300, when the slow table's first refresh falls due.
    current.loop.Advance(100);
    current.loop.Advance(100);
    EXPECT_EQ(Value(slow, "DDD", "Name"), "New");
}

TEST(MemTableRefresh, ARefreshWithoutTheKeyFieldAppliesNothing) {
    SymbolDatabase d;
    MemTable t;
    t.SetSpecialColumns("SymbolID", "UpdNo", "");
    ASSERT_EQ(t.Load(d.db.get(), kLoadQuery), 5);
    // The key was field 0 of the loading query; here field 0 is a name.
    t.SetTimerUpdate(d.db.get(), "select Name, UpdNo from Symbols where UpdNo > %d", 0, 0);
    // Gives the query a row to return, so the 0 below comes from the missing key and not from an
    // empty result.
    d.file.Exec("update Symbols set UpdNo = 20 where Isin = 'AAA'");
    EXPECT_EQ(t.Update(), 0);
    EXPECT_EQ(t.Set().GetCount(), 5);
    // Had field 0 been taken as the key by position, this name would have become a record of its
    // own.
    EXPECT_FALSE(t.Set().Exists("Alpha;Beta"));
}

TEST(MemTableWrites, WriteRecMakesColumnsInsertsUpdatesAndDeletes) {
    MemTable t;
    EventLog log(t.Set());
    // The text is a run of "code=value;" items. Codes without a column get one, named FN and the
    // code in three digits, so a table can be filled without a Load.
    EXPECT_EQ(t.WriteRec("K", "0=a;1=b;"), 1);
    ASSERT_EQ(t.Set().GetColumnCount(), 2);
    EXPECT_EQ(t.Set().GetColumnDef(0)->name, "FN000");
    EXPECT_EQ(t.Set().GetColumnDef(1)->name, "FN001");
    EXPECT_EQ(Value(t, "K", "FN001"), "b");
    EXPECT_EQ(t.WriteRec("K", "1=c;"), 1);
    EXPECT_EQ(Value(t, "K", "FN001"), "c");
    // A lone asterisk deletes the record instead of writing to it.
    EXPECT_NE(t.WriteRec("K", "*"), 0);
    EXPECT_FALSE(t.Set().Exists("K"));
    // The same call gives an insert for an unknown key, an update for a known one and a delete for
    // the asterisk.
    EXPECT_EQ(log.events, (std::vector<std::string>{"3:K", "5:K", "9:K"}));

    MemTable leading;
    // A separator at the very start ends the reading, so the item behind it makes no column.
    leading.WriteRec("K", ";0=a;");
    EXPECT_EQ(leading.Set().GetColumnCount(), 0);
}

TEST(MemTableWrites, SetDataWritesOneColumnOfAKnownRecord) {
    MemTable t;
    t.WriteRec("K", "0=a;1=b;");
    for (const char* v : {"x;y", "'q'", "'", "plain"}) {
        // The column is found without regard to letter case, and separators or quotes in the value
        // come back unchanged.
        EXPECT_EQ(t.SetData("K", "fn001", v), 1) << v;
        EXPECT_EQ(Value(t, "K", "FN001"), v);
    }
    // Unlike WriteRec, SetData makes neither a column nor a record; an unknown name or key gives
    // 0.
    EXPECT_EQ(t.SetData("K", "FN009", "v"), 0);
    EXPECT_EQ(t.SetData("Nobody", "FN001", "v"), 0);
}

TEST(MemTableWrites, RegistryNameAndId) {
    MemTable t;
    EXPECT_EQ(t.Register(), 0); // no name
    std::string text = "kept";
    // Without a name there is no id text, and the caller's string is left as it was.
    EXPECT_EQ(t.GetID(text), 0);
    EXPECT_EQ(text, "kept");
    t.name = "MemSymbols";
    t.tableId = 12;
    EXPECT_EQ(t.Register(), 1);
    // Registering again under the same name is accepted and gives the same result.
    EXPECT_EQ(t.Register(), 1);
    EXPECT_EQ(WRset::GetEntity("MEMSYMBOLS"), &t.Set());
    EXPECT_EQ(t.GetID(text), 1);
    EXPECT_EQ(text, "12=MemSymbols");
    // The result is 0 whether or not the table was registered, so it does not tell the two apart.
    EXPECT_EQ(t.Unregister(), 0);
    EXPECT_EQ(WRset::GetEntity("MemSymbols"), nullptr);
    EXPECT_EQ(t.Unregister(), 0);
    {
        // The inner scope ends the table while it is registered. Its destructor must take the name
        // out, or the registry would return a pointer to a dead set.
        MemTable other;
        other.name = "Gone";
        other.Register();
    }
    EXPECT_EQ(WRset::GetEntity("Gone"), nullptr);
}

TEST(MemTableReplication, InsertsAndUpdatesReachTheDatabase) {
    SymbolDatabase d;
    MemTable t;
    t.name = "MemSymbols";
    t.keyColumn = "SymbolID";
    t.sourceTable = "Symbols";
    ASSERT_EQ(t.Load(d.db.get(), kLoadQuery), 5);
    t.AutoReset(0);
    t.SetData("AAA", "Name", "Pending"); // before Replicate: never mirrored
    // Each item reads memory column, bar, database field. Columns that are not listed, such as
    // Name and Last, go under their own names.
    void* replica = t.Replicate(d.db.get(), {"SymbolID|Isin", "CurCode|[Currency]"});
    ASSERT_NE(replica, nullptr);
    t.AutoReset(1);
    LogCapture log;

    // Update: only the columns changed since, keyed by Isin.
    t.SetData("AAA", "Last", "12.75");
    // Name is still the loaded text, so the edit made before Replicate was not sent along with the
    // new Last.
    EXPECT_EQ(d.file.Rows("select Name, Last, typeof(Last) from Symbols where Isin = 'AAA'"),
              (Rows{{"Alpha;Beta", "12.75", "real"}}));

    // Insert: numbers bare, texts quoted with their quotes doubled, mapped names.
    EXPECT_EQ(t.WriteRec("G'H", "0=G'H;1=It's;2=7.5e1;3=GBP;"), 1);
    // The exponent form 7.5e1 arrives as the number 75.0, and the quote in the key is doubled so
    // that it does not end the literal.
    EXPECT_EQ(d.file.Rows("select Isin, Name, Last, typeof(Last), Currency from Symbols"
                          " where Isin = 'G''H'"),
              (Rows{{"G'H", "It's", "75.0", "real", "GBP"}}));
    // The update has to find its row by a key that contains a quote, so the doubling is needed in
    // the condition as well.
    t.SetData("G'H", "CurCode", "O'X");
    EXPECT_EQ(d.file.Scalar("select Currency from Symbols where Isin = 'G''H'"), "O'X");

    // A numeric column's number with thousands commas goes in as that number (a comma never
    // stands for the decimal point); a text that is not a number goes in quoted, as text.
    struct Case {
        const char* key;
        const char* last;
        // What SQLite returns for the value, next to the storage type it chose. The Last column
        // takes numbers as real and keeps a text it cannot convert as text.
        const char* stored;
        const char* type;
    } cases[] = {
        {"N1", "inf", "inf", "text"},           {"N2", "0x1A", "0x1A", "text"},
        {"N3", "1,5", "1,5", "text"},           {"N4", "1) or (1=1", "1) or (1=1", "text"},
        {"N5", "-2,25", "-2,25", "text"},       {"N6", "1,234,567.5", "1234567.5", "real"},
        {"N7", "1,2,3", "1,2,3", "text"},       {"N8", "12,34.5", "12,34.5", "text"},
        {"N9", "1,5e3", "1,5e3", "text"},       {"N10", ",5", ",5", "text"},
        {"N11", "1,500", "1500.0", "real"},     {"N12", "-12,345,678", "-12345678.0", "real"},
        {"N13", "1,500.25", "1500.25", "real"}, {"N14", "1.5,00", "1.5,00", "text"},
        {"N15", "1,500,", "1,500,", "text"}};
    // Commas are dropped when the groups between them have three digits: "1,234,567.5" becomes
    // 1234567.5. "12,34.5" has a group of two and "1,5" a group of one, so both stay texts. "1) or
    // (1=1" shows that such a text is stored as a value and not run as part of the statement.
    for (const Case& c : cases) {
        std::string update = std::string("0=") + c.key + ";2=" + c.last + ";";
        EXPECT_EQ(t.WriteRec(c.key, update), 1);
        EXPECT_EQ(d.file.Rows(std::string("select Last, typeof(Last) from Symbols where Isin = '") +
                              c.key + "'"),
                  (Rows{{c.stored, c.type}}))
            << c.last;
    }
    // The message part is evaluated only when the check fails, so lines[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
}

TEST(MemTableReplication, FailedStatementsAreLoggedAndEmptyOnesSkipped) {
    SymbolDatabase d;
    MemTable t;
    t.name = "NoSuchTable"; // no source table: the replica table is the name
    void* replica = t.Replicate(d.db.get(), {"FN000|Isin"});
    ASSERT_NE(replica, nullptr);
    LogCapture log;
    t.WriteRec("K1", "0=K1;1=x;");
    // One failed statement makes one line. The three checks below find in it the table, the
    // written value and SQLite's own reason.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("NoSuchTable"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("K1"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("no such table"), std::string::npos) << log.lines[0];
    // Nothing non-empty to write: no statement at all.
    t.WriteRec("K2", "0=;1=   ;");
    // The key is known by now, so this tries the skipping on an update, while the line before
    // tries it on an insert.
    t.WriteRec("K2", "1=;");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(MemTableReplication, AMalformedColumnItemAddsNoReplica) {
    SymbolDatabase d;
    MemTable t;
    t.name = "NoSuchTable";
    LogCapture log;
    // In the first list a valid item comes before the bad one, and in the second the memory column
    // is empty. One bad item is enough to refuse the whole list.
    for (std::vector<std::string> items :
         {std::vector<std::string>{"SymbolID|Isin", "NoBar"}, {"|Isin"}}) {
        EXPECT_EQ(t.Replicate(d.db.get(), items), nullptr);
    }
    EXPECT_EQ(t.Replicate(nullptr, {"A|B"}), nullptr);
    t.WriteRec("K1", "0=K1;");
    EXPECT_TRUE(log.lines.empty()); // nothing mirrored, so nothing failed
}

namespace {

// A column found once by name answers as the named look-up does, also when it first meets a
// table without the column, and when it is used on another table that has other columns there.
TEST(MemTableColumnRef, AnswersAsTheNamedLookUp) {
    // Both tables have SymbolID at 0, but at 1 the second has Other, so a remembered position is
    // wrong when the reference moves from a to b.
    MemTable a, b;
    a.AddColumn(0, "SymbolID", 0);
    a.WriteRec("K1", "0=K1;");
    b.AddColumn(0, "SymbolID", 0);
    b.AddColumn(1, "Other", 0);
    b.AddColumn(2, "Name", 0);
    b.WriteRec("K1", "0=K1;1=wrong;2=from b;");

    MemTable::ColumnRef name("name");
    std::string v = "unchanged";
    // The miss must not be remembered: the same reference has to find the column once it has been
    // added.
    EXPECT_EQ(a.Lookup("K1", name, v), 0); // no such column yet
    EXPECT_EQ(v, "unchanged");
    a.AddColumn(1, "Name", 0);
    a.WriteRec("K1", "1=from a;");
    EXPECT_EQ(a.Lookup("K1", name, v), 1);
    EXPECT_EQ(v, "from a");
    // The position is kept in the reference after a successful look-up.
    EXPECT_EQ(name.ordinal, 1);
    EXPECT_EQ(b.Lookup("K1", name, v), 1); // ordinal 1 is "Other" there
    // A look-up that trusted the kept position would have answered "wrong" here, so the name is
    // checked against the table in use.
    EXPECT_EQ(v, "from b");
    v = "unchanged";
    EXPECT_EQ(b.Lookup("NOKEY", name, v), 0);
    EXPECT_EQ(v, "unchanged");
    for (const char* key : {"K1", "NOKEY"})
        for (const char* column : {"Name", "SymbolID", "Missing"}) {
            // A new reference for each pair starts without a position from an earlier look-up.
            MemTable::ColumnRef ref(column);
            // Both outputs start alike, so they also compare equal when neither look-up writes to
            // them.
            std::string byRef = "-", byName = "-";
            EXPECT_EQ(b.Lookup(key, ref, byRef), b.Lookup(key, column, byName)) << column;
            EXPECT_EQ(byRef, byName) << key << " " << column;
        }
}

} // namespace
