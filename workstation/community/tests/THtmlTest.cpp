/*
 * Tests THtml's access to a live page: finding elements by path, reading and writing values,
 * growing tables, collecting form lines and tying events to a bridge object. PaneHost supplies the
 * pane that THtml works on through GetDocument. A test shows a small page, calls THtml and then
 * looks at the page, either through THtml again or by counting the elements a selector matches,
 * which also shows whether text was taken as markup.
 */
#include <gtest/gtest.h>

#include <QWebChannel>

#include "platform/gui/Window.h"
#include "workstation/community/HDia.h"
#include "workstation/community/HView.h"
#include "workstation/community/THtml.h"
#include "workstation/community/tests/WebTestSupport.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

using namespace olbem::test;

// A window with a browser pane, as the dialogs host one.
class PaneHost : public THtml {
public:
    // The pane gets its initial update here, before a test shows a page of its own, so that first
    // content cannot replace the test's page later.
    PaneHost() {
        pane.resize(400, 300);
        pane.show();
        pane.OnInitialUpdate();
    }
    // The method is const but must hand out a pane that can be changed, hence the cast; the pane
    // itself is not a const object.
    HView* GetDocument() const override { return const_cast<HView*>(&pane); }
    void Show(const char* html) { pane.ShowHtml(QString::fromUtf8(html)); }
    // The selector is pasted between single quotes in the script, so it must not contain one;
    // attribute values below are therefore written without quotes.
    int Count(const char* selector) {
        return Eval(pane, QStringLiteral("document.querySelectorAll('%1').length")
                              .arg(QString::fromLatin1(selector)))
            .toInt();
    }
    HView pane;
};

class THtmlTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpThemedWindows(); }
};

TEST_F(THtmlTest, PathsFindTheirElements) {
    PaneHost h;
    h.Show("<html><head></head><body><div id='outer'><p id='Inner'>inner</p></div>"
           "<span name='a.b'>dotted</span><p name='a'>a alone</p><button id='OK'>ok</button>"
           "<div><p id='deep'>deep</p></div></body></html>");
    struct Case {
        const char* path;
        std::optional<std::string> value;
    };
    // After "*" the rest is one name, looked for in the whole page. Otherwise each component is
    // one step down to a direct child: "$body.outer.inner" goes from the body to the div and on to
    // the paragraph, while "$body.deep" fails because an unnamed div lies between.
    const Case cases[] = {
        {"*.a.b", "dotted"},  // the whole dotted rest is one name
        {"*.INNER", "inner"}, // ids compare without case
        {"$body.outer.inner", "inner"},
        {"$BODY.ok", "ok"},
        {"*.deep", "deep"},           // at any depth
        {"$body.deep", std::nullopt}, // a name is a direct child only
        {"outer", std::nullopt},      // resolved from the html element
        {"$body.a.b", std::nullopt},  // without "*" the dots separate components
        {"*.nothing", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetValueOf(h, c.path), c.value) << c.path;

    // A page without a body element: "$body" is nothing, and nothing changes.
    h.Show("<html><head></head><frameset><frame></frameset></html>");
    EXPECT_EQ(GetValueOf(h, "$body"), std::nullopt);
    h.SetValue("$body", "x");
    // SetValue must not create the missing element either.
    EXPECT_EQ(h.Count("body"), 0);
}

TEST_F(THtmlTest, ValuesByTagAndRemoval) {
    PaneHost h;
    h.Show("<html><head><style id='look'>p{color:red}</style></head><body><input id='in'>"
           "<textarea id='area'></textarea><div id='text'></div><p id='gone'>x</p></body></html>");
    h.SetValue("*.in", "typed");
    // A textarea keeps its line ends as bare line feeds, so reading back CR LF below shows that
    // GetValueOf converts them.
    h.SetValue("*.area", "one\r\ntwo\r\n");
    // A style element is written as a whole with its own tag, so the new markup must repeat the id
    // or "*.look" would no longer find it.
    h.SetValue("*.look", "<style id=\"look\">p{color:blue}</style>");
    h.SetValue("*.text", "<b>not bold</b>");
    EXPECT_EQ(GetValueOf(h, "*.in"), "typed");
    EXPECT_EQ(GetValueOf(h, "*.area"), "one\r\ntwo\r\n");
    EXPECT_EQ(GetValueOf(h, "*.look"), "<style id=\"look\">p{color:blue}</style>");
    EXPECT_EQ(h.Count("style"), 1); // replaced, not nested
    EXPECT_EQ(GetValueOf(h, "*.text"), "<b>not bold</b>");
    EXPECT_EQ(h.Count("#text b"), 0); // text, not markup

    h.Remove("*.gone");
    EXPECT_EQ(GetValueOf(h, "*.gone"), std::nullopt);
    h.Remove("*.gone"); // a second time finds nothing
    EXPECT_EQ(h.Count("p"), 0);
}

TEST_F(THtmlTest, TablesRowsAndAppendedElements) {
    PaneHost h;
    h.Show("<html><body><table id='Main'><tr><td class='style1'>a</td><td class='style2'>b</td>"
           "</tr></table><form id='f'></form><div id='solo'></div></body></html>");
    // The table starts with one row, and that row is copied until there are three, cell classes
    // included, as the counts on the third row show.
    h.PrepareTable("*.Main", 3);
    EXPECT_EQ(h.Count("#Main tr"), 3);
    EXPECT_EQ(h.Count("#Main tr:nth-child(3) td.style1"), 1);
    EXPECT_EQ(h.Count("#Main tr:nth-child(3) td.style2"), 1);
    // Rows count from zero, so 2 is the last of three and 3 lies past the end, where the call
    // changes nothing.
    h.SetRow("*.Main", 2, "<i>name</i>", "value");
    h.SetRow("*.Main", 3, "past", "the end");
    EXPECT_EQ(h.Count("#Main tr:nth-child(3) i"), 1); // markup rendered
    EXPECT_EQ(Eval(h.pane, "document.getElementById('Main').innerText.indexOf('past')").toInt(),
              -1);
    h.PrepareTable("*.solo", 2); // not a table
    EXPECT_EQ(h.Count("#solo *"), 0);

    // Zero removes the first row too, and with it the pattern for new ones, so the next call
    // cannot grow the table again.
    h.PrepareTable("*.Main", 0);
    EXPECT_EQ(h.Count("#Main tr"), 0);
    h.PrepareTable("*.Main", 2); // no first row to copy
    EXPECT_EQ(h.Count("#Main tr"), 0);

    // The element comes from the markup and not from the tag argument: the second call passes an
    // impossible tag and its textarea still arrives.
    h.AppendElement("*.f", "input", "<input name='n' value='v'>");
    h.AppendElement("*.f", "no such tag!", "<textarea name='t'>x</textarea>");
    EXPECT_EQ(h.Count("#f > input[name=n]"), 1);
    EXPECT_EQ(h.Count("#f > textarea"), 1);
}

TEST_F(THtmlTest, CollectedFormLines) {
    PaneHost h;
    h.Show(
        "<html><body><form id='Main'>"
        "<input name='name' value='Sam'>"
        "<input type='radio' name='opt' value='0'><input type='radio' name='opt' value='1' checked>"
        "<input type='radio' name='none' value='x'>"
        "<input type='checkbox' name='on' checked><input type='checkbox' name='off'>"
        "<input type='hidden' name='secret' value='s'>"
        "<textarea name='note'>a\nb</textarea>"
        "<div><input name='nested' value='skipped'></div>"
        "</form></body></html>");
    // Lines follow the order of the form. A radio group gives the value of its checked button, or
    // no line when none is checked; a checkbox gives 1 or 0; the hidden field and the one nested
    // in a div are left out; the line feed in the note becomes CR LF.
    EXPECT_EQ(CollectOf(h, "*.Main"),
              (std::vector<std::string>{"name:Sam", "opt:1", "on:1", "off:0", "note:a\r\nb"}));
    EXPECT_TRUE(CollectOf(h, "*.missing").empty());
}

TEST_F(THtmlTest, HandlersCallTheBridgeUntilDetached) {
    platform::gui::Window owner;
    std::vector<int> calls;
    // Keeps the number each script call delivers, which is the one given to AttachHandler.
    owner.OnMessage(WmScriptCall, [&](platform::gui::WPARAM, platform::gui::LPARAM l) {
        calls.push_back(int(l));
        return platform::gui::LRESULT(0);
    });
    // Declared before the host, so the pane and its channel are destroyed first and never refer to
    // a bridge that is gone.
    THtmlFunc bridge(&owner);
    PaneHost h;
    h.pane.Channel()->registerObject(QStringLiteral("func"), &bridge);
    h.Show("<html><body><form id='Main'><input name='a' value='1'></form>"
           "<button id='one'>1</button><button id='two'>2</button></body></html>");
    // The last argument names the form whose lines are collected when the event fires; they are
    // taken from the bridge under the same number.
    h.AttachHandler("$body.one", "onclick", 5, true, "*.Main");
    Eval(h.pane, "document.getElementById('one').click()");
    // The call travels from the page through the web channel, so it arrives only while events are
    // pumped.
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return calls.size() == 1; }, kWebWaitMs));
    EXPECT_EQ(calls[0], 5);
    EXPECT_EQ(bridge.TakeLines(5), std::vector<std::string>{"a:1"});

    // Detaching needs the number alone; path and event are left empty.
    h.AttachHandler({}, {}, 5, false);
    h.AttachHandler("$body.two", "onclick", 6, true);
    Eval(h.pane, "document.getElementById('one').click(); document.getElementById('two').click()");
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return calls.size() >= 2; }, kWebWaitMs));
    // Button one is clicked first, so a handler still attached would put a second 5 in front of
    // the 6.
    EXPECT_EQ(calls, (std::vector<int>{5, 6}));

    // The page's own scripts cannot reach the bridge.
    EXPECT_EQ(Eval(h.pane, "typeof window.bridge + ',' + typeof window.qt", true).toString(),
              QStringLiteral("undefined,undefined"));
}

} // namespace
} // namespace olbem
