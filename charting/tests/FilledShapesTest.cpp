#include <gtest/gtest.h>

#include <filesystem>

#include "charting/ChartMessages.h"
#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

constexpr COLORREF kFill = 0x00A0FF;

class FilledShapes : public ShownChart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShowChart());
        view->Zoom().SetHRez(4);
        PumpPending();
    }
};

// A solid fill covers the whole face of a rectangle or an ellipse, not only the band around
// its outline; a hollow one leaves the pane showing through.
TEST_P(FilledShapes, ASolidFillCoversTheWholeFace) {
    const bool rtl = GetParam() == Qt::RightToLeft;
    XWnd& pane = view->m_Price;
    struct Case {
        int kind;
        const char* name;
    } cases[] = {{GShape::Rect, "rect"}, {GShape::Ellipse, "ellipse"}};
    for (const Case& c : cases) {
        GShape* hollow =
            pane.Objects().NewShape(QRect(120, 40, 140, 90), c.kind, QPoint(120, 40), 0);
        GShape* filled =
            pane.Objects().NewShape(QRect(300, 40, 140, 90), c.kind, QPoint(300, 40), 0);
        filled->SendMessage(CM_SETVALUE, 6, static_cast<LPARAM>(kFill));
        filled->SendMessage(CM_SETVALUE, 8, 1);
        pane.Objects().RecalcInds(0);
        PumpPending();
        const QImage shot = GrabWindow(view.get());
        GrabToPng(view.get(),
                  std::string("charting-png/filled-") + c.name + (rtl ? "-ar.png" : "-en.png"));
        auto inView = [&](GShape* s, QPoint local) {
            return view->mapFromGlobal(s->mapToGlobal(local));
        };
        for (GShape* s : {hollow, filled}) {
            const QPoint centre = inView(s, QPoint(s->width() / 2, s->height() / 2));
            // Twenty pixels in from the left edge, at mid height: beyond the outline's band.
            const QPoint inside = inView(s, QPoint(20, s->height() / 2));
            const bool isFilled = s == filled;
            EXPECT_EQ(PixelAt(shot, centre.x(), centre.y()) == kFill, isFilled) << c.name;
            EXPECT_EQ(PixelAt(shot, inside.x(), inside.y()) == kFill, isFilled) << c.name;
            // The face takes the mouse exactly where it shows.
            EXPECT_EQ(s->mask().contains(QPoint(s->width() / 2, s->height() / 2)), isFilled)
                << c.name;
        }
        filled->SendMessage(WM_COMMAND, res::ID_SHAPE_REMOVE); // Remove
        hollow->SendMessage(WM_COMMAND, res::ID_SHAPE_REMOVE);
        PumpPending();
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, FilledShapes,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft), [](const auto& info) {
                             return info.param == Qt::RightToLeft ? "Arabic" : "English";
                         });

} // namespace
