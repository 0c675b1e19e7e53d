/*
 * Drives property sheets through their controls and checks what reaches the element behind them. A
 * sheet asks the element for its capabilities, makes the matching pages and reads the element's
 * values into the controls; a test then clicks or types and presses Apply or OK, which writes the
 * values back. FakeTarget holds those values and logs the order of writes, WindowTarget carries
 * the same traffic as window messages, and FontTarget adds a font. Elements are declared before
 * their sheets, so they outlive them.
 */
#include "charting/GPropertySheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>

#include "charting/ChartMessages.h"
#include "charting/GGraph.h"
#include "charting/ResSwitch.h"
#include "charting/XWnd.h"
#include "charting/resources/ResourceIds.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// An element that answers the capabilities it is given and keeps plain values; object
// properties are kept as texts.
class FakeTarget : public Target {
public:
    explicit FakeTarget(std::set<unsigned> caps) : caps(std::move(caps)) {}
    // Capabilities are looked up first, so an id in caps answers 1 whatever values holds. For the
    // two text properties the long carries the address of a string to fill, and the return value
    // says nothing; a zero address is skipped. An id that was never set reads as 0 without being
    // added to the map.
    long GetValue(unsigned id, long value) override {
        if (caps.count(id))
            return 1;
        if (id == kPropTitle || id == kPropText) {
            if (value)
                *reinterpret_cast<std::string*>(value) = texts[id];
            return 0;
        }
        return values.count(id) ? values[id] : 0;
    }
    // A text arrives as the address of a string and is copied, so the caller's string may go away
    // afterwards. Texts and plain values alike are appended to sets, which lets a test check the
    // order in which a page applies.
    long SetValue(unsigned id, long value) override {
        if (id == kPropTitle || id == kPropText)
            texts[id] = *reinterpret_cast<const std::string*>(value);
        else
            values[id] = value;
        sets.push_back(id);
        return 0;
    }
    std::set<unsigned> caps;
    std::map<unsigned, long> values;
    std::map<unsigned, std::string> texts;
    std::vector<unsigned> sets;
};

// The same element reached as a window through 0x61B and 0x61C.
class WindowTarget : public Window {
public:
    // Only a reference is kept, so the fake must live at least as long as this window. Tests go on
    // reading the results from the fake itself.
    explicit WindowTarget(FakeTarget& inner) : inner(inner) {}
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == CM_GETVALUE)
            return inner.GetValue(static_cast<unsigned>(w), static_cast<long>(l));
        if (msg == CM_SETVALUE)
            return inner.SetValue(static_cast<unsigned>(w), static_cast<long>(l));
        // Other messages keep the window's normal handling; only the two property messages are
        // diverted.
        return Window::WindowProc(msg, w, l);
    }
    FakeTarget& inner;
};

class PropertySheetTest : public WithLibraryResources<> {
protected:
    static std::vector<std::string> Captions(GPropertySheet& sheet) {
        std::vector<std::string> out;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            out.push_back(sheet.GetPage(i)->Caption());
        return out;
    }
    // Gives the first page of the asked type, or null when the element's capabilities did not
    // bring that page in. Callers assert on the result before using it.
    template <class Page> static Page* PageOf(GPropertySheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (auto* p = dynamic_cast<Page*>(sheet.GetPage(i)))
                return p;
        return nullptr;
    }
    // Goes through the real button, so the page's own click handling runs. An id that is missing
    // or belongs to no button does nothing here; the expectations after the call have to notice
    // it.
    static void Click(Dialog& page, int id) {
        if (auto* b = qobject_cast<QAbstractButton*>(page.GetDlgItem(id)))
            b->click();
    }
};

TEST_F(PropertySheetTest, PagesFollowTheCapabilitiesInTheirOrder) {
    GGraph graph;
    GPropertySheet forGraph("Graph Properties", &graph);
    ASSERT_TRUE(forGraph.Create());
    EXPECT_EQ(Captions(forGraph), (std::vector<std::string>{"Layout", "Line"}));

    // The capabilities are named in a different order from the expected captions: the sheet's
    // fixed page order decides, not the element.
    FakeTarget fake({kCapFiller, kCapText, kCapLine});
    GPropertySheet forFake("Properties", &fake);
    ASSERT_TRUE(forFake.Create());
    EXPECT_EQ(Captions(forFake), (std::vector<std::string>{"Line", "Text", "Filler"}));

    // With the six capabilities present the full order shows. This element is reached through
    // messages, so the test also covers the sheet's way of asking a window.
    FakeTarget all({kCapScale, kCapLine, kCapLayout, kCapTitle, kCapFiller, kCapText});
    WindowTarget window(all);
    GPropertySheet forWindow("XWnd Properties", &window);
    ASSERT_TRUE(forWindow.Create());
    EXPECT_EQ(Captions(forWindow),
              (std::vector<std::string>{"Layout", "Title", "Line", "Text", "Scale", "Filler"}));

    // The cast chooses the constructor for a Target, since a sheet can also be built on a window.
    // Without an element the sheet is still created, has no pages and answers 0 for a property.
    GPropertySheet none("Nothing", static_cast<Target*>(nullptr));
    ASSERT_TRUE(none.Create());
    EXPECT_EQ(none.GetPageCount(), 0);
    EXPECT_EQ(none.GetProperty(kCapLine, 0), 0);
}

TEST_F(PropertySheetTest, LayoutOpensOnTheStyleAndAppliesTheChosenOne) {
    GGraph graph;
    graph.SetStyle(GGraph::Bar);
    GPropertySheet sheet("Graph Properties", &graph);
    ASSERT_TRUE(sheet.Create());
    auto* layout = PageOf<PropGraphLayout>(sheet);
    ASSERT_TRUE(layout);
    // The style buttons have consecutive ids, counted from the histogram button: bar is the fourth
    // and candle the fifth.
    const int bar = res::IDC_PAGE_LAYOUT_HISTOGRAM + 3, candle = res::IDC_PAGE_LAYOUT_HISTOGRAM + 4;
    EXPECT_EQ(layout->IsDlgButtonChecked(bar), 1);
    EXPECT_FALSE(layout->IsModified()); // reading in marks nothing
    Click(*layout, candle);
    EXPECT_TRUE(layout->IsModified());
    // Apply writes the choice to the graph; until then the click has only marked the page as
    // modified.
    sheet.PressButton(PropertySheet::ID_APPLY_NOW);
    EXPECT_EQ(graph.GetStyle(), unsigned(GGraph::Candle));
}

// In a right-to-left interface the library's pages, laid out left to right, turn over: each
// control sits as far from the right edge as it sits from the left one in English.
TEST_F(PropertySheetTest, PagesMirrorInARightToLeftInterface) {
    std::map<int, QRect> english;
    int pageWidth = 0;
    // The left-to-right pass has to come first: it records the geometry and page width that the
    // second pass measures against. The language is switched before the sheet is created, so the
    // pages are built under it.
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        std::string error;
        Resources::SwitchLanguage(rtl ? ResourceModule::Parse(
                                            "LANGUAGE arabic RTL\n",
                                            [](std::string_view) { return std::nullopt; }, &error)
                                      : nullptr);
        GGraph graph;
        GPropertySheet sheet("Graph Properties", &graph);
        ASSERT_TRUE(sheet.Create());
        auto* layout = PageOf<PropGraphLayout>(sheet);
        ASSERT_TRUE(layout);
        sheet.show();
        PumpPending();
        EXPECT_EQ(layout->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        const QRect client = layout->ClientRect();
        int checked = 0;
        for (QWidget* w : layout->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const int id = ControlId(w);
            // Children without a positive control id cannot be matched between the two passes.
            if (id <= 0)
                continue;
            if (!rtl) {
                english[id] = w->geometry();
                pageWidth = client.width();
                continue;
            }
            ASSERT_TRUE(english.count(id)) << id;
            const QRect was = english[id];
            // QRect::right() is the last column inside the rectangle, hence the - 1. On a page 200
            // wide, a control at left 10 with width 50 must end at column 200 - 1 - 10 = 189, and
            // so begin at 140.
            EXPECT_EQ(w->geometry().right() - client.left(),
                      pageWidth - 1 - (was.left() - client.left()))
                << id;
            EXPECT_EQ(w->geometry().size(), was.size()) << id;
            ++checked;
        }
        if (rtl) {
            // Guards against a loop that compared nothing: at least four controls must have been
            // checked.
            EXPECT_GT(checked, 3);
        }
        // Pictures are written only when the environment names a folder for them; the expectations
        // don't depend on it.
        if (const char* shots = std::getenv("QEB_SHOTS"))
            GrabToPng(&sheet,
                      std::string(shots) + "/chart-layout-page-" + (rtl ? "ar" : "en") + ".png");
    }
    // The language is shared by the whole program, so it is put back for the tests that follow.
    Resources::SwitchLanguage(nullptr);
}

TEST_F(PropertySheetTest, LinePageBuildsThePackedPenStyle) {
    // A packed style is kind + 4 * code, with 0x1000 added for an opaque hatch. The kinds are 0
    // for a standard pen, 1 for a hatch and 2 for a user dash. A combo row is an index into
    // PatternCodes, so hatch row 2 means code 5, not 2.
    const std::vector<int>& hatches = PatternCodes(1);
    ASSERT_EQ(hatches, (std::vector<int>{3, 4, 5, 2, 0, 1}));
    // User codes combine two lengths from 1 to 6 as one + 16 * other, which gives 6 * 6 = 36
    // patterns. The largest code is 102, and 2 + 4 * 102 = 410 stays well below the opaque bit.
    ASSERT_EQ(PatternCodes(2).size(), 36u);
    EXPECT_EQ(PatternCodes(2).front(), 1 + 16);
    EXPECT_EQ(PatternCodes(2).back(), 6 + 16 * 6);

    struct Case {
        const char* name;
        int kindButton;
        int pick; // combo row
        bool opaqueBefore, opaqueAfter;
        long expected;
    };
    // In the user case row 7 is one full group of six plus one, so both lengths are 2: code 2 + 16
    // * 2 = 34 and style 2 + 4 * 34 = 138.
    const Case cases[] = {
        {"hatch, opaque", res::IDC_PAGE_LINE_HATCH, 2, false, true, 1 + 4 * 5 + 0x1000},
        {"hatch, transparent", res::IDC_PAGE_LINE_HATCH, 0, false, false, 1 + 4 * 3},
        // Opaque checked under Hatch, then Pen: the bit belongs to hatches only.
        {"pen after opaque", res::IDC_PAGE_LINE_PEN, 3, true, true, 0 + 4 * 3},
        {"user", res::IDC_PAGE_LINE_USER, 7, false, false, 2 + 4 * (2 + 16 * 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTarget fake({kCapLine});
        // Unpacks to kind 1 and code 4, which sits in combo row 1. The expectations before the
        // click confirm that the page read it that way.
        fake.values[kPropPenStyle] = 1 + 4 * 4; // a hatch to start from
        GPropertySheet sheet("Properties", &fake);
        ASSERT_TRUE(sheet.Create());
        auto* line = PageOf<PropLine>(sheet);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->Kind(), 1);
        EXPECT_EQ(line->SelectedCode(), 4);
        EXPECT_TRUE(line->GetDlgItem(res::IDC_PAGE_OPAQUE)->isEnabled());
        if (c.opaqueBefore)
            line->CheckDlgButton(res::IDC_PAGE_OPAQUE, 1);
        Click(*line, c.kindButton);
        EXPECT_EQ(line->GetDlgItem(res::IDC_PAGE_OPAQUE)->isEnabled(),
                  c.kindButton == res::IDC_PAGE_LINE_HATCH);
        auto* combo = qobject_cast<QComboBox*>(line->GetDlgItem(res::IDC_PAGE_PATTERN));
        ASSERT_TRUE(combo);
        // This holds even when Hatch is clicked while it is already the kind: the row goes from 1,
        // for code 4, back to 0.
        EXPECT_EQ(combo->currentIndex(), 0); // a new kind starts at its first pattern
        combo->setCurrentIndex(c.pick);
        // Set again after the click, so in the pen case the box is ticked although disabled, and
        // the bit must still be missing from the result.
        line->CheckDlgButton(res::IDC_PAGE_OPAQUE, c.opaqueAfter);
        sheet.PressButton(IDOK);
        EXPECT_EQ(fake.values[kPropPenStyle], c.expected);
    }
}

TEST_F(PropertySheetTest, SwapExchangesTheColoursOfAWindowOrATarget) {
    for (bool asWindow : {false, true}) {
        SCOPED_TRACE(asWindow);
        FakeTarget fake({kCapLine});
        fake.values[kPropColor] = 0x0000FF;
        fake.values[kPropBackColor] = 0x00FF00;
        WindowTarget window(fake);
        auto sheet = asWindow ? std::make_unique<GPropertySheet>("P", &window)
                              : std::make_unique<GPropertySheet>("P", &fake);
        ASSERT_TRUE(sheet->Create());
        auto* line = PageOf<PropLine>(*sheet);
        ASSERT_TRUE(line);
        Click(*line, res::IDC_PAGE_LINE_SWAP);
        EXPECT_TRUE(line->IsModified());
        // The click exchanges the colours on the page, and applying carries them to the element.
        // Both routes end in the same fake, so the same expectations serve the target and the
        // window.
        sheet->PressButton(PropertySheet::ID_APPLY_NOW);
        EXPECT_EQ(fake.values[kPropColor], 0x00FF00);
        EXPECT_EQ(fake.values[kPropBackColor], 0x0000FF);
        // Foreground, background, thickness, then the style: the order the page applies.
        EXPECT_EQ(fake.sets, (std::vector<unsigned>{kPropColor, kPropBackColor, kPropLineWidth,
                                                    kPropPenStyle}));
    }
}

TEST_F(PropertySheetTest, FillerTitleTextAndScalePagesReadAndApply) {
    FakeTarget fake({kCapFiller, kCapTitle, kCapText, kCapScale});
    // The fill style is 2 + 4 * 5: kind 2, which is hatched for a filler, and pattern code 5. This
    // numbering differs from the line page, where kind 1 is the hatch.
    fake.values = {{kPropFillColor, 0x112233},
                   {kPropFillBackColor, 0x445566},
                   {kPropFillStyle, 2 + 4 * 5},
                   {kPropGridHorz, 1},
                   {kPropGridVert, 0},
                   {kPropLog, 1},
                   {kPropTicks, 7},
                   {kPropTextColor, 0x0000FF}};
    fake.texts[kPropTitle] = "Close";
    fake.texts[kPropText] = "note";
    GPropertySheet sheet("Properties", &fake);
    ASSERT_TRUE(sheet.Create());

    auto* filler = PageOf<PropFiller>(sheet);
    ASSERT_TRUE(filler);
    EXPECT_EQ(filler->IsDlgButtonChecked(res::IDC_PAGE_FILLER_HATCHED), 1);
    EXPECT_EQ(filler->SelectedCode(), 5);
    // Its kind radios change nothing but the kind: the patterns stay the hatches.
    Click(*filler, res::IDC_PAGE_FILLER_SOLID);
    EXPECT_EQ(filler->SelectedCode(), 5);
    filler->CheckDlgButton(res::IDC_PAGE_OPAQUE, 1);

    auto* title = PageOf<PropXWnd>(sheet);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetDlgItemText(res::IDC_PAGE_TITLE_TEXT), "Close");
    EXPECT_EQ(title->IsDlgButtonChecked(res::IDC_PAGE_TITLE_HORIZONTAL), 1);
    EXPECT_EQ(title->IsDlgButtonChecked(res::IDC_PAGE_TITLE_VERTICAL), 0);
    // The date is read day first: 05/03/2024 is 5 March, as the OleDate check at the end shows.
    title->SetDlgItemText(res::IDC_PAGE_TITLE_REF_DATE, "05/03/2024 10:30:00");
    title->SetDlgItemText(res::IDC_PAGE_TITLE_TEXT, "Price");

    auto* text = PageOf<PropText>(sheet);
    ASSERT_TRUE(text);
    auto* chars = qobject_cast<QListWidget*>(text->GetDlgItem(res::IDC_PAGE_TEXT_CHARS));
    ASSERT_TRUE(chars);
    // The list holds codes 32 to 127 and then 160 to 255. A code c in the upper half sits at 96 +
    // (c - 160), so 0xC7, which is 199, is item 135.
    EXPECT_EQ(chars->count(), 96 + 96);
    EXPECT_EQ(chars->item(0)->text().toStdString(), " ");
    EXPECT_EQ(chars->item(96 + (0xC7 - 160))->text(), QString(QChar(0x0627))); // alef
    // The argument is a list index, not a character code: 32 + 33 = 65 is 'A'. It is added to the
    // text read from the element.
    text->AppendCharacter(33);                                                 // 'A'
    EXPECT_EQ(text->GetDlgItemText(res::IDC_PAGE_TEXT_TEXT), "noteA");

    auto* scale = PageOf<PropScale>(sheet);
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->GetDlgItemText(res::IDC_PAGE_SCALE_COUNT), "7");
    scale->SetDlgItemText(res::IDC_PAGE_SCALE_COUNT, "12");

    // One OK applies the four pages together. Properties left alone on their pages, such as the
    // grid and log flags, must come back with the values they had.
    sheet.PressButton(IDOK);
    // Solid is kind 1 and the pattern code 5 survives the change of kind. Unlike on the line page,
    // the opaque bit is kept for a kind that is not hatched: 1 + 20 + 4096 = 4117.
    EXPECT_EQ(fake.values[kPropFillStyle], 1 + 4 * 5 + 0x1000);
    EXPECT_EQ(fake.values[kPropFillColor], 0x112233);
    EXPECT_EQ(fake.texts[kPropTitle], "Price");
    EXPECT_EQ(fake.values[kPropGridHorz], 1);
    EXPECT_EQ(fake.values[kPropGridVert], 0);
    EXPECT_EQ(fake.texts[kPropText], "noteA");
    EXPECT_EQ(fake.values[kPropTicks], 12);
    EXPECT_EQ(fake.values[kPropLog], 1);
    EXPECT_EQ(title->m_RefDate, platform::OleDate(2024, 3, 5, 10, 30, 0));
}

TEST_F(PropertySheetTest, APaneSheetInBothDirections) {
    InBothDirections([&](Qt::LayoutDirection dir) {
        FakeTarget fake({kCapLayout, kCapLine});
        fake.values = {{kPropStyle, 16},
                       {kPropColor, 0x0000FF},
                       {kPropBackColor, 0xFFFFFF},
                       {kPropLineWidth, 2},
                       {kPropPenStyle, 1 + 4 * 3}};
        fake.texts[kPropTitle] = "Close";
        // The last argument is the page to open on. Index 1 is the line page, which must be the
        // visible one for its swatch to appear in the picture.
        GPropertySheet sheet("Graph Properties", &fake, 1);
        sheet.setLayoutDirection(dir);
        ASSERT_TRUE(sheet.Create());
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        sheet.show();
        PumpPending();
        const QImage shot = GrabWindow(&sheet);
        // The foreground swatch shows red.
        auto* line = PageOf<PropLine>(sheet);
        QWidget* swatch = line->GetDlgItem(res::IDC_PAGE_LINE_FOREGROUND);
        // The picture covers the whole sheet, so the swatch's centre is converted to sheet
        // coordinates before its pixel is read. That works in both directions, wherever mirroring
        // has put the swatch.
        const QPoint c = swatch->mapTo(&sheet, swatch->rect().center());
        EXPECT_EQ(PixelAt(shot, c.x(), c.y()), 0x0000FFu);
        GrabToPng(&sheet, dir == Qt::RightToLeft ? "charting-png/graph-properties-ar.png"
                                                 : "charting-png/graph-properties-en.png");
    });
}

// A target keeping the font it is given, as the drawing objects' texts do.
class FontTarget : public FakeTarget {
public:
    FontTarget() : FakeTarget({kCapText}) {}
    // The font travels as the address of a LogFont, which is filled by copying. Other ids, the
    // text capability included, go to the base class.
    long GetValue(unsigned id, long value) override {
        if (id == kPropFont) {
            *reinterpret_cast<LogFont*>(value) = font;
            return 0;
        }
        return FakeTarget::GetValue(id, value);
    }
    // A font write returns before the base class is reached, so it does not appear in sets.
    long SetValue(unsigned id, long value) override {
        if (id == kPropFont) {
            font = *reinterpret_cast<const LogFont*>(value);
            return 0;
        }
        return FakeTarget::SetValue(id, value);
    }
    LogFont font;
};

TEST_F(PropertySheetTest, TheTextPagesFontComesFromTheFontDialog) {
    FontTarget target;
    target.font.faceName = "DejaVu Sans";
    target.font.height = -12;
    GPropertySheet sheet("Text Properties", &target);
    ASSERT_TRUE(sheet.Create());
    auto* text = PageOf<PropText>(sheet);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetDlgItem(res::IDC_PAGE_TEXT_CHARS)->font().family(), "DejaVu Sans");

    // Cancelled: nothing changes.
    QFont offered;
    // The chooser takes the place of the font dialog. An empty answer stands for Cancel, and the
    // font handed in is kept to show that the page offers the element's current one.
    SetFontChooser([&](const QFont& initial, QWidget*) -> std::optional<QFont> {
        offered = initial;
        return std::nullopt;
    });
    Click(*text, res::IDC_PAGE_TEXT_FONT);
    EXPECT_EQ(offered.family(), "DejaVu Sans");
    EXPECT_FALSE(text->IsModified());

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(20);
    chosen.setBold(true);
    SetFontChooser([&](const QFont&, QWidget*) -> std::optional<QFont> { return chosen; });
    Click(*text, res::IDC_PAGE_TEXT_FONT);
    EXPECT_TRUE(text->IsModified());
    EXPECT_EQ(text->GetDlgItem(res::IDC_PAGE_TEXT_TEXT)->font().family(), "DejaVu Serif");
    sheet.PressButton(IDOK);
    // The chooser is shared and holds a reference to a local font, so it must be removed before
    // this test returns.
    SetFontChooser({});
    EXPECT_EQ(target.font.faceName, "DejaVu Serif");
    // A negative LogFont height gives the character height in pixels, so 20 pixels become -20;
    // bold becomes weight 700.
    EXPECT_EQ(target.font.height, -20);
    EXPECT_EQ(target.font.weight, 700);
}

} // namespace
