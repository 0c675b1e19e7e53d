// The grid view window over a small registered market table, as a user sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/views/GridTimers.h"
#include "workstation/views/GridView.h"

namespace olbem {
// In the definitions' test, which may see the column look-ups.
std::vector<std::uint8_t> GridViewTestBytes(const std::string& table, int flags);

namespace {

using platform::gui::COLORREF;

constexpr COLORREF kRed = 0x0000FF;

struct Quotes {
    explicit Quotes(const std::string& name) {
        t.name = name;
        t.AddColumn(0, "SymbolID", 0);
        t.AddColumn(1, "Close", 1);
        t.AddColumn(2, "Name", 0);
    }
    void Register() {
        t.Register();
        Write("S1", 1000);
        Write("S2", 1200);
        Write("S3", 1300);
    }
    void Write(const std::string& key, int close) {
        t.WriteRec(key, "0=" + key + ";1=" + std::to_string(close) + ";2=Bank " + key + ";");
    }
    kelmora::MemTable t;
};

struct Shown {
    explicit Shown(int language) {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        view = std::make_unique<GridView>();
        view->SetLanguage(language);
        view->resize(300, 160);
        view->show();
    }
    ~Shown() {
        view.reset();
        platform::EventLoop::SetCurrent(nullptr);
    }
    std::string Text(int row, int column) {
        std::string t;
        view->GetDisplayText(row, column, t);
        return t;
    }
    // How much of the cell, as grabbed, is exactly the colour (text covers the rest).
    double Share(const QImage& img, int row, int column, COLORREF colour) {
        QRect r;
        if (!view->List().GetSubItemRect(row, column, r))
            return 0;
        int hits = 0, all = 0;
        for (int y = r.top() + 1; y < r.bottom(); ++y)
            for (int x = r.left() + 1; x < r.right(); ++x) {
                const QPoint p = view->List().viewport()->mapTo(view.get(), QPoint(x, y));
                ++all;
                hits += platform::gui::PixelAt(img, p.x(), p.y()) == colour;
            }
        return all ? double(hits) / all : 0;
    }
    platform::ManualLoop loop;
    std::unique_ptr<GridView> view;
};

TEST(GridViewWindow, FallingCellIsRedForFiveTicksInBothLanguages) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        const std::string table = "GridQuotes" + std::to_string(language);
        Quotes q(table);
        q.Register();
        Shown w(language);
        ASSERT_TRUE(w.view->LoadDefinition(GridViewTestBytes(table, 0)));
        ASSERT_TRUE(w.view->OpenQuery());
        EXPECT_TRUE(w.view->HasTimer(GridViewCore::HighlightTimerId()));
        ASSERT_EQ(w.view->List().GetRowCount(), 3);
        EXPECT_EQ(w.Text(1, 0), "S2");
        EXPECT_EQ(w.Text(1, 1), "1,200");
        EXPECT_EQ(w.Text(1, 2), "Bank S2");

        q.Write("S2", 1150);
        platform::gui::PumpPending();
        EXPECT_EQ(w.Text(1, 1), "1,150");
        EXPECT_EQ(w.view->List().GetCellText(1, 1), "1,150");
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        const std::string png = std::string(QEB_SHOTS_DIR) + "/gridview-" + (language ? "ar" : "en");
        ASSERT_TRUE(platform::gui::GrabToPng(w.view.get(), png + "_marked.png"));
        QImage img = platform::gui::GrabWindow(w.view.get());
        EXPECT_GT(w.Share(img, 1, 1, kRed), 0.5);
        EXPECT_LT(w.Share(img, 1, 2, kRed), 0.01); // the unchanged name
        EXPECT_LT(w.Share(img, 0, 1, kRed), 0.01); // another row

        // The mark holds for four ticks and ends at the fifth.
        for (int tick = 0; tick < GridViewCore::HighlightTicks() - 1; ++tick)
            w.loop.Advance(1000);
        img = platform::gui::GrabWindow(w.view.get());
        EXPECT_GT(w.Share(img, 1, 1, kRed), 0.5);
        w.loop.Advance(1000);
        platform::gui::PumpPending();
        ASSERT_TRUE(platform::gui::GrabToPng(w.view.get(), png + "_faded.png"));
        img = platform::gui::GrabWindow(w.view.get());
        EXPECT_LT(w.Share(img, 1, 1, kRed), 0.01);
        EXPECT_EQ(w.Text(1, 1), "1,150");
    }
}

TEST(GridViewWindow, DeletesAndInsertsChangeTheRows) {
    Quotes q("GridRowsTable");
    q.Register();
    Shown w(0);
    ASSERT_TRUE(w.view->LoadDefinition(GridViewTestBytes("GridRowsTable", 0)));
    ASSERT_TRUE(w.view->OpenQuery());
    q.t.WriteRec("S1", "*");
    platform::gui::PumpPending();
    EXPECT_EQ(w.view->List().GetRowCount(), 2);
    EXPECT_EQ(w.Text(0, 0), "S2");
    EXPECT_EQ(w.Text(1, 0), "S3");
    q.Write("S0", 5);
    platform::gui::PumpPending();
    EXPECT_EQ(w.view->List().GetRowCount(), 3);
    EXPECT_EQ(w.Text(0, 0), "S0");
    EXPECT_EQ(w.Text(0, 1), "5");
    EXPECT_EQ(w.Text(1, 0), "S2");
}

TEST(GridViewWindow, NoHighlightTimerForViewsThatMarkNothing) {
    Quotes q("GridFlagsTable");
    q.Register();
    for (int flags : {0x04, 0x10}) {
        SCOPED_TRACE(flags);
        Shown w(0);
        ASSERT_TRUE(w.view->LoadDefinition(GridViewTestBytes("GridFlagsTable", flags)));
        ASSERT_TRUE(w.view->OpenQuery());
        EXPECT_FALSE(w.view->HasTimer(GridViewCore::HighlightTimerId()));
    }
}

TEST(GridViewWindow, AQueryThatCannotOpenRetriesOnItsTimer) {
    Quotes q("GridLateTable");
    Shown w(0);
    ASSERT_TRUE(w.view->LoadDefinition(GridViewTestBytes("GridLateTable", 0)));
    EXPECT_FALSE(w.view->OpenQuery());
    EXPECT_TRUE(w.view->HasTimer(kRequeryTimer));
    w.loop.Advance(kRequeryPeriodMs); // still missing: tried again later
    EXPECT_TRUE(w.view->HasTimer(kRequeryTimer));
    q.Register();
    w.loop.Advance(kRequeryPeriodMs);
    EXPECT_FALSE(w.view->HasTimer(kRequeryTimer));
    EXPECT_EQ(w.view->List().GetRowCount(), 3);
    EXPECT_EQ(w.Text(2, 1), "1,300");
}

TEST(GridViewWindow, ADamagedDefinitionChangesNothing) {
    Quotes q("GridKeepTable");
    q.Register();
    Shown w(0);
    ASSERT_TRUE(w.view->LoadDefinition(GridViewTestBytes("GridKeepTable", 0)));
    ASSERT_TRUE(w.view->OpenQuery());
    std::vector<std::uint8_t> bytes = GridViewTestBytes("Other", 0);
    bytes.resize(bytes.size() / 2);
    std::string error;
    EXPECT_FALSE(w.view->LoadDefinition(bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(w.view->Core().IsOpen());
    EXPECT_EQ(w.Text(0, 0), "S1");
}

} // namespace
} // namespace olbem
