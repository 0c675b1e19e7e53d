/*
 * Drives windows, message boxes, dialogs, a header control and property sheets with synthetic
 * input, then checks sizes, pixels, return codes and logged messages. The frame tests share a
 * window class that logs the frame messages it receives, and the timer-dependent ones put a
 * manually advanced loop in place as the current one before creating that window. Modal calls
 * block, so their tests first queue a zero-delay timer that inspects and closes the dialog from
 * inside its own loop. Template-based dialogs need their resources registered first, and those
 * stay in scope until the dialogs are gone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

#include "platform/core/EventLoop.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/HeaderCtrl.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/PropertySheet.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowStyle.h"
#include "platform/gui/tests/ApplicationFixture.h"
#include "platform/gui/tests/ScopedResources.h"

using namespace platform::gui;
using platform::gui::testing::ScopedResources;

namespace {

using WindowFrames = ApplicationFixture;

// Delivers the event synchronously, so its effects can be checked on the next line. Press and
// release name the left button as the cause, but only a press reports it as held. A move reports
// no held button even between a press and a release, so a drag sent this way cannot be recognised
// from the move's button state.
void Mouse(QWidget* w, QEvent::Type type, QPoint p) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A frameless window with a 20-pixel caption and 3-pixel sides, recording its frame messages.
class Framed : public Window {
public:
    Framed() { EnableNonClient(); }
    std::vector<std::string> log;
    std::vector<std::uint32_t> timers;
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        switch (msg) {
        case WM_NCCALCSIZE:
            // The LPARAM carries a pointer to the proposed rectangle, shrunk in place to what is
            // left for the client. A 206 by 123 window becomes 200 by 100: 3 + 3 off the width and
            // 20 + 3 off the height.
            reinterpret_cast<QRect*>(l)->adjust(3, 20, -3, -3);
            return 0;
        case WM_NCPAINT: {
            auto dc = GetWindowDC();
            // The fill covers the whole window rectangle, not just the border strips, so the
            // client area keeping its own pixels depends on the window's painting rather than on
            // this handler.
            dc->FillSolidRect(rect(), RGB(10, 20, 30));
            log.push_back("paint");
            return 0;
        }
        case WM_NCMOUSEMOVE:
            log.push_back("move " + std::to_string(w));
            // Asks for hover and leave once and not again until one of them arrives, so further
            // moves along the frame do not issue new requests.
            if (!tracked)
                tracked = TrackMouseEvent(TME_HOVER | TME_LEAVE | TME_NONCLIENT, 500);
            return 0;
        case WM_NCLBUTTONDOWN:
            log.push_back("down " + std::to_string(w));
            // The press goes on to the base class after being logged, while the release below ends
            // here.
            return Window::WindowProc(msg, w, l);
        case WM_NCLBUTTONUP:
            log.push_back("up " + std::to_string(w));
            return 0;
        case WM_NCMOUSEHOVER:
            log.push_back("hover");
            // Clearing the flag lets the next frame move ask for tracking again.
            tracked = false;
            return 0;
        case WM_NCMOUSELEAVE:
            log.push_back("leave");
            tracked = false;
            return 0;
        default:
            return Window::WindowProc(msg, w, l);
        }
    }
    void OnTimer(std::uint32_t id) override { timers.push_back(id); }
    bool tracked = false;
};

TEST_F(WindowFrames, FrameInsetsTheClientAndPaintsAroundIt) {
    Framed w;
    w.SetClientSize(QSize(200, 100));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.NonClientInsets(), QMargins(3, 20, 3, 3));
    // The frame is added around the requested client size: 3 + 200 + 3 wide and 20 + 100 + 3 high.
    EXPECT_EQ(w.size(), QSize(206, 123));
    EXPECT_EQ(w.ClientRect(), QRect(0, 0, 200, 100));
    QImage shot = GrabWindow(&w);
    // The three samples fall in the caption (y = 5, above 20), in the left side (x = 1, below 3)
    // and in the client.
    EXPECT_EQ(PixelAt(shot, 100, 5), RGB(10, 20, 30));
    EXPECT_EQ(PixelAt(shot, 1, 60), RGB(10, 20, 30));
    EXPECT_NE(PixelAt(shot, 100, 60), RGB(10, 20, 30)) << "the client is not the frame's";
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "paint"), 1);
}

TEST_F(WindowFrames, StyleBitsWithoutCaptionAndBorderDropTheFrame) {
    Framed w;
    w.SetClientSize(QSize(200, 100));
    EXPECT_EQ(GetWindowStyle(w), kDefaultFrameStyle);
    struct Step {
        std::uint32_t remove, add;
        bool changes;
        QMargins insets;
    };
    const QMargins framed(3, 20, 3, 3);
    const Step steps[] = {
        {WS_DLGFRAME, 0, true, framed},        // the sizing border alone keeps the frame
        {WS_THICKFRAME, 0, true, QMargins()},  // neither: no frame at all
        {WS_THICKFRAME, 0, false, QMargins()}, // nothing left to remove
        {0, WS_DLGFRAME | WS_THICKFRAME, true, framed},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.remove | s.add);
        // The result tells whether any style bit really changed, which is why removing
        // WS_THICKFRAME a second time gives false. The steps build on each other, so their order
        // matters.
        EXPECT_EQ(ModifyWindowStyle(w, s.remove, s.add), s.changes);
        EXPECT_EQ(w.NonClientInsets(), s.insets);
    }
    // Framed again, the client keeps its size and the frame paints around it.
    EXPECT_EQ(w.ClientRect(), QRect(0, 0, 200, 100));
    EXPECT_EQ(PixelAt(GrabWindow(&w), 100, 5), RGB(10, 20, 30));
}

TEST_F(WindowFrames, FrameMouseMessagesCarryTheHitTest) {
    platform::ManualLoop loop;
    // The loop has to be current before the window exists, since the hover delay is measured on
    // it. The inner block destroys the window before the loop is withdrawn.
    platform::EventLoop::SetCurrent(&loop);
    {
        Framed w;
        w.SetClientSize(QSize(200, 100));
        GrabWindow(&w);
        // y = 10 lies within the 20-pixel caption, so both moves are logged with hit code 2. The
        // second finds tracking already requested.
        Mouse(&w, QEvent::MouseMove, {50, 10});
        Mouse(&w, QEvent::MouseMove, {60, 10});
        // Resting 500 ms on the window's own clock: one hover.
        loop.Advance(499);
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "hover"), 0);
        loop.Advance(1);
        EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "hover"), 1);
        // Into the client: no frame message, and tracking ends with a leave.
        w.TrackMouseEvent(TME_LEAVE | TME_NONCLIENT, 0);
        Mouse(&w, QEvent::MouseMove, {60, 60});
        Mouse(&w, QEvent::MouseButtonPress, {10, 10});
        // The press began in the caption, so the release is still expected as a frame message
        // although it lands in the client; its hit code is then 1 instead of 2.
        Mouse(&w, QEvent::MouseButtonRelease, {60, 60});
        const std::vector<std::string> expected = {
            "move 2", "move 2", "hover", "leave", "down 2", "up 1",
        };
        std::vector<std::string> seen;
        // Paint entries are left out because how often the frame repaints is not part of the
        // expected sequence.
        for (auto& s : w.log)
            if (s != "paint")
                seen.push_back(s);
        EXPECT_EQ(seen, expected);
    }
    platform::EventLoop::SetCurrent(nullptr);
}

TEST_F(WindowFrames, WindowTimersRunOnTheCurrentLoop) {
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    // A failed ASSERT returns from the test at once, so the reset is tied to scope exit. It is
    // declared after the loop and therefore runs before the loop is destroyed.
    const qebtest::AtScopeEnd undoSetCurrent([&] { platform::EventLoop::SetCurrent(nullptr); });
    {
        Framed w;
        ASSERT_TRUE(w.SetTimer(7, 100));
        ASSERT_TRUE(w.SetTimer(8, 250));
        loop.Advance(100);
        loop.Advance(100);
        EXPECT_TRUE(w.KillTimer(7));
        loop.Advance(100);
        loop.Advance(100);
        // Timer 7 fires at 100 and 200 ms and is then killed. Timer 8 is due at 250 ms, so it
        // fires during the step to 300; its next turn at 500 lies beyond the 400 ms covered.
        EXPECT_EQ(w.timers, (std::vector<std::uint32_t>{7, 7, 8}));
        EXPECT_TRUE(w.HasTimer(8));
    }
    EXPECT_EQ(loop.LiveTimers(), 0u) << "a window's timers go with it";
}

TEST_F(WindowFrames, RegionsShapeOrHideTheWindow) {
    Window w;
    w.resize(60, 40);
    QRegion diamond(QRect(0, 0, 60, 40), QRegion::Ellipse);
    w.SetWindowRgn(&diamond);
    EXPECT_TRUE(w.mask().contains(QPoint(30, 20)));
    EXPECT_FALSE(w.mask().contains(QPoint(1, 1)));
    QRegion empty;
    w.SetWindowRgn(&empty);
    // Qt reports an empty mask for a widget that has none, so an empty region cannot simply be
    // passed on as the mask. Hiding the window takes a non-empty mask that lies outside its
    // rectangle.
    EXPECT_FALSE(w.mask().isEmpty());
    EXPECT_TRUE((w.mask() & QRegion(w.rect())).isEmpty()) << "nothing of the window shows";
    w.SetWindowRgn(nullptr);
    EXPECT_TRUE(w.mask().isEmpty());
}

TEST_F(WindowFrames, MessageBoxAnswersByTypeAndButton) {
    struct Case {
        std::uint32_t type;
        QMessageBox::StandardButton press; // NoButton: Escape
        int answer;
        int buttons;
    };
    const Case cases[] = {
        {MB_OK, QMessageBox::NoButton, IDOK, 1},
        {MB_OKCANCEL | MB_ICONHAND, QMessageBox::NoButton, IDCANCEL, 2},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES, 2},
        {MB_YESNO, QMessageBox::NoButton, IDNO, 2},
        {3, QMessageBox::No, IDNO, 3},
        {9, QMessageBox::NoButton, IDCANCEL, 2}, // unknown: OK and Cancel
    };
    for (const Case& c : cases) {
        // Starts at a count no box can have, so a callback that finds no visible box fails the
        // check below.
        int buttons = -1;
        // Queued before the blocking call, so it runs once the box's own loop is spinning; the
        // references it captures stay valid because the call returns within this iteration.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    buttons = int(box->buttons().size());
                    if (c.press == QMessageBox::NoButton) {
                        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                        QCoreApplication::sendEvent(box, &esc);
                    } else {
                        box->button(c.press)->click();
                    }
                }
        });
        EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.type), c.answer) << c.type;
        EXPECT_EQ(buttons, c.buttons) << c.type;
    }
    EXPECT_FALSE(LoadSystemIcon(IDI_ASTERISK).isNull());
    // The button bits in the type must not disturb the icon lookup, and icon bits that match no
    // icon give 0.
    EXPECT_EQ(IconIdOfType(MB_ICONEXCLAMATION | MB_YESNO), IDI_EXCLAMATION);
    EXPECT_EQ(IconIdOfType(0x50), 0);
}

TEST_F(WindowFrames, MessageBoxShowsItsTextAsWrittenEvenWhenItLooksLikeMarkup) {
    // "Save changes to <title>?" with a title another user chose.
    const std::string text = "Save changes to <img src=\"/x.png\"><b>Report</b>?";
    // Both results start at values that fail the final checks, so a label that is not found cannot
    // pass for a correct one.
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                // This is the object name Qt gives the message box's main text label, so the
                // lookup depends on Qt's internal naming.
                if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                    shown = label->text();
                    format = label->textFormat();
                }
                box->button(QMessageBox::Ok)->click();
            }
    });
    EXPECT_EQ(MessageBox(nullptr, text, "caption", MB_OK), IDOK);
    EXPECT_EQ(shown.toStdString(), text);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(WindowFrames, ColourDialogTakesAndGivesCustomColours) {
    ColorDialog d(RGB(1, 2, 3));
    for (int i = 0; i < 16; ++i)
        d.CustomColors()[std::size_t(i)] = RGB(i, 0, 0);
    QColor shownCustom;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<QColorDialog*>(w); c && c->isVisible()) {
                // Qt keeps custom colours in static storage shared by its colour dialogs, so they
                // are read and changed while this one is open. Slot 5 should show the dialog's own
                // entry, RGB(5, 0, 0), and the change to slot 15 should be copied back on
                // acceptance.
                shownCustom = QColorDialog::customColor(5);
                QColorDialog::setCustomColor(15, QColor(0, 0, 200));
                c->setCurrentColor(QColor(40, 50, 60));
                c->accept();
            }
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(FromQColor(shownCustom), RGB(5, 0, 0));
    EXPECT_EQ(d.GetColor(), RGB(40, 50, 60));
    EXPECT_EQ(d.CustomColors()[15], RGB(0, 0, 200));
    EXPECT_EQ(d.CustomColors()[4], RGB(4, 0, 0));
}

TEST_F(WindowFrames, HeaderFindsItemsAndDragsEdges) {
    HeaderCtrl h;
    h.resize(300, 20);
    h.InsertItem(0, {"A", 50});
    h.InsertItem(1, {"B", 80});
    // Inserting at index 0 pushes the others along, giving widths 30, 50 and 80 with right edges
    // at 30, 80 and 160.
    h.InsertItem(0, {"First", 30});
    EXPECT_EQ(h.GetItemRect(1), QRect(30, 0, 50, 20));
    struct Case {
        QPoint p;
        int item;
    };
    // An item owns its left edge but not its right: x = 29 is item 0, x = 30 is item 1, and x =
    // 160 is past the last item.
    for (const Case& c : {Case{{0, 5}, 0}, Case{{29, 5}, 0}, Case{{30, 5}, 1}, Case{{159, 5}, 2},
                          Case{{160, 5}, -1}})
        EXPECT_EQ(h.HitTest(c.p), c.item) << c.p.x();
    int clicked = -1;
    h.onItemClick = [&](int i) { clicked = i; };
    // x = 100 lies in item 2, which spans 80 to 159. The press only marks the item, and the click
    // is reported by the time of the release.
    Mouse(&h, QEvent::MouseButtonPress, {100, 5});
    EXPECT_EQ(h.PressedItem(), 2);
    Mouse(&h, QEvent::MouseButtonRelease, {100, 5});
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(h.PressedItem(), -1);
    // Dragging item 1's right edge (x = 80) by 25 pixels.
    Mouse(&h, QEvent::MouseButtonPress, {80, 5});
    Mouse(&h, QEvent::MouseMove, {105, 5});
    Mouse(&h, QEvent::MouseButtonRelease, {105, 5});
    HeaderItem item;
    ASSERT_TRUE(h.GetItem(1, item));
    // The original width of 50 plus the 25 pixels dragged.
    EXPECT_EQ(item.width, 75);
    h.setLayoutDirection(Qt::RightToLeft);
    // Right to left, item 0 starts at the far end: 300 - 30 = 270.
    EXPECT_EQ(h.GetItemRect(0), QRect(270, 0, 30, 20));
}

TEST_F(WindowFrames, RadioGroupsOfATemplateStayApart) {
    const ScopedResources resources(R"(LANGUAGE english LTR
DIALOG 9210 0 0 120 80 CAPTION "Radios"
CONTROL 1 Button 0x9|WS_GROUP 4 4 50 10 "A1"
CONTROL 2 Button 0x9 4 16 50 10 "A2"
CONTROL 3 Button 0x9|WS_GROUP 60 4 50 10 "B1"
CONTROL 4 Button 0x9 60 16 50 10 "B2"
END
)");
    ASSERT_TRUE(resources) << resources.error;
    {
        Dialog d(9210);
        ASSERT_TRUE(d.Create());
        // The id must belong to a button, because the cast result is used without a null check.
        auto click = [&](int id) { qobject_cast<QAbstractButton*>(d.GetDlgItem(id))->click(); };
        click(1);
        click(3);
        // Clicking 2 must clear 1, its group mate, and leave 3 alone. All four radios sit in one
        // dialog, so only the WS_GROUP marks separate the pairs.
        click(2);
        EXPECT_EQ(d.IsDlgButtonChecked(1), 0);
        EXPECT_EQ(d.IsDlgButtonChecked(2), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(3), 1) << "another group's radio stays checked";
        EXPECT_EQ(d.IsDlgButtonChecked(4), 0);
    }
}

class CountingPage : public PropertyPage {
public:
    explicit CountingPage(int id) : PropertyPage(id) {}
    int activations = 0, applies = 0, resets = 0;
    // Counts the call and accepts the activation in one expression, as the incremented count is
    // above zero.
    bool OnSetActive() override { return ++activations > 0; }
    bool OnApply() override {
        ++applies;
        return PropertyPage::OnApply();
    }
    void OnReset() override { ++resets; }
};

TEST_F(WindowFrames, SheetTabsActivationAndApply) {
    const ScopedResources resources(R"(LANGUAGE english LTR
DIALOG 9200 0 0 100 60 STYLE WS_CHILD CAPTION "General"
CONTROL 10 Edit WS_TABSTOP 4 4 60 12 ""
END
DIALOG 9201 0 0 120 80 STYLE WS_CHILD CAPTION "Colours"
END
)");
    ASSERT_TRUE(resources) << resources.error;
    {
        PropertySheet sheet("Options");
        // Locals are destroyed in reverse order, so both pages go before the sheet that was given
        // their addresses.
        CountingPage a(9200), b(9201);
        sheet.AddPage(&a);
        sheet.AddPage(&b);
        ASSERT_TRUE(sheet.Create());
        ASSERT_EQ(sheet.Tabs()->count(), 2);
        EXPECT_EQ(sheet.Tabs()->tabText(1).toStdString(), "Colours");
        EXPECT_EQ(a.activations, 1);
        sheet.Tabs()->setCurrentIndex(1);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_EQ(b.activations, 1);
        // The sheet is created but not shown, so isVisible() would be false for both pages;
        // isVisibleTo() tells whether a page would appear along with the sheet.
        EXPECT_TRUE(b.isVisibleTo(&sheet));
        EXPECT_FALSE(a.isVisibleTo(&sheet));
        EXPECT_GE(sheet.width(), b.width());
        // Picks Apply as the last push button found, so this relies on the order in which the
        // sheet creates its buttons.
        auto* apply = sheet.findChildren<QPushButton*>().back();
        EXPECT_FALSE(apply->isEnabled());
        a.SetModified(true);
        EXPECT_TRUE(apply->isEnabled());
        sheet.PressButton(PropertySheet::ID_APPLY_NOW);
        EXPECT_EQ(a.applies, 1);
        // Apply reaches the second page as well, although only the first was marked as modified.
        EXPECT_EQ(b.applies, 1);
        EXPECT_FALSE(a.IsModified());
        EXPECT_FALSE(apply->isEnabled());
        sheet.PressButton(IDCANCEL);
        EXPECT_EQ(a.resets, 1);
    }
}

// Runs the dialog modally and notes where it showed.
template <class D> QRect ShownAt(D& dialog) {
    QRect shown;
    // The geometry has to be read while the dialog is up, and EndDialog then lets the blocking
    // DoModal below return.
    QTimer::singleShot(0, [&] {
        shown = dialog.frameGeometry();
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    return shown;
}

class PlacedDialog : public Dialog {
public:
    using Dialog::Dialog;
    // Moves the dialog during initialisation, so the test can tell whether default centring later
    // overrides a position the dialog chose itself.
    bool OnInitDialog() override {
        move(37, 41);
        return true;
    }
};

TEST_F(WindowFrames, ModalDialogsOpenCentredOverTheirOwner) {
    const ScopedResources resources(R"(LANGUAGE english LTR
DIALOG 9220 0 0 160 90 CAPTION "Defaults"
END
DIALOG 9221 0 0 100 60 STYLE WS_CHILD CAPTION "General"
END
)");
    ASSERT_TRUE(resources) << resources.error;
    Window owner;
    owner.setGeometry(120, 90, 500, 360);
    owner.show();
    PumpPending();
    ASSERT_NE(owner.screen(), nullptr);
    const QRect screen = owner.screen()->availableGeometry();
    auto centredOver = [](const QRect& shown, const QRect& over) {
        // QRect::center() rounds to whole pixels, so a small combined offset in x and y is
        // tolerated.
        return (shown.center() - over.center()).manhattanLength() <= 2;
    };
    // Both layout directions are tried because mirroring must not shift the centring.
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir == Qt::LeftToRight ? "en" : "ar");
        owner.setLayoutDirection(dir);
        {
            PropertySheet sheet("Defaults", &owner);
            CountingPage page(9221);
            sheet.AddPage(&page);
            EXPECT_TRUE(centredOver(ShownAt(sheet), owner.frameGeometry()));
        }
        {
            Dialog owned(9220, &owner);
            EXPECT_TRUE(centredOver(ShownAt(owned), owner.frameGeometry()));
        }
    }
    {
        Dialog alone(9220);
        // Without an owner, the reference is the screen's available area instead.
        EXPECT_TRUE(centredOver(ShownAt(alone), screen));
        PropertySheet sheet("Defaults");
        EXPECT_TRUE(centredOver(ShownAt(sheet), screen));
    }
    {
        // A dialog that places itself stays there.
        PlacedDialog placed(9220, &owner);
        EXPECT_EQ(ShownAt(placed).topLeft(), QPoint(37, 41));
    }
    {
        // Over an owner at the screen's corner the dialog stays on the screen.
        owner.setGeometry(screen.left(), screen.top(), 60, 40);
        PumpPending();
        Dialog owned(9220, &owner);
        const QRect shown = ShownAt(owned);
        // Plain centring over a 60-pixel-wide owner in the corner would push a wider dialog off
        // the screen: one 160 pixels wide would start 50 pixels left of the edge.
        EXPECT_TRUE(screen.contains(shown)) << shown.x() << "," << shown.y();
    }
}

} // namespace
