#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>

#include "charting/ChartMessages.h"
#include "charting/ResSwitch.h"
#include "charting/XWnd.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/DC.h"
#include "platform/gui/Printing.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "series/PGraph.h"

namespace vantrel::testing {

// Pictures in both directions: the application laid out each way in turn, the picture folder
// made, and left to right again at the end whatever happened.
inline void InBothDirections(const std::function<void(Qt::LayoutDirection)>& body) {
    const qebtest::AtScopeEnd undoDirection(
        [] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    std::filesystem::create_directories("charting-png");
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir);
        QApplication::setLayoutDirection(dir);
        body(dir);
    }
}

// The screen the tests fix: 1024 pixels over 270 mm.
inline void FixScreen() {
    static const platform::gui::ScreenCaps caps{1024, 768, 270, 203};
    platform::gui::SetScreenCaps(&caps);
}

// A test in a running application on the fixed screen, which is let go after it.
template <class Base = ::testing::Test> class OnFixedScreen : public Base {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        FixScreen();
    }
    void TearDown() override { platform::gui::SetScreenCaps(nullptr); }
};

// The same with the library's resources installed.
template <class Base = ::testing::Test> class WithLibraryResources : public OnFixedScreen<Base> {
protected:
    void SetUp() override {
        OnFixedScreen<Base>::SetUp();
        std::string error;
        ASSERT_TRUE(InstallLibraryResources(&error)) << error;
    }
};

// A chart view stand-in: counts the pane messages it gets and answers the few it must.
class ViewStub : public platform::gui::Window {
public:
    explicit ViewStub(int w = 800, int h = 500) {
        resize(w, h);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        ++counts[msg];
        switch (msg) {
        case CM_NEWAXIS:
            axes.push_back(reinterpret_cast<GAxis*>(l));
            return 0;
        case CM_GETXAXIS:
            return reinterpret_cast<platform::gui::LRESULT>(xAxis);
        case CM_NEWGID:
            return ++lastGid;
        case CM_QUERY:
            return query;
        case CM_MAKEGRAPH:
            return 0;
        case CM_NEWPOINT:
            return 0;
        case CM_SIZING:
        case CM_CLOSED:
            return 0;
        default:
            return platform::gui::Window::WindowProc(msg, w, l);
        }
    }
    void paintEvent(QPaintEvent*) override {
        platform::gui::DC dc(this);
        dc.FillSolidRect(rect(), 0x808080);
    }
    std::map<std::uint32_t, int> counts;
    std::vector<GAxis*> axes;
    GAxis* xAxis = nullptr;
    int lastGid = 100;
    int query = 0;
};

// A4 at 300 dots per inch (2480 x 3508 pixels) with the printer's printable width in tenths of
// a millimetre.
inline platform::gui::DeviceMode A4(int pageWidth,
                                    int orientation = platform::gui::DMORIENT_PORTRAIT) {
    platform::gui::DeviceMode dm;
    dm.paperSize = platform::gui::DMPAPER_A4;
    dm.paperWidth = 2100;
    dm.paperLength = 2970;
    dm.orientation = orientation;
    dm.dpiX = dm.dpiY = 300;
    dm.pageWidth = pageWidth;
    return dm;
}

// A test over one bare pane on a view stand-in, the fixed screen set and taken away again.
class PaneOnStub : public ::testing::Test {
protected:
    void MakePane(int w, int h, int paneHeight) {
        platform::gui::EnsureApplication();
        FixScreen();
        view = std::make_unique<ViewStub>(w, h);
        pane = std::make_unique<XWnd>();
        pane->Create(view.get(), QRect(0, 0, w, paneHeight), 200);
        pane->Size(0, w, h, 0, 0);
    }
    void TearDown() override { platform::gui::SetScreenCaps(nullptr); }
    std::unique_ptr<ViewStub> view;
    std::unique_ptr<XWnd> pane;
};

struct Bar {
    double open, high, low, close, volume;
};

// Daily bars from Sunday 2024-05-12 on.
inline plintar::PGraph* DailyBars(const std::vector<Bar>& bars) {
    auto* s = new plintar::PGraph;
    s->SetType(plintar::PointDatedBar);
    s->SetTimeUnit(plintar::UnitDays, 1);
    platform::OleDate day(2024, 5, 12);
    for (const Bar& b : bars) {
        s->AddPoint(b.close, day, b.volume, b.open, b.high, b.low, 0);
        day = day + platform::OleDateSpan(1.0);
    }
    return s;
}

// One point per time unit (ticks): the span is the count.
inline plintar::PGraph* Closes(const std::vector<double>& values) {
    auto* s = new plintar::PGraph;
    s->SetTimeUnit(plintar::UnitTick, 1);
    for (double v : values)
        s->AddPoint(v);
    return s;
}

} // namespace vantrel::testing
