#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QContextMenuEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "charting/GPropertySheet.h"
#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

using Texts = std::vector<std::string>;

Texts TextsOf(const Menu& menu) {
    Texts out;
    for (const Menu::Item& item : menu.Items())
        out.push_back(item.text);
    return out;
}

// A chart view with a rectangle high on the price pane, where no graph runs, and a menu
// tracker that notes each menu and answers the test's choice.
class ShapeMenu : public ShownChart {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShowChart(GetParam())); // the sheet is a window of its own
        view->Zoom().SetHRez(4);
        PumpPending();
        box = Make(QRect(80, 20, 120, 60));
        SetMenuTracker([this](const Menu& menu, QPoint screen, QWidget* owner) {
            shown.push_back({TextsOf(menu), screen, owner});
            return choice;
        });
    }
    void TearDown() override {
        SetMenuTracker({});
        view.reset();
        QApplication::setLayoutDirection(Qt::LeftToRight);
        ShownChart::TearDown();
    }
    GShape* Make(QRect r) {
        GShape* s = view->m_Price.Objects().NewShape(r, GShape::Rect, r.topLeft(), 0);
        view->m_Price.Objects().RecalcInds(0);
        PumpPending();
        return s;
    }
    // The mouse on the object's top edge makes it hot.
    static QPoint OnLine(GShape* s) { return QPoint(s->width() / 2, s->m_MarginY); }
    static void RightClick(GShape* s, QPoint local) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, local, s->mapToGlobal(local));
        QApplication::sendEvent(s, &e);
    }
    void MenuOnLine(GShape* s) {
        // From elsewhere: a move to where the mouse already is would not reach the object.
        QTest::mouseMove(view.get(), QPoint(1, 1));
        QTest::mouseMove(s, OnLine(s));
        ASSERT_TRUE(s->m_Hot);
        RightClick(s, OnLine(s));
    }
    struct Shown {
        Texts texts;
        QPoint screen;
        QWidget* owner;
    };
    GShape* box = nullptr;
    std::vector<Shown> shown;
    std::uint32_t choice = 0;
};

TEST_P(ShapeMenu, TheObjectsPopupRunsSelectAndRemove) {
    const Texts items{"Color...", "Select", "Remove", "Properties..."};
    choice = res::ID_SHAPE_SELECT;
    MenuOnLine(box);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].texts, items);
    EXPECT_EQ(shown[0].owner, box);
    EXPECT_EQ(shown[0].screen, box->mapToGlobal(OnLine(box)));
    EXPECT_EQ(box->IsSelected(), 1);
    ASSERT_EQ(view->Selection().size(), 1u);

    // Selected, the entry reads "Deselect"; choosing nothing changes nothing.
    choice = 0;
    MenuOnLine(box);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].texts[1], "Deselect");
    EXPECT_EQ(box->IsSelected(), 1);

    // Remove: out of the pane and the view's selection, deleted once the command returned.
    choice = res::ID_SHAPE_REMOVE;
    QPointer<GShape> alive(box);
    MenuOnLine(box);
    EXPECT_TRUE(view->m_Price.Shapes().empty());
    EXPECT_TRUE(alive);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    view->OnRed(); // the selection holds nothing that went away
}

TEST_P(ShapeMenu, PropertiesOpenTheShapeSheetOnTheObject) {
    box->SetLineWidth(3);
    Texts captions;
    std::string title;
    long width = 0;
    // Looked at once the sheet runs: the menu's choice opens it.
    SetMenuTracker([&](const Menu&, QPoint, QWidget*) -> std::uint32_t {
        QTimer::singleShot(0, [&] {
            auto* sheet = qobject_cast<GPropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            title = sheet->windowTitle().toStdString();
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                captions.push_back(sheet->GetPage(i)->Caption());
            width = sheet->GetProperty(kPropLineWidth, 0);
            std::filesystem::create_directories("charting-png");
            GrabToPng(sheet, GetParam() == Qt::RightToLeft
                                 ? "charting-png/shape-properties-ar.png"
                                 : "charting-png/shape-properties-en.png");
            sheet->PressButton(IDCANCEL);
        });
        return res::ID_SHAPE_PROPERTIES;
    });
    MenuOnLine(box);
    EXPECT_EQ(title, "Shape Properties");
    EXPECT_EQ(captions, (Texts{"Line", "Filler"}));
    EXPECT_EQ(width, 3);
}

TEST_P(ShapeMenu, ARequestOffTheLinesGoesToTheObjectUnderItOrThePane) {
    // Inside the box, off its lines: not hot, so the pane takes the request; no graph runs
    // there, so the pane's graph menu opens at that point, for its main graph.
    const QPoint inside(box->width() / 2, box->height() / 2);
    RightClick(box, inside);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, &view->m_Price);
    EXPECT_EQ(shown[0].texts.front(), "Type");
    EXPECT_EQ(shown[0].screen, box->mapToGlobal(inside));

    // A second object whose line runs there and which the mouse is on takes it instead.
    const QPoint screen = box->mapToGlobal(inside);
    const QPoint inPane = view->m_Price.mapFromGlobal(screen) - view->m_Price.ClientOrigin();
    GShape* other = Make(QRect(inPane.x() - 50, inPane.y(), 100, 40));
    const QPoint onOther = other->mapFromGlobal(screen);
    QTest::mouseMove(view.get(), QPoint(1, 1));
    QTest::mouseMove(other, onOther);
    ASSERT_TRUE(other->m_Hot);
    RightClick(box, inside);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].owner, other);
    EXPECT_EQ(shown[1].texts[1], "Select");
}

INSTANTIATE_TEST_SUITE_P(Directions, ShapeMenu,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft));

} // namespace
