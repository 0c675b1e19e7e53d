#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/XWnd.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/core/Archive.h"
#include "platform/core/tests/ArchiveBytes.h"

namespace vantrel::testing {

using qebtest::Bytes;

// Little-endian pieces of a hand-written record, appended to it.
inline void Append(Bytes& out, const Bytes& piece) {
    out.insert(out.end(), piece.begin(), piece.end());
}
inline void Long(Bytes& out, std::int64_t v) {
    Append(out, qebtest::Long(static_cast<std::int32_t>(v)));
}
inline void Word(Bytes& out, std::uint16_t v) {
    Append(out, qebtest::Word(v));
}
inline void Double(Bytes& out, double d) {
    Append(out, qebtest::Double(d));
}
// A short CString: its length byte and characters.
inline void Str(Bytes& out, const std::string& s) {
    Append(out, qebtest::Str(s));
}
// A new class tag: 0xFFFF, schema 0, name length, name.
inline void ClassTag(Bytes& out, const std::string& name) {
    Append(out, qebtest::NewClass(name));
}

inline Bytes Stored(platform::Serializable& s) {
    platform::Archive ar;
    s.Serialize(ar);
    return ar.Buffer();
}

// A chart view stand-in that answers the tool query with a tool set by the test and makes
// linked vertical lines in every pane it knows, as the view does.
class ToolView : public ViewStub {
public:
    using ViewStub::ViewStub;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        switch (msg) {
        case CM_TOOLPARAMS:
            ++counts[msg];
            if (w == 2) {
                if (l)
                    *reinterpret_cast<int*>(l) = toolParam;
                return tool;
            }
            return toolCursor ? reinterpret_cast<platform::gui::LRESULT>(toolCursor) : 0;
        case CM_STATUS:
            if (w == 0xFFFFFF && l)
                status = *reinterpret_cast<std::string*>(l);
            else if (w == 1 && l)
                statusValue = *reinterpret_cast<double*>(l);
            else if (w == 0 && l) // a char string, as the main window reads it
                statusDate = reinterpret_cast<const char*>(l);
            return 0;
        case SM_SELECT:
            selects.push_back({static_cast<int>(w), reinterpret_cast<void*>(l)});
            return 0;
        case CM_MOUSEMOVE3:
            ++counts[msg];
            relays.push_back(static_cast<int>(w));
            // The view relays to every pane: all codes while its crosshair is on, codes 10 and
            // above while it is off.
            if (!crossOn && w < 10)
                return 0;
            if (w == 0 || w == 10) {
                for (XWnd* p : panes)
                    if (l) {
                        QPoint at = *reinterpret_cast<QPoint*>(l);
                        p->SendMessage(CM_MOUSEMOVE3, w,
                                       reinterpret_cast<platform::gui::LPARAM>(&at));
                    }
            } else if (w == 1 || w == 11) {
                for (XWnd* p : panes)
                    p->SendMessage(CM_MOUSEMOVE3, 1, 0);
            }
            return 0;
        case SM_VERTLINE: {
            ++counts[msg];
            if (panes.empty() || !l)
                return 0;
            XWnd* first = panes.front();
            auto* line = reinterpret_cast<GShape*>(first->SendMessage(SM_VERTLINE, 0, l));
            for (std::size_t i = 1; i < panes.size(); ++i)
                first->Objects().AddVLines(panes[i]);
            return reinterpret_cast<platform::gui::LRESULT>(line);
        }
        case SM_SETHREZ:
            ++counts[msg];
            zoomRez = static_cast<int>(w);
            zoomUnit = l ? reinterpret_cast<QPoint*>(l)->x() : -1;
            return 0;
        default:
            return ViewStub::WindowProc(msg, w, l);
        }
    }
    struct Select {
        int flag;
        void* who;
    };
    int tool = 0;
    int toolParam = 0;
    QCursor* toolCursor = nullptr;
    bool crossOn = false;
    std::vector<XWnd*> panes;
    std::vector<Select> selects;
    std::vector<int> relays;
    std::string status, statusDate;
    double statusValue = -1;
    int zoomRez = 0, zoomUnit = -1;
};

// 100 daily bars closing at 0, 1, ... 99.
inline plintar::PGraph* Bars100() {
    std::vector<Bar> bars;
    for (int i = 0; i < 100; ++i)
        bars.push_back({double(i), double(i), double(i), double(i), 1000});
    return DailyBars(bars);
}

// One pane over 100 daily bars closing at 0, 1, ... 99 (or the series given), at resolution 4: a
// unit is 4 pixels and the values run linearly up the client.
struct OnePane {
    std::unique_ptr<ToolView> view;
    XWnd pane;
    explicit OnePane(Qt::LayoutDirection direction = Qt::LeftToRight,
                     plintar::PGraph* series = nullptr) {
        view = std::make_unique<ToolView>(640, 360);
        view->setLayoutDirection(direction);
        pane.Create(view.get(), QRect(0, 0, 640, 360), 200);
        pane.SetTitle("Close");
        view->xAxis = pane.GetXAxis();
        view->panes = {&pane};
        pane.SetHRez(4);
        pane.GetXAxis()->SetHRez(4);
        pane.ShowGraph(series ? series : Bars100());
        view->show();
        pane.Size(0, 640, 360, 0, 0);
        platform::gui::PumpPending();
    }
    // A client point of the pane in the view and on the screen.
    QPoint InView(int x, int y) {
        return pane.mapTo(view.get(), pane.ClientOrigin()) + QPoint(x, y);
    }
    QPoint OnScreen(int x, int y) { return pane.mapToGlobal(pane.ClientOrigin() + QPoint(x, y)); }
};

// A 700 x 500 chart view made and updated as a frame would; a direction given is set on the
// view itself.
template <class View = GraphView>
std::unique_ptr<View> MakeChartView(std::optional<Qt::LayoutDirection> direction = std::nullopt) {
    auto view = std::make_unique<View>();
    if (direction)
        view->setLayoutDirection(*direction);
    view->Create(nullptr, QRect(0, 0, 700, 500), 1);
    view->OnInitialUpdate();
    view->resize(700, 500);
    return view;
}

// The same view shown.
inline std::unique_ptr<GraphView>
MakeShownChartView(std::optional<Qt::LayoutDirection> direction = std::nullopt) {
    auto view = MakeChartView(direction);
    view->show();
    return view;
}

// A test in both directions over a shown chart view with 100 daily bars in its price pane, the
// library's resources installed and the picture folder made.
class ShownChart : public ::testing::TestWithParam<Qt::LayoutDirection> {
protected:
    void SetUp() override { ShowChart(); }
    // The application's own direction is set, where a test gives one, before the view is made.
    void ShowChart(std::optional<Qt::LayoutDirection> application = std::nullopt) {
        platform::gui::EnsureApplication();
        FixScreen();
        ASSERT_TRUE(InstallLibraryResources());
        if (application)
            QApplication::setLayoutDirection(*application);
        view = MakeShownChartView(GetParam());
        view->m_Price.ShowGraph(Bars100());
        std::filesystem::create_directories("charting-png");
    }
    void TearDown() override {
        view.reset();
        platform::gui::SetScreenCaps(nullptr);
    }
    std::unique_ptr<GraphView> view;
};

} // namespace vantrel::testing
