// The real plug-in: loaded by file name, every procedure bound by name, a database read
// through the bound procedures.

#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "dbdriver/DriverProcs.h"
#include "platform/core/SharedLibrary.h"

using namespace sorbix;

namespace {
// The cast is unchecked: T must match the exported signature exactly. A name that is not exported
// gives a null pointer, and calling through it would crash.
template <typename T> T Bind(platform::SharedLibrary& lib, const char* name) {
    return reinterpret_cast<T>(lib.Symbol(name));
}
} // namespace

TEST(SorbixModule, ExportsEveryProcedureByName) {
    platform::SharedLibrary lib;
    ASSERT_TRUE(lib.Load("Sorbix.dll")) << lib.Error();
    // The names come from the header's lists, so a procedure listed there but not exported fails
    // here by name.
    for (const char* name : kDriverProcNames)
        EXPECT_NE(lib.Symbol(name), nullptr) << name;
    for (const char* name : kDriverExtraProcNames)
        EXPECT_NE(lib.Symbol(name), nullptr) << name;
    EXPECT_NE(lib.Symbol("SorbixSetDataLinkEditor"), nullptr);
    // Without this, a lookup that found every name would pass all the checks above.
    EXPECT_EQ(lib.Symbol("NoSuchProcedure"), nullptr);
}

TEST(SorbixModule, ReadsALocalDatabaseThroughTheBoundProcedures) {
    TestDatabase file;
    file.CreateOrders();
    platform::SharedLibrary lib;
    ASSERT_TRUE(lib.Load("Sorbix.dll")) << lib.Error();

    auto getTypes = Bind<GetTypesProc>(lib, "GetTypes");
    auto use = Bind<UseProc>(lib, "Use");
    auto newDb = Bind<NewDBProc>(lib, "NewDB");
    auto init = Bind<InitProc>(lib, "Init");
    auto open = Bind<DbProc>(lib, "Open");
    auto openRs = Bind<OpenRSProc>(lib, "OpenRS");
    auto moveNext = Bind<RsProc>(lib, "MoveNext");
    auto isEof = Bind<RsProc>(lib, "IsEOF");
    auto getText = Bind<GetFieldValueASProc>(lib, "GetFieldValueAS");
    auto findFirst = Bind<FindProc>(lib, "FindFirst");
    auto getBookmark = Bind<GetBookmarkProc>(lib, "GetBookmark");
    auto del = Bind<DeleteProc>(lib, "Delete");
    auto dbType = Bind<DbTypeProc>(lib, "DbType");

    std::string names;
    // With room for 0 codes the call just counts, which confirms that the array of three below is
    // large enough.
    ASSERT_EQ(getTypes(0, nullptr, names), 3);
    std::int32_t codes[3] = {};
    EXPECT_EQ(getTypes(3, codes, names), 3);
    EXPECT_EQ(names, "Oracle Oledb;MS SQL Oledb;Access Oledb");
    std::int32_t needsDao = 1;
    EXPECT_EQ(use(1, &needsDao), 1);
    EXPECT_EQ(needsDao, 0);
    EXPECT_EQ(dbType(0), 0x32000);

    DriverHandle db = 0, rs = 0;
    // The third code is the Access type, whose database is the local file.
    ASSERT_EQ(newDb(&db, codes[2]), 1);
    init(db, file.Path(), "", "");
    ASSERT_EQ(open(db), 1);
    std::string sql = "select Name from Orders order by Id";
    ASSERT_EQ(openRs(db, &rs, sql, 1, 0), 1);
    std::vector<std::string> seen;
    for (; !isEof(rs); moveNext(rs)) {
        std::string v;
        getText(rs, "Name", v);
        seen.push_back(v);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    // The walk left the set at its end; FindFirst starts again from the first row and ignores
    // case.
    EXPECT_EQ(findFirst(rs, "Name='GAMMA'"), 1);
    platform::Variant mark;
    EXPECT_EQ(getBookmark(rs, &mark), 1);
    // The bookmark is the zero-based row, 2 for Gamma, as four bytes with the lowest first.
    EXPECT_EQ(mark.ByteArray(), (platform::Variant::Bytes{2, 0, 0, 0}));

    EXPECT_EQ(del(rs), 1);
    EXPECT_EQ(del(db), 1);
    EXPECT_EQ(del(db), 0);
    // Ends what use(1) began, before the library is let go.
    use(0, &needsDao);
    lib.Unload();
}

TEST(SorbixModule, ObjectsOutliveAnUnloadOfTheLibrary) {
    TestDatabase file;
    file.CreateOrders();
    // Declared outside the block so that the handle outlives the first library object.
    DriverHandle db = 0;
    {
        platform::SharedLibrary lib;
        ASSERT_TRUE(lib.Load("Sorbix.dll")) << lib.Error();
        ASSERT_EQ(Bind<NewDBProc>(lib, "NewDB")(&db, 0x22000), 1);
        Bind<InitProc>(lib, "Init")(db, file.Path(), "", "");
        ASSERT_EQ(Bind<DbProc>(lib, "Open")(db), 1);
        lib.Unload(); // the library stays mapped, and so does the open database
    }
    platform::SharedLibrary again;
    ASSERT_TRUE(again.Load("Sorbix.dll")) << again.Error();
    // The number came from the first load. That it still names an open database shows the handle
    // table and the connection survived, so a second load joins the same state.
    EXPECT_EQ(Bind<DbProc>(again, "IsOpen")(db), 1);
    EXPECT_EQ(Bind<ExecuteProc>(again, "Execute")(db, "update Orders set Qty = 1"), 1);
    EXPECT_EQ(Bind<DeleteProc>(again, "Delete")(db), 1);
}
