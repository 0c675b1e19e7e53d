#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DatabaseTestSupport.h"
#include "dbdriver/tests/TestDatabase.h"
#include "recordsets/database/DllMan.h"
#include "recordsets/database/XDb.h"

namespace kelmora_test {

// A SQLite file made by schema and opened through the real driver as an Access database.
struct DriverDatabase {
    explicit DriverDatabase(const std::string& schema) {
        file.Exec(schema);
        std::string error;
        EXPECT_EQ(man.LoadDll("Sorbix.dll", error), 1) << error;
        db = man.GetDB(file.Path(), "", "", 0x22000);
    }
    TestDatabase file;
    kelmora::DllMan man;
    std::unique_ptr<kelmora::XDb> db;
};

} // namespace kelmora_test
