// The list and the title strip as a user sees them, in English and in Arabic (mirrored).
#include <map>
#include <string>

#include <QImage>

#include <gtest/gtest.h>

#include "platform/core/tests/Languages.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/PopupTracker.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/Title.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using platform::gui::COLORREF;
using platform::gui::PixelAt;

namespace {

constexpr int kRows = 40, kColumns = 30, kWidth = 40;

// A grid of 40 x 30 cells: texts "r.c", styles from a table.
struct GridView : TListView {
    std::map<std::pair<int, int>, std::string> texts;
    std::map<std::pair<int, int>, CellStyle> styles;
    // A cell without an entry leaves style as the list passed it in, so whatever the list put
    // there stands; the return value is 1 either way.
    int GetCellStyle(int row, int column, CellStyle& style) override {
        auto it = styles.find({row, column});
        if (it != styles.end())
            style = it->second;
        return 1;
    }
    int EnsureRowLoaded(int) override { return 1; }
    int GetDisplayText(int row, int column, std::string& out) override {
        auto it = texts.find({row, column});
        out = it != texts.end() ? it->second : std::to_string(row) + "." + std::to_string(column);
        return 1;
    }
    void BeginDrag(int, const QRect&) override {}
    void OnCellDoubleClick(int, int, const QRect&) override {}
    int ShowHeaderMenu(int, const QPoint&) override { return 0; }
    int MarkColumnSubmenu(platform::gui::Menu&, int) override { return 0; }
    void OnSymbolSelected(int) override {}
    int DoAction(int, int) override { return 0; }
    int OnRowClick(int) override { return 0; }
    int IsFixed() const override { return 0; }
    int ScrollFrozenColumns(int, int) override { return 0; }
    int GetFrozenScrollInfo(FrozenScrollInfo&) override { return 0; }
    void MoveSelection(int) override {}
    std::string GetColumnField(int c) const override { return "F" + std::to_string(c); }
    void OnColumnAction(int, int) override {}
    void OnMenuCommand(std::uint32_t) override {}
    int FrozenColumnCount() const override { return 0; }
    std::string SortText() const override { return {}; }
    int ColumnCount() const override { return kColumns; }
    bool DragsDisabled() const override { return false; }
    bool SwallowsButtonUp() const override { return false; }
};

// A shown list over a GridView, with helpers that read its pixels from a grabbed image. Positions
// and dx are logical: they count from the start edge of the list, so one probe serves both
// languages.
struct Painted {
    // First: the application exists before the list.
    struct SetUp {
        // Members are built in the order they are declared, and Qt needs its application before
        // any widget, so this must stay above the list.
        SetUp() { test::SetUpThemedWindows(); }
    } setUp;
    GridView view;
    TList list;
    explicit Painted(platform::Language language) {
        const bool arabic = IsArabic(language);
        test::SetUpThemedWindows();
        list.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        list.SetView(&view);
        for (int c = 0; c < kColumns; ++c)
            list.InsertColumn(
                c, {arabic ? "عمود " + std::to_string(c) : "Col " + std::to_string(c), kWidth});
        list.SetItemCount(kRows);
        list.resize(12 * kWidth, 300);
        list.show();
    }
    // Grab coordinates of a logical point of cell (item, column position).
    QPoint At(int item, int position, int dx, int dy) {
        // The viewport starts below the header, so its y is added to reach the same row in a grab
        // of the whole list.
        const int top = list.viewport()->y() + item * list.GetItemHeight();
        int x = position * kWidth + dx;
        // Mirrors x within the viewport. With a width of 480, position 1 and dx 8 give 48 from the
        // left in English and 480 - 1 - 48 = 431 in Arabic.
        if (list.IsRightToLeft())
            x = list.viewport()->width() - 1 - x;
        return QPoint(x, top + dy);
    }
    COLORREF Probe(const QImage& img, int item, int position, int dx, int dy) {
        const QPoint p = At(item, position, dx, dy);
        return PixelAt(img, p.x(), p.y());
    }
    // Whether some pixel of the cell's column x = dx has the colour.
    bool ColumnHas(const QImage& img, int item, int position, int dx, COLORREF c) {
        for (int dy = 0; dy < list.GetItemHeight(); ++dy)
            if (Probe(img, item, position, dx, dy) == c)
                return true;
        return false;
    }
    bool CellHas(const QImage& img, int item, int position, COLORREF c) {
        for (int dx = 1; dx < kWidth - 1; ++dx)
            if (ColumnHas(img, item, position, dx, c))
                return true;
        return false;
    }
    // Some pixel of the cell within 40 of the colour on each channel (antialiased text).
    bool CellHasNear(const QImage& img, int item, int position, COLORREF c) {
        for (int dx = 1; dx < kWidth - 1; ++dx)
            for (int dy = 0; dy < list.GetItemHeight(); ++dy) {
                const COLORREF p = Probe(img, item, position, dx, dy);
                bool near = true;
                // A COLORREF is 0x00BBGGRR, so the shifts take red, green and blue in turn, and
                // each must differ by less than 40.
                for (int shift : {0, 8, 16})
                    near =
                        near && std::abs(int((p >> shift) & 0xFF) - int((c >> shift) & 0xFF)) < 40;
                if (near)
                    return true;
            }
        return false;
    }
};

COLORREF Overlay(COLORREF c) {
    // Moves a channel 150/255 of the way to white, in whole numbers. For 0x00C000, green 192
    // becomes 192 + 63 * 150 / 255 = 229 and the zero channels become 150, giving 0x96E596.
    auto ch = [](int v) { return v + (255 - v) * 150 / 255; };
    return platform::gui::RGB(ch(platform::gui::GetRValue(c)), ch(platform::gui::GetGValue(c)),
                              ch(platform::gui::GetBValue(c)));
}

bool Near(COLORREF a, COLORREF b) {
    // Two steps per channel are allowed, since the painter may round the blend differently from
    // the whole-number sum in Overlay.
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2)
            return false;
    return true;
}

class TListPaint : public ::testing::TestWithParam<platform::Language> {};

TEST_P(TListPaint, StripesSelectionArrowsAndGrid) {
    const bool arabic = IsArabic(GetParam());
    Painted f(GetParam());
    CellStyle arrow;
    arrow.flags = 1;
    // The three cells have the same flag and differ only in text, so it is the sign of the number
    // that picks the arrow.
    f.view.styles[{2, 3}] = arrow;
    f.view.styles[{2, 4}] = arrow;
    f.view.styles[{2, 5}] = arrow;
    f.view.texts[{2, 3}] = "3";
    f.view.texts[{2, 4}] = "-3";
    f.view.texts[{2, 5}] = "0";
    f.list.SetItemState(5, platform::gui::LVIS_SELECTED, platform::gui::LVIS_SELECTED);
    const QImage img = platform::gui::GrabWindow(&f.list);
    platform::gui::GrabToPng(&f.list, test::ShotPath(arabic ? "TList_ar" : "TList_en"));

    // Cells without a background of their own: Col2 at even positions, Col1 at odd ones.
    EXPECT_EQ(f.Probe(img, 0, 0, 37, 2), ListDefaultColor(1));
    EXPECT_EQ(f.Probe(img, 0, 1, 37, 2), ListDefaultColor(0));
    // Row 1 has the same colour at an even position as row 0: without own colours the stripes run
    // down the columns, not across the rows.
    EXPECT_EQ(f.Probe(img, 1, 2, 37, 2), ListDefaultColor(1));
    // The selected row: 0x010101 with white text.
    EXPECT_EQ(f.Probe(img, 5, 0, 37, 2), 0x010101u);
    EXPECT_TRUE(f.CellHas(img, 5, 0, 0xFFFFFF));
    EXPECT_FALSE(f.CellHas(img, 4, 0, 0xFFFFFF));
    // The arrows: blue up for "3", red down for "-3", none for "0".
    EXPECT_TRUE(f.ColumnHas(img, 2, 3, 8, 0xFF0000));
    // COLORREF keeps blue in the high byte, so 0xFF0000 is blue and 0x0000FF is red.
    EXPECT_FALSE(f.ColumnHas(img, 2, 3, 8, 0x0000FF));
    EXPECT_TRUE(f.ColumnHas(img, 2, 4, 8, 0x0000FF));
    EXPECT_FALSE(f.ColumnHas(img, 2, 5, 8, 0x0000FF));
    EXPECT_FALSE(f.ColumnHas(img, 2, 5, 8, 0xFF0000));
    // The header shows its texts: dark pixels above the first row.
    bool dark = false;
    // Half of the viewport's offset is the middle of the header's height, where letters are
    // likeliest to cross the scanned line.
    const int hy = f.list.viewport()->y() / 2;
    for (int x = 0; x < f.list.width(); ++x)
        dark = dark || PixelAt(img, x, hy) < 0x404040;
    EXPECT_TRUE(dark);
}

TEST_P(TListPaint, OwnColoursStripeRowsWithBothBackgroundsAndKeepFlaggedCells) {
    const bool arabic = IsArabic(GetParam());
    Painted f(GetParam());
    const COLORREF bg = 0x603020, bg2 = 0x204060;
    f.list.SetOwnColors(1);
    f.list.SetColors(bg, 0x00FFFF);
    TListVisuals looks;
    // The visuals are read, changed in one field and put back, so the rest keeps what was set
    // before.
    f.list.GetVisuals(looks);
    looks.background2 = bg2;
    f.list.SetVisuals(looks);
    f.list.SetGridLines(1, 1, 0x0000FF);
    CellStyle own;
    own.flags = 4;
    own.background = 0x00C000;
    own.textBackground = 0x00C000;
    f.view.styles[{0, 2}] = own;
    const QImage img = platform::gui::GrabWindow(&f.list);
    platform::gui::GrabToPng(&f.list, test::ShotPath(arabic ? "TList_own_ar" : "TList_own_en"));
    EXPECT_EQ(f.Probe(img, 0, 0, 30, 3), bg);
    EXPECT_EQ(f.Probe(img, 1, 0, 30, 3), bg2);
    EXPECT_EQ(f.Probe(img, 3, 5, 30, 3), bg2);
    // Even rows take the first background and odd rows the second, whatever the column: (2, 5) and
    // (0, 0) agree though their positions differ in parity.
    EXPECT_EQ(f.Probe(img, 2, 5, 30, 3), bg);
    // A flagged cell keeps its view's colours with the overlay on an odd row.
    f.view.styles[{1, 2}] = own;
    // The style was added after the first grab, so a second image is needed; the first still
    // serves the checks that follow.
    const QImage again = platform::gui::GrabWindow(&f.list);
    // Row 1 is odd, so 0x00C000 must come out lightened to about 0x96E596, while the flagged cell
    // in row 0 keeps it exact.
    EXPECT_TRUE(Near(f.Probe(again, 1, 2, 30, 3), Overlay(0x00C000)));
    EXPECT_TRUE(f.CellHasNear(img, 0, 0, 0x00FFFF)); // the list's text colour
    EXPECT_FALSE(f.CellHasNear(img, 0, 0, 0xFFFFFF));
    EXPECT_EQ(f.Probe(img, 0, 2, 30, 3), 0x00C000u);
    // Grid: a line under each cell and one at its trailing edge.
    const int h = f.list.GetItemHeight();
    // h - 1 is the cell's last pixel row and kWidth - 1 its last column; the pixel at kWidth - 2
    // must differ, so the line is one pixel wide.
    EXPECT_EQ(f.Probe(img, 0, 0, 20, h - 1), 0x0000FFu);
    EXPECT_EQ(f.Probe(img, 0, 0, kWidth - 1, 5), 0x0000FFu);
    EXPECT_NE(f.Probe(img, 0, 0, kWidth - 2, 5), 0x0000FFu);
}

// Right-aligned numbers keep to the right edge of their cells in both languages; text aligned
// to the start edge goes to the right in a mirrored list. Either way the text is drawn once,
// whichever drawing path its format takes.
TEST_P(TListPaint, RightAlignedTextKeepsToTheRightEdgeAndStartTextFollowsTheLanguage) {
    using namespace platform::gui;
    const bool arabic = IsArabic(GetParam());
    Painted f(GetParam());
    struct Case {
        const char* name;
        std::uint32_t format;
        bool right; // where the text lies in the cell on screen
    } const cases[] = {
        {"right, one line", DT_RIGHT | DT_SINGLELINE | DT_VCENTER, true},
        {"right, wrapped", DT_RIGHT | DT_WORDBREAK, true},
        {"start, one line", DT_LEFT | DT_SINGLELINE | DT_VCENTER, arabic},
        {"start, wrapped", DT_LEFT | DT_WORDBREAK, arabic},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        CellStyle st;
        st.format = cases[i].format;
        // The cases take columns 0, 2, 4 and 6 of row 1, so a plain cell lies between two of them
        // and one grab covers all four.
        f.view.styles[{1, 2 * i}] = st;
        f.view.texts[{1, 2 * i}] = "12";
    }
    const QImage img = GrabWindow(&f.list);
    GrabToPng(&f.list, test::ShotPath(arabic ? "TList_align_ar" : "TList_align_en"));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Dark pixels in the screen's left and right halves of the cell.
        int left = 0, right = 0;
        for (int dx = 1; dx < kWidth - 1; ++dx)
            for (int dy = 0; dy < f.list.GetItemHeight(); ++dy) {
                const COLORREF c = f.Probe(img, 1, 2 * i, dx, dy);
                // A channel sum below 300 is an average below 100, which counts as dark text. dx
                // runs from the start edge, so its first half, up to 19, is the screen's left in
                // English and its right in Arabic; comparing with arabic swaps the two.
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100)
                    ++((dx < kWidth / 2) != arabic ? left : right);
            }
        // Dark pixels are wanted on one side and none on the other, so a second drawing at the
        // wrong edge fails the test.
        EXPECT_GT(cases[i].right ? right : left, 0) << cases[i].name;
        EXPECT_EQ(cases[i].right ? left : right, 0) << cases[i].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TListPaint, ::testing::ValuesIn(qebtest::kBothLanguages),
                         [](const auto& info) {
                             return IsArabic(info.param) ? "Arabic" : "English";
                         });

class TitlePaint : public ::testing::TestWithParam<platform::Language> {};

TEST_P(TitlePaint, TakesItsColoursFromItsContextMenu) {
    const bool arabic = IsArabic(GetParam());
    test::SetUpThemedWindows();
    QWidget host;
    host.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    host.resize(320, 40);
    // Declared after its parent so that it is destroyed first; a widget still among its parent's
    // children when the parent goes would be deleted by it, and this one is on the stack.
    Title title;
    title.Create(arabic ? "أسعار السوق" : "Market prices", QRect(0, 0, 320, 30), &host, 7);
    // A second Create changes nothing: the text checked below is still the first. The window text
    // is a separate value and stays "Title".
    title.Create("Other", QRect(0, 0, 320, 30), &host, 7);
    EXPECT_EQ(title.Text(), arabic ? "أسعار السوق" : "Market prices");
    EXPECT_EQ(title.GetWindowText(), "Title");
    host.show();

    // "Background" then "Foreground" from the menu; the picker answers two colours.
    std::vector<std::uint32_t> answers = {res::ID_TITLECONTEXT_BACKGROUND,
                                          res::ID_TITLECONTEXT_FOREGROUND};
    std::vector<std::string> items;
    // The tracker answers in place of a user. Both lambdas hold references to locals of this test,
    // so the earlier hooks are kept and put back before those go.
    auto previousTracker =
        SetPopupTracker([&](const platform::gui::Menu& m, const QPoint&, QWidget*, bool right) {
            EXPECT_TRUE(right);
            // Cleared at each opening, so the later check sees the items of the last menu only.
            items.clear();
            for (const auto& i : m.Items())
                items.push_back(std::to_string(i.id));
            const std::uint32_t id = answers.front();
            // Each opening takes one answer from the front, and so does the picker below with its
            // colours; both lists must hold as many entries as there are events sent.
            answers.erase(answers.begin());
            return id;
        });
    std::vector<COLORREF> colors = {0x800000, 0x00FFFF};
    auto previousPicker = SetColorPicker([&](COLORREF& c, QWidget*) {
        c = colors.front();
        colors.erase(colors.begin());
        return true;
    });
    for (int i = 0; i < 2; ++i) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                            title.mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(&title, &e);
    }
    SetPopupTracker(previousTracker);
    SetColorPicker(previousPicker);
    EXPECT_EQ(items, (std::vector<std::string>{"32789", "32790"}));
    EXPECT_EQ(title.BackgroundColor(), 0x800000u);
    EXPECT_EQ(title.TextColor(), 0x00FFFFu);

    const QImage img = platform::gui::GrabWindow(&title);
    platform::gui::GrabToPng(&title, test::ShotPath(arabic ? "Title_ar" : "Title_en"));
    EXPECT_EQ(PixelAt(img, 2, 2), 0x800000u);
    bool text = false;
    // y = 15 is mid-height of the 30-pixel strip; one pixel of the exact colour is enough, as
    // glyph edges are blended.
    for (int x = 0; x < img.width(); ++x)
        text = text || PixelAt(img, x, 15) == 0x00FFFF;
    EXPECT_TRUE(text);
}

INSTANTIATE_TEST_SUITE_P(Languages, TitlePaint, ::testing::ValuesIn(qebtest::kBothLanguages),
                         [](const auto& info) {
                             return IsArabic(info.param) ? "Arabic" : "English";
                         });

TEST(TitleRecord, WritesTextAndBothColours) {
    platform::gui::EnsureApplication();
    Title title;
    title.Create("Ab", QRect(0, 0, 10, 10), nullptr, 1);
    title.SetColors(0x112233, 0x445566);
    platform::Archive ar;
    title.Serialize(ar);
    const std::vector<std::uint8_t> expected = {
        0x02, 'A',  'b',        // text, 1-byte length
        0x33, 0x22, 0x11, 0x00, // background colour
        0x66, 0x55, 0x44, 0x00, // text colour
    };
    EXPECT_EQ(ar.Buffer(), expected);
    Title back;
    platform::Archive in(expected);
    back.Serialize(in);
    EXPECT_EQ(back.Text(), "Ab");
    EXPECT_EQ(back.BackgroundColor(), 0x112233u);
    EXPECT_EQ(back.TextColor(), 0x445566u);
    // A short record throws and leaves the strip as it was.
    const std::vector<std::uint8_t> cut(expected.begin(), expected.end() - 2);
    // Two bytes short, the text and background are whole and only the text colour is cut in half,
    // so the read fails at its last field.
    platform::Archive short_(cut);
    EXPECT_THROW(back.Serialize(short_), platform::ArchiveError);
    EXPECT_EQ(back.TextColor(), 0x445566u);
}

} // namespace
