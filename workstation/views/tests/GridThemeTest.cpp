// A grid view's rows and scroll bars as its theme gives them (the palette, its frame's
// overrides and its own), and the overrides its file carries, offscreen in both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFontMetrics>
#include <QScrollBar>

#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZorvView.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

using platform::Language;

namespace pg = platform::gui;

// Paints a grid view into an image and reads the theme's effect back from its pixels: the gap
// between two row lines and the colour of the scroll bar's track. A case sets up the palette, Make
// builds a view over the market table, Show opens its rows, and RowPitch and TrackColour measure
// the grabbed picture. The expected pitch is the list's font height plus the extra spacing, so no
// font size is written down. Palettes, the current event loop and ThemeDefaultsSuppressed are
// shared by the whole program, so the fixture sets them before each test and puts them back after
// it.
constexpr pg::COLORREF kLines = 0x00FF00, kScroll = 0x3050D0;
constexpr const char* kListLineExtraPixName = "ListLineExtraPix";

// More rows than the view shows, so that its vertical scroll bar is up.
struct Market {
    explicit Market(const std::string& name) {
        test::AddColumns(t, name, {{"SymbolID", 0}, {"Name", 0}});
        t.Register();
        // Thirty rows, S10 to S39. Starting at 10 keeps every id three characters long.
        for (int i = 10; i < 40; ++i) {
            const std::string id = "S" + std::to_string(i);
            test::WriteRow(t, {id, "Bank " + id});
        }
    }
    kelmora::MemTable t;
};

class GridThemeTest : public ::testing::Test {
protected:
    // The application must exist before a test makes its first widget. Palettes are dropped here
    // as well as in TearDown, so a test starts without a theme whatever ran before it.
    void SetUp() override {
        pg::EnsureApplication();
        RegisterThemeSlots();
        DeleteThemePalettes();
        platform::EventLoop::SetCurrent(&m_loop);
        std::filesystem::create_directories(QEB_SHOTS_DIR);
    }
    // The loop is a member of the fixture, so the global pointer to it has to be cleared before
    // the fixture goes. The defaults switch goes back to true because one test below turns it off.
    void TearDown() override {
        DeleteThemePalettes();
        ThemeDefaultsSuppressed = true;
        platform::EventLoop::SetCurrent(nullptr);
    }
    // The program's own palette with the case's spacing (std::nullopt: none) and track colour
    // (std::nullopt: the program's white).
    static void UsePalette(std::optional<int> extra, std::optional<pg::COLORREF> scroll) {
        auto p = MakeDefaultPalette();
        // The default palette brings a spacing of its own (the program's case below expects 2). It
        // is removed first, so that std::nullopt really means a palette without the entry.
        p->Properties().Remove(kListLineExtraPixName);
        // A COLORREF keeps red in its low byte: 0x3050D0 is passed on as red 0xD0, green 0x50 and
        // blue 0x30.
        if (scroll)
            p->SetEntryColor(GridTheme::kSlotScrollBg, int(*scroll & 0xFF),
                             int((*scroll >> 8) & 0xFF), int((*scroll >> 16) & 0xFF));
        if (extra)
            p->SetStringBySlot(GridTheme::kSlotListLineExtraPix, std::to_string(*extra));
        RegisterPalette("Theme 1", p);
        SetCurrentPalette(FindPalette("Theme 1"));
    }
    // The view over the market table, with horizontal lines in kLines.
    template <class View = GridView>
    std::unique_ptr<View> Make(Language language, QWidget* parent = nullptr) {
        auto view = std::make_unique<View>(parent);
        view->SetLanguage(language);
        view->setLayoutDirection(IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight);
        view->resize(300, 180);
        // The definition is filled in by hand instead of being loaded from a file, and
        // ApplyDefinition comes last because it works on what has been set here. The column count
        // in listState matches the two columns pushed.
        ViewDefinition& def = view->Core().Definition();
        def.table = m_market.t.name;
        def.columns.push_back(std::make_unique<ColumnDef>(0, "Symbol|Symbol", "SymbolID"));
        def.columns.push_back(std::make_unique<ColumnDef>(1, "Name|Name", "Name"));
        def.listState.columns = 2;
        def.listState.horizontalLines = 1;
        def.listState.gridColour = kLines;
        view->ApplyDefinition();
        return view;
    }
    // Events are pumped twice: once so that the view is really shown before its query opens, and
    // once so that the opened rows are laid out before a caller grabs the picture.
    static void Show(GridView& view) {
        view.show();
        pg::PumpPending();
        view.OpenQuery();
        pg::PumpPending();
    }
    // The distance between two row lines as drawn; 0 when fewer than two show.
    static int RowPitch(GridView& view, const QImage& img) {
        // Walks down one column of pixels in the middle of the viewport and notes each y that has
        // exactly the line colour. Lines at 19 and 39 give 20. This counts on lines one pixel
        // thick, as a thicker one would give 1.
        std::vector<int> lines;
        QWidget* viewport = view.List().viewport();
        const int x = viewport->width() / 2;
        for (int y = 0; y < viewport->height(); ++y) {
            // The image covers the whole view with its header, while y counts from the viewport's
            // top, so the point is mapped before the pixel is read.
            const QPoint p = viewport->mapTo(&view, QPoint(x, y));
            if (pg::PixelAt(img, p.x(), p.y()) == kLines)
                lines.push_back(y);
        }
        return lines.size() >= 2 ? lines[1] - lines[0] : 0;
    }
    // The colour of the vertical scroll bar's track, below its handle at the top.
    static pg::COLORREF TrackColour(GridView& view, const QImage& img) {
        // The sample is taken three quarters of the way down, which is track only while the list
        // is scrolled to its top and the handle is shorter than that.
        QScrollBar* bar = view.List().verticalScrollBar();
        const QPoint p = bar->mapTo(&view, QPoint(bar->width() / 2, bar->height() * 3 / 4));
        return pg::PixelAt(img, p.x(), p.y());
    }
    static int FontHeight(GridView& view) { return QFontMetrics(view.List().font()).height(); }

    platform::ManualLoop m_loop;
    // The fixture is built anew for each test, so the table is registered and filled again before
    // SetUp runs.
    Market m_market{"ThemeMarket"};
};

TEST_F(GridThemeTest, RowsAndScrollBarsFollowTheThemeInBothLanguages) {
    enum Palette { None, Program, Test };
    // Pixel colours here have 24 bits, so 0xFFFFFFFF cannot be mistaken for one and serves as a
    // marker.
    constexpr pg::COLORREF kPlatform = 0xFFFFFFFF, kWhite = 0xFFFFFF;
    struct Case {
        const char* name;
        Palette palette;
        std::optional<int> paletteExtra;
        std::optional<int> frameExtra, ownExtra;
        int expectedExtra;
        pg::COLORREF track; // kPlatform: the platform's own, neither colour
    };
    // Each source is laid over the one before: the palette's 10, then the frame's 7, then the
    // view's 1. Without a palette the spacing is 4, and a palette's 0 ends at the same 4.
    // paletteExtra counts only in the Test cases; the Program case takes what the default palette
    // holds.
    const Case cases[] = {
        {"no theme at all", None, {}, {}, {}, 4, kPlatform},
        {"the program's palette", Program, {}, {}, {}, 2, kWhite},
        {"the palette's", Test, 10, {}, {}, 10, kScroll},
        {"0 reads as 4", Test, 0, {}, {}, 4, kScroll},
        {"the frame's over the palette's", Test, 10, 7, {}, 7, kScroll},
        {"the view's own over its frame's", Test, 10, 7, 1, 1, kScroll},
    };
    for (const Language language : qebtest::kBothLanguages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (IsArabic(language) ? " ar" : " en"));
            // Without this the first Arabic case, which wants no theme, would still find the
            // palette of the last English one.
            DeleteThemePalettes();
            if (c.palette == Program) {
                auto p = MakeDefaultPalette();
                RegisterPalette("Theme 1", p);
                SetCurrentPalette(FindPalette("Theme 1"));
            } else if (c.palette == Test) {
                UsePalette(c.paletteExtra, kScroll);
            }
            // The frame is the view's parent widget and would delete its children. The view must
            // therefore go first, as it does through the reset at the end of the loop or, after a
            // failed ASSERT, by being declared later.
            TMDIChildWnd frame;
            frame.resize(320, 200);
            if (c.frameExtra)
                frame.SetIntBySlot(GridTheme::kSlotListLineExtraPix, *c.frameExtra);
            auto view = Make(language, &frame);
            if (c.ownExtra)
                view->SetIntBySlot(GridTheme::kSlotListLineExtraPix, *c.ownExtra);
            // Make has already applied the definition by now, so the theme is applied again once
            // the view's own override is in place.
            view->Theme().Apply();
            frame.show();
            Show(*view);
            const QImage img = pg::GrabWindow(view.get());
            EXPECT_EQ(RowPitch(*view, img), FontHeight(*view) + c.expectedExtra);
            ASSERT_TRUE(view->List().verticalScrollBar()->isVisible());
            const pg::COLORREF track = TrackColour(*view, img);
            if (c.track == kPlatform)
                EXPECT_TRUE(track != kScroll && track != kWhite) << track;
            else
                EXPECT_EQ(track, c.track);
            // The bar stands on the reading side's far edge.
            const int barX = view->List().verticalScrollBar()->mapTo(view.get(), QPoint()).x();
            // In Arabic the bar is expected in the left half, with barX below 150 of the 300
            // pixels, and in English in the right half.
            EXPECT_EQ(barX < view->width() / 2, IsArabic(language));
            // An expected extra of 10 picks just the plain palette case, so each language leaves
            // two pictures.
            if (c.palette == Program || c.expectedExtra == 10) {
                ASSERT_TRUE(pg::GrabToPng(view.get(), std::string(QEB_SHOTS_DIR) + "/grid-theme-" +
                                                          (c.palette == Program ? "program-" : "") +
                                                          qebtest::LanguageTag(language) + ".png"));
            }
            view.reset();
        }
    }
}

TEST_F(GridThemeTest, AThemeChangeReachesAShownViewAndAFontChangeKeepsTheSpacing) {
    UsePalette(2, {});
    auto view = Make(Language::English);
    Show(*view);
    EXPECT_EQ(RowPitch(*view, pg::GrabWindow(view.get())), FontHeight(*view) + 2);
    // The editor changes the palette and the frame tells every view.
    GetCurrentPalette()->SetStringBySlot(GridTheme::kSlotListLineExtraPix, "9");
    // The three bytes are red, green and blue, and together make kScroll.
    GetCurrentPalette()->SetEntryColor(GridTheme::kSlotScrollBg, 0xD0, 0x50, 0x30);
    // The message names only the spacing's slot, yet the track's new colour is expected to show
    // after it too. The answer 1 says that the view handled it.
    EXPECT_EQ(view->SendMessage(res::WmThemeRelayout, GridTheme::kSlotListLineExtraPix, 0), 1);
    pg::PumpPending();
    QImage img = pg::GrabWindow(view.get());
    EXPECT_EQ(RowPitch(*view, img), FontHeight(*view) + 9);
    EXPECT_EQ(TrackColour(*view, img), kScroll);
    // A bigger font: rows of the new font's height and the same spacing.
    QFont bigger = view->List().font();
    // The new pixel size is the old font's whole height plus 8, so it is larger whatever font the
    // platform supplies. FontHeight then reads the new font, and the 9 must still be added to it.
    bigger.setPixelSize(QFontMetrics(bigger).height() + 8);
    view->List().SetListFont(bigger, true);
    pg::PumpPending();
    EXPECT_EQ(RowPitch(*view, pg::GrabWindow(view.get())), FontHeight(*view) + 9);
}

// The palette holds 3, so a view that lost its own 11 would be seen falling back to the palette.
TEST_F(GridThemeTest, TheViewsFileCarriesItsOwnAndItsFramesOverrides) {
    UsePalette(3, {});
    // The bytes outlive the view and frame that wrote them, so the values read below can come only
    // from the file.
    std::vector<std::uint8_t> bytes;
    {
        TMDIChildWnd frame;
        auto view = Make(Language::English, &frame);
        view->SetIntBySlot(GridTheme::kSlotListLineExtraPix, 11);
        frame.SetIntBySlot(2001, 26); // WindowTitlePix
        platform::Archive out;
        view->SerializeDefinition(out);
        bytes = out.Buffer();
    }
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        TMDIChildWnd frame;
        frame.resize(320, 200);
        // The view gets its frame before it loads, because part of what the file carries, the 26,
        // has to end up on the frame.
        auto view = Make(language, &frame);
        ASSERT_TRUE(view->LoadDefinition(bytes));
        int extra = 0, title = 0;
        EXPECT_EQ(view->GetIntBySlot(GridTheme::kSlotListLineExtraPix, extra), kFoundLocal);
        EXPECT_EQ(extra, 11);
        EXPECT_EQ(frame.GetIntBySlot(2001, title), kFoundLocal);
        EXPECT_EQ(title, 26);
        frame.show();
        Show(*view);
        EXPECT_EQ(RowPitch(*view, pg::GrabWindow(view.get())), FontHeight(*view) + 11);
        // A copy takes both along.
        TMDIChildWnd copyFrame;
        auto copy = Make(language, &copyFrame);
        copy->CopyDefinition(*view);
        // Both are cleared so that the 11 and 26 read from the first view cannot pass for the
        // copy's.
        extra = title = 0;
        copy->GetIntBySlot(GridTheme::kSlotListLineExtraPix, extra);
        copyFrame.GetIntBySlot(2001, title);
        EXPECT_EQ(extra, 11);
        EXPECT_EQ(title, 26);
    }
    // Overrides that do not parse are left out; the rest of the view loads.
    auto view = Make(Language::English);
    view->Core().Definition().themeOverrides = std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6);
    view->Core().Definition().title.frameOverrides.clear();
    platform::Archive damaged;
    view->Core().Save(damaged, view->Core().Definition().frame);
    auto other = Make(Language::English);
    ASSERT_TRUE(other->LoadDefinition(damaged.Buffer()));
    int extra = 0;
    // With the local override left out, the lookup goes on to the palette, and the result code
    // tells the two apart.
    EXPECT_EQ(other->GetIntBySlot(GridTheme::kSlotListLineExtraPix, extra), kFoundPalette);
    EXPECT_EQ(other->Core().Definition().table, m_market.t.name);
}

// No palette is set in this test, so the spacing is the fallback of 4. The market list draws the
// same 4 with its defaults on, which is why the lookup's result code is checked as well as the
// pitch.
TEST_F(GridThemeTest, TheMarketListViewsDefaultsAndTheThemeEditor) {
    for (bool suppressed : {true, false}) {
        SCOPED_TRACE(suppressed);
        ThemeDefaultsSuppressed = suppressed;
        auto list = Make<ZorvView>(Language::English);
        auto plain = Make(Language::English);
        int extra = 0;
        EXPECT_EQ(list->GetIntBySlot(GridTheme::kSlotListLineExtraPix, extra) == kFoundLocal,
                  !suppressed);
        // 0xFFFFFFFF is the answer when no colour is found. Otherwise the pen is 0xC8C8FF, which
        // is red 0xFF with green and blue 0xC8.
        EXPECT_EQ(list->GetColor(ZorvView::kSlotIndexbarPen), suppressed ? 0xFFFFFFFFu : 0xC8C8FFu);
        EXPECT_EQ(plain->Overrides().IsEmpty(), true);
        Show(*list);
        EXPECT_EQ(RowPitch(*list, pg::GrabWindow(list.get())), FontHeight(*list) + 4);
    }
    ThemeDefaultsSuppressed = true;

    // "List > Theme" binds the frame's editor to the view's theme; the view lets it go when
    // it ends, and forgets it when the editor lets it go first.
    struct Editor : GridActionServices {
        int SendToServer(const std::string&) override { return 1; }
        // Only notes the call, so the order and arguments of all bindings can be compared at the
        // end.
        void BindThemeEditor(XThemeBase* theme, GridView* view) override {
            calls.push_back({theme, view});
        }
        std::vector<std::pair<XThemeBase*, GridView*>> calls;
    } editor;
    SetGridActionServices(&editor);
    // Declared after the editor, so the global pointer is cleared before the editor is destroyed,
    // also when an ASSERT leaves the test early.
    const qebtest::AtScopeEnd undoSetGridActionServices([&] { SetGridActionServices(nullptr); });
    auto view = Make(Language::English);
    XThemeBase* theme = view.get();
    ASSERT_TRUE(view->ExecuteCommand(res::ID_LIST_THEME));
    EXPECT_TRUE(view->Theme().EditorBound());
    theme->NotifyEditorReleased();
    EXPECT_FALSE(view->Theme().EditorBound());
    ASSERT_TRUE(view->ExecuteCommand(res::ID_LIST_THEME));
    // Kept because view.get() is null after the reset. Both pointers are only compared from then
    // on, not followed.
    GridView* const address = view.get();
    view.reset();
    using Call = std::pair<XThemeBase*, GridView*>;
    // Two commands give two bindings, and the view's end gives the one with a null view. The
    // release that came from the editor adds no call, or there would be four.
    EXPECT_EQ(editor.calls,
              (std::vector<Call>{{theme, address}, {theme, address}, {theme, nullptr}}));
}

} // namespace
} // namespace olbem
