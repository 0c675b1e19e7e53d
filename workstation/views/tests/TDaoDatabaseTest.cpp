/*
 * Checks how database connections get their driver from one manager registered for the whole
 * program. A connection is tied to the manager registered when it is created, so the order is:
 * load the driver, register the manager, then create the connection and open it. Each test starts
 * from a freshly written seed database.
 */
#include <gtest/gtest.h>

#include "platform/core/PathMap.h"
#include "recordsets/database/DllMan.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/views/TDaoDatabase.h"

namespace olbem {
namespace {

class TDaoDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDllMan();
        std::string error;
        ASSERT_TRUE(seed::WriteSeedDatabase(platform::PathMap::Root(), &error)) << error;
    }
    // The registered manager is a local of the test body, so its pointer must not remain for the
    // next test.
    void TearDown() override { ResetDllMan(); }
};

TEST_F(TDaoDatabaseTest, ManagerIsStoredOnceAndBindsLaterConnections) {
    TDaoDatabase early; // before any manager: stays unbound
    kelmora::DllMan first, second;
    std::string error;
    ASSERT_EQ(first.LoadDll("Sorbix.dll", error), 1) << error;
    EXPECT_EQ(SetDllMan(&first), 1);
    EXPECT_EQ(SetDllMan(&second), 0);
    EXPECT_EQ(GetDllMan(), &first);
    EXPECT_EQ(early.Open("x", 0, 0, ""), 0);

    // Whatever name it is given, the data-link file is opened.
    TDaoDatabase db;
    EXPECT_EQ(db.Open("c:\\elsewhere\\Other.mdb", 1, 1, "junk"), 1);
    EXPECT_EQ(db.IsOpen(), 1);
    int rows = 0;
    EXPECT_EQ(db.Execute("update Symbolinfo set Deleted = 0", rows), 1);
    EXPECT_EQ(rows, 6);
}

TEST_F(TDaoDatabaseTest, AFailedOpenKeepsTheDriversReason) {
    kelmora::DllMan man;
    std::string error;
    ASSERT_EQ(man.LoadDll("Sorbix.dll", error), 1) << error;
    SetDllMan(&man);
    // Without the data-link file the open has to fail.
    std::filesystem::remove(platform::PathMap::Root() / "qeblocal.udl");
    TDaoDatabase db;
    EXPECT_EQ(db.Open("", 0, 0, ""), 0);
    std::string text;
    int code = 0;
    db.GetLastError(text, code);
    EXPECT_FALSE(text.empty());
}

} // namespace
} // namespace olbem
