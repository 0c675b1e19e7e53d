/*
 * Drives the colour controls with mouse events sent straight to their widgets and checks the
 * messages, pixels and state that result. A choice made in a picker comes back to an owner window
 * as a message, and the Receiver keeps its wParam and lParam for comparison. The window tests
 * start with SetUpThemedWindows, which supplies the application, the current palette and the
 * resources. Colours are COLORREFs with red in the lowest byte, so 0x00FF00 is green and 0x0000FF
 * is red. The last test leaves the mouse aside and checks the byte form of a Title.
 */
#include "workstation/toolkit/ColorPickers.h"
#include "platform/core/tests/Languages.h"

#include <array>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/core/tests/Restore.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/Title.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using platform::gui::COLORREF;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::PixelAt;
using platform::gui::RGB;
using platform::gui::WPARAM;

namespace {

using Receiver = test::PickerValueReceiver;

// A move carries no button, and only a press lists its button as held, because Qt has already
// dropped the button from that set by the time of a release. sendEvent runs the handler before it
// returns, so the event can live on the stack and a test can look at the result at once.
void Mouse(QWidget* w, QEvent::Type type, QPoint local, QPoint global,
           Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e(
        type, QPointF(local), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : button,
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
void Mouse(QWidget* w, QEvent::Type type, QPoint local) {
    Mouse(w, type, local, w->mapToGlobal(local));
}

TEST(ColorPadLayout, TwentySevenCellsInNineColumns) {
    test::SetUpThemedWindows();
    ColorPad pad;
    pad.move(100, 100);
    pad.Open(QPoint(105, 105));
    // Cells repeat every 31 pixels and one closing grid line is added: 9 * 31 + 1 = 280 and 3 * 31
    // + 1 = 94.
    EXPECT_EQ(pad.size(), QSize(280, 94));
    EXPECT_EQ(pad.ColorAt(0, 0), 0u);
    // The arguments are column, then row. Each channel takes one of the levels 0, 0xC0 and 0xFF:
    // the row picks blue, the column modulo 3 picks green and the column divided by 3 picks red.
    // Column 8, row 2 therefore gives 0xFF three times, which is white.
    EXPECT_EQ(pad.ColorAt(0, 1), RGB(0, 0, 0xC0));
    EXPECT_EQ(pad.ColorAt(0, 2), RGB(0, 0, 0xFF));
    EXPECT_EQ(pad.ColorAt(1, 0), RGB(0, 0xC0, 0));
    EXPECT_EQ(pad.ColorAt(8, 2), RGB(0xFF, 0xFF, 0xFF));
    // The last pixel of one 31-pixel step and the first of the next, to catch a boundary that is
    // off by one.
    EXPECT_EQ(ColorPad::CellAt(QPoint(30, 0)).x(), 0);
    EXPECT_EQ(ColorPad::CellAt(QPoint(31, 0)).x(), 1);
    const QImage img = platform::gui::GrabWindow(&pad);
    platform::gui::GrabToPng(&pad, test::ShotPath("ColorPad"));
    EXPECT_EQ(PixelAt(img, 0, 0), 0x808080u);              // the grid between cells
    EXPECT_EQ(PixelAt(img, 15, 15 + 31), RGB(0, 0, 0xC0)); // column 0, row 1
    // Column 4 is 3 * 1 + 1, so red and green are both at their middle level, and row 0 leaves
    // blue at 0.
    EXPECT_EQ(PixelAt(img, 31 * 4 + 15, 15), RGB(0xC0, 0xC0, 0));
    pad.EndModal();
}

TEST(ColorPadChoice, AReleaseOnACellReportsItsColourAndStaysOpen) {
    test::SetUpThemedWindows();
    Receiver report;
    ColorPad pad;
    pad.SetReportWindow(&report);
    pad.move(200, 200);
    pad.Open(QPoint(205, 205));
    const QPoint cell2(31 * 2 + 10, 31 + 10); // column 2, row 1
    Mouse(&pad, QEvent::MouseMove, cell2);    // starts tracking
    Mouse(&pad, QEvent::MouseMove, cell2);    // the hot cell
    Mouse(&pad, QEvent::MouseButtonRelease, cell2);
    ASSERT_EQ(report.values.size(), 1u);
    // wParam 5 goes with a colour choice and lParam is the colour. Column 2 gives green 0xFF and
    // row 1 gives blue 0xC0, so the value is 0x00C0FF00.
    EXPECT_EQ(report.values[0], std::make_pair(WPARAM(5), LPARAM(RGB(0, 0xFF, 0xC0))));
    EXPECT_TRUE(pad.isVisible());
    // A choice leaves the pad open, so the test has to end its modal state itself.
    pad.EndModal();
}

TEST(ColorButPalette, OpensBelowAndPassesTheChoiceToItsOwner) {
    test::SetUpThemedWindows();
    Receiver owner;
    owner.resize(200, 200);
    ColorBut but(0x123456, &owner);
    but.setGeometry(30, 30, 24, 24);
    owner.show();
    bool ran = false;
    // The release sent below does not return until the palette's loop has ended, so the steps
    // inside that loop are queued beforehand. A failed ASSERT leaves only this lambda; `ran`
    // carries the failure out to the test body.
    QTimer::singleShot(0, [&] {
        ColorPad* pad = but.OpenPad();
        ASSERT_NE(pad, nullptr);
        ran = true;
        // 24 is the button's height, so the pad's top left corner sits just under the button's
        // lower left one.
        EXPECT_EQ(pad->pos(), but.mapToGlobal(QPoint(0, 24)));
        const QPoint cell(5, 5);
        Mouse(pad, QEvent::MouseMove, cell);
        Mouse(pad, QEvent::MouseMove, cell);
        Mouse(pad, QEvent::MouseButtonRelease, cell);
        // Out of the closing rectangle: the palette's loop ends.
        Mouse(pad, QEvent::MouseMove, QPoint(-50, -50), pad->mapToGlobal(QPoint(-50, -50)));
    });
    Mouse(&but, QEvent::MouseButtonRelease, QPoint(3, 3)); // a release without press clicks
    EXPECT_TRUE(ran);
    // The pad exists only while its loop runs; afterwards the button must hold no pointer to it.
    EXPECT_EQ(but.OpenPad(), nullptr);
    // Point (5, 5) lies in column 0, row 0, which is black, so the initial 0x123456 has been
    // replaced by 0.
    EXPECT_EQ(but.Color(), 0u);
    EXPECT_EQ(owner.values, (std::vector<std::pair<WPARAM, LPARAM>>{{5, 0}}));
}

TEST(SizeButClick, WidensWithMinusOneAndNarrowsWithMinusTwo) {
    test::SetUpThemedWindows();
    Receiver owner;
    owner.resize(200, 100);
    // The sign of the first argument gives the direction: 1 widens and reports -1, -1 narrows and
    // reports -2.
    SizeBut wider(1, &owner), narrower(-1, &owner);
    wider.setGeometry(60, 30, 24, 24);
    narrower.setGeometry(90, 30, 24, 24);
    owner.show();
    Mouse(&wider, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_TRUE(wider.IsPressed());
    // While pressed, the frame is a mix of the grey 0xC0C0C0 and pure red with a factor of 0.3.
    EXPECT_EQ(wider.ShownFrameColor(), olbem::BlendColor(0xC0C0C0, 0x0000FF, 0.3));
    Mouse(&wider, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_FALSE(wider.IsPressed());
    EXPECT_TRUE(wider.IsHot());
    // No press comes before this release, and it still counts as a click.
    Mouse(&narrower, QEvent::MouseButtonRelease, QPoint(5, 5));
    // Both buttons send wParam 15, so the owner can tell them apart only by lParam.
    EXPECT_EQ(owner.values, (std::vector<std::pair<WPARAM, LPARAM>>{{15, -1}, {15, -2}}));
    // The relayed leave clears hover and press.
    wider.SendMessage(WM_MOUSELEAVE_RELAYED);
    EXPECT_FALSE(wider.IsHot());
    // The squares: 2, 4, 6 wide from x = 5 for the widening button, 6, 4, 2 for the other.
    const QImage w = platform::gui::GrabWindow(&wider);
    // Row 12 is the middle of the 24-pixel button. In the widening one the first square covers x =
    // 5 and 6, so 7 and 8 both show background and must be equal.
    const QImage n = platform::gui::GrabWindow(&narrower);
    EXPECT_EQ(PixelAt(w, 5, 12), 0u);
    EXPECT_EQ(PixelAt(w, 7, 12), PixelAt(w, 8, 12)); // the gap after the 2-pixel square
    EXPECT_EQ(PixelAt(n, 10, 12), 0u);               // inside the 6-pixel square
}

class ColorsDialog : public ::testing::TestWithParam<platform::Language> {};

// The cancel pass runs first and the OK pass second, on the same table, so the second relies on
// the first having left the table unchanged.
TEST_P(ColorsDialog, EditsACopyAndWritesItBackOnOkOnly) {
    // Set up before the language is switched, so that a failed ASSERT, which returns early, still
    // puts English back for later tests.
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    test::SetUpThemedWindows();
    const bool arabic = IsArabic(GetParam());
    std::string error;
    ASSERT_TRUE(SwitchResourceLanguage(GetParam(), &error)) << error;
    std::array<COLORREF, 16> table{};
    // Sixteen different colours without any green: entry 3 is RGB(48, 0, 207). The pure green
    // picked later cannot be confused with an old value.
    for (int i = 0; i < 16; ++i)
        table[std::size_t(i)] = RGB(i * 16, 0, 255 - i * 16);
    const auto original = table;
    std::vector<std::pair<bool, COLORREF>> answers = {{true, 0x00FF00}, {false, 0}};
    // Takes the place of the colour dialog and uses up one prepared answer per call. Like a
    // cancelled dialog, it leaves `c` alone when it answers false.
    auto previous = SetColorPicker([&](COLORREF& c, QWidget*) {
        auto a = answers.front();
        answers.erase(answers.begin());
        if (a.first)
            c = a.second;
        return a.first;
    });
    // Declared after `answers` and `previous`, so it runs before they are destroyed and no picker
    // is left holding references to dead locals.
    const qebtest::AtScopeEnd undoSetColorPicker([&] { SetColorPicker(previous); });
    for (int ok : {0, 1}) {
        // Each pass uses up both answers, and front() on an empty vector is undefined, so the list
        // is filled again here.
        answers = {{true, 0x00FF00}, {false, 0}};
        Colors dialog(table);
        ASSERT_TRUE(dialog.Create());
        dialog.show();
        // The cells have consecutive ids, so the first id plus an index names the cell of that
        // table entry.
        auto* cell3 =
            qobject_cast<QAbstractButton*>(dialog.GetDlgItem(res::IDC_COLORS_FIRST_CELL + 3));
        auto* cell0 = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(res::IDC_COLORS_FIRST_CELL));
        ASSERT_NE(cell3, nullptr);
        cell3->click(); // chosen
        cell0->click(); // the colour dialog cancelled: entry 0 unchanged
        EXPECT_EQ(dialog.Editing()[3], 0x00FF00u);
        EXPECT_EQ(dialog.Editing()[0], original[0]);
        if (ok) {
            const QImage img = platform::gui::GrabWindow(&dialog);
            platform::gui::GrabToPng(&dialog, test::ShotPath(arabic ? "Colors_ar" : "Colors_en"));
            const QPoint c = cell3->geometry().center();
            EXPECT_EQ(PixelAt(img, c.x(), c.y()), 0x00FF00u);
            dialog.OnOK();
            EXPECT_EQ(table[3], 0x00FF00u);
        } else {
            // The edits made above lived in the dialog's own copy, so cancelling has nothing to
            // undo in the table.
            dialog.OnCancel();
            EXPECT_EQ(table, original);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ColorsDialog, ::testing::ValuesIn(qebtest::kBothLanguages),
                         [](const auto& info) {
                             return IsArabic(info.param) ? "Arabic" : "English";
                         });

} // namespace

// Serialize works in both directions: an archive built from bytes loads, a default-constructed one
// stores.
TEST(TitleArchive, KeepsTextAndColoursInTheirBytesAndAppliesOnlyAWholeRecord) {
    // "Ab", background 0x00112233, text colour red: a length-prefixed string, then two longs.
    const std::vector<std::uint8_t> record{0x02, 'A',  'b',  0x33, 0x22, 0x11,
                                           0x00, 0xFF, 0x00, 0x00, 0x00};
    test::SetUpThemedWindows();
    Title title;
    platform::Archive in(record);
    title.Serialize(in);
    EXPECT_EQ(title.Text(), "Ab");
    EXPECT_EQ(title.BackgroundColor(), 0x00112233u);
    EXPECT_EQ(title.TextColor(), 0x000000FFu);
    platform::Archive out;
    title.Serialize(out);
    EXPECT_EQ(out.Buffer(), record);

    Title kept;
    kept.SetColors(1, 2);
    // Nine of the eleven bytes remain: the text and the background are complete, the text colour
    // has two of its four bytes. The failure thus comes after two good fields, and neither may
    // have been applied.
    platform::Archive cut(std::vector<std::uint8_t>(record.begin(), record.end() - 2));
    EXPECT_THROW(kept.Serialize(cut), platform::ArchiveError);
    EXPECT_EQ(kept.Text(), "");
    EXPECT_EQ(kept.BackgroundColor(), 1u);
    EXPECT_EQ(kept.TextColor(), 2u);
}
