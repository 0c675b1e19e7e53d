#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestDatabase.h"
#include "dbdriver/DriverExports.h"
#include "dbdriver/OObj.h"

namespace sorbix {

// A driver handle of the Access type opened on a test file, and the objects a test fetched;
// both released after the test.
class OpenedCatalog : public ::testing::Test {
protected:
    void OpenOn(const std::string& link) {
        ASSERT_EQ(NewDB(&db, 0x22000), 1);
        ASSERT_EQ(Init(db, link, "", ""), 1);
        ASSERT_EQ(Open(db), 1);
    }
    void TearDown() override {
        DeleteAllObjects(list);
        Delete(db);
    }
    OObj* Named(const std::string& name) {
        for (OObj* object : list)
            if (object->name == name)
                return object;
        return nullptr;
    }
    TestDatabase file;
    DriverHandle db = 0;
    ObjectList list;
};

} // namespace sorbix
