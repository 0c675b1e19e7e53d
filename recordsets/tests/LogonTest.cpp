// The logon dialog's steps with a scripted window in place of the GUI's, over the stand-in
// driver FakeDrvA.dll (types "Fake Access" 0x22000 and "Fake Oracle" 0x3000).

#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "platform/core/KeyStore.h"
#include "platform/core/PathMap.h"
#include "recordsets/database/Logon.h"
#include "recordsets/database/XDb.h"

using namespace kelmora;
using kelmora_test::DriverNotes;
using Notes = std::vector<std::string>;

namespace {
// Holds the two settings that LogonSettings writes and deletes again, LogonDefault and
// LogonDatabase.
constexpr const char* kKey = "SOFTWARE\\Brenlow\\Zorvani\\Kelmora";

// Each test scripts the window, calls LogonDB and then compares three records: what the window was
// shown, what the driver noted and which error texts appeared. The window and error hooks are
// static in Logon, so they are shared by the whole process and have to be taken out after each
// test.
class LogonDialog : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_EQ(man.LoadDll("FakeDrvA.dll", error), 1) << error;
        // Drops what loading the driver may have noted, so that a test can compare the complete
        // list of its own notes.
        DriverNotes().clear();
        Logon::SetStopBox([this](const std::string& text) { stops.push_back(text); });
    }
    void TearDown() override {
        // Both hooks capture the fixture's address and would point to a destroyed object if they
        // stayed set.
        Logon::SetRunner(nullptr);
        Logon::SetStopBox(nullptr);
    }
    // The window: records what it was shown, lets `edit` act as the user, answers `answer`.
    void Script(int answer, std::function<void(Logon&)> edit = {}) {
        // The answer and the edit are captured by value because the runner is called later, after
        // Script has returned.
        Logon::SetRunner([this, answer, edit](Logon& dialog) {
            // Taken before the edit runs, so it holds what LogonDB filled in and not what the
            // scripted user changed.
            shown = {dialog.user, dialog.password, dialog.database,
                     dialog.typeBox.GetText(dialog.typeSelection)};
            if (edit)
                edit(dialog);
            return answer;
        });
    }
    // Gives a list position, not a type code; -1 for an unknown text is also the value for no
    // selection.
    int IndexOf(const Logon& dialog, const std::string& text) {
        for (int i = 0; i < dialog.typeBox.GetCount(); ++i)
            if (dialog.typeBox.GetText(i) == text)
                return i;
        return -1;
    }

    DllMan man;
    std::vector<std::string> shown; // user, password, database, selected type name
    std::vector<std::string> stops;
};
} // namespace

TEST_F(LogonDialog, TheArgumentsFillTheDialogAndTheChoiceIsOpened) {
    Script(Logon::IdOk);
    std::unique_ptr<XDb> db = man.LogonDB("u1", "p2", "db3", 0x3000);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(shown, (Notes{"u1", "p2", "db3", "Fake Oracle"}));
    EXPECT_EQ(db->GetType(), 0x3000);
    // 12288 is 0x3000 in decimal. The driver gets the database first, while LogonDB takes it
    // third.
    EXPECT_EQ(DriverNotes(), (Notes{"NewDB(12288)", "Init(db3,u1,p2)"}));
    EXPECT_TRUE(stops.empty());
}

TEST_F(LogonDialog, WhatTheUserEntersIsWhatIsOpened) {
    Script(Logon::IdOk, [this](Logon& d) {
        d.database = "typed";
        d.user = "me";
        // The selection alone decides the type: it overrides the 0x3000 passed to LogonDB, and the
        // driver is asked for 139264, which is 0x22000. The password is not edited, so p2 still
        // arrives.
        d.typeSelection = IndexOf(d, "Fake Access");
    });
    std::unique_ptr<XDb> db = man.LogonDB("u1", "p2", "db3", 0x3000);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetType(), 0x22000);
    EXPECT_EQ(DriverNotes(), (Notes{"NewDB(139264)", "Init(typed,me,p2)"}));
}

TEST_F(LogonDialog, CancelNoTypeOrNoWindowOpenNothingAndSayNothing) {
    Script(Logon::IdCancel);
    EXPECT_EQ(man.LogonDB("u1", "p2", "db3", 0x3000), nullptr);
    // Confirmed with OK but with no type selected, which must end like a cancel.
    Script(Logon::IdOk, [](Logon& d) { d.typeSelection = -1; });
    EXPECT_EQ(man.LogonDB("u1", "p2", "db3", 0x3000), nullptr);
    Logon::SetRunner(nullptr);
    EXPECT_EQ(man.LogonDB("u1", "p2", "db3", 0x3000), nullptr);
    // Checked once after the three attempts, so a driver call in one of them would show here.
    EXPECT_TRUE(DriverNotes().empty());
    EXPECT_TRUE(stops.empty());
}

TEST_F(LogonDialog, AFailedOpenShowsTheDriversText) {
    Script(Logon::IdOk);
    EXPECT_EQ(man.LogonDB("u1", "p2", "fail", 0x22000), nullptr);
    EXPECT_EQ(stops, (Notes{"Fake: cannot open fail"}));
    // The object whose Init failed is deleted again, and its error text still reaches the stop
    // box.
    EXPECT_EQ(DriverNotes(), (Notes{"NewDB(139264)", "Init(fail,u1,p2)", "Delete"}));
}

TEST_F(LogonDialog, WithoutADatabaseTheTypeIsNotPreselectedAndDefaultsApply) {
    Script(Logon::IdCancel);
    // Null arguments are replaced by the defaults, with one default serving as both user and
    // password. The type is passed but ignored without a database, so the selected type's text is
    // empty.
    man.LogonDB(nullptr, nullptr, nullptr, 0x3000);
    EXPECT_EQ(shown, (Notes{Logon::DefaultLogonValue(), Logon::DefaultLogonValue(),
                            Logon::DefaultDatabase(), ""}));
}

TEST(LogonSettings, TheBuiltInValuesAreDefaultsOfSettings) {
    auto& store = platform::KeyStore::Default();
    const auto hive = platform::Hive::LocalMachine;
    // Values left in the shared store would hide the built-in defaults, so they are removed first.
    store.DeleteValue(hive, kKey, "LogonDefault");
    store.DeleteValue(hive, kKey, "LogonDatabase");
    {
        // The settings are read when a Logon is built, which is why each check makes a new one.
        Logon d;
        EXPECT_EQ(d.user, "qvx");
        EXPECT_EQ(d.password, "qvx");
        EXPECT_EQ(d.database, "D:\\Investment\\Database\\Test_Oracle_odb.udl");
        EXPECT_EQ(d.selectedType, -1);
    }
    ASSERT_TRUE(store.SetString(hive, kKey, "LogonDefault", "guest"));
    ASSERT_TRUE(store.SetString(hive, kKey, "LogonDatabase", "c:\\qeb\\qeblocal.udl"));
    {
        Logon d;
        EXPECT_EQ(d.user, "guest");
        EXPECT_EQ(d.password, "guest");
        EXPECT_EQ(d.database, "c:\\qeb\\qeblocal.udl");
    }
    // The store outlives this test; without the removal later dialogs would start with these
    // values.
    store.DeleteValue(hive, kKey, "LogonDefault");
    store.DeleteValue(hive, kKey, "LogonDatabase");
}

TEST(LogonSettings, FileNamesOfTheSystemResolveAndOtherTextsStay) {
    const std::string root = platform::PathMap::Root().string();
    // The folder part is replaced by the mapped root while the file name keeps its letter case.
    EXPECT_EQ(Logon::ResolveDatabase("c:\\qeb\\QebLocal.udl"),
              (platform::PathMap::Root() / "QebLocal.udl").string());
    // A drive path elsewhere keeps its folders, but its backslashes become forward slashes.
    const std::string other = Logon::ResolveDatabase("D:\\Investment\\Database\\x.udl");
    EXPECT_NE(other.find("Investment/Database/x.udl"), std::string::npos) << other;
    EXPECT_EQ(other.find('\\'), std::string::npos) << other;
    // None of these begins with a drive letter, so they must come back unchanged, the empty text
    // included.
    for (const char* stays : {"ORCL", "server:1521/db", "/var/lib/qeb/local.db", ""})
        EXPECT_EQ(Logon::ResolveDatabase(stays), stays);
}
