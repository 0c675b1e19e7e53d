// The row archive of a table on PostgreSQL (the private cluster the CTest fixture starts),
// opened as an Access-type database through a data-link file naming the ODBC driver: the same
// bytes as on SQLite.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../WriteTableBytes.h"
#include "PgCluster.h"
#include "dbdriver/DriverProcs.h"
#include "platform/core/Archive.h"
#include "platform/core/SharedLibrary.h"

using namespace sorbix;

using pg::ReadLine;

TEST(PostgresWriteTable, SameBytesAsOnSqlite) {
    const char* dirEnv = std::getenv("QEB_PG_DIR");
    ASSERT_NE(dirEnv, nullptr) << "the cluster fixture sets QEB_PG_DIR";
    const std::filesystem::path dir = dirEnv;
    const std::string port = ReadLine(dir / "port");
    const std::string password = ReadLine(dir / "password");
    ASSERT_FALSE(port.empty()) << "the cluster fixture did not start";
    const std::filesystem::path udl = pg::WriteLink(dir, port, "qeb");

    platform::SharedLibrary lib;
    ASSERT_TRUE(lib.Load("Sorbix.dll")) << lib.Error();
    auto newDb = reinterpret_cast<NewDBProc>(lib.Symbol("NewDB"));
    auto init = reinterpret_cast<InitProc>(lib.Symbol("Init"));
    auto open = reinterpret_cast<DbProc>(lib.Symbol("Open"));
    auto del = reinterpret_cast<DeleteProc>(lib.Symbol("Delete"));
    auto writeTable = reinterpret_cast<WriteTableProc>(lib.Symbol("WriteTable"));
    auto getErrorStr = reinterpret_cast<GetErrorStrProc>(lib.Symbol("GetErrorStr"));

    DriverHandle db = 0;
    ASSERT_EQ(newDb(&db, DbAccess), 1);
    init(db, udl.string(), "", password);
    std::string error;
    std::int32_t code = 0;
    ASSERT_EQ(open(db), 1) << (getErrorStr(db, error, &code), error);

    platform::Archive ar;
    ASSERT_EQ(writeTable(db, ar, "T"), 1) << (getErrorStr(db, error, &code), error);
    const std::vector<std::uint8_t>& expected = TableTBytes();
    EXPECT_EQ(ar.Buffer(), expected);

    // A reserved word and a blank in a name are quoted as this engine quotes.
    for (const char* awkward : {"order", "a b"}) {
        platform::Archive named;
        EXPECT_EQ(writeTable(db, named, awkward), 1)
            << awkward << ": " << (getErrorStr(db, error, &code), error);
        EXPECT_FALSE(named.Buffer().empty()) << awkward;
    }

    platform::Archive missing;
    EXPECT_EQ(writeTable(db, missing, "Missing"), 0);
    EXPECT_TRUE(missing.Buffer().empty());
    getErrorStr(db, error, &code);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    del(db);
}
