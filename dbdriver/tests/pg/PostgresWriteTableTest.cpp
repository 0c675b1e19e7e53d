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
    // clang-format off
    const std::vector<std::uint8_t> expected = {
        0x02, 0x00, 0x00, 0x00,                              // column count
        0x01, 'T',                                           // table name as asked
        0x00,                                                // spare text
        0x0C, 'A', 'c', 'c', 'e', 's', 's', ' ', 'O', 'l', 'e', 'd', 'b', // source type text
        0x02, 0x00, 0x01, 'a', 0x01, 'b',                    // column names
        0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, // kinds: number, other
        0x02, 0x00, 0x01, '1', 0x01, 'x',                    // the row
        0x00, 0x00,                                          // end of rows
    };
    // clang-format on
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
