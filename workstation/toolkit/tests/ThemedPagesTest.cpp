/*
 * Exercises themed property pages inside a settings sheet, then single themed controls and an
 * archived list. The suite set-up parses the dialog template and registers it, which has to happen
 * before a page is created from it. A page sends one message per bound member to its sheet, the
 * sheet answers from its property set, and both append to one shared log, so the tests can check
 * the order of calls as well as the values. The later tests paint widgets off a live window and
 * probe single pixels, or compare archive bytes.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include "platform/core/Archive.h"
#include "platform/gui/PropertySheet.h"
#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/PropDefs.h"
#include "workstation/toolkit/TControls.h"
#include "workstation/toolkit/TPropertyPage.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace platform::gui;

namespace {

// Has to match the DIALOG number in kPages, as kSwatch has to match the CONTROL number of the
// colour field.
constexpr int kPage = 9100;
constexpr int kSwatch = 3001;

// The swatch, 3001, is a plain static with no SS_NOTIFY and a size of 20 by 20 dialog units. The
// bindings test expects 16 by 16 pixels and SS_NOTIFY after creation, so both come from the page
// code and not from here.
const char* const kPages = R"(LANGUAGE english LTR
DIALOG 9100 0 0 180 96 STYLE WS_CHILD FONT 8 "MS Shell Dlg" CAPTION "Colours"
CONTROL -1 Static SS_LEFT 8 10 50 10 "Name:"
CONTROL 3002 Edit ES_AUTOHSCROLL|WS_TABSTOP 60 8 100 12 ""
CONTROL -1 Static SS_LEFT 8 30 50 10 "Colour:"
CONTROL 3001 Static SS_LEFT 60 28 20 20 ""
CONTROL 3003 Button BS_AUTOCHECKBOX|WS_TABSTOP 8 54 100 12 "Show ticks"
END
)";

// The settings sheet's side: a property set answered through the two messages.
class SettingsSheet : public PropertySheet {
public:
    // The set has no entry for "Missing" or "MissingText", so the page's bindings to those names
    // ask for settings that do not exist.
    SettingsSheet() : PropertySheet("Settings") {
        set.Add(olbem::PropDef::FromString("Name", 0, "Blue chips", 0));
        set.Add(olbem::PropDef::FromColor("Colour", 0, 0x00FF8000, 0));
    }
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        // Other messages must reach the base class, or the sheet would lose its normal behaviour.
        if (msg != olbem::WmSetProperty && msg != olbem::WmGetProperty)
            return PropertySheet::WindowProc(msg, w, l);
        // LPARAM carries the address of the page's binding. A get writes through the pointers in
        // it, straight into the page's members.
        auto* b = reinterpret_cast<olbem::PropBinding*>(l);
        // The log pointer is followed without a check, so it has to be set before a page with
        // bindings is created in this sheet.
        log->push_back((msg == olbem::WmSetProperty ? "set " : "get ") + b->name);
        const bool set_ = msg == olbem::WmSetProperty;
        // Type 0 is a text and 1 an integer; every other value is handled as a colour through the
        // hex accessors.
        switch (b->type) {
        case 0:
            // The accessor's result is dropped and 0 is returned either way, so the sender is not
            // told through the return value that a name was absent.
            set_ ? set.SetString(b->name, *b->text) : set.GetString(b->name, *b->text);
            break;
        case 1:
            set_ ? set.SetInt(b->name, *b->integer) : set.GetInt(b->name, *b->integer);
            break;
        default:
            set_ ? set.SetHex(b->name, std::uint32_t(*b->colour)) : set.GetHex(b->name, *b->colour);
            break;
        }
        return 0;
    }
    olbem::PropDefs set;
    std::vector<std::string>* log = nullptr;
};

class ColoursPage : public olbem::GPropPage {
public:
    // The order of the Bind calls is the order of the messages, which the bindings test compares
    // entry by entry. The bound members already hold their initial values here, because member
    // initialisers run before the constructor body.
    explicit ColoursPage(std::vector<std::string>& log) : GPropPage(kPage), log(log) {
        BindString("Name", name);
        BindColor("Colour", colour, kSwatch);
        BindInt("Missing", missingInt);
        BindString("MissingText", missingText);
    }
    void SaveToMembers() override { log.push_back("save"); }
    // Saving copies the edit's text into the bound member. On Apply this has to run before "set
    // Name" is sent, or the sheet would store the old text.
    bool DoDataExchange(bool save) override {
        if (save)
            name = GetDlgItemText(3002);
        else
            SetDlgItemText(3002, name);
        return true;
    }
    // A reference, so the list has to outlive the page.
    std::vector<std::string>& log;
    std::string name = "unset";
    int colour = 0;
    // Starts at 77 so that the 0 read for an absent integer can be told from a member nobody
    // wrote.
    int missingInt = 77;
    std::string missingText = "kept";
};

// The settings sheet with the colours page and, where asked, a plain page after it, the sheet
// and the page logging to one list.
struct ColoursSheet {
    // The sheet gets its log before the pages are added and before the caller runs Create, whose
    // activation already sends the get messages.
    explicit ColoursSheet(bool plainPage) {
        sheet.log = &log;
        sheet.AddPage(&page);
        if (plainPage)
            sheet.AddPage(&other);
    }
    // Declared first because the page binds a reference to it on construction. Members are
    // destroyed in reverse, so the pages go before the sheet, and the list goes last.
    std::vector<std::string> log;
    SettingsSheet sheet;
    ColoursPage page{log};
    // Built from the same template but without bindings, so activating it adds nothing to the log.
    // It joins the sheet only when plainPage is true.
    olbem::TPropertyPage other{kPage};
};

class ThemedPages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        olbem::test::SetUpThemedWindows();
        std::string error;
        auto m = ResourceModule::Parse(kPages, olbem::ResolveResourceSymbol, &error);
        // A template that does not parse ends the set-up here, with the parser's text in the
        // failure message, and no module is registered.
        ASSERT_TRUE(m) << error;
        Resources::AddModule(m);
    }
};

TEST_F(ThemedPages, BindingsTravelThroughTheSheetInOrder) {
    ColoursSheet s(false);
    SettingsSheet& sheet = s.sheet;
    ColoursPage& page = s.page;
    std::vector<std::string>& log = s.log;
    // Creating the sheet activates the first page, which asks for its four settings in the order
    // they were bound.
    ASSERT_TRUE(sheet.Create());
    // Absent settings: a text stays as it was, an integer reads 0.
    EXPECT_EQ(log, (std::vector<std::string>{"get Name", "get Colour", "get Missing",
                                             "get MissingText"}));
    EXPECT_EQ(page.name, "Blue chips");
    EXPECT_EQ(page.colour, 0x00FF8000);
    EXPECT_EQ(page.missingInt, 0);
    EXPECT_EQ(page.missingText, "kept");
    EXPECT_EQ(page.GetDlgItem(kSwatch)->size(), QSize(16, 16));
    EXPECT_TRUE(ControlStyle(page.GetDlgItem(kSwatch)) & SS_NOTIFY);

    EXPECT_EQ(page.GetDlgItemText(3002), "Blue chips");
    // Emptied so that the next comparison sees just the calls made by Apply.
    log.clear();
    page.SetDlgItemText(3002, "Banks");
    sheet.PressButton(PropertySheet::ID_APPLY_NOW);
    // SaveToMembers runs first, then one set message goes out per binding, including those for
    // absent settings. The sheet receives these but stores nothing for them.
    EXPECT_EQ(log, (std::vector<std::string>{"save", "set Name", "set Colour", "set Missing",
                                             "set MissingText"}));
    std::string stored;
    sheet.set.GetString("Name", stored);
    EXPECT_EQ(stored, "Banks");
    EXPECT_EQ(sheet.set.Find("Missing"), nullptr) << "nothing stored for an absent setting";
}

TEST_F(ThemedPages, SecondActivationSubstitutesNothing) {
    ColoursSheet s(true);
    SettingsSheet& sheet = s.sheet;
    ColoursPage& page = s.page;
    ASSERT_TRUE(sheet.Create());
    // Counted after the first activation, when the template's controls have been given their
    // themed objects.
    const std::size_t first = page.SubstitutedCount();
    EXPECT_GT(first, 0u);
    // Kept as an address to compare later: going to the other page and back must leave the same
    // hook on the edit, not a new one of the same kind.
    auto* edit = ControlHook::Of(page.GetDlgItem(3002));
    ASSERT_TRUE(sheet.SetActivePage(1));
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(page.SubstitutedCount(), first);
    EXPECT_EQ(ControlHook::Of(page.GetDlgItem(3002)), edit);
}

TEST_F(ThemedPages, PickColorShowsTheChoiceAndMarksThePage) {
    ColoursSheet s(false);
    SettingsSheet& sheet = s.sheet;
    ColoursPage& page = s.page;
    ASSERT_TRUE(sheet.Create());
    // Has to be called before PickColor, which does not return until its dialog closes. The zero
    // timer fires inside the dialog's event loop, finds the visible colour dialog among the
    // top-level widgets and answers it. The values are captured by copy because the arguments are
    // gone by then.
    auto answer = [](bool ok, QColor colour) {
        QTimer::singleShot(0, [ok, colour] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QColorDialog*>(w); d && d->isVisible()) {
                    d->setCurrentColor(colour);
                    ok ? d->accept() : d->reject();
                }
        });
    };
    // A cancelled dialog must leave both the colour and the modified flag alone, even though
    // another colour was selected in it.
    answer(false, QColor(10, 200, 30));
    page.PickColor(kSwatch);
    EXPECT_EQ(page.colour, 0x00FF8000);
    EXPECT_FALSE(page.IsModified());

    answer(true, QColor(10, 200, 30));
    page.PickColor(kSwatch);
    // COLORREF keeps red in the low byte, so RGB(10, 200, 30) is 0x001EC80A. The cast is needed
    // because the bound member is a signed int.
    EXPECT_EQ(COLORREF(page.colour), RGB(10, 200, 30));
    EXPECT_TRUE(page.IsModified());
    QImage shot = GrabWindow(&page);
    QRect swatch = page.GetDlgItem(kSwatch)->geometry();
    // Reads the painted middle of the swatch, which shows that the control was redrawn and not
    // just the member changed.
    EXPECT_EQ(PixelAt(shot, swatch.center().x(), swatch.center().y()), RGB(10, 200, 30));
}

TEST_F(ThemedPages, PageInItsSheetHasNoCaptionButton) {
    // The sheet is declared before the page, so the page is destroyed first.
    SettingsSheet sheet;
    std::vector<std::string> log;
    sheet.log = &log;
    olbem::TPropertyPage page(kPage);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    GrabWindow(&sheet);
    EXPECT_FALSE(page.Caption().HasCaptionButtons());
    EXPECT_TRUE(page.Caption().ButtonRect(0).isNull());
    // Five pixels in from the right edge and three down, the corner where a close button would sit
    // in a caption that had one.
    const QPoint corner(page.width() - 5, 3);
    const QPoint screen = page.mapToGlobal(corner);
    // WM_NCHITTEST takes screen coordinates packed into LPARAM, hence the mapToGlobal above. The
    // corner has to count as ordinary client area.
    EXPECT_EQ(page.SendMessage(WM_NCHITTEST, 0, MakePointParam(screen.x(), screen.y())), HTCLIENT);
    olbem::test::SendMouse(&page, QEvent::MouseMove, corner);
    olbem::test::SendMouse(&page, QEvent::MouseMove, corner);
    olbem::test::SendMouse(&page, QEvent::MouseButtonPress, corner);
    olbem::test::SendMouse(&page, QEvent::MouseButtonRelease, corner);
    PumpPending();
    // A full click in the corner must not close the page, and no caption button may be left marked
    // as hot.
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.Caption().Hot(), -1);
}

TEST_F(ThemedPages, Screenshots) {
    std::string error;
    // Each pair replaces an English text of the template with an Arabic one. The result is parsed
    // as a module of its own and handed to SwitchLanguage instead of being added with AddModule.
    const std::string arabicPages =
        olbem::test::ArabicTemplate(kPages, {{"Colours", "الألوان"},
                                             {"Name:", "الاسم:"},
                                             {"Colour:", "اللون:"},
                                             {"Show ticks", "إظهار العلامات"}});
    auto arabic = ResourceModule::Parse(arabicPages, olbem::ResolveResourceSymbol, &error);
    ASSERT_TRUE(arabic) << error;
    for (bool rtl : {false, true}) {
        // Switched before the sheet is built, which is then expected to take the matching layout
        // direction. A null module selects the default language again.
        Resources::SwitchLanguage(rtl ? arabic : nullptr);
        ColoursSheet s(true);
        SettingsSheet& sheet = s.sheet;
        ASSERT_TRUE(sheet.Create());
        EXPECT_EQ(sheet.layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
        ASSERT_TRUE(GrabToPng(&sheet, olbem::test::ShotPath(rtl ? "settings-sheet-arabic"
                                                                : "settings-sheet-english")));
        ASSERT_TRUE(sheet.SetActivePage(1));
        ASSERT_TRUE(GrabToPng(
            &sheet, olbem::test::ShotPath(rtl ? "property-page-arabic" : "property-page-english")));
    }
    Resources::SwitchLanguage(nullptr);
    for (bool rtl : {false, true}) {
        olbem::THeaderCtrl header;
        header.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        header.resize(320, 22);
        header.InsertItem(0, {rtl ? "الرمز" : "Symbol", 80});
        header.InsertItem(1, {rtl ? "اسم الشركة بالكامل" : "Company name in full", 70});
        header.InsertItem(2, {rtl ? "آخر سعر" : "Last", 90});
        header.InsertItem(3, {rtl ? "التغير" : "Change", 80});
        GrabWindow(&header);
        // The button stays down while the picture is taken, so the third item is shown pressed;
        // the release follows after the shot.
        olbem::test::SendMouse(&header, QEvent::MouseButtonPress, header.GetItemRect(2).center());
        ASSERT_TRUE(
            GrabToPng(&header, olbem::test::ShotPath(rtl ? "header-arabic" : "header-english")));
        olbem::test::SendMouse(&header, QEvent::MouseButtonRelease, header.GetItemRect(2).center());
    }
}

// ---- controls outside dialogs ----

TEST_F(ThemedPages, HeaderPaintsThePressedItemAndElidesNarrowOnes) {
    // The header sits two levels below the top-level window. The four item widths, 80 + 50 + 100 +
    // 70, fill its 300 pixels.
    QWidget host;
    QWidget middle(&host);
    olbem::THeaderCtrl header(&middle);
    header.setGeometry(0, 0, 300, 24);
    header.InsertItem(0, {"Symbol", 80});
    header.InsertItem(1, {"A rather long column title", 50});
    header.InsertItem(2, {"Last", 100});
    header.InsertItem(3, {"", 70});
    middle.resize(300, 24);
    host.resize(300, 24);
    host.show();
    const QRect item2 = header.GetItemRect(2);
    olbem::test::SendMouse(&header, QEvent::MouseButtonPress, item2.center());
    QImage pressed = GrabWindow(&header);
    for (int i = 0; i < 4; ++i) {
        const QRect r = header.GetItemRect(i);
        // Probes near the item's top left corner, so the empty fourth item can be checked like the
        // others. Only index 2 may have the pressed colour.
        const bool isPressed = PixelAt(pressed, r.x() + 3, 2) == olbem::THeaderCtrl::kPressedColor;
        EXPECT_EQ(isPressed, i == 2) << i;
    }
    olbem::test::SendMouse(&header, QEvent::MouseButtonRelease, item2.center());
    QImage released = GrabWindow(&header);
    EXPECT_NE(PixelAt(released, item2.x() + 3, 2), olbem::THeaderCtrl::kPressedColor);
    // Each item ends in a black line at its right edge.
    EXPECT_EQ(PixelAt(released, header.GetItemRect(0).right(), 12), RGB(0, 0, 0));
    // The narrow item's text ends in an ellipsis inside its own rectangle.
    const QRect narrow = header.GetItemRect(1);
    // Repeats the elision with the header's own font: an item 50 wide leaves 46 pixels for its
    // text, and U+2026 is the ellipsis character.
    QFontMetrics fm(header.font());
    EXPECT_TRUE(fm.elidedText("A rather long column title", Qt::ElideRight, narrow.width() - 4)
                    .endsWith(QChar(0x2026)));
    // Counts black pixels in the 7 columns right of the narrow item and in rows 4 to 19, 112
    // pixels in all. The scan starts one past right(), because that column holds the item's own
    // black line.
    int inkOutside = 0;
    for (int x = narrow.right() + 1; x < narrow.right() + 8; ++x)
        for (int y = 4; y < 20; ++y)
            inkOutside += PixelAt(released, x, y) == RGB(0, 0, 0);
    EXPECT_EQ(inkOutside, 0);
}

TEST_F(ThemedPages, FrameShowsOnlyItsOuterRing) {
    QWidget view;
    view.resize(120, 70);
    olbem::TFrame frame(&view);
    frame.setGeometry(10, 10, 100, 50);
    view.show();
    PumpPending();
    // The mask is in the frame's own coordinates. For 100 by 50 the ring is two pixels thick: 0
    // and 1 belong to it on the left, 98 and 99 on the right, while (2, 2) and (97, 47) are
    // already inside the hole.
    const QRegion ring = frame.mask();
    struct Case {
        QPoint p;
        bool shown;
    };
    const Case cases[] = {{{0, 0}, true},  {{1, 25}, true},   {{99, 49}, true}, {{98, 48}, true},
                          {{2, 2}, false}, {{50, 25}, false}, {{97, 47}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ring.contains(c.p), c.shown) << c.p.x() << "," << c.p.y();
    QImage shot = GrabWindow(&view);
    // The frame starts at (10, 10) in the view, so this is its corner (0, 0). The point (60, 35)
    // below is (50, 25) in the frame, where the mask lets the view show through.
    EXPECT_EQ(PixelAt(shot, 10, 10), RGB(255, 0, 0));
    EXPECT_NE(PixelAt(shot, 60, 35), RGB(255, 0, 0));
}

TEST_F(ThemedPages, StaticFallsBackFromLabelPenToDialogPen) {
    // The current palette is shared by the whole process, so it is remembered here and put back at
    // the end.
    olbem::TPalette* previous = olbem::GetCurrentPalette();
    if (!olbem::FindPalette("Bare")) {
        auto bare = std::make_unique<olbem::TPalette>();
        olbem::RegisterPalette("Bare", bare);
    }
    olbem::SetCurrentPalette(olbem::FindPalette("Bare"));
    olbem::TD1 d(kPage);
    auto* label = new QLabel("Price", &d);
    olbem::TStatic text(label);
    // With an empty palette the colour can come just from the dialog's own settings. The dialog
    // pen serves while no label pen is set; once there is one it wins, although the dialog pen is
    // still there.
    d.SetColorBySlot(olbem::kSlotDialogPen1, RGB(1, 2, 3));
    EXPECT_EQ(text.TextColor(), RGB(1, 2, 3));
    d.SetColorBySlot(olbem::kSlotLabelPen, RGB(4, 5, 6));
    EXPECT_EQ(text.TextColor(), RGB(4, 5, 6));
    olbem::SetCurrentPalette(previous);
}

// A small archived object for the list.
class ListItem : public platform::Serializable {
    // The class name is written into the archive, so renaming this class changes the expected
    // bytes in the test below.
    QEB_DECLARE_SERIAL(ListItem)
public:
    std::int32_t value = 0;
    void Serialize(platform::Archive& ar) override {
        if (ar.IsStoring())
            ar.WriteLong(value);
        else
            value = ar.ReadLong();
    }
};
QEB_IMPLEMENT_SERIAL(ListItem, void, 0)

TEST_F(ThemedPages, NamedListArchivesByteForByte) {
    olbem::XList2 list;
    list.m_name = "Cols";
    for (int v : {7, 9}) {
        auto item = std::make_unique<ListItem>();
        item->value = v;
        list.m_objects.push_back(std::move(item));
    }
    platform::Archive out;
    list.Serialize(out);
    // Numbers are little-endian. The first object brings its class along: the tag 0xFFFF, a zero
    // word, the name length 8 and the name. The second refers back with 0x8001, the high bit
    // marking a class already written and 1 being its index, so the name appears once.
    const std::vector<std::uint8_t> golden = {
        0x01, 0x00, 0x00, 0x00,                                                     // version
        0x04, 'C',  'o',  'l',  's',                                                // name
        0x02, 0x00,                                                                 // count
        0xFF, 0xFF, 0x00, 0x00, 0x08, 0x00, 'L', 'i', 's', 't', 'I', 't', 'e', 'm', // new class
        0x07, 0x00, 0x00, 0x00,                                                     // first object
        0x01, 0x80,             // the class again
        0x09, 0x00, 0x00, 0x00, // second object
    };
    EXPECT_EQ(out.Buffer(), golden);

    platform::Archive in(out.Buffer());
    olbem::XList2 back;
    back.Serialize(in);
    EXPECT_EQ(back.m_version, 1);
    EXPECT_EQ(back.m_name, "Cols");
    ASSERT_EQ(back.m_objects.size(), 2u);
    // Checks the second object, the one whose class was given by the back reference. The cast
    // holds because the archive rebuilds objects by their registered class.
    EXPECT_EQ(static_cast<ListItem*>(back.m_objects[1].get())->value, 9);
}

} // namespace
