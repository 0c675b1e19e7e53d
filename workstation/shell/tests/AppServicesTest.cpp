// The application object's services without a server: parameters, the SQL helpers, dates,
// languages, session times, recent files, help and the end of the run.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "charting/ResSwitch.h"
#include "dbdriver/gui/SchemaWindows.h"
#include "platform/core/KeyStore.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "recordsets/database/MemTable.h"
#include "recordsets/logon-window/LogonWindow.h"
#include "recordsets/queries/GRset.h"
#include "recordsets/records/WRset.h"
#include "series/TradeDate.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/MemoryTable.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

// Each test makes its own COlbemApp and calls it directly, with lambdas set through GetServices()
// in place of the windows and the server, then checks the answers and what the lambdas were given.
// Some state outlives an application object: settings and recent files in the KeyStore, the
// language of the chart, schema and logon modules, and the registry of record sets. SetUp
// therefore drops the program's key before each test, and several tests make a second application
// to show what is carried over or reset. Pointers to local objects handed to the application or
// the toolkit are taken back before those objects go.
class AppServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        platform::KeyStore::Default().DeleteKey(platform::Hive::CurrentUser,
                                                "SOFTWARE\\Brenlow\\Zorvani");
    }
};

TEST_F(AppServicesTest, ParametersTextSetsOnlyEntriesFollowedByABar) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, const char*>> present; // id, text
        std::vector<int> absent;
    };
    // An entry counts only once its closing bar is seen, so "1=broker|4=5" sets 1 and drops 4. In
    // the third row "=x" and "7" set nothing but the run goes on, and "9=a=b" splits at its first
    // equals sign. A repeated id keeps the later value.
    const Case cases[] = {
        {"1=broker|4=5|", {{1, "broker"}, {4, "5"}}, {}},
        {"1=broker|4=5", {{1, "broker"}}, {4}},
        {"=x|7|9=a=b|", {{9, "a=b"}}, {0, 7}},
        {"3=a|3=b|", {{3, "b"}}, {}},
        {"|2=x|", {}, {2}}, // a bar first ends the run
    };
    for (const Case& c : cases) {
        COlbemApp app;
        // The answer is 1 even when nothing was stored, as in the last row, so it cannot be used
        // to tell whether an entry was accepted.
        EXPECT_EQ(app.SetParams(c.text), 1);
        for (const auto& [id, text] : c.present) {
            std::string v;
            EXPECT_TRUE(app.GetParam(id, v)) << c.text << " id " << id;
            EXPECT_EQ(v, text) << c.text;
        }
        for (int id : c.absent) {
            // An id that was not set must leave the caller's text alone; the marker value would
            // show a stray clear.
            std::string v = "unchanged";
            EXPECT_FALSE(app.GetParam(id, v)) << c.text << " id " << id;
            EXPECT_EQ(v, "unchanged") << c.text;
        }
    }
}

TEST_F(AppServicesTest, ParametersWithSideEffects) {
    COlbemApp app;
    // SetParam takes one entry without a bar. It answers 1 here for ids 1 and 6, which have an
    // effect beyond the stored value; 0 is not a failure, since "8=" below answers 0 and is still
    // kept.
    EXPECT_EQ(app.SetParam("1=10.0.0.5:7000"), 1);
    EXPECT_EQ(app.BrokerText(), "10.0.0.5:7000");
    EXPECT_EQ(app.SetParam("6=http://client.example/"), 1);
    std::string web;
    app.GetSetting("ClientWeb", web);
    EXPECT_EQ(web, "http://client.example/");
    // Written to the store too: a new run reads it.
    COlbemApp next;
    // Cleared first, so the value can only come from the second application's own read and not
    // from the text left by the first.
    web.clear();
    next.GetSetting("ClientWeb", web);
    EXPECT_EQ(web, "http://client.example/");
    EXPECT_EQ(app.SetParam("50=3"), 0);
    EXPECT_EQ(app.SetParam("12=x"), 0);
    EXPECT_EQ(app.SetParam("no equals"), 0);
    // An empty value is kept, but reads as absent.
    EXPECT_EQ(app.SetParam("8="), 0);
    std::string v = "before";
    // Unlike an id that was not set, an empty value overwrites the caller's text while the answer
    // is still false. A caller that keeps a default in the variable loses it here.
    EXPECT_FALSE(app.GetParam(8, v));
    EXPECT_EQ(v, "");
}

TEST_F(AppServicesTest, AdminRightsQuotaAndHiddenTables) {
    struct Case {
        const char* privs;
        bool admin;
        int quota;
        bool showsHidden;
    };
    // Admin rights need a number other than 0 in parameter 4, so "0" and "abc" give none although
    // both reveal the hidden tables. The quota comes from parameter 16: "Graph.V25" gives 25,
    // "Graph.V*" gives 10000, and anything else here gives -1, including the lower-case
    // "graph.v25".
    const Case cases[] = {
        {"", false, -1, false},
        {"4=0|", false, -1, true}, // present and not empty is enough for the table list
        {"4=5|16=Graph.V25|", true, 25, true},
        {"4=abc|16=Graph.V*|", false, 10000, true},
        {"4=|16=Metastock25|", false, -1, false},
        {"16=graph.v25|", false, -1, false},
    };
    for (const Case& c : cases) {
        COlbemApp app;
        app.Tables().Load(nullptr);
        // The rights arrive after the tables are loaded and still change the list, so hiding is
        // decided when the list is asked for and not at loading.
        app.SetParams(c.privs);
        EXPECT_EQ(app.HasAdminRights(), c.admin) << c.privs;
        EXPECT_EQ(app.GetMetaStockQuota(), c.quota) << c.privs;
        std::string tables;
        // The answer stays 0 although the list is filled; the names come back through the
        // argument.
        EXPECT_EQ(app.GetBrowsableTables(tables), 0);
        // The closing semicolon is part of the search, so a longer name that merely begins with
        // "Sums" would not match. "Sectors" is listed with or without rights.
        EXPECT_EQ(tables.find("Sums;") != std::string::npos, c.showsHidden) << c.privs;
        EXPECT_NE(tables.find("Sectors;"), std::string::npos);
    }
}

TEST_F(AppServicesTest, ServerCommandsKeptHere) {
    COlbemApp app;
    app.Tables().Load(nullptr);
    // The parts are open and close of session 0, then open and close of session 1. The empty third
    // part leaves session 1's opening at its loaded value while its close still changes.
    EXPECT_TRUE(app.OnServiceCommand("STimes", "09:30|14:00||15:00"));
    const auto& s = app.Tables().Sessions();
    // Times are compared as one hhmm number: 9 * 100 + 30 is 930.
    EXPECT_EQ(s[0].open.hour * 100 + s[0].open.minute, 930);
    EXPECT_EQ(s[0].close.hour * 100 + s[0].close.minute, 1400);
    EXPECT_EQ(s[1].open.hour * 100 + s[1].open.minute, 1030); // the empty part keeps it
    EXPECT_EQ(s[1].close.hour * 100 + s[1].close.minute, 1500);
    // Of the three entries "2026" is not a full date and is dropped, which leaves two holidays.
    EXPECT_TRUE(app.OnServiceCommand("GHols", "20260101;20260107;2026"));
    EXPECT_EQ(app.Tables().DefaultHolidays().size(), 2u);
    std::string broker;
    // The broker list is both kept by the application and passed on to the service, so the two are
    // checked separately.
    app.GetServices().brokerList = [&](const std::string& t) { broker = t; };
    EXPECT_TRUE(app.OnServiceCommand("BrokerStr", "One;Two"));
    EXPECT_EQ(app.BrokerList(), "One;Two");
    EXPECT_EQ(broker, "One;Two");
    // The payload has the same form as the text for SetParams, closing bar included, and ends up
    // in the same parameters.
    EXPECT_TRUE(app.OnServiceCommand("privs", "2=on|"));
    std::string v;
    EXPECT_TRUE(app.GetParam(2, v));
    // False tells the caller that the application did not take the command.
    EXPECT_FALSE(app.OnServiceCommand("Msg", "x"));
    EXPECT_FALSE(app.OnServiceCommand("stimes", "01:00")); // the dispatcher's exact name only
}

TEST_F(AppServicesTest, NewSymbolNeedsAKeyBeforeItsBar) {
    COlbemApp app;
    app.Tables().Load(nullptr);
    // This is the application's own table, not a copy: the columns added here are the ones
    // AddSymbolRecord fills and LookupSymbolName reads.
    kelmora::MemTable* s = app.Tables().Table("SymbolInfo");
    s->AddColumn(0, "SymbolID", 0);
    s->AddColumn(1, "Eng_Name", 0);
    // The text before the first bar is the key. Here it is empty, and in the next call there is no
    // bar, so neither call may add a row.
    app.AddSymbolRecord("|0=X;1=Nameless;");
    app.AddSymbolRecord("NOBAR");
    EXPECT_EQ(s->Set().GetCount(), 0);
    // After the key come number=value fields that refer to the column numbers above, so "1=First
    // Co" lands in Eng_Name, which the English look-up returns.
    app.AddSymbolRecord("ISIN1|0=ISIN1;1=First Co;");
    std::string name;
    EXPECT_EQ(app.Tables().LookupSymbolName("ISIN1", name, platform::Language::English), 1);
    EXPECT_EQ(name, "First Co");
}

// A registered table of three rows for the SQL helpers.
struct Values : test::MemoryTable {
    // Two of the three rows share the amount 20, so a query can match one row or two by its filter
    // alone.
    Values()
        : MemoryTable("QValues", {"Code", "Amount"}, {{"a", "10"}, {"b", "20"}, {"c", "20"}}, 1) {}
};

TEST_F(AppServicesTest, QueryHelpersOverTheMemoryTables) {
    Values values;
    COlbemApp app;
    std::vector<std::string> list{"kept"};
    // The answer counts rows while the list takes one string for each column, row by row: two rows
    // of two columns append four strings after the one already there.
    EXPECT_EQ(app.QueryValueList("select Code, Amount from QValues where Amount = 20 order by Code",
                                 list),
              2);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "b", "20", "c", "20"}));
    // An unknown table answers 0 and leaves the list as it was, so it still holds the 1 + 4
    // strings from before.
    EXPECT_EQ(app.QueryValueList("select Code from NoSuchTable", list), 0);
    EXPECT_EQ(list.size(), 5u);

    std::string v = "unchanged";
    // A single value needs exactly one matching row. Amount 20 matches "b" and "c", so the answer
    // is 0 and the variable is untouched, not set to the first match.
    EXPECT_EQ(app.QuerySingleValue("select Code from QValues where Amount = 20", v), 0);
    EXPECT_EQ(v, "unchanged");
    EXPECT_EQ(app.QuerySingleValue("select Code from QValues where Amount = 10", v), 1);
    EXPECT_EQ(v, "a");
}

TEST_F(AppServicesTest, ServerDateAndLanguageParts) {
    COlbemApp app;
    std::string serverText;
    // The lambda refers to serverText, so each case below changes what the server "says" without
    // setting the service again.
    app.GetServices().serverDate = [&] { return serverText; };
    platform::OleDate today;
    COlbemApp::GetLocalTime(today);
    // Text that gives no valid date falls back to today's local date with the time cut off, so the
    // expected value is built from the date parts alone.
    const platform::OleDate midnight(today.GetYear(), today.GetMonth(), today.GetDay());
    struct Case {
        const char* text;
        platform::OleDate want;
    };
    // The day comes first and either a slash or a hyphen may separate the parts: "01-02-2025" is 1
    // February. The time of day is dropped from a valid text too.
    const Case cases[] = {
        {"19/12/2026 10:15:00", platform::OleDate(2026, 12, 19)},
        {"01-02-2025", platform::OleDate(2025, 2, 1)},
        {"", midnight},
        {"ab/cd/efgh 10:00", midnight},
        {"31/02/2026 10:00", midnight}, // not a date
        {"19/12/", midnight},
    };
    for (const Case& c : cases) {
        serverText = c.text;
        platform::OleDate got;
        app.GetServerDate(got);
        EXPECT_EQ(got.Value(), c.want.Value()) << c.text;
    }

    struct Part {
        const char* text;
        const char* english;
        const char* arabic;
    };
    // The text splits at its first bar only, so "a|b|c" gives "a" in English and "b|c" in Arabic.
    // Without a bar both languages get the whole text, and an empty English part stays empty and
    // does not borrow the Arabic one.
    const Part parts[] = {
        {"Bank|\xD8\xA8\xD9\x86\xD9\x83", "Bank", "\xD8\xA8\xD9\x86\xD9\x83"},
        {"Plain", "Plain", "Plain"},
        {"a|b|c", "a", "b|c"},
        {"|only", "", "only"},
    };
    for (const Part& p : parts) {
        std::string t = p.text;
        app.PickLanguagePart(t);
        EXPECT_EQ(t, p.english);
    }
    EXPECT_EQ(vantrel::ResSwitch::GetLang(), platform::Language::English);
    app.SwitchLanguage();
    for (const Part& p : parts) {
        std::string t = p.text;
        app.PickLanguagePart(t);
        EXPECT_EQ(t, p.arabic);
    }
    // The chart library's menus and dialogs and the database logon window switch with the
    // program.
    EXPECT_EQ(vantrel::ResSwitch::GetLang(), platform::Language::Arabic);
    EXPECT_EQ(kelmora::LogonWindowLanguage(), platform::Language::Arabic);
    app.SwitchLanguage();
    EXPECT_EQ(vantrel::ResSwitch::GetLang(), platform::Language::English);
    EXPECT_EQ(kelmora::LogonWindowLanguage(), platform::Language::English);
    EXPECT_EQ(COlbemApp::GetYearFormat(), "%y");
    // An application left in Arabic does not hand its language to the next one made.
    app.SwitchLanguage();
    // The first application is still alive and in Arabic here, so it is the making of a new one,
    // not the end of the old one, that puts the shared modules back to English.
    COlbemApp next;
    EXPECT_EQ(next.InterfaceLanguage(), platform::Language::English);
    EXPECT_EQ(vantrel::ResSwitch::GetLang(), platform::Language::English);
    EXPECT_EQ(kelmora::LogonWindowLanguage(), platform::Language::English);
    EXPECT_EQ(sorbix::gui::SchemaWindowsLanguage(), platform::Language::English);
}

TEST_F(AppServicesTest, SessionTimesOnATradingDayAtOffsetThree) {
    COlbemApp probe;
    // The offset is stored by one application before the next is made, so the second has to get it
    // from the store.
    probe.SetSetting("TimeZone", "3");
    COlbemApp app;
    ASSERT_EQ(app.TimeZoneOffset(), 3);
    struct Case {
        int session;
        int open, close; // hhmm
    };
    const Case cases[] = {{1, 1130, 1629}, {0, 1045, 1549}};
    for (const Case& c : cases) {
        // A fresh day for each case keeps the times of one session from passing for those of the
        // other.
        plintar::TradeDate day;
        app.ApplySessionTimes(day, c.session);
        EXPECT_EQ(day.GetOpenTime().GetHour() * 100 + day.GetOpenTime().GetMinute(), c.open);
        EXPECT_EQ(day.GetCloseTime().GetHour() * 100 + day.GetCloseTime().GetMinute(), c.close);
        EXPECT_EQ(day.GetOpenTime().GetSecond(), 0);
    }
    // The setting is changed again so that the offset of 3 does not stay in the store after this
    // test.
    probe.SetSetting("TimeZone", "*");
}

TEST_F(AppServicesTest, MarketHolidaysTellTheChartsOnce) {
    COlbemApp app;
    std::vector<int> told;
    app.GetServices().holidaysChanged = [&](int m) { told.push_back(m); };
    app.SetMarketHolidays(3, "20260101;");
    app.SetMarketHolidays(2, "20260202;"); // the same map, already filled
    // Market 1 sees the list given for market 3, and the size stays 1 because the second call adds
    // nothing to a map already filled. The charts are still told about both calls, each with its
    // own market number.
    EXPECT_EQ(app.Tables().MarketHolidays(1).size(), 1u);
    EXPECT_EQ(told, (std::vector<int>{3, 2}));
}

// Marks a path as the program's own when it contains "Config.con", which lets the test tell this
// service's answer from the built-in names checked later.
struct SystemFiles : test::DefaultToolkitServices {
    bool IsSystemFile(const std::string& path) const override {
        return path.find("Config.con") != std::string::npos;
    }
};

TEST_F(AppServicesTest, RecentFilesKeepFourNewestAndSkipProgramFiles) {
    SystemFiles services;
    // The toolkit holds a pointer to a local object, so it is set back to null below, after the
    // application in the inner block has ended.
    SetToolkitServices(&services);
    {
        COlbemApp app;
        // Five names overflow the four places and push out "a.gr", leaving e, d, c, b. The program
        // file is skipped, and the second "c.gr" moves to the front without making a duplicate: c,
        // e, d, b.
        for (const char* p :
             {"a.gr", "b.gr", "c.gr", "d.gr", "e.gr", "c:\\qeb\\Config.con", "c.gr"})
            app.AddToRecentFileList(p);
        EXPECT_EQ(app.RecentFiles(), (std::vector<std::string>{"c.gr", "e.gr", "d.gr", "b.gr"}));
    }
    SetToolkitServices(nullptr);
    COlbemApp next;
    // Making an application does not read the stored list; LoadRecentFiles has to be called, and
    // then finds what the first one saved.
    EXPECT_TRUE(next.RecentFiles().empty());
    next.LoadRecentFiles();
    EXPECT_EQ(next.RecentFiles(), (std::vector<std::string>{"c.gr", "e.gr", "d.gr", "b.gr"}));
    // Without a main frame's services the program's own files stay off the list too.
    next.AddToRecentFileList("c:\\qeb\\ddesys.sav");
    next.AddToRecentFileList("c:\\qeb\\Default.alt");
    EXPECT_EQ(next.RecentFiles(), (std::vector<std::string>{"c.gr", "e.gr", "d.gr", "b.gr"}));
}

TEST_F(AppServicesTest, HelpGoesToTheHelpServiceAndF1ToTheMainFrame) {
    COlbemApp app;
    // F1's command is the main frame's alone: a second handler here would never be reached.
    EXPECT_FALSE(app.HasHandler(res::ID_HELP));
    std::vector<std::pair<std::uintptr_t, std::uint32_t>> help;
    app.GetServices().help = [&](std::uintptr_t d, std::uint32_t c) { help.emplace_back(d, c); };
    // The service gets the two arguments unchanged and in the same order: data first, then the
    // command.
    app.WinHelp(7, 3);
    EXPECT_EQ(help, (std::vector<std::pair<std::uintptr_t, std::uint32_t>>{{7, 3}}));
}

TEST_F(AppServicesTest, IdleAndExitRunTheirPartsInOrder) {
    kelmora::MemTable source;
    source.name = "GSource";
    source.AddColumn(0, "ID", 1);
    source.AddColumn(1, "Kind", 0);
    // Registering makes the table known by its name, which is how CreateGroupSet finds its source
    // below; "NoSource" has no such entry and gives null.
    source.Register();
    source.WriteRec("1", "0=1;1=x;");

    COlbemApp app;
    std::vector<std::string> ran;
    auto& h = app.GetServices();
    h.idleAdvises = [&] { ran.push_back("advises"); };
    h.stopMetaStock = [&] { ran.push_back("metastock"); };
    h.deleteButtonInfos = [&] { ran.push_back("buttons"); };
    h.closeBrokerDialog = [&] { ran.push_back("brokers"); };
    // False says that no more idle time is wanted. Only the advises run; the three closing
    // services must wait for ExitInstance.
    EXPECT_FALSE(app.OnIdle(0));
    EXPECT_EQ(ran, (std::vector<std::string>{"advises"}));

    // The one source row has one Kind, so grouping gives a single row. The set is kept by the
    // application and is also registered under its new name.
    kelmora::GRset* g = app.CreateGroupSet("GKinds", "GSource", "Kind", "Count(ID) Count|", "");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(kelmora::WRset::GetEntity("GKinds"), g);
    EXPECT_EQ(g->GetCount(), 1);
    // One that does not group is neither kept nor registered.
    EXPECT_EQ(app.CreateGroupSet("GBad", "NoSource", "Kind", "Count(ID) Count|", ""), nullptr);
    EXPECT_EQ(kelmora::WRset::GetEntity("GBad"), nullptr);
    EXPECT_EQ(app.GroupSets().size(), 1u);

    ran.clear();
    // Besides calling the closing services in a fixed order, the exit empties the group sets and
    // takes them out of the registry, so the pointer g must not be used after this line.
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"metastock", "buttons", "brokers"}));
    EXPECT_TRUE(app.GroupSets().empty());
    EXPECT_EQ(kelmora::WRset::GetEntity("GKinds"), nullptr);
}

} // namespace
} // namespace olbem

namespace olbem {
namespace {

TEST_F(AppServicesTest, CommandsAnsweredByTheApplication) {
    COlbemApp app;
    std::vector<std::string> ran;
    auto& h = app.GetServices();
    h.applyMenuVisibility = [&](bool on) { ran.push_back(on ? "menu on" : "menu off"); };
    h.showBrokerDialog = [&](const std::string& t) { ran.push_back("brokers " + t); };
    h.showReports = [&] { ran.push_back("reports"); };

    struct State {
        std::uint32_t id;
        bool enabledBefore, enabledAfter; // before and after "Privs" with rights and a broker
    };
    const State states[] = {{res::ID_USERS_MAINTAIN, false, true},
                            {res::ID_USERS_CONFIG, false, true},
                            {res::ID_FILE_VESK, false, true},
                            {res::ID_Menu, true, true}};
    for (const State& s : states)
        EXPECT_EQ(app.QueryState(s.id).m_enabled, s.enabledBefore) << s.id;
    // The command answers true although its state is disabled, so the answer does not mean a
    // dialog was shown. The list checked at the end has only one "brokers" entry, from the later
    // call.
    EXPECT_TRUE(app.ExecuteCommand(res::ID_FILE_VESK)); // no broker text: nothing shown
    // One text gives both the broker address (1) and the admin rights (4), which together enable
    // the three commands that were off.
    app.SetParams("1=10.1.1.1:7000|4=2|");
    for (const State& s : states)
        EXPECT_EQ(app.QueryState(s.id).m_enabled, s.enabledAfter) << s.id;
    EXPECT_FALSE(app.HasHandler(res::ID_CIRCLE)); // the chart's Circle, not ours

    EXPECT_EQ(app.QueryState(res::ID_Menu).m_checked, 1);
    // Each call flips the menu; the service, MainMenuShown and the check mark must all follow the
    // same new state.
    EXPECT_TRUE(app.ExecuteCommand(res::ID_Menu));
    EXPECT_FALSE(app.MainMenuShown());
    EXPECT_EQ(app.QueryState(res::ID_Menu).m_checked, 0);
    EXPECT_TRUE(app.ExecuteCommand(res::ID_Menu));
    EXPECT_TRUE(app.ExecuteCommand(res::ID_FILE_VESK));
    EXPECT_TRUE(app.ExecuteCommand(res::ID_REPORTS));
    EXPECT_TRUE(app.ExecuteCommand(res::ID_USERS_MAINTAIN));
    EXPECT_EQ(
        ran, (std::vector<std::string>{"menu off", "menu on", "brokers 10.1.1.1:7000", "reports"}));

    // Without the dialogs the broker helpers answer 0; the order side is its low byte.
    EXPECT_EQ(app.IsBrokerLinkUp(), 0);
    EXPECT_EQ(app.DisconnectBroker(), 0);
    std::vector<int> sides;
    h.showOrderDialog = [&](int side) { sides.push_back(side); };
    h.brokerLinkUp = [] { return 1; };
    // Only the low byte is passed on: 0x101 & 0xFF is 1.
    app.ShowOrderDialog(0x101);
    app.ShowOrderDialog(0);
    EXPECT_EQ(sides, (std::vector<int>{1, 0}));
    EXPECT_EQ(app.IsBrokerLinkUp(), 1);
}

TEST_F(AppServicesTest, DataLockIsTakenOnceAndReleasedByOneUnlock) {
    {
        COlbemApp app;
        // The lock is a held-or-not state and not a count: two locks need a single unlock.
        app.LockData();
        app.LockData(); // held: not locked again, so no deadlock
        EXPECT_TRUE(app.DataLocked());
        app.UnlockData();
        EXPECT_FALSE(app.DataLocked());
        app.UnlockData(); // not held: nothing to release
        app.LockData();
        EXPECT_TRUE(app.DataLocked());
    } // the end of the run releases a held lock before the mutex goes
}

TEST_F(AppServicesTest, ColoursStylesAndSmallHelpers) {
    COlbemApp app;
    // The valid list colours are 0 to 4. Colour 4 is itself 0, so the 0 given for a number out of
    // range cannot be told from a real black.
    const std::uint32_t want[] = {0xC0C0C0, 0x80FFFF, 0x808080, 0xC0C0C0, 0x000000};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(app.GetDefaultColor(i), want[i]) << i;
    EXPECT_EQ(app.GetDefaultColor(5), 0u);
    EXPECT_EQ(app.GetDefaultColor(-1), 0u);
    app.ChooseDefaultColor(7); // no such list colour: no dialog, nothing changed
    EXPECT_EQ(app.GetDefaultColor(4), 0u);

    for (const char* n : {"Night", "amber", "Day"})
        app.Styles().Find(n, true);
    std::list<std::string> names;
    EXPECT_EQ(app.GetStyleNames(names), 3);
    // Upper-case letters sort before lower-case ones, so "Night" comes before "amber".
    EXPECT_EQ(names, (std::list<std::string>{"Day", "Night", "amber"})); // code-page order
    EXPECT_NE(app.SelectStyle("Day"), nullptr);
    EXPECT_EQ(app.SelectStyle("Missing"), nullptr);
    // The chosen name is kept even when no such style exists, so the current name may have no
    // style behind it.
    EXPECT_EQ(app.CurrentStyleName(), "Missing");
    EXPECT_EQ(app.Styles().Find("Missing", false), nullptr); // not made by the look-up

    std::string caps = "x";
    // The text is cleared even though the answer is false.
    EXPECT_FALSE(app.GetLoginCapabilities(caps));
    EXPECT_EQ(caps, "");
    std::string t = "a,b,,c";
    COlbemApp::ReplaceChar(t, ',', ';');
    EXPECT_EQ(t, "a;b;;c");
}

// Logs only the test's message, as name:wparam,lparam, and hands every message on to the base
// class so that the window still acts as a child frame. The children share one log, which shows
// the order of delivery.
struct Child : platform::gui::MDIChildWnd {
    Child(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        if (msg == 0x0400 + 77)
            log.push_back(name + ":" + std::to_string(w) + "," + std::to_string(l));
        return MDIChildWnd::WindowProc(msg, w, l);
    }
    std::vector<std::string>& log;
    std::string name;
};

TEST_F(AppServicesTest, ABroadcastReachesEveryChildFrameTopFirst) {
    COlbemApp app;
    EXPECT_EQ(app.BroadcastToMdiChildren(0x0400 + 77, 1, 2), 0); // no main window
    platform::gui::MDIFrameWnd frame;
    frame.resize(600, 400);
    frame.show();
    std::vector<std::string> log;
    auto* a = new Child(log, "A");
    auto* b = new Child(log, "B");
    auto* c = new Child(log, "C");
    for (Child* child : {a, b, c})
        frame.AddChild(child);
    // Activating B puts it on top, so it must be told first although it was added second.
    frame.MDIActivate(b);
    // A hidden child still gets the message, but comes after the visible ones.
    c->ShowChild(false);
    app.SetMainWindow(&frame);
    EXPECT_EQ(app.BroadcastToMdiChildren(0x0400 + 77, 5, -1), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"B:5,-1", "A:5,-1", "C:5,-1"}));
    // The frame is declared after the application and so is destroyed first; clearing the pointer
    // keeps the application from holding a dead window.
    app.SetMainWindow(nullptr);
}

} // namespace
} // namespace olbem
