// The driver manager over the real driver and over stand-in driver modules built beside the
// test program (FakeDrvA.dll, FakeDrvB.dll, and FakeNoIcon.dll, which lacks GetIcon).

#include <gtest/gtest.h>

#include "DatabaseTestSupport.h"
#include "platform/core/SharedLibrary.h"
#include "recordsets/database/DllMan.h"
#include "recordsets/database/Logon.h"
#include "recordsets/database/XDb.h"

using namespace kelmora;
using kelmora_test::DriverNotes;
using kelmora_test::LogCapture;
using Notes = std::vector<std::string>;

namespace {
struct BoxItem {
    std::string text;
    std::int32_t data;
    bool operator==(const BoxItem&) const = default;
};
// Keeps the order of the box, so comparing the result checks the sorting as well as the texts and
// codes.
std::vector<BoxItem> Items(const LogonTypeList& box) {
    std::vector<BoxItem> items;
    for (int i = 0; i < box.GetCount(); ++i)
        items.push_back({box.GetText(i), box.GetItemData(i)});
    return items;
}
} // namespace

TEST(DriverBinding, TheRealDriverBindsEveryProcedureAndNamesItsTypes) {
    DllMan man;
    // Starts with old text to show that a successful load clears it.
    std::string error = "left over";
    ASSERT_EQ(man.LoadDll("Sorbix.dll", error), 1) << error;
    EXPECT_EQ(error, "");
    ASSERT_EQ(man.GetEntries().size(), 1u);
    const DriverEntry& entry = man.GetEntries()[0];
    EXPECT_EQ(entry.path, "Sorbix.dll");
    EXPECT_EQ(entry.loaded, 1);
    EXPECT_EQ(entry.baseType, 0x32000);
    const DllLink& link = *entry.link;
    // Codes and names correspond by position; the names are one string separated by semicolons.
    EXPECT_EQ(link.GetTypeCodes(), (std::vector<std::int32_t>{0x3000, 0x12000, 0x22000}));
    EXPECT_EQ(link.GetTypeNames(), "Oracle Oledb;MS SQL Oledb;Access Oledb");
    // Each position holds the procedure of its name.
    platform::SharedLibrary same;
    // Loading the same library again in one process gives the same symbol addresses, so equal
    // pointers prove that a slot holds the right procedure.
    ASSERT_TRUE(same.Load("Sorbix.dll"));
    int n = 0;
    // The table ends at an entry with a null name. As each index must equal the running count,
    // there can be no gap or repeat, and the final count must fill all DriverProcCount slots.
    for (const DriverBinding* b = link.GetBindings(); b->name; ++b, ++n) {
        EXPECT_EQ(b->index, n);
        EXPECT_EQ(link.GetProcs().procs[b->index], same.Symbol(b->name)) << b->name;
    }
    EXPECT_EQ(n, DriverProcCount);
    EXPECT_EQ(man.FindLink(0x22000), entry.link);
}

TEST(DriverBinding, ADriverMissingOneProcedureIsRefusedAsAWhole) {
    DriverNotes().clear();
    DllMan man;
    std::string error;
    EXPECT_EQ(man.LoadDll("FakeNoIcon.dll", error), 0);
    // The error names the procedure that was not found.
    EXPECT_EQ(error, "GetIcon? ");
    EXPECT_TRUE(man.GetEntries().empty());
    // 0x44000 is the type this module offers, so finding nothing shows that no part of the refused
    // driver was kept.
    EXPECT_EQ(man.FindLink(0x44000), nullptr);
    EXPECT_EQ(man.NewDB(0x44000), nullptr);
    // Told it is in use, then that it is not, before it was unloaded.
    EXPECT_EQ(DriverNotes(), (Notes{"Use(1)", "Use(0)"}));
}

TEST(DriverBinding, AnUnloadableLibraryFailsWithTheLoadText) {
    DllMan man;
    // A missing name, a missing absolute path and an empty path all end in the same text, which
    // replaces the old one.
    for (const char* path : {"NoSuchDriver.dll", "/nonexistent/libx.so", ""}) {
        std::string error = "old";
        EXPECT_EQ(man.LoadDll(path, error), 0) << path;
        EXPECT_EQ(error, "LoadDll Failed") << path;
    }
    EXPECT_TRUE(man.GetEntries().empty());
}

TEST(DriverBinding, AGivenLibraryIsUsedInsteadOfThePath) {
    DriverNotes().clear();
    auto library = std::make_unique<platform::SharedLibrary>();
    ASSERT_TRUE(library->Load("FakeDrvB.dll"));
    {
        // The manager is destroyed at the end of this block and lets the driver go, which produces
        // the Use(0) expected below.
        DllMan man;
        std::string error;
        // With a library handed over, the path is only recorded in the entry; no file of that name
        // has to exist.
        EXPECT_EQ(man.LoadDll("not used.dll", error, std::move(library)), 1) << error;
        ASSERT_NE(man.FindLink(0x12000), nullptr);
        EXPECT_EQ(man.GetEntries()[0].path, "not used.dll");
    }
    EXPECT_EQ(DriverNotes(), (Notes{"Use(1)", "Use(0)"}));
}

TEST(DriverBinding, TheFirstLoadedDriverOfATypeIsFound) {
    DllMan man;
    std::string error;
    ASSERT_EQ(man.LoadDll("FakeDrvA.dll", error), 1) << error;
    ASSERT_EQ(man.LoadDll("FakeDrvB.dll", error), 1) << error;
    const auto& entries = man.GetEntries();
    // The value comes from the driver itself, which answers 0x77 in this variant and 0x32000 in
    // the other.
    EXPECT_EQ(entries[0].baseType, 0x77);
    // Both drivers offer 0x22000, so load order decides; 0x12000 is offered by the second alone.
    EXPECT_EQ(man.FindLink(0x22000), entries[0].link);
    EXPECT_EQ(man.FindLink(0x3000), entries[0].link);
    EXPECT_EQ(man.FindLink(0x12000), entries[1].link);
    EXPECT_EQ(man.FindLink(0x1234), nullptr);
}

TEST(DriverBinding, OnlyADriverAskingForDaoIsLogged) {
    DllMan man;
    std::string error;
    {
        // There is one sink, and the destructor of a capture clears it, so two captures must not
        // overlap. The block ends this one before the next begins.
        LogCapture log;
        ASSERT_EQ(man.LoadDll("FakeDrvB.dll", error), 1);
        EXPECT_TRUE(log.lines.empty());
    }
    LogCapture log;
    ASSERT_EQ(man.LoadDll("FakeDrvA.dll", error), 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("DAO"), std::string::npos);
}

TEST(DriverBinding, TheTypeBoxListsEveryDriversTypesAndFindsTheRequestedOne) {
    DllMan man;
    std::string error;
    ASSERT_EQ(man.LoadDll("FakeDrvA.dll", error), 1);
    ASSERT_EQ(man.LoadDll("FakeDrvB.dll", error), 1);
    // The box is sorted; FakeDrvB's fourth code has no name and is skipped.
    const std::vector<BoxItem> filled = {{"Another Access", 0x22000},
                                         {"Another Sql", 0x12000},
                                         {"Broken", 0x5000},
                                         {"Fake Access", 0x22000},
                                         {"Fake Oracle", 0x3000}};
    // The returned index must allow for items inserted later. Fake Oracle (0x3000) sits at 1 after
    // the first driver, then the second driver's three names all sort ahead of it and push it to
    // 4. For 0x22000 the later Another Access at 0 wins over Fake Access at 3.
    struct Case {
        int type;
        int index;
    } cases[] = {
        {0x3000, 4},                // added second, moved to the end by later items
        {0x12000, 1}, {0x22000, 0}, // served twice: the last one added
        {0x9000, -1},               // a code without a name
        {0x1234, -1},
    };
    for (const Case& c : cases) {
        LogonTypeList box;
        EXPECT_EQ(man.FillDbBox(box, c.type), c.index) << std::hex << c.type;
        EXPECT_EQ(Items(box), filled);
    }
}

TEST(DriverBinding, NewDbAnswersNullWhenNoDriverCanMakeTheDatabase) {
    DriverNotes().clear();
    DllMan man;
    std::string error;
    ASSERT_EQ(man.LoadDll("FakeDrvB.dll", error), 1);
    EXPECT_EQ(man.NewDB(0x1234), nullptr); // nobody serves it
    EXPECT_EQ(man.NewDB(0x5000), nullptr); // the driver refuses it
    std::unique_ptr<XDb> db = man.NewDB(0x12000);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->GetType(), 0x12000);
    EXPECT_NE(db->GetHandle(), 0u);
    EXPECT_EQ(db->GetLink(), man.FindLink(0x12000));
    // Opening "fail" is what goes wrong here, after Init was accepted, so the half-made database
    // still has to be deleted.
    EXPECT_EQ(man.GetDB("fail", "u", "p", 0x12000), nullptr);
    EXPECT_NE(man.GetDB("good", "u", "p", 0x12000), nullptr);
    // 73728 is 0x12000 in decimal. The refused 0x5000 leaves no note, because the fake returns
    // before reporting. The first Delete belongs to the failed GetDB, the last to the temporary
    // returned for "good", which dies at the end of its statement; db is still alive and adds
    // none.
    EXPECT_EQ(DriverNotes(), (Notes{"Use(1)", "NewDB(73728)", "NewDB(73728)", "Init(fail,u,p)",
                                    "Delete", "NewDB(73728)", "Init(good,u,p)", "Delete"}));
}

TEST(DriverBinding, AProxyKeepsItsDriverLoadedAfterTheManagerIsGone) {
    DriverNotes().clear();
    std::unique_ptr<XDb> db;
    {
        DllMan man;
        std::string error;
        ASSERT_EQ(man.LoadDll("FakeDrvA.dll", error), 1);
        db = man.NewDB(0x3000);
        ASSERT_NE(db, nullptr);
    }
    // The manager is gone but there is no Use(0) yet: the database object still keeps the driver
    // in use. 12288 is 0x3000 in decimal.
    EXPECT_EQ(DriverNotes(), (Notes{"Use(1)", "NewDB(12288)"}));
    EXPECT_EQ(db->Init("late", "u", "p"), 1);
    db.reset();
    // The proxy's own Delete goes through a loaded library, then the driver is let go.
    EXPECT_EQ(DriverNotes(),
              (Notes{"Use(1)", "NewDB(12288)", "Init(late,u,p)", "Delete", "Use(0)"}));
}
