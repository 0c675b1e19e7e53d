// The library's Arabic set beside its English one: the same menus, dialogs and strings under
// the same ids, chosen with the language, and menus found by id whatever their captions.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "charting/ChartDialogs.h"
#include "charting/GAxis.h"
#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/XWnd.h"
#include "charting/resources/ResourceIds.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/gui/TestSupport.h"
#include "series/GFunc.h"
#include "series/PGraph.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;
using platform::IsArabic;
using platform::Language;

namespace {

// Looks for a byte from 0xD8 to 0xDB, which in UTF-8 leads the two-byte characters U+0600 to
// U+06FF, the Arabic block. One such letter is enough, so a caption mixing Latin and Arabic counts
// as Arabic.
bool HasArabic(const std::string& text) {
    // A lead byte needs a byte after it, so the last byte is not tested. Writing i + 1 < size()
    // rather than i < size() - 1 keeps empty text from wrapping the unsigned size around.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0xD8 &&
            static_cast<unsigned char>(text[i]) <= 0xDB)
            return true;
    return false;
}

// The menu's shape: ids, separators and pop-ups, depth first; captions left out.
std::string Shape(const Menu& menu) {
    std::string out = "(";
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const auto* item = menu.ItemAt(i);
        // A pop-up adds its nested shape in place of its own id. An item 5 followed by a pop-up
        // holding 7 and 8 gives "(5 (7 8 ) )", so two menus compare equal only with the same ids
        // in the same order at the same depth.
        out += item->submenu ? Shape(*item->submenu) : std::to_string(item->id);
        out += " ";
    }
    return out + ")";
}

// Every caption of the menu, depth first.
void Captions(const Menu& menu, std::vector<std::string>& out) {
    // Appends to out without clearing it, which lets the recursion gather all levels into one
    // list. Items without text are left out, as they have nothing to translate.
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const auto* item = menu.ItemAt(i);
        if (!item->text.empty())
            out.push_back(item->text);
        if (item->submenu)
            Captions(*item->submenu, out);
    }
}

// Fixture for the tests that need both language sets. The language and the sets are held
// statically by ResSwitch, so whatever SetUp and a test change there has to be undone in TearDown.
class LibraryLanguage : public WithLibraryResources<> {
protected:
    void SetUp() override {
        // A fatal failure in a called function returns only from that function. The wrapper makes
        // this one stop as well, before it builds on resources that did not load.
        ASSERT_NO_FATAL_FAILURE(WithLibraryResources::SetUp());
        std::string error;
        // The tests compare this copy of the Arabic set directly with the English one, whatever
        // language is current.
        resa = ResourceModule::LoadFile(LibraryLanguageFile(), LibraryResourceSymbol, &error);
        ASSERT_TRUE(resa) << error;
        ASSERT_TRUE(LoadLanguageResources(&error)) << error;
    }
    void TearDown() override {
        // The view goes first, while the resources it was built with are still in place. Then the
        // language returns to English and the Arabic set is dropped, because a later test in the
        // same process expects to run without it.
        chart.reset();
        ResSwitch::SetLang(Language::English);
        ResSwitch::SetResa(nullptr);
        WithLibraryResources::TearDown();
    }
    // A chart view on daily bars.
    void ShowView(const std::vector<Bar>& bars) {
        // Replaces any chart of an earlier call. The function returns void because ASSERT_TRUE
        // needs that, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop when the view was not
        // created.
        chart = std::make_unique<GraphView>();
        ASSERT_TRUE(chart->Create(nullptr, QRect(0, 0, 600, 400), 1));
        chart->OnInitialUpdate();
        chart->ShowPGraph(DailyBars(bars));
        PumpPending();
    }
    // Once a modal dialog of kind D runs: its caption and the text of its control id (and its
    // picture, when named), then Cancel.
    template <class D>
    static void NoteThenCancel(int id, std::string& caption, std::string& text,
                               const char* picture = nullptr) {
        // Call this before the command that opens the dialog: that command blocks until the dialog
        // closes, and the queued timer fires inside the dialog's own event loop. The strings are
        // captured by reference and must outlive it. If the active modal widget is not a D, they
        // stay as they were.
        QTimer::singleShot(0, [id, &caption, &text, picture] {
            if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget())) {
                caption = d->windowTitle().toStdString();
                text = d->GetDlgItemText(id);
                if (picture)
                    GrabToPng(d, picture);
                // Cancel comes last, after the texts and the picture have been taken from the
                // dialog while it is still open.
                d->SendMessage(WM_COMMAND, IDCANCEL);
            }
        });
    }
    std::shared_ptr<ResourceModule> resa;
    std::unique_ptr<GraphView> chart;
};

TEST_F(LibraryLanguage, TheArabicSetHoldsEveryMenuDialogAndStringUnderTheSameIds) {
    const auto rese = ResSwitch::GetRese();
    ASSERT_TRUE(rese);
    EXPECT_TRUE(resa->IsRightToLeft());
    // With the counts equal, finding each English id in the Arabic set also shows that the Arabic
    // set has no extra menu. The dialogs below are checked the same way.
    ASSERT_EQ(resa->Menus().size(), rese->Menus().size());
    for (const auto& [id, menu] : rese->Menus()) {
        SCOPED_TRACE(id);
        const Menu* arabic = resa->FindMenu(id);
        ASSERT_NE(arabic, nullptr);
        EXPECT_EQ(Shape(*arabic), Shape(menu));
        std::vector<std::string> captions;
        Captions(*arabic, captions);
        for (const std::string& c : captions)
            if (c != "RCLICK") { // the list's pop-up, found by position
                EXPECT_TRUE(HasArabic(c)) << c;
            }
    }
    ASSERT_EQ(resa->Dialogs().size(), rese->Dialogs().size());
    for (const auto& [id, dialog] : rese->Dialogs()) {
        SCOPED_TRACE(id);
        const DialogTemplate* arabic = resa->FindDialog(id);
        ASSERT_NE(arabic, nullptr);
        // Either both captions are empty or neither is, so a caption missing on one side alone
        // fails here.
        EXPECT_EQ(arabic->caption.empty(), dialog.caption.empty());
        if (!dialog.caption.empty()) {
            EXPECT_TRUE(HasArabic(arabic->caption)) << arabic->caption;
        }
        // Controls are paired by position, so the counts must match before the loop indexes both
        // lists.
        ASSERT_EQ(arabic->controls.size(), dialog.controls.size());
        for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
            EXPECT_EQ(arabic->controls[i].id, dialog.controls[i].id);
            const std::string& text = dialog.controls[i].text;
            // A text of "..." has no letters to translate, so the Arabic control is not asked for
            // any.
            if (!text.empty() && text != "...") {
                EXPECT_TRUE(HasArabic(arabic->controls[i].text)) << text;
            }
        }
    }
    for (const auto& [id, text] : rese->Strings()) {
        const auto arabic = resa->FindString(id);
        ASSERT_TRUE(arabic) << id;
        EXPECT_TRUE(HasArabic(*arabic)) << id;
    }
}

// A chart made in Arabic titles its panes in Arabic; in English, as before.
TEST_F(LibraryLanguage, PaneTitlesFollowTheLanguage) {
    for (Language lang : {Language::English, Language::Arabic}) {
        // The language is set before the view is constructed, since the titles are read straight
        // after construction with no later update.
        ResSwitch::SetLang(lang);
        GraphView view;
        EXPECT_EQ(view.m_Price.m_Title,
                  lang == Language::English
                      ? "Close"
                      : "\xD8\xA7\xD9\x84\xD8\xA5\xD8\xBA\xD9\x84\xD8\xA7\xD9\x82");
        EXPECT_EQ(view.m_Volume.m_Title, lang == Language::English
                                             ? "Volume"
                                             : "\xD8\xA7\xD9\x84\xD8\xAD\xD8\xAC\xD9\x85");
    }
}

// An indicator's series and pane are titled in the language: no English word between an
// Arabic name and source.
TEST_F(LibraryLanguage, IndicatorTitlesFollowTheLanguage) {
    const std::string closeAr = "\xD8\xA7\xD9\x84\xD8\xA5\xD8\xBA\xD9\x84\xD8\xA7\xD9\x82";
    const std::string on = "\xD8\xB9\xD9\x84\xD9\x89";
    for (Language lang : {Language::Arabic, Language::English}) {
        SCOPED_TRACE(IsArabic(lang) ? "Arabic" : "English");
        ResSwitch::SetLang(lang);
        plintar::PGraph source;
        source.SetTitle(lang == Language::English ? "Close" : closeAr);
        plintar::GFunc rsi;
        rsi.SetType(plintar::IndRsi);
        plintar::PGraph indicator;
        // The source has a title but no points: the title is made even when there is nothing to
        // calculate.
        ASSERT_TRUE(indicator.FillGraph(&source, &rsi, 0));
        // The name is read under the same language as the title, so the test fixes how name,
        // joining word and source are put together, not how the indicator itself is named.
        const std::string name = rsi.GetName();
        EXPECT_EQ(indicator.GetTitle(),
                  lang == Language::English ? name + " Of Close" : name + " " + on + " " + closeAr);
    }
}

// A chart made before a language switch: what the library titled follows, both ways; what
// anyone else titled stays.
TEST_F(LibraryLanguage, TitlesTheLibraryMadeFollowASwitchBothWays) {
    const std::string closeAr = "\xD8\xA7\xD9\x84\xD8\xA5\xD8\xBA\xD9\x84\xD8\xA7\xD9\x82";
    const std::string volumeAr = "\xD8\xA7\xD9\x84\xD8\xAD\xD8\xAC\xD9\x85";
    const std::string on = " \xD8\xB9\xD9\x84\xD9\x89 ";
    ResSwitch::SetLang(Language::English);
    ASSERT_NO_FATAL_FAILURE(ShowView({{10, 12, 9, 11, 100}, {11, 13, 10, 12, 120}}));
    const struct {
        // Each pane gets the English title by hand, so a switch can only go by the text. In "9
        // Moving Avg Of 14 RSI Of Close" both joining words and the final source change while the
        // indicator names stay. "Close Of" names no source after its joining word and is left
        // alone.
        std::string english, arabic;
    } made[] = {
        {"14 RSI Of Close", "14 RSI" + on + closeAr},
        {"9 Moving Avg Of 14 RSI Of Close", "9 Moving Avg" + on + "14 RSI" + on + closeAr},
        {"Average Of Volume", "Average" + on + volumeAr},
        // Not the library's: a source it did not name, a title of the user's.
        {"Profit Of Year", "Profit Of Year"},
        {"Closing", "Closing"},
        {"Close Of", "Close Of"},
    };
    std::vector<XInd*> panes;
    for (const auto& m : made) {
        XInd* pane = chart->OnNewInd();
        ASSERT_NE(pane, nullptr);
        pane->SetTitle(m.english);
        panes.push_back(pane);
    }
    // Reads the toolbar anew at each call, so the tips before and after a switch can be compared.
    // Separators are skipped.
    auto tips = [&] {
        std::vector<std::string> out;
        for (QAction* a : chart->GetBotLine().ToolBar()->actions())
            if (!a->isSeparator())
                out.push_back(a->toolTip().toStdString());
        return out;
    };
    ASSERT_NE(chart->GetBotLine().ToolBar(), nullptr);
    const std::vector<std::string> englishTips = tips();
    ASSERT_FALSE(englishTips.empty());
    EXPECT_EQ(englishTips.front(), "Zoom In");
    // The chart starts in English, so this order covers English to Arabic, back again, and a
    // second switch to Arabic from titles that were themselves translated back.
    for (Language lang : {Language::Arabic, Language::English, Language::Arabic}) {
        SCOPED_TRACE(IsArabic(lang) ? "Arabic" : "English");
        // The language has to be set before LanguageChanged, which brings the existing chart over
        // to the one now current.
        ResSwitch::SetLang(lang);
        chart->LanguageChanged();
        const bool arabic = IsArabic(lang);
        EXPECT_EQ(chart->m_Price.GetTitle(), arabic ? closeAr : "Close");
        EXPECT_EQ(chart->m_Volume.GetTitle(), arabic ? volumeAr : "Volume");
        for (std::size_t i = 0; i < panes.size(); ++i)
            EXPECT_EQ(panes[i]->GetTitle(), arabic ? made[i].arabic : made[i].english);
        for (const std::string& tip : tips())
            EXPECT_EQ(HasArabic(tip), arabic) << tip;
        // Having no Arabic letters would also be true of a wrong English tip, so the way back is
        // compared with the tips noted at the start.
        if (!arabic) {
            EXPECT_EQ(tips(), englishTips);
        }
    }
}

// A plain TEST, without the fixture, so no Arabic set is loaded for it. An empty optional means
// the title is not one the library made: "14 RSI Of Close Of" ends in a joining word with no
// source behind it, and "Of" alone has neither name nor source.
TEST(LibraryTitleNow, WithoutTheArabicSetOnlyEnglishTitlesAreTheLibrarys) {
    ResSwitch::SetLang(Language::English);
    const struct {
        const char* title;
        std::optional<std::string> now;
    } cases[] = {
        {"Close", "Close"},
        {"14 RSI Of Volume", "14 RSI Of Volume"},
        {"14 RSI Of Close Of", std::nullopt},
        {"", std::nullopt},
        {"Of", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LibraryTitleNow(c.title), c.now) << c.title;
}

// The indicator's parameters dialog speaks the library's language.
TEST_F(LibraryLanguage, TheIndicatorDialogFollowsTheLanguage) {
    ASSERT_NO_FATAL_FAILURE(ShowView(std::vector<Bar>(60, Bar{10, 12, 9, 11, 100})));
    // The indicator commands work on the pane's current graph, so the main one is selected before
    // the command runs.
    chart->m_Price.SetCurrGraph(chart->m_Price.GetMainGGraph());
    for (Language lang : {Language::English, Language::Arabic}) {
        SCOPED_TRACE(IsArabic(lang) ? "Arabic" : "English");
        ResSwitch::SetLang(lang);
        std::string title, label;
        NoteThenCancel<FuncParams>(res::IDC_FUNC_PARAMS_LABEL_1, title, label);
        // Run returns only after the queued cancel has closed the dialog, and false then means
        // that no indicator was added. The title and label are filled by that time.
        EXPECT_FALSE(chart->m_Price.Indicators().Run(res::ID_GRAPH_RSI));
        if (lang == Language::English) {
            EXPECT_EQ(title, "Relative Strength Index Parameters");
            EXPECT_EQ(label, "Period");
        } else {
            // rfind with position 0 can match only at the start, so this is a "begins with" test.
            // What follows the prefix is left open.
            EXPECT_EQ(title.rfind("\xD9\x85\xD8\xB9\xD8\xA7\xD9\x85\xD9\x84\xD8\xA7\xD8\xAA ", 0),
                      0u)
                << title;
            EXPECT_TRUE(HasArabic(label)) << label;
        }
    }
}

// A shape's angle dialog is the library's, in its language, and opens on the shape's angle.
TEST_F(LibraryLanguage, TheAngleDialogFollowsTheLanguageAndShowsTheAngle) {
    ASSERT_NO_FATAL_FAILURE(ShowView({{10, 12, 9, 11, 100}, {11, 13, 10, 12, 120}}));
    GShape* shape =
        chart->m_Price.Objects().NewShape(QRect(80, 20, 120, 60), GShape::Rect, QPoint(80, 20), 0);
    ASSERT_TRUE(shape);
    // An angle set directly on the shape, so that the "45" read from the dialog must have come
    // from the shape.
    shape->m_Angle = 45;
    // The pictures go to a folder under the working directory. An existing folder is no error.
    std::filesystem::create_directories("charting-png");
    for (Language lang : {Language::English, Language::Arabic}) {
        SCOPED_TRACE(IsArabic(lang) ? "Arabic" : "English");
        ResSwitch::SetLang(lang);
        std::string caption, value;
        NoteThenCancel<Angle>(res::IDC_ANGLE_VALUE, caption, value,
                              IsArabic(lang) ? "charting-png/angle-ar.png"
                                             : "charting-png/angle-en.png");
        // The timer is already queued, so this call shows the dialog, lets the timer read and
        // cancel it, and then returns with caption and value filled.
        shape->SendMessage(WM_COMMAND, res::ID_SHAPE_ANGLE);
        EXPECT_EQ(value, "45");
        if (lang == Language::English)
            EXPECT_EQ(caption, "Angle");
        else
            EXPECT_TRUE(HasArabic(caption)) << caption;
        EXPECT_EQ(shape->m_Angle, 45); // cancelled: unchanged
    }
}

// In Arabic the panes' menus come from the Arabic set and are still found: by id.
TEST_F(LibraryLanguage, PaneAndAxisMenusFollowTheLanguage) {
    ASSERT_NO_FATAL_FAILURE(ShowView({{10, 12, 9, 11, 100}, {11, 13, 10, 12, 120}}));
    chart->m_Price.SetCurrGraph(chart->m_Price.GetMainGGraph());
    for (Language lang : {Language::English, Language::Arabic}) {
        SCOPED_TRACE(IsArabic(lang) ? "Arabic" : "English");
        ResSwitch::SetLang(lang);
        // The menus are fetched again in each pass, after the language is set, as a copy fetched
        // earlier would keep its old captions.
        const Menu graph = chart->m_Price.GraphCommands().GraphMenu();
        ASSERT_GT(graph.GetMenuItemCount(), 0);
        // Comparing the two booleans checks both directions: Arabic letters are required in Arabic
        // and must be absent in English. The count is asserted first because item 0 is used here.
        EXPECT_EQ(HasArabic(graph.ItemAt(0)->text), IsArabic(lang)) << graph.ItemAt(0)->text;
        // Its indicators, every one of them, under the pane's ids.
        std::set<std::uint32_t> offered;
        // A std::function rather than auto, because the lambda calls itself by name. Ids of
        // pop-ups and separators land in the set too, which does no harm as it is only searched
        // for the indicators' ids.
        std::function<void(const Menu&)> walk = [&](const Menu& m) {
            for (int i = 0; i < m.GetMenuItemCount(); ++i) {
                offered.insert(m.ItemAt(i)->id);
                if (m.ItemAt(i)->submenu)
                    walk(*m.ItemAt(i)->submenu);
            }
        };
        walk(graph);
        for (std::uint32_t id : PaneIndicators::Ids())
            EXPECT_TRUE(offered.count(id)) << id;
        const Menu axis = chart->m_Price.GetYAxis()->AxisMenu();
        ASSERT_GT(axis.GetMenuItemCount(), 0);
        EXPECT_EQ(HasArabic(axis.ItemAt(0)->text), IsArabic(lang));
        const Menu context = chart->Commands().ContextMenu();
        ASSERT_GT(context.GetMenuItemCount(), 0);
        EXPECT_EQ(HasArabic(context.ItemAt(0)->text), IsArabic(lang));
    }
}

} // namespace
