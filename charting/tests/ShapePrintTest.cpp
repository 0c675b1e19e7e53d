#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/Text.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/DC.h"
#include "platform/gui/Printing.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// A chart view whose price pane carries a red rectangle and a text box high up, where the
// black graph does not run, printed on an A4 page at 300 dpi.
class ShapePrint : public ShownChart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShowChart());
        view->m_Price.GetMainGGraph()->SetColor(0);
        view->Zoom().SetHRez(4);
        PumpPending();
        XWnd& price = view->m_Price;
        box = price.Objects().NewShape(QRect(80, 20, 120, 60), GShape::Rect, QPoint(80, 20), 0);
        box->m_LineColor = kRed;
        box->SetLineWidth(2);
        text = static_cast<Text*>(
            price.Objects().NewShape(QRect(240, 20, 90, 24), GShape::TextKind, QPoint(240, 20), 0));
        text->m_Text = GetParam() == Qt::RightToLeft ? "اختراق" : "Breakout";
        text->m_TextColor = 0x008000;
        price.Objects().RecalcInds(0);
        PumpPending();
    }
    QImage Print() {
        QImage page(2480, 3508, QImage::Format_RGB32);
        page.fill(Qt::white);
        DC dc(&page);
        view->Printer().OnPrint(dc, A4(2100));
        return page;
    }
    double Scale() { return std::lround(view->Printer().PrintScale(A4(2100))) / 100.0; }
    // A rectangle of the price pane's client (printed unscrolled) on the page.
    QRect OnPage(QRect client) {
        const double s = Scale();
        const QPoint at = view->m_Price.geometry().topLeft();
        return QRect(QPoint(std::lround((at.x() + client.left()) * s),
                            std::lround((at.y() + client.top()) * s)),
                     QPoint(std::lround((at.x() + client.right()) * s),
                            std::lround((at.y() + client.bottom()) * s)));
    }
    static int Count(const QImage& page, QRect area, const std::function<bool(COLORREF)>& is) {
        int n = 0;
        area &= page.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += is(PixelAt(page, x, y));
        return n;
    }
    static bool Red(COLORREF c) {
        return (c & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60;
    }
    static bool Green(COLORREF c) {
        return ((c >> 8) & 0xFF) > 80 && (c & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60;
    }
    static constexpr COLORREF kRed = 0x0000FF;
    GShape* box = nullptr;
    Text* text = nullptr;
};

TEST_P(ShapePrint, ObjectsPrintAtTheirPlacesScaledToThePaper) {
    const QRect boxClient = box->PaneRectOfWindow();
    const QImage page = Print();
    std::filesystem::create_directories("charting-png");
    page.scaled(620, 877, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save(GetParam() == Qt::RightToLeft ? "charting-png/shapes-printed-ar.png"
                                            : "charting-png/shapes-printed-en.png");
    const double s = Scale();
    ASSERT_GT(s, 2.0);
    // The rectangle's four edges in red, at the printed place of its lines (the window
    // inflated by the margins): each edge band holds red, the inside holds none.
    const QRect lines = OnPage(
        boxClient.adjusted(box->m_MarginX, box->m_MarginY, -box->m_MarginX, -box->m_MarginY));
    const int band = static_cast<int>(std::ceil(3 * s));
    const QRect edges[] = {QRect(lines.left(), lines.top() - band, lines.width(), 2 * band),
                           QRect(lines.left(), lines.bottom() - band, lines.width(), 2 * band),
                           QRect(lines.left() - band, lines.top(), 2 * band, lines.height()),
                           QRect(lines.right() - band, lines.top(), 2 * band, lines.height())};
    for (const QRect& e : edges)
        EXPECT_GT(Count(page, e, Red), e.width() + e.height()) << e.x() << "," << e.y();
    EXPECT_EQ(Count(page, lines.adjusted(band, band, -band, -band), Red), 0);
    // Red nowhere else on the page: the object printed once, at one place.
    EXPECT_EQ(Count(page, page.rect(), Red),
              Count(page, lines.adjusted(-band, -band, band, band), Red));
    // The text box's text in its colour inside its box.
    EXPECT_GT(Count(page, OnPage(text->PaneRectOfWindow()), Green), 20);
}

TEST_P(ShapePrint, AScrolledPanePrintsItsObjectsUnscrolled) {
    const QImage before = Print();
    XWnd& price = view->m_Price;
    price.m_XShift = -40;
    price.Objects().RecalcInds(0);
    PumpPending();
    ASSERT_NE(box->PaneRectOfWindow().left(), 80 - box->m_MarginX); // moved on screen
    const QImage after = Print();
    const QRect all = before.rect();
    EXPECT_EQ(Count(after, all, Red), Count(before, all, Red));
    int differ = 0;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < all.width(); ++x)
            differ += Red(PixelAt(before, x, y)) != Red(PixelAt(after, x, y));
    EXPECT_EQ(differ, 0);
}

TEST_P(ShapePrint, AHiddenObjectPrintsNothing) {
    box->hide();
    EXPECT_EQ(Count(Print(), QRect(0, 0, 2480, 3508), Red), 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, ShapePrint,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft));

} // namespace
