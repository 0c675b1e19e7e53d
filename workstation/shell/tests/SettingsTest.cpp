/*
 * These tests pin down how the program's settings are stored and read back, and how its shared
 * object is found while it lives. SetUp deletes the settings key, so an AppSettings built in a
 * test falls back on the defaults. Values written through one AppSettings are checked through a
 * second one, so what is compared has gone through the store and not just through memory. The last
 * test uses no fixture and no store: it looks only at the lifetime of ProgramObjects.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/KeyStore.h"
#include "workstation/shell/ProgramObjects.h"
#include "workstation/shell/Settings.h"

namespace olbem {
namespace {

// Each case starts from a store without the settings key.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::KeyStore::Default().DeleteKey(platform::Hive::LocalMachine, kSettingsKey);
    }
};

TEST_F(SettingsTest, EveryEntryStartsAtItsDefaultInTableOrder) {
    struct Case {
        const char* name;
        const char* value;
    };
    // The position of a row matters as well as its text, because row i is compared with
    // Names()[i]. An entry added to the settings table needs its row at the same place here.
    const Case cases[] = {
        {"ArabicStart", "0"},
        {"AutoLogin", "0"},
        {"DefaultUserID", ""},
        {"DefaultPassword", ""},
        {"HiliteNumUp", "00ffff00"},
        {"HiliteNumDown", "000000ff"},
        {"HiliteAlpha", "00808080"},
        {"DefaultProfile", ">0"},
        {"IgnoreClubProfile", "0"},
        {"TimeZone", "*"},
        {"ClientWeb", "http://www.zorvan.net/client"},
        {"VeskBuyCol", "00f0c090"},
        {"VeskSellCol", "009090e0"},
        {"VeskFixedCol", "0"},
        {"VeskSameDayTicked", "1"},
        {"VeskOrderTypes", "0"},
        {"VeskNoMarketOrders", "0"},
        {"VeskUsePKI", "0"},
        {"GraphPriceBgCol", "00c0c0ff"},
        {"GraphVolumeBgCol", "00ffffc0"},
        {"GraphPenCol0", "00ff0000"},
        {"GraphPenCol1", "000000ff"},
        {"GraphPenCol2", "0000ff00"},
        {"GraphPenCol3", "00ffff00"},
        {"GraphPenCol4", "00ff00ff"},
        {"GraphPenCol5", "0000ffff"},
        {"GraphPenCol6", "00000000"},
        {"GraphPenCol7", "00808080"},
        {"GraphGridHorz", "1"},
        {"GraphGridVert", "1"},
        {"GraphAxisFgCol", "00ff0000"},
        {"PosColAsk", "00ff0000"},
        {"PosColBid", "0000ff00"},
        {"PosColPrice", "000000ff"},
        {"PosColBg", "00a0f0f0"},
        {"PosColRange", "00c0c0c0"},
        {"PosColPen", "00000000"},
        {"PosPerRow", "4"},
        {"MS_Path", "c:\\Qeb_ms"},
        {"MS_Daily", "Daily"},
        {"MS_RealTime", "RealTime"},
        {"MS_Com", "5782"},
        {"WatchAllTrades", "1"},
        {"MarketByPrice", "0"},
        {"WS_Count", "5"},
        {"WS_Names", ""},
        {"Graph_Template", ""},
        {"LocalDbUser", "Admin"},
        {"LocalDbPassword", ""},
    };
    AppSettings s;
    // This has to stop the test on a mismatch, since the loop below uses the row index on Names()
    // and a shorter set would be read past its end.
    ASSERT_EQ(s.Set().Count(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(s.Set().Names()[i], cases[i].name);
        // The text starts as something no entry defaults to. Without it, entries whose default is
        // empty would pass even if GetSetting wrote nothing.
        std::string v = "unset";
        EXPECT_EQ(s.GetSetting(cases[i].name, v), 1);
        EXPECT_EQ(v, cases[i].value);
    }
}

TEST_F(SettingsTest, LongAndArabicValuesReadBackAfterReopening) {
    const std::string longValue(200, 'x');
    // The bytes are spelled as escapes, so the encoding of this source file has no influence on
    // what is stored and compared.
    const std::string arabic =
        "\xd8\xa7\xd9\x84\xd8\xb3\xd9\x88\xd9\x82 \xd9\x85\xd9\x81\xd8\xaa\xd9\x88\xd8\xad";
    {
        // The block ends this object before the next one is built, which leaves the store as the
        // only place the values can come from.
        AppSettings s;
        EXPECT_EQ(s.SetSetting("WS_Names", longValue), 1);
        EXPECT_EQ(s.SetSetting("Graph_Template", arabic), 1);
    }
    AppSettings reopened;
    std::string v;
    reopened.GetSetting("WS_Names", v);
    EXPECT_EQ(v, longValue);
    reopened.GetSetting("Graph_Template", v);
    EXPECT_EQ(v, arabic);
    // A stored value also reaches the set's typed readers.
    {
        AppSettings s;
        s.SetSetting("PosPerRow", "7");
    }
    AppSettings again;
    int n = 0;
    again.Set().GetInt("PosPerRow", n);
    EXPECT_EQ(n, 7);
}

TEST_F(SettingsTest, UnknownNamesLeaveTheTextAndWriteNothing) {
    AppSettings s;
    std::string v = "preset";
    // GetSetting returns 1 for an unknown name too, so its result does not tell a caller whether
    // the entry exists; only the untouched text does. SetSetting does tell, by returning 0.
    EXPECT_EQ(s.GetSetting("NoSuchEntry", v), 1);
    EXPECT_EQ(v, "preset");
    EXPECT_EQ(s.SetSetting("NoSuchEntry", "1"), 0);
    EXPECT_FALSE(platform::KeyStore::Default()
                     .GetString(platform::Hive::LocalMachine, kSettingsKey, "NoSuchEntry")
                     .has_value());
    // Names compare byte for byte within the set.
    EXPECT_EQ(s.SetSetting("timezone", "3"), 0);
}

TEST_F(SettingsTest, ArabicStartSwitchesOnTheFirstCallOnly) {
    struct Case {
        const char* stored;
        bool first;
    };
    // Any stored number other than zero counts as on, so "2" switches like "1", while "abc" and
    // the empty text count as off.
    const Case cases[] = {{"1", true}, {"2", true}, {"0", false}, {"abc", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            AppSettings w;
            w.SetSetting("ArabicStart", c.stored);
        }
        AppSettings s;
        int switches = 0;
        const auto sw = [&] { ++switches; };
        // The result says whether this call ran the callback, and the counter below confirms it.
        EXPECT_EQ(s.ApplyArabicStart(sw), c.first);
        // Later calls do nothing, even after the user switched back.
        EXPECT_FALSE(s.ApplyArabicStart(sw));
        EXPECT_EQ(switches, c.first ? 1 : 0);
    }
}

TEST(ProgramObjectsTest, OneOwnerStartsEmptyAndIsFoundWhileItLives) {
    // This holds only if no other ProgramObjects is alive in the test process at this point.
    EXPECT_EQ(ProgramObjects::Instance(), nullptr);
    {
        ProgramObjects objects;
        EXPECT_EQ(ProgramObjects::Instance(), &objects);
        EXPECT_TRUE(objects.ddeItems.empty());
        EXPECT_TRUE(objects.markets.empty());
        EXPECT_TRUE(objects.chartRefreshText.empty());
        EXPECT_TRUE(objects.copiedListFontFace.empty());
        EXPECT_TRUE(objects.exportLock.try_lock());
        // The lock was really taken by the line above, so it is given back before the object is
        // destroyed at the end of the block.
        objects.exportLock.unlock();
    }
    EXPECT_EQ(ProgramObjects::Instance(), nullptr);
}

} // namespace
} // namespace olbem
