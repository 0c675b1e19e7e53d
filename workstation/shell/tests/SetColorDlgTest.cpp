/*
 * Drives the colour dialog with made-up mouse events and command messages, then checks the shared
 * palette, the number fields and the pixels of the grabbed window. The palette belongs to the
 * process, not to the dialog: its first 32 cells are the user's and the presets follow, so the
 * fixture empties the user cells after each test. Callbacks stand in for the message box, the file
 * chooser and the drag loop, so no test waits for a person. Colours are COLORREF values, with red
 * in the lowest byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>

#include "platform/core/PathMap.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/SetColorDlg.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

using platform::gui::PixelAt;

// Builds one event and delivers it before returning. Qt tells the button that caused an event from
// the buttons held after it: a move has no causing button, and a release names the left button
// while passing none as held.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Press(QWidget* w, QPoint at) {
    Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
}
void Release(QWidget* w, QPoint at) {
    Mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
// The held flag separates a drag from a hover, which the dialog treats differently.
void Move(QWidget* w, QPoint at, bool held) {
    Mouse(w, QEvent::MouseMove, at, held ? Qt::LeftButton : Qt::NoButton);
}

// A file that cannot be opened gives an empty vector, so it shows up as a wrong size in the
// checks.
std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SetColorDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::SetUpProgramWindows(QEB_SHOTS_DIR));
        // A set left by an earlier run would be read when the dialog is created and would fill
        // cells the tests expect to be empty.
        std::filesystem::remove(DefaultColourSetFile());
        MakeDialog();
    }
    void TearDown() override {
        // A test's drag loop refers to that test's local variables, which are gone by now, so it
        // is taken out before anything else happens.
        platform::gui::SetDragLoop(nullptr);
        m_dlg.reset();
        std::filesystem::remove(DefaultColourSetFile());
        // The cells serve the whole process: the next test starts from empty ones too.
        std::fill(ColourPalette().begin(), ColourPalette().begin() + kUserCells, 0);
        SwitchResourceLanguage(platform::Language::English);
    }
    // Also replaces a dialog that is already there, which tests use to run the set-up again. The
    // message callback is set before Create, so that a message raised while the dialog is being
    // set up is recorded too.
    void MakeDialog() {
        m_dlg = std::make_unique<SetColorDlg>();
        m_dlg->SetTell([this](const std::string& m) { m_told.push_back(m); });
        ASSERT_TRUE(m_dlg->Create());
        m_dlg->show();
        platform::gui::PumpPending();
    }
    // The grid draws 128 by 128 squares of 2 by 2 pixels. The added 1 picks the lower right pixel
    // of a square: column 0 is at pixel 1 and column 127 at pixel 255, the last one inside the
    // 256.
    QPoint GridPoint(int column, int row) const {
        return m_dlg->GridRect().topLeft() + QPoint(2 * column + 1, 2 * row + 1);
    }
    std::unique_ptr<SetColorDlg> m_dlg;
    std::vector<std::string> m_told;
};

TEST_F(SetColorDlgTest, LayoutPresetsAndFirstUseInBothLanguages) {
    struct Case {
        platform::Language language;
        const char* set;
        const char* shot;
    } const cases[] = {{platform::Language::English, "Set", "colours-en.png"},
                       {platform::Language::Arabic, "تعيين", "colours-ar.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        // The dialog from SetUp was made before the language changed, so a new one is needed to
        // show the new texts.
        MakeDialog();
        EXPECT_EQ(m_dlg->GetDlgItemText(res::IDC_SET_COLOR_SET), c.set);
        EXPECT_EQ(m_dlg->GridRect().size(), QSize(256, 256));
        EXPECT_EQ(m_dlg->SwatchRect().size(), QSize(30, 30));
        auto* slider = qobject_cast<QSlider*>(m_dlg->GetDlgItem(res::IDC_SET_COLOR_SLIDER));
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minimum(), 2);
        EXPECT_EQ(slider->maximum(), 6);
        // The slider starts at its top value, where the grid is at its brightest.
        EXPECT_EQ(slider->value(), 6);
        EXPECT_EQ(m_dlg->SelectedCell(), 0);
        // Every cell inside the window and apart from the grid and the others.
        const QRect inside = m_dlg->rect();
        for (int i = 0; i < kPaletteCells; ++i) {
            const QRect r = m_dlg->CellRect(i);
            EXPECT_TRUE(inside.contains(r)) << i;
            EXPECT_FALSE(r.intersects(m_dlg->GridRect())) << i;
            // Comparing with the lower-numbered cells alone is enough to meet each pair once.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(m_dlg->CellRect(j))) << i << " " << j;
        }
        // Presets run along rows of four; user cells down columns of four.
        EXPECT_EQ(m_dlg->CellRect(33).top(), m_dlg->CellRect(32).top());
        // Four presets on is the next row, 16 pixels down. For user cells the next number is
        // already one row down, and four on is back in the top row, one column over.
        EXPECT_EQ(m_dlg->CellRect(36).top() - m_dlg->CellRect(32).top(), 16);
        EXPECT_EQ(m_dlg->CellRect(1).top() - m_dlg->CellRect(0).top(), 16);
        EXPECT_EQ(m_dlg->CellRect(4).top(), m_dlg->CellRect(0).top());
        const QImage shot = platform::gui::GrabWindow(m_dlg.get());
        EXPECT_TRUE(
            platform::gui::GrabToPng(m_dlg.get(), std::string(QEB_SHOTS_DIR) + "/" + c.shot));
        struct Probe {
            int cell;
            // Read these as blue, green, red: 0x0000FF in cell 33 is pure red and 0xFF0000 in cell
            // 35 pure blue. Cell 5 is a user cell nobody has filled, so it is painted black.
            COLORREF colour;
        } const probes[] = {{32, 0x000000}, {33, 0x0000FF}, {34, 0x00FF00}, {35, 0xFF0000},
                            {49, 0x9F9F00}, {63, 0x00FFFF}, {5, 0}};
        for (const Probe& p : probes)
            EXPECT_EQ(PixelAt(shot, m_dlg->CellRect(p.cell).center().x(),
                              m_dlg->CellRect(p.cell).center().y()),
                      p.colour)
                << p.cell;
        // The selected cell is ringed in white.
        const QRect first = m_dlg->CellRect(0);
        // The ring lies one pixel outside the cell, so it does not hide any of the cell's colour.
        EXPECT_EQ(PixelAt(shot, first.left() - 1, first.top() - 1), 0xFFFFFFu);
    }
}

TEST_F(SetColorDlgTest, GridClicksFillTheSelectedCellsAndStopAtTheLast) {
    // From 29 there are three user cells left, 29, 30 and 31, for four clicks.
    m_dlg->SelectCell(29);
    const QPoint at[] = {GridPoint(0, 127), GridPoint(40, 60), GridPoint(100, 127),
                         GridPoint(127, 127)};
    // The same squares as above in grid coordinates; the two lists must keep the same order.
    const std::pair<int, int> squares[] = {{0, 127}, {40, 60}, {100, 127}, {127, 127}};
    for (const QPoint& p : at)
        Press(m_dlg.get(), p), Release(m_dlg.get(), p);
    const auto& palette = ColourPalette();
    // A click stores the square's colour in the selected cell and then moves the selection on, so
    // the first click fills 29 and the second 30.
    EXPECT_EQ(palette[29], m_dlg->GridColour(squares[0].first, squares[0].second));
    EXPECT_EQ(palette[30], m_dlg->GridColour(squares[1].first, squares[1].second));
    // The fourth click lands on 31 again: the selection never leaves the user cells.
    EXPECT_EQ(palette[31], m_dlg->GridColour(squares[3].first, squares[3].second));
    EXPECT_EQ(m_dlg->SelectedCell(), 31);
    // The first preset is still black: the clicks did not run over into the presets.
    EXPECT_EQ(palette[32], 0x000000u);
    EXPECT_EQ(m_dlg->GridColour(0, 0), 0xFFFFFFu); // no saturation at full value: white
}

TEST_F(SetColorDlgTest, SetTakesBytesOnlyAndRefusesWithTheFocusOnTheField) {
    struct Case {
        const char *red, *green, *blue;
        // The marker cannot clash with a real result, since three bytes give at most 0xFFFFFF. The
        // accepted row " 1 ", 2, 3 gives 0x030201, which shows both that spaces around a number
        // are allowed and which byte each field fills.
        COLORREF stored; // 0xFFFFFFFF: refused
        int focus;
    } const cases[] = {
        {"255", "0", "0", 0x0000FF, 0},
        {"0", "255", "0", 0x00FF00, 0},
        {" 1 ", "2", "3", 0x030201, 0},
        {"0", "0", "255", 0xFF0000, 0},
        {"300", "0", "0", 0xFFFFFFFF, res::IDC_SET_COLOR_RED},
        {"0", "-1", "0", 0xFFFFFFFF, res::IDC_SET_COLOR_GREEN},
        {"0", "0", "2x", 0xFFFFFFFF, res::IDC_SET_COLOR_BLUE},
        {"", "0", "0", 0xFFFFFFFF, res::IDC_SET_COLOR_RED},
        {"0", "0", "256", 0xFFFFFFFF, res::IDC_SET_COLOR_BLUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.red) + "," + c.green + "," + c.blue);
        m_told.clear();
        m_dlg->SelectCell(30);
        // A known colour that no case produces, so a refusal can be told from a store.
        ColourPalette()[30] = 0x123456;
        m_dlg->SetDlgItemText(res::IDC_SET_COLOR_RED, c.red);
        m_dlg->SetDlgItemText(res::IDC_SET_COLOR_GREEN, c.green);
        m_dlg->SetDlgItemText(res::IDC_SET_COLOR_BLUE, c.blue);
        // Qt reports focus for a widget in the active window, so without this the focus check
        // below could fail for the wrong reason.
        m_dlg->activateWindow();
        m_dlg->SendMessage(platform::gui::WM_COMMAND, res::IDC_SET_COLOR_SET, 0);
        if (c.stored != 0xFFFFFFFF) {
            EXPECT_EQ(ColourPalette()[30], c.stored);
            // An accepted colour moves the selection on, as a grid click does. A refusal leaves
            // both the cell and the selection alone.
            EXPECT_EQ(m_dlg->SelectedCell(), 31);
            EXPECT_TRUE(m_told.empty());
        } else {
            EXPECT_EQ(ColourPalette()[30], 0x123456u);
            EXPECT_EQ(m_dlg->SelectedCell(), 30);
            // One message for each refusal, and the focus goes to the field at fault so that it
            // can be corrected at once.
            ASSERT_EQ(m_told.size(), 1u);
            EXPECT_TRUE(m_dlg->GetDlgItem(c.focus)->hasFocus());
        }
    }
}

TEST_F(SetColorDlgTest, TheSliderSetsTheGridsBrightness) {
    auto* slider = qobject_cast<QSlider*>(m_dlg->GetDlgItem(res::IDC_SET_COLOR_SLIDER));
    ASSERT_NE(slider, nullptr);
    struct Case {
        // Each slider step is worth 40 of the value: 6 gives 240, 4 gives 160 and 2 gives 80.
        int position, value;
    } const cases[] = {{6, 240}, {2, 80}, {4, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        slider->setValue(c.position);
        EXPECT_EQ(m_dlg->Brightness(), c.position);
        const QImage shot = platform::gui::GrabWindow(m_dlg.get());
        for (auto [column, row] : {std::pair{0, 0}, std::pair{64, 64}, std::pair{127, 127}}) {
            const QPoint p = GridPoint(column, row);
            // Hue runs across the grid and saturation down it, in whole-number division. Square
            // 64, 64 has hue 64 * 239 / 128 = 119 and saturation 120; square 127, 127 has 237 and
            // 238, so the last square stays just short of the full range.
            EXPECT_EQ(PixelAt(shot, p.x(), p.y()),
                      HsvToColorRef(column * 239 / 128, row * 240 / 128, c.value))
                << column << "," << row;
        }
    }
    // Clicks at the top end of the slider, beside "Darker", reach the lowest step.
    slider->setValue(6);
    const QPoint top(slider->width() / 2, 3);
    // Six clicks for a range of four steps: the extra ones show that the slider stops at 2.
    for (int i = 0; i < 6; ++i)
        Press(slider, top), Release(slider, top);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(m_dlg->Brightness(), 2);
    const QImage shot = platform::gui::GrabWindow(m_dlg.get());
    const QPoint p = GridPoint(0, 0);
    EXPECT_EQ(PixelAt(shot, p.x(), p.y()), HsvToColorRef(0, 0, 80));
}

TEST_F(SetColorDlgTest, CellsPressedShowTheirNumbersAndDragTheirColour) {
    std::vector<std::string> dragged;
    // A real drag would run its own loop until the mouse is let go. This one records the payload
    // and returns at once.
    platform::gui::SetDragLoop([&](QMimeData* data, int effects, QWidget*) {
        EXPECT_EQ(effects, platform::gui::DROPEFFECT_COPY);
        platform::gui::DataObject object(data);
        auto payload = object.GetData(platform::gui::RegisterClipboardFormat("KovColor"));
        // A missing format is recorded as a word, so the comparison below fails readably instead
        // of reading an empty result.
        dragged.push_back(payload ? *payload : std::string("absent"));
    });
    // Red is the low byte: 0x99 is 153, 0x66 is 102 and 0x33 is 51, the numbers expected in the
    // fields.
    ColourPalette()[6] = 0x00336699;
    struct Case {
        int cell;
        int selected;
        const char *red, *green, *blue;
        // The payload is eight bytes: red, green, blue and five zeros. The length is given
        // outright because a string built from the literal alone would end at its first zero.
        std::string payload;
    } const cases[] = {
        {33, 0, "255", "0", "0", std::string("\xFF\0\0\0\0\0\0\0", 8)}, // preset: not selected
        {6, 6, "153", "102", "51", std::string("\x99\x66\x33\0\0\0\0\0", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        dragged.clear();
        // Selecting cell 0 first makes the two cases differ: pressing preset 33 must leave the
        // selection at 0, while pressing user cell 6 moves it there.
        m_dlg->SelectCell(0);
        const QRect r = m_dlg->CellRect(c.cell);
        Press(m_dlg.get(), r.center());
        EXPECT_EQ(m_dlg->PressedCell(), c.cell);
        EXPECT_EQ(m_dlg->SelectedCell(), c.selected);
        EXPECT_EQ(m_dlg->GetDlgItemText(res::IDC_SET_COLOR_RED), c.red);
        EXPECT_EQ(m_dlg->GetDlgItemText(res::IDC_SET_COLOR_GREEN), c.green);
        EXPECT_EQ(m_dlg->GetDlgItemText(res::IDC_SET_COLOR_BLUE), c.blue);
        // Still within the pressed cell, so even with the button held no drag may begin.
        Move(m_dlg.get(), r.topLeft(), true);
        EXPECT_TRUE(dragged.empty());
        Move(m_dlg.get(), r.bottomRight() + QPoint(3, 3), true);
        Move(m_dlg.get(), r.bottomRight() + QPoint(6, 6), true);
        // Two moves outside the cell give a single drag. Starting it also forgets the pressed
        // cell, so later moves find nothing to carry.
        ASSERT_EQ(dragged.size(), 1u);
        EXPECT_EQ(dragged[0], c.payload);
        EXPECT_EQ(m_dlg->PressedCell(), -1);
        Release(m_dlg.get(), r.center());
    }
    // Released on its cell: nothing travels.
    dragged.clear();
    Press(m_dlg.get(), m_dlg->CellRect(40).center());
    Release(m_dlg.get(), m_dlg->CellRect(40).center());
    // The pointer leaves the cell after the release, with no button held, so the earlier press
    // must not turn into a drag.
    Move(m_dlg.get(), m_dlg->CellRect(40).bottomRight() + QPoint(6, 6), false);
    EXPECT_TRUE(dragged.empty());
}

TEST_F(SetColorDlgTest, HoveringTheGridShowsItsColour) {
    const QPoint p = GridPoint(20, 100);
    Move(m_dlg.get(), p, false);
    const COLORREF colour = m_dlg->GridColour(20, 100);
    EXPECT_EQ(m_dlg->CurrentColour(), colour);
    EXPECT_EQ(m_dlg->GetDlgItemText(res::IDC_SET_COLOR_RED), std::to_string(colour & 0xFF));
    // Blue needs no mask because the top byte of a grid colour is zero; red shares the number with
    // the other two and is cut out with 0xFF.
    EXPECT_EQ(m_dlg->GetDlgItemText(res::IDC_SET_COLOR_BLUE), std::to_string(colour >> 16));
    const QImage shot = platform::gui::GrabWindow(m_dlg.get());
    EXPECT_EQ(PixelAt(shot, m_dlg->SwatchRect().center().x(), m_dlg->SwatchRect().center().y()),
              colour);
}

TEST_F(SetColorDlgTest, ColourSetsAreWholeFilesOf128Bytes) {
    const auto dir = platform::PathMap::Root() / "colour-sets";
    std::filesystem::create_directories(dir);
    const auto file = dir / "mine.clr";
    // The old file is longer than a set, so a save that wrote over its start without shortening it
    // would leave 300 bytes and fail the size check.
    std::ofstream(file, std::ios::binary) << std::string(300, 'x'); // replaced whole
    auto& palette = ColourPalette();
    // Every cell gets its own value, so a swap or shift shows. The top byte is not zero either, to
    // prove that all four bytes of a cell travel through the file.
    for (int i = 0; i < kUserCells; ++i)
        palette[std::size_t(i)] = COLORREF(0x01020300 + i);
    palette[31] = 0xFF0000FF;
    std::string chosen = file.string();
    // The callback reads the variable at the time of the call, so assigning a new path below
    // changes what the next command gets.
    m_dlg->SetChooseFile([&](bool) { return chosen; });
    m_dlg->SendMessage(platform::gui::WM_COMMAND, res::IDC_SET_COLOR_SAVE_AS, 0);
    const auto bytes = Bytes(file);
    // 32 cells of four bytes, lowest byte first: 0x01020300 is written as 00 03 02 01, cell 1
    // begins at byte 4 with 01, and cell 31 fills bytes 124 to 127.
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x03);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(bytes[4], 0x01);
    EXPECT_EQ(bytes[124], 0xFF);
    EXPECT_EQ(bytes[127], 0xFF);
    // Wiping the cells first shows that the colours checked next come from the file and not from
    // before the save.
    std::fill(palette.begin(), palette.begin() + kUserCells, 7);
    m_dlg->SendMessage(platform::gui::WM_COMMAND, res::IDC_SET_COLOR_LOAD, 0);
    EXPECT_EQ(palette[0], 0x01020300u);
    EXPECT_EQ(palette[31], 0xFF0000FFu);
    EXPECT_TRUE(m_told.empty());
    // Anything but a whole set is refused whole, with one message.
    for (std::size_t size : {std::size_t(0), std::size_t(127), std::size_t(129)}) {
        SCOPED_TRACE(size);
        m_told.clear();
        const auto odd = dir / "odd.clr";
        // The sizes are an empty file, one byte short and one byte over. The byte 0x11 appears in
        // no saved colour, so a partial load would be seen in cell 0.
        std::ofstream(odd, std::ios::binary | std::ios::trunc) << std::string(size, '\x11');
        chosen = odd.string();
        m_dlg->SendMessage(platform::gui::WM_COMMAND, res::IDC_SET_COLOR_LOAD, 0);
        EXPECT_EQ(palette[0], 0x01020300u);
        EXPECT_EQ(m_told.size(), 1u);
    }
    // No file chosen: nothing happens.
    m_told.clear();
    // An empty path is how the chooser reports that the user gave up.
    chosen.clear();
    m_dlg->SendMessage(platform::gui::WM_COMMAND, res::IDC_SET_COLOR_LOAD, 0);
    EXPECT_TRUE(m_told.empty());
}

TEST_F(SetColorDlgTest, TheDefaultSetIsReadAtSetUpAndAMalformedOneQuietlyIgnored) {
    std::array<COLORREF, kUserCells> set{};
    set[0] = 0x00ABCDEF;
    set[17] = 0x00102030;
    ASSERT_TRUE(WriteColourSet(DefaultColourSetFile(), set));
    // Differs from the file's first colour, so the check below fails if the new dialog does not
    // read the file.
    ColourPalette()[0] = 1;
    MakeDialog();
    EXPECT_EQ(ColourPalette()[0], 0x00ABCDEFu);
    EXPECT_EQ(ColourPalette()[17], 0x00102030u);
    // Half a set. At set-up it is passed over without a message, unlike the same fault in a file
    // the user picks, which is reported.
    std::ofstream(DefaultColourSetFile(), std::ios::binary | std::ios::trunc)
        << std::string(64, '\x22');
    // The cell keeps this value if the short file is ignored whole.
    ColourPalette()[0] = 5;
    m_told.clear();
    MakeDialog();
    EXPECT_EQ(ColourPalette()[0], 5u);
    EXPECT_TRUE(m_told.empty());
}

TEST_F(SetColorDlgTest, OneProgramDialogShownAgainAndGoneWithItsOwner) {
    auto owner = std::make_unique<QObject>();
    SetColorDlg* first = ShowColourPalette(owner.get());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // The owner is a plain QObject, so it governs how long the dialog lives without being its
    // parent window.
    EXPECT_EQ(first->parentWidget(), nullptr);
    first->hide();
    // A second call brings back the same dialog, even after it was hidden, instead of making
    // another.
    EXPECT_EQ(ShowColourPalette(owner.get()), first);
    EXPECT_TRUE(first->isVisible());
    // The QPointer turns null when the dialog is deleted, whereas the plain pointer would be left
    // dangling and could not be tested.
    QPointer<SetColorDlg> watch(first);
    owner.reset();
    EXPECT_TRUE(watch.isNull());
}

} // namespace
} // namespace olbem
