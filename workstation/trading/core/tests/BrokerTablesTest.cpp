// The logon's deletions and look-ups on registered broker tables.
#include <gtest/gtest.h>

#include "recordsets/records/WRset.h"
#include "workstation/trading/core/BrokerTables.h"

namespace {

class BrokerTablesTest : public ::testing::Test {
protected:
    // The rows overlap on purpose: 9 and 10 share the officer, 9 and 11 the state and customer, so
    // a condition on one column alone can match two rows.
    void SetUp() override {
        tmp.AddColumn(100, "id", 1);
        tmp.AddColumn(6, "Officer_ID", 1);
        tmp.AddColumn(2, "State", 0);
        tmp.AddColumn(3, "CustomerID", 0);
        ASSERT_TRUE(kelmora::WRset::Register(&tmp, "BrokerTablesTmp"));
        tmp.Insert("9", "100=9;6=55;2=L;3=1001;");
        tmp.Insert("10", "100=10;6=55;2=X;3=O'B;");
        tmp.Insert("11", "100=11;6=56;2=L;3=1001;");
    }
    // The table was registered by its address, so the name must go before tmp is destroyed; the
    // next test then registers it afresh.
    void TearDown() override { kelmora::WRset::Unregister("BrokerTablesTmp"); }
    kelmora::WRset tmp;
};

TEST_F(BrokerTablesTest, SelectsByTheLogonsConditions) {
    // Officer 55 alone would match rows 9 and 10; the state leaves just 9.
    EXPECT_EQ(olbem::SelectBrokerValues(
                  "select id from BrokerTablesTmp where Officer_ID = 55 and State = 'L'"),
              std::vector<std::string>{"9"});
    EXPECT_TRUE(olbem::SelectBrokerValues("select id from Missing where State = 'L'").empty());
    // An operator or number that cannot be read yields no rows, not a wider match.
    EXPECT_TRUE(
        olbem::SelectBrokerValues("select id from BrokerTablesTmp where State like 'L'").empty());
    EXPECT_TRUE(
        olbem::SelectBrokerValues("select id from BrokerTablesTmp where Officer_ID = 5x").empty());
}

TEST_F(BrokerTablesTest, DeletesMatchingRowsOrAllAndSkipsWhatItCannotRead) {
    // The doubled quote stands for one, so this matches O'B in row 10.
    EXPECT_EQ(olbem::DeleteBrokerRows("BrokerTablesTmp", "CustomerID = 'O''B'"), 1);
    EXPECT_EQ(olbem::DeleteBrokerRows("BrokerTablesTmp", "CustomerID = 'x' or 1 = 1"), 0);
    EXPECT_EQ(olbem::DeleteBrokerRows("BrokerTablesTmp", "Nothing = 1"), 0);
    EXPECT_EQ(olbem::DeleteBrokerRows("Missing", ""), 0);
    // The three refused deletions removed nothing, so rows 9 and 11 remain.
    EXPECT_EQ(tmp.GetCount(), 2);
    EXPECT_EQ(olbem::DeleteBrokerRows("BrokerTablesTmp", "Officer_ID = 56"), 1);
    // An empty condition takes every row, here just row 9.
    EXPECT_EQ(olbem::DeleteBrokerRows("BrokerTablesTmp", ""), 1);
    EXPECT_EQ(tmp.GetCount(), 0);
}

} // namespace
