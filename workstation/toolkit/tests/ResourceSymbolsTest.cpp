/*
 * Checks the table that turns resource symbol names into their numeric ids. The first test looks a
 * name up before and after the lookup is prepared, so it needs a process in which nothing has
 * prepared it earlier. The second fills a map directly and compares its size, largest id and
 * spread over name prefixes with fixed totals, which must be updated whenever a symbol is added or
 * removed.
 */
#include <set>

#include <gtest/gtest.h>

#include "workstation/toolkit/ResourceSymbols.h"

using namespace olbem;

namespace {

TEST(ResourceSymbolTable, LookupBeforeAndAfterTheFirstButton) {
    EXPECT_EQ(LookupResourceId("IDB_TICK"), 0); // nothing filled yet
    PrepareResourceIdLookup();
    struct Case {
        const char* name;
        int id;
    };
    // Names match by exact case, and 0 is the answer for an unknown name. Ids are not unique:
    // IDR_GTYPE and IDS_STR_PW_SPEC both give 130, so an id cannot be turned back into one name.
    for (auto c :
         {Case{"IDB_TICK", 319}, Case{"idb_tick", 0}, Case{"ID_APPLY", 2},
          Case{"IDD_ABOUTBOX", 100}, Case{"IDR_MAINFRAME", 128}, Case{"IDR_MENU1", 134},
          Case{"IDI_ARROW", 323}, Case{"IDC_BUTTON1", 1031}, Case{"ID_MAIN_RIBBON", 33141},
          Case{"IDS_STRING57809", 57809}, Case{"IDR_GTYPE", 130}, Case{"IDS_STR_PW_SPEC", 130},
          Case{"_APS_NEXT_RESOURCE_VALUE", 377}, Case{"_APS_NEXT_COMMAND_VALUE", 33185},
          Case{"_APS_NEXT_CONTROL_VALUE", 1371}, Case{"_APS_NEXT_SYMED_VALUE", 102},
          Case{"_APS_3D_CONTROLS", 1}, Case{"NOT_A_SYMBOL", 0}})
        EXPECT_EQ(LookupResourceId(c.name), c.id) << c.name;
}

TEST(ResourceSymbolTable, HoldsEveryNameOnceByPrefix) {
    std::map<std::string, int> symbols;
    FillResourceIdTable(symbols);
    EXPECT_EQ(ResourceSymbolCount(), 1079u);
    EXPECT_EQ(symbols.size(), 1079u); // each name once
    std::map<std::string, int> byPrefix;
    int largest = 0;
    for (const auto& [name, id] : symbols) {
        largest = std::max(largest, id);
        // This is a starts-with test. It comes first because these names begin with an underscore,
        // and cutting them at the first one would leave an empty prefix.
        if (name.rfind("_APS", 0) == 0)
            ++byPrefix["_APS"];
        else if (name == "IDCAPPLY")
            ++byPrefix["IDCAPPLY"];
        else
            ++byPrefix[name.substr(0, name.find('_'))];
    }
    EXPECT_EQ(largest, 57900);
    // The nine groups add up to 1079, the total checked above, so a change in one group changes
    // that number too.
    EXPECT_EQ(byPrefix, (std::map<std::string, int>{{"ID", 387},
                                                    {"IDC", 414},
                                                    {"IDD", 109},
                                                    {"IDR", 55},
                                                    {"IDS", 70},
                                                    {"IDI", 27},
                                                    {"IDB", 11},
                                                    {"_APS", 5},
                                                    {"IDCAPPLY", 1}}));
    // A filled map is left alone.
    std::map<std::string, int> one{{"X", 1}};
    FillResourceIdTable(one);
    EXPECT_EQ(one.size(), 1u);
}

} // namespace
