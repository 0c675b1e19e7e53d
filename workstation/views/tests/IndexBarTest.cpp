// The index bar over the market statistics: what each index shows, in which colours, and its
// band commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/EventLoop.h"
#include "platform/gui/ReBar.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/views/IndexBar.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

TEST(IndexBarTest, PiecesAndColours) {
    struct Case {
        const char *last, *close;
        const char *shown, *change, *percent;
        std::uint32_t colour;
        int arrow;
    } const cases[] = {
        {"105", "100", "105", "5.00", "5.00", 0xFF0000, 1},
        {"95", "100", "95", "5.00", "-5.00", 0x0000FF, -1},
        {"100", "100", "100", "0.00", "0.00", 0x008000, 0},
        {"100.001", "100", "100.001", "0.00", "0.00", 0x008000, 0}, // prints as no change
        {"0", "100", "100", "0.00", "0.00", 0x008000, 0},           // last 0: the close
        {"-3", "100", "100", "0.00", "0.00", 0x008000, 0},
        {"105", "0", "105", "", "", 0x008000, 0}, // close 0: no change to tell
        {"105", "", "105", "", "", 0x008000, 0},
        {"", "", "", "", "", 0x008000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.last) + " over " + c.close);
        const IndexPieces p = MakeIndexPieces(c.last, c.close);
        EXPECT_EQ(p.last, c.shown);
        EXPECT_EQ(p.change, c.change);
        EXPECT_EQ(p.percent, c.percent);
        EXPECT_EQ(p.valueColour, c.colour);
        EXPECT_EQ(p.arrow, c.arrow);
    }
    // The arrows' corners from the last piece's edge x in a bar 0 to 20.
    const auto up = IndexBar::ArrowPoints(1, 100, 0, 20);
    EXPECT_EQ(up[0], QPoint(108, 8)); // (x + 8, y + 1), y = 10 - 3
    EXPECT_EQ(up[1], QPoint(114, 14));
    EXPECT_EQ(up[2], QPoint(102, 14));
    const auto down = IndexBar::ArrowPoints(-1, 100, 0, 20);
    EXPECT_EQ(down[0], QPoint(108, 14));
    EXPECT_EQ(down[1], QPoint(102, 8));
    EXPECT_EQ(down[2], QPoint(114, 8));
}

struct Stats {
    Stats() {
        test::AddColumns(t, "SymbolMarketStats",
                         {{"SymbolID", 0},
                          {"LastTradePrice", 1},
                          {"DailyHighPrice", 1},
                          {"DailyLowPrice", 1},
                          {"YestClose", 1},
                          {"TodaysVol", 1},
                          {"TodaysValue", 1}});
        t.Register();
    }
    void Write(const std::string& symbol, const std::string& last, const std::string& close) {
        t.WriteRec(symbol, "0=" + symbol + ";1=" + last + ";2=0;3=0;4=" + close + ";5=0;6=0;");
    }
    kelmora::MemTable t;
};

int CountColour(const QImage& img, std::uint32_t colour, int fromX = 0, int toX = 1 << 20) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = std::max(0, fromX); x < std::min(img.width(), toX); ++x)
            n += platform::gui::PixelAt(img, x, y) == colour;
    return n;
}

TEST(IndexBarTest, NothingBeforeTheFirstIndexThenLiveValues) {
    platform::gui::EnsureApplication();
    Stats s;
    s.Write("IDX70", "2000", "1990");
    IndexBar bar;
    bar.resize(900, 24);
    EXPECT_EQ(bar.OpenQuery(), 1);
    bar.show();
    QImage img = platform::gui::GrabWindow(&bar);
    EXPECT_EQ(bar.DrawnRight(0), -1);
    const std::uint32_t background = platform::gui::PixelAt(img, 0, 0);
    EXPECT_EQ(CountColour(img, background), img.width() * img.height()); // only background
    EXPECT_EQ(bar.Field(1, IndexBar::LastTradePrice), "2000");

    // The first index arrives with the feed: all three are drawn, up in blue.
    s.Write("IDX30", "105", "100");
    EXPECT_EQ(bar.Field(0, IndexBar::SymbolID), "IDX30");
    img = platform::gui::GrabWindow(&bar);
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    ASSERT_TRUE(platform::gui::GrabToPng(&bar, QEB_SHOTS_DIR "/indexbar-up.png"));
    ASSERT_GT(bar.DrawnRight(0), 0);
    EXPECT_GT(bar.DrawnRight(1), bar.DrawnRight(0) + 30);
    EXPECT_GT(CountColour(img, 0xFF0000, 0, bar.DrawnRight(0)), 20); // blue values and arrow
    EXPECT_EQ(CountColour(img, 0x0000FF, 0, bar.DrawnRight(0)), 0);
    EXPECT_GT(CountColour(img, 0x404040, 0, bar.DrawnRight(0)), 20); // the symbol and labels
    // IDX70 is up too; IDX100 has nothing yet: its pieces are empty.
    s.Write("IDX30", "95", "100");
    img = platform::gui::GrabWindow(&bar);
    ASSERT_TRUE(platform::gui::GrabToPng(&bar, QEB_SHOTS_DIR "/indexbar-down.png"));
    EXPECT_GT(CountColour(img, 0x0000FF, 0, bar.DrawnRight(0)), 20); // red
    // A previous close of 0 shows the value without change or arrow.
    s.Write("IDX30", "95", "0");
    img = platform::gui::GrabWindow(&bar);
    EXPECT_EQ(CountColour(img, 0x0000FF, 0, bar.DrawnRight(0)), 0);
}

TEST(IndexBarTest, AFurtherIndexEndsTheFirstFill) {
    platform::gui::EnsureApplication();
    Stats s;
    s.Write("IDX30", "3", "3");
    s.Write("IDX50", "5", "5"); // comes right after IDX30
    s.Write("IDX70", "7", "7");
    s.Write("IDX100", "1", "1");
    IndexBar bar;
    EXPECT_EQ(bar.OpenQuery(), 0);
    EXPECT_EQ(bar.Field(0, IndexBar::SymbolID), "IDX30");
    EXPECT_EQ(bar.Field(1, IndexBar::SymbolID), "");
    EXPECT_EQ(bar.Field(2, IndexBar::SymbolID), "");
    // The rows not reached fill at their first update; the further index is never shown.
    s.Write("IDX70", "8", "7");
    EXPECT_EQ(bar.Field(1, IndexBar::LastTradePrice), "8");
    EXPECT_EQ(bar.Field(1, IndexBar::SymbolID), "IDX70");
}

TEST(IndexBarTest, HidingKeepsTheRebarRemovingTheLastBandHidesIt) {
    platform::gui::EnsureApplication();
    Stats s;
    QWidget top;
    auto* rebar = new platform::gui::ReBarCtrl(&top);
    auto* bar = new IndexBar;
    bar->resize(300, 24);
    ASSERT_TRUE(rebar->AddBar(bar));
    top.show();
    rebar->show();
    ASSERT_EQ(rebar->GetBandCount(), 1);
    ASSERT_TRUE(bar->ExecuteCommand(res::ID_CONTEXT_HIDE_BVIEW));
    EXPECT_EQ(rebar->GetBandCount(), 1);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(rebar->isVisible());
    ASSERT_TRUE(bar->ExecuteCommand(res::ID_CONTEXT_REMOVE_BVIEW));
    EXPECT_EQ(rebar->GetBandCount(), 0);
    EXPECT_FALSE(rebar->isVisible());
}

} // namespace
} // namespace olbem
