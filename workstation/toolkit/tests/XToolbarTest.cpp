/*
 * Drives real toolbars, rebars and context menus, then checks them by return values, recorded
 * messages and pixels read back from grabbed images. The painting tests go through `Bar`, which
 * puts a small toolbar in a shown host window, and probe points worked out from the item
 * rectangles and the square that `Square` draws. The banner and menu tests replace the
 * process-wide toolkit services with a recorder, so that what a toolbar sends to the main window
 * can be compared. Windows must be set up before a widget is built, and services, presenter and
 * language are put back before a test ends.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/tests/Restore.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/PopupMenus.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/toolkit/XToolbar.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using namespace platform::gui;

namespace {

// A 16 x 15 bitmap: grey background (its top-left colour) with a 6 x 6 square of `colour`.
QImage Square(QRgb colour, QSize size = QSize(16, 15)) {
    // The square's corner is half the size less 3, in whole numbers: 16 x 15 gives (5, 4), so it
    // covers x 5 to 10 and y 4 to 9. The tests below rely on these numbers when they pick pixels.
    QImage img(size, QImage::Format_RGB32);
    img.fill(qRgb(192, 192, 192));
    const QPoint c(size.width() / 2 - 3, size.height() / 2 - 3);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            img.setPixel(c.x() + x, c.y() + y, colour);
    return img;
}

// Turns a Qt colour into the COLORREF that PixelAt results are compared with; the two types order
// their red and blue bytes differently, so the raw values must not be compared.
COLORREF Ref(QRgb c) {
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

constexpr QRgb kGreen = qRgb(0, 160, 0), kBlue = qRgb(0, 0, 200), kPurple = qRgb(150, 0, 150);

// A base class is constructed before the members of the class derived from it. Inheriting from
// this therefore sets up the windows before Bar's `host` member is built; a call in Bar's
// constructor body would come too late.
struct AppFirst {
    AppFirst() { olbem::test::SetUpThemedWindows(); }
};

// A toolbar of three 24 x 24 buttons with 16 x 15 images, in a host window that owns it as its
// child. Command 0 in the template makes a separator between 101 and 102. 120 pixels of width
// leave bare toolbar past the last button, which the tests probe as well.
struct Bar : AppFirst {
    Window host;
    XToolbar* bar;
    explicit Bar(Qt::LayoutDirection dir) {
        host.setLayoutDirection(dir);
        bar = new XToolbar(&host);
        bar->setLayoutDirection(dir);
        bar->SetSizes(24, 24, 16, 15);
        ToolBarTemplate t;
        t.commands = {101, 0, 102, 103};
        bar->LoadToolBar(t);
        EXPECT_TRUE(bar->SetButtonBitmap(101, 0, Square(kGreen)));
        EXPECT_TRUE(bar->SetButtonBitmap(102, 0, Square(kBlue)));
        EXPECT_TRUE(bar->SetButtonBitmap(103, 0, Square(kBlue)));
        bar->resize(120, 24);
        host.resize(120, 24);
        host.show();
    }
    // An unknown id fails the test but still returns a rectangle: googletest's ASSERT macros need
    // a function that returns void, so EXPECT is the one that fits here.
    QRect Item(std::uint32_t id) const {
        QRect r;
        EXPECT_TRUE(bar->GetRect(id, r));
        return r;
    }
};

TEST(XToolbar, StatesPaintTheirFillsAndImages) {
    // Each direction gets a fresh Bar, because the pass ends with 103 disabled and its bitmap
    // replaced.
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const std::string lang = dir == Qt::LeftToRight ? "en" : "ar";
        SCOPED_TRACE(lang);
        Bar t(dir);
        const COLORREF bg = t.bar->Background();
        const QRect r1 = t.Item(101), r2 = t.Item(102), r3 = t.Item(103);

        // At rest: the ribbon colour around each image.
        QImage img = GrabWindow(t.bar);
        EXPECT_EQ(PixelAt(img, r1.left() + 1, r1.top() + 1), bg);
        // A 16 x 15 image centred in 24 x 24 starts at (4, 4), so its square covers x 9 to 14 and
        // y 8 to 13 of the item. The item's centre, (11, 11), falls inside it.
        EXPECT_EQ(PixelAt(img, r1.center().x(), r1.center().y()), Ref(kGreen));
        EXPECT_EQ(PixelAt(img, r2.center().x(), r2.center().y()), Ref(kBlue));
        // The separator and the rest of the bar in the ribbon colour too.
        const int gap = dir == Qt::LeftToRight ? r1.right() + 3 : r1.left() - 3;
        EXPECT_EQ(PixelAt(img, gap, 12), bg);
        // The far end of the bar lies on the right in left-to-right and on the left in
        // right-to-left, hence x 118 or 1 of 120.
        EXPECT_EQ(PixelAt(img, dir == Qt::LeftToRight ? 118 : 1, 12), bg);

        // Hot: the orange fill, the image centred as it was.
        t.bar->SetHotItem(t.bar->CommandToIndex(102));
        img = GrabWindow(t.bar);
        EXPECT_EQ(PixelAt(img, r2.left() + 1, r2.top() + 1), kHotFill);
        EXPECT_EQ(PixelAt(img, r2.center().x(), r2.center().y()), Ref(kBlue));

        // Pressed: red, with the image stretched over the whole item (its square, 6 of 16
        // pixels of the cell, now reaches 9 of 24).
        t.bar->SetPressedItem(t.bar->CommandToIndex(102));
        img = GrabWindow(t.bar);
        EXPECT_TRUE(t.bar->PaintedRegion().contains(r2));
        EXPECT_EQ(PixelAt(img, r2.left() + 1, r2.top() + 1), kPressedFill);
        // Stretched by 24/16, the square's left edge moves from 5 to 7.5 pixels, cut to 7 here.
        // The probe at 8 is blue only if the image is stretched, since the unstretched square
        // starts at 9.
        const int squareLeft = r2.left() + (24 * 5) / 16;
        EXPECT_EQ(PixelAt(img, squareLeft + 1, r2.center().y()), Ref(kBlue));
        // Pixel 6 lies left of the stretched square, in the bitmap's grey part. Finding the fill
        // there shows that the grey is treated as transparent.
        EXPECT_EQ(PixelAt(img, r2.left() + 6, r2.center().y()), kPressedFill);
        GrabToPng(t.bar, olbem::test::ShotPath("toolbar-pressed-" + lang));
        // Index -1 clears the state. Both are cleared so that neither fill can mix into the
        // disabled picture.
        t.bar->SetPressedItem(-1);
        t.bar->SetHotItem(-1);

        // Disabled: the image in light greys that keep its details (a dark image with a
        // light middle, as the Save button's, is no black block).
        QImage framed = Square(kBlue);
        // Pixel (7, 6) is 2 right and 2 down from the square's corner (5, 4), which is where
        // `middle` is read below.
        framed.setPixel(7, 6, qRgb(255, 255, 255));
        EXPECT_TRUE(t.bar->SetButtonBitmap(103, 0, framed));
        t.bar->EnableButton(103, false);
        img = GrabWindow(t.bar);
        // Image offset plus square offset: 4 + 5 = 9 across and 4 + 4 = 8 down from the item's
        // corner.
        const QPoint square(r3.left() + (24 - 16) / 2 + 5, r3.top() + (24 - 15) / 2 + 4);
        const COLORREF edge = PixelAt(img, square.x(), square.y());
        const COLORREF middle = PixelAt(img, square.x() + 2, square.y() + 2);
        // Equal red, green and blue mean a grey, and 128 or more makes it a light one, although
        // the source pixel is dark blue.
        EXPECT_EQ(GetRValue(edge), GetGValue(edge));
        EXPECT_EQ(GetGValue(edge), GetBValue(edge));
        EXPECT_GE(GetRValue(edge), 128);
        EXPECT_GT(GetRValue(middle), GetRValue(edge)) << "the light middle still shows";
        // COLORREF 0 is pure black, so not one pixel of the disabled item may be black.
        for (int y = r3.top(); y <= r3.bottom(); ++y)
            for (int x = r3.left(); x <= r3.right(); ++x)
                EXPECT_NE(PixelAt(img, x, y), 0u) << x << "," << y;
        EXPECT_EQ(PixelAt(img, r3.left() + 1, r3.top() + 1), bg);
        GrabToPng(t.bar, olbem::test::ShotPath("toolbar-states-" + lang));
    }
}

// A button has bitmaps for variants 0 and 1; which one is painted follows SelectButtonBitmap, and
// every grab below paints afresh. Refused calls must leave the picture as it was.
TEST(XToolbar, VariantSwitchShowsAtTheNextRepaint) {
    Bar t(Qt::LeftToRight);
    const QRect r = t.Item(101);
    EXPECT_TRUE(t.bar->SetButtonBitmap(101, 1, Square(kPurple)));
    EXPECT_FALSE(t.bar->SetButtonBitmap(101, 2, Square(kPurple)));
    EXPECT_FALSE(t.bar->SetButtonBitmap(999, 1, Square(kPurple))); // no such button
    EXPECT_FALSE(t.bar->SetButtonBitmap(102, 1, QImage()));
    // 0 reports a refused selection and 1 an accepted one. After the refusal the button must still
    // be green.
    EXPECT_EQ(t.bar->SelectButtonBitmap(101, 2), 0);
    EXPECT_EQ(PixelAt(GrabWindow(t.bar), r.center().x(), r.center().y()), Ref(kGreen));
    EXPECT_EQ(t.bar->SelectButtonBitmap(101, 1), 1);
    EXPECT_EQ(PixelAt(GrabWindow(t.bar), r.center().x(), r.center().y()), Ref(kPurple));
    EXPECT_EQ(t.bar->SelectButtonBitmap(101, 0), 1);
    EXPECT_EQ(PixelAt(GrabWindow(t.bar), r.center().x(), r.center().y()), Ref(kGreen));

    // A variant without a bitmap for the button: its state fill alone, which stays.
    EXPECT_EQ(t.bar->SelectButtonBitmap(103, 1), 1);
    const QRect r3 = t.Item(103);
    t.bar->SetHotItem(t.bar->CommandToIndex(103));
    const QImage img = GrabWindow(t.bar);
    EXPECT_EQ(PixelAt(img, r3.center().x(), r3.center().y()), kHotFill);
    EXPECT_TRUE(t.bar->PaintedRegion().contains(r3));
}

TEST(XToolbar, StripCellsBecomeVariantZeroOnce) {
    olbem::test::SetUpThemedWindows();
    XToolbar bar;
    bar.SetSizes(24, 24, 16, 15);
    ASSERT_TRUE(bar.LoadButtonBitmaps(res::IDR_MAINVIEW));
    const int cells = bar.BitmapCount(0);
    EXPECT_EQ(cells, 6); // the strip of six 16 x 15 cells
    EXPECT_EQ(bar.Bitmap(0, 0).size(), QSize(16, 15));
    // A second load of the same strip is refused and must not append its cells again, or the count
    // would grow past six.
    EXPECT_FALSE(bar.LoadButtonBitmaps(res::IDR_MAINVIEW));
    EXPECT_EQ(bar.BitmapCount(0), cells);
    XToolbar missing;
    EXPECT_FALSE(missing.LoadButtonBitmaps(9999));
    XToolbar main;
    main.SetSizes(32, 32, 24, 24);
    ASSERT_TRUE(main.LoadButtonBitmaps(res::IDB_BITMAP3));
    EXPECT_EQ(main.BitmapCount(0), 8);
}

// ---- banners ----

class FakeButton : public Button {
public:
    FakeButton(int id, QImage image) : m_id(id), m_image(std::move(image)) {}
    int CommandId() const override { return m_id; }
    void SetCommandId(int id) override { m_id = id; }
    QImage LoadImage() override { return m_image; }

private:
    int m_id;
    QImage m_image;
};

class FakeBanner : public Banner {
public:
    std::vector<std::unique_ptr<FakeButton>> buttons;
    // The pointers are borrowed: the banner keeps ownership, so it must outlive whatever holds
    // them. The test declares it before the host window, which is thus destroyed first.
    std::vector<Button*> Buttons() const override {
        std::vector<Button*> out;
        for (auto& b : buttons)
            out.push_back(b.get());
        return out;
    }
};

class FakeServices : public olbem::test::DefaultToolkitServices {
public:
    struct Sent {
        std::uint32_t msg;
        WPARAM w;
        LPARAM l;
    };
    std::vector<Sent> sent;
    // Records the message instead of delivering it and answers 0, so nothing acts on it during the
    // test.
    LRESULT SendToMainWindow(std::uint32_t msg, WPARAM w, LPARAM l) override {
        sent.push_back({msg, w, l});
        return 0;
    }
};

// Installs the recorder for one test. The destructor's body runs before `services` is destroyed,
// so the global pointer is cleared while its target still exists.
struct ServicesInstalled {
    FakeServices services;
    ServicesInstalled() { SetToolkitServices(&services); }
    ~ServicesInstalled() { SetToolkitServices(nullptr); }
};

TEST(TToolBar, BannerButtonsKeepTheirOwnImages) {
    olbem::test::SetUpThemedWindows();
    ServicesInstalled s;
    FakeBanner banner;
    banner.buttons.push_back(std::make_unique<FakeButton>(0, Square(kGreen, QSize(26, 23))));
    banner.buttons.push_back(std::make_unique<FakeButton>(500, QImage()));
    banner.buttons.push_back(std::make_unique<FakeButton>(-1, Square(kBlue, QSize(26, 23))));
    Window host;
    auto* bar = new TToolBar(&host);
    // Ids 0 and -1 count as unset and get new ones from 700 up; 500 is kept. Two are handed out,
    // 700 and 701, so the next free id, 702, comes back.
    EXPECT_EQ(bar->AddButtons(&banner, 700), 702);
    // The two new ids were announced, each with its Button.
    ASSERT_EQ(s.services.sent.size(), 2u);
    EXPECT_EQ(s.services.sent[0].msg, std::uint32_t(res::WmToolbarCommand));
    // The cast to Button* gives the address of the base part, the form in which the toolbar knows
    // the button, before it becomes an integer.
    EXPECT_EQ(s.services.sent[0].l, LPARAM(static_cast<Button*>(banner.buttons[0].get())));
    EXPECT_EQ(s.services.sent[1].l, LPARAM(static_cast<Button*>(banner.buttons[2].get())));
    EXPECT_EQ(banner.buttons[0]->CommandId(), 700);
    EXPECT_EQ(banner.buttons[2]->CommandId(), 701);
    EXPECT_EQ(bar->BitmapCount(0), 2);
    EXPECT_EQ(bar->Images().Count(), 2);
    // The button without an image gets -1 and uses up no place in the image list, so the third
    // button has image 1, not 2.
    EXPECT_EQ(bar->GetButton(1)->iBitmap, -1);
    EXPECT_EQ(bar->GetButton(2)->iBitmap, 1);
    EXPECT_EQ(bar->ButtonSize(), QSize(40, 30));
    bar->resize(bar->sizeHint());
    EXPECT_EQ(bar->height(), 32);
    host.resize(bar->size());
    host.show();
    QRect r2, r3;
    ASSERT_TRUE(bar->GetRect(500, r2));
    ASSERT_TRUE(bar->GetRect(701, r3));
    const QImage img = GrabWindow(bar);
    GrabToPng(bar, olbem::test::ShotPath("banner-bar"));
    EXPECT_EQ(PixelAt(img, r3.center().x(), r3.center().y()), Ref(kBlue)); // its own image
    EXPECT_EQ(PixelAt(img, r2.center().x(), r2.center().y()), bar->Background());
}

TEST(TToolBar, ContextMenuOnlyInsideARebar) {
    olbem::test::SetUpThemedWindows();
    ServicesInstalled s;
    std::string error;
    auto menus = ResourceModule::Parse(
        "MENU 243\nPOPUP \"Context\"\nITEM 33050 \"Hide Bar\"\n"
        "END\nEND\n",
        [](std::string_view) { return std::nullopt; }, &error);
    ASSERT_TRUE(menus) << error;
    // The parsed menu is added only if no loaded module already has this one.
    if (!Resources::LoadMenu(res::IDR_TTOOLBAR))
        Resources::AddModule(menus);
    struct Shown {
        std::string first;
        QPoint at;
        std::uint32_t flags;
        Window* owner;
    };
    std::vector<Shown> shown;
    SetPopupPresenter([&](const Menu& m, QPoint at, std::uint32_t flags, Window* owner) {
        shown.push_back({m.GetMenuItemCount() ? m.ItemAt(0)->text : "", at, flags, owner});
    });
    // The presenter refers to the local `shown`, so it must be removed even when an ASSERT leaves
    // the test early.
    const qebtest::AtScopeEnd undoSetPopupPresenter([&] { SetPopupPresenter(nullptr); });
    // sendEvent delivers at once, so the results can be checked right after the call with no event
    // loop running.
    auto rightClick = [](QWidget* w) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(w, &e);
    };

    Window host;
    auto* loose = new TToolBar(&host);
    rightClick(loose);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(s.services.sent.empty());

    TReBar rebar;
    auto* banded = new TToolBar;
    rebar.AddBar(banded);
    rightClick(banded);
    ASSERT_EQ(s.services.sent.size(), 1u);
    EXPECT_EQ(s.services.sent[0].msg, std::uint32_t(res::WmBandContextTarget));
    EXPECT_EQ(s.services.sent[0].w, 0u);
    EXPECT_EQ(s.services.sent[0].l, LPARAM(static_cast<Window*>(banded)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].first.empty());
    EXPECT_EQ(shown[0].at, banded->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(shown[0].flags, kPopupRightButton);
    EXPECT_EQ(shown[0].owner, banded);
    Resources::RemoveModule(menus);
}

TEST(TReBar, ToolTipsFollowTheLanguageSwitch) {
    olbem::test::SetUpThemedWindows();
    std::string error;
    // Builds a new toolbar for each call, so its tip is made from the strings of the language in
    // force at that moment.
    auto tipOf = [](std::uint32_t id) {
        TReBar rebar;
        auto* bar = new XToolbar;
        ToolBarTemplate t;
        t.commands = {id};
        bar->LoadToolBar(t);
        rebar.AddBar(bar);
        QRect r;
        EXPECT_TRUE(bar->GetRect(id, r));
        return bar->ToolTipAt(r.center());
    };
    const std::string english = tipOf(res::ID_MAINVIEW_COPY);
    EXPECT_EQ(english, Resources::LoadString(res::ID_MAINVIEW_COPY).value_or("-"));
    EXPECT_NE(english.find("Copy"), std::string::npos);
    ASSERT_TRUE(SwitchResourceLanguage(platform::Language::Arabic, &error)) << error;
    const std::string arabic = tipOf(res::ID_MAINVIEW_COPY);
    // Switches back as soon as the Arabic tip is taken, so that later tests in this process find
    // English.
    SwitchResourceLanguage(platform::Language::English);
    EXPECT_NE(arabic, english);
    EXPECT_NE(arabic.find("نسخ"), std::string::npos);
    TReBar rebar;
    // Without a band there is nothing to centre, and the call says so with false.
    EXPECT_FALSE(rebar.CentreFirstBand(100));
    auto* label = new XToolbar;
    label->resize(40, 20);
    rebar.AddBar(label);
    // Sets the size again after AddBar so that the sum below rests on a width of 40: (100 - 40) /
    // 2 = 30.
    label->resize(40, 20);
    EXPECT_TRUE(rebar.CentreFirstBand(100));
    EXPECT_EQ(label->pos(), QPoint(30, 0));
}

} // namespace
