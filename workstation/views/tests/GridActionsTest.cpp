// A grid view's links to other views, its symbol actions, its menus and the drags between
// views, over small registered market tables, as a user sees them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridListCommands.h"
#include "workstation/views/GridSheetDialog.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZorvView.h"

namespace olbem {
// Drives grid views over small in-memory tables and checks what they send, show and change. A test
// registers its tables, builds views from the definition bytes declared here, acts through the
// view's parts or by messages, and then reads the filter, the first column, the title or a built
// menu. The fixture's services object records what the views ask of the application and makes the
// views that the actions open. Services, event loop, drag loop and order watch are process-wide,
// so the fixture sets them up and clears them around each test. Drags run synchronously through a
// route that drops the data on a chosen widget.
std::vector<std::uint8_t> GridViewTestBytes(const std::string& table, int flags);

namespace {

using namespace platform::gui;
using platform::Language;

// Registers a table under its name for as long as the object lives. Tests hold these as locals, so
// they are destroyed when the test body returns, before TearDown closes the fixture's views;
// nothing done in TearDown may count on a table.
struct Table {
    Table(const std::string& name, const std::vector<std::string>& columns) {
        t.name = name;
        // A column's number is its position in the list. Write uses the same positions as field
        // numbers, so the two must stay in step.
        for (std::size_t i = 0; i < columns.size(); ++i)
            t.AddColumn(static_cast<int>(i), columns[i], columns[i] == "Close" ? 1 : 0);
        t.Register();
    }
    // Values are matched to columns by position and put in unescaped: {"S1", "1001", "Bank S1"}
    // becomes "0=S1;1=1001;2=Bank S1;". A shorter list leaves the later columns out of the row, so
    // keep ';' out of test values.
    void Write(const std::string& key, const std::vector<std::string>& values) {
        std::string row;
        for (std::size_t i = 0; i < values.size(); ++i)
            row += std::to_string(i) + "=" + values[i] + ";";
        t.WriteRec(key, row);
    }
    kelmora::MemTable t;
};

// Three quoted symbols S1 to S3.
struct Quotes : Table {
    // Row S1 holds Close 1001 and Name "Bank S1", up to 1003 and "Bank S3". The names equal what
    // Services::SymbolName gives in English, and the rising Close lets a test tell a descending
    // sort from the order of entry.
    explicit Quotes(const std::string& name) : Table(name, {"SymbolID", "Close", "Name"}) {
        for (int i = 1; i <= 3; ++i)
            Write("S" + std::to_string(i), {"S" + std::to_string(i), std::to_string(1000 + i),
                                            "Bank S" + std::to_string(i)});
    }
};

// Stands behind the views as the application's services. A test sets the plain fields before it
// acts and reads the vectors afterwards. The rights, flags and language are asked through the
// getters, so a changed field counts from the next question on.
struct Services : GridActionServices {
    std::vector<std::string> sent;
    std::vector<std::string> watched;
    std::vector<std::string> pages;
    std::vector<SymbolList> lists;
    std::string newsPattern;
    int passFlags = 0;
    bool admin = false;
    bool quarnix = false;
    Language interfaceLanguage = Language::English;
    std::string table; // of the views the openers make
    // Declared before the views, so that at destruction the views go first and their documents
    // after them. Clearing the views alone leaves the documents here until the fixture ends.
    std::vector<std::unique_ptr<platform::gui::Document>> docs;
    std::vector<std::unique_ptr<GridView>> opened;

    // Lines pile up in the order sent, so a test that checks one step clears the vector first.
    int SendToServer(const std::string& text) override {
        sent.push_back(text);
        return 1;
    }
    // Replaces the earlier list, unlike the sent lines: what a test reads here is the last watch
    // asked for.
    void WatchOrders(const std::vector<std::string>& symbols) override { watched = symbols; }
    // Builds the name from the id alone, for ids in no table too. The caption tests rely on both
    // forms, since a view recognises a caption as its symbol's name by comparing with this answer.
    std::string SymbolName(const std::string& id, Language language) override {
        return (IsArabic(language) ? "\xD8\xA8\xD9\x86\xD9\x83 " : "Bank ") + id;
    }
    Language InterfaceLanguage() override { return interfaceLanguage; }
    int PassFlags() override { return passFlags; }
    bool HasAdminRights() override { return admin; }
    bool QuarnixMode() override { return quarnix; }
    std::string NewsPattern() override { return newsPattern; }
    std::vector<SymbolList> SymbolLists(Language) override { return lists; }
    void OpenWebPage(const std::string& address) override { pages.push_back(address); }
    // Makes the view an action opens, over the table named in the `table` field whatever file is
    // asked for, so a test must set that field first. The view stays owned here; the returned
    // pointer is good until `opened` is cleared. With show false the view is fully loaded but
    // stays hidden.
    GridView* OpenGridDocument(const std::string&, bool show) override {
        docs.push_back(std::make_unique<platform::gui::Document>());
        auto view = std::make_unique<GridView>();
        view->SetDocument(docs.back().get());
        EXPECT_TRUE(view->LoadDefinition(GridViewTestBytes(table, 0)));
        // With symbolMode 0 a linked view leaves its filter alone when its master's selection
        // changes, so the history tests would see no follower move.
        view->Core().Definition().symbolMode = 1; // as the history view's class has it
        view->resize(300, 120);
        if (show)
            view->show();
        opened.push_back(std::move(view));
        return opened.back().get();
    }
};

// Holds the process-wide pieces a grid view leans on and owns the views the tests make. Pointers
// handed to tests are plain ones into these vectors: they survive further calls of View, since
// only the owning pointers move, but not a clear, reset or pop_back.
class GridActionsTest : public ::testing::Test {
protected:
    // The application object comes first because no widget can be made without it. The order watch
    // is reset because it remembers symbols already asked for, and a symbol left from an earlier
    // test would not be asked for again.
    void SetUp() override {
        EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        SetGridActionServices(&services);
        ResetOrderWatch();
    }
    // Runs after a failed assertion too. The views go while the services, the sinks and the event
    // loop are still in place, so whatever a closing view does finds them; only then are those
    // taken away.
    void TearDown() override {
        SetDragLoop(nullptr);
        views.clear();
        services.opened.clear();
        SetGridActionServices(nullptr);
        ResetOrderWatch();
        DeleteAllSinks();
        platform::EventLoop::SetCurrent(nullptr);
    }
    // Returns a shown view with its rows read. The filter is written into the definition after
    // loading and before the view is shown and the queue is pumped, so it already holds for the
    // first rows: a view made with "SymbolID = '0'" comes back empty.
    GridView* View(const std::string& table, Language language = Language::English,
                   const std::string& filter = {}) {
        docs.push_back(std::make_unique<platform::gui::Document>());
        auto view = std::make_unique<GridView>();
        view->SetDocument(docs.back().get());
        view->SetLanguage(language);
        EXPECT_TRUE(view->LoadDefinition(GridViewTestBytes(table, 0)));
        view->Core().Definition().filter = filter;
        view->resize(300, 120);
        view->show();
        PumpPending();
        views.push_back(std::move(view));
        return views.back().get();
    }
    // Clears each row first, so the selection is just the rows given and an empty list deselects
    // all. It goes through the list's item state, which the view notices as it does a user's
    // choice: linked followers move with it.
    static void Select(GridView* view, std::vector<int> rows) {
        for (int r = 0; r < view->List().GetItemCount(); ++r)
            view->List().SetItemState(r, 0, LVIS_SELECTED);
        for (int r : rows)
            view->List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Reads the texts from the view's core in list order, so comparing the result checks both
    // which records are shown and how they are sorted.
    static std::vector<std::string> Column0(GridView* view) {
        std::vector<std::string> out;
        for (int r = 0; r < view->List().GetItemCount(); ++r) {
            std::string t;
            view->Core().ItemText(r, 0, t);
            out.push_back(t);
        }
        return out;
    }
    // Pumps the queue before grabbing so that pending layout and painting are in the picture. A
    // failed ASSERT in here leaves this helper and marks the test failed, but the test body goes
    // on.
    static void Shot(QWidget* w, const std::string& name) {
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        PumpPending();
        ASSERT_TRUE(GrabToPng(w, std::string(QEB_SHOTS_DIR) + "/" + name + ".png"));
    }

    // First of the fixture's members, so it is destroyed last, after the views and documents that
    // may still refer to it.
    platform::ManualLoop loop;
    Services services;
    // Kept before `views` for the order of destruction: a view holds a plain pointer to its
    // document, so the document has to outlive it. Tests that clear the views leave the documents
    // in place.
    std::vector<std::unique_ptr<platform::gui::Document>> docs;
    std::vector<std::unique_ptr<GridView>> views;
};

// ---- links ----

TEST_F(GridActionsTest, AShiftOpenedFollowerShowsTheMastersSelectionInBothLanguages) {
    Quotes q("LinkQuotes");
    // The view that OnHistory opens is built over this table; left empty, the opener would load a
    // definition for no table.
    services.table = "LinkQuotes";
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        services.sent.clear();
        // Titles follow the interface language, not the language of the view, so both are set to
        // the same one here.
        services.interfaceLanguage = language;
        GridView* master = View("LinkQuotes", language);
        ASSERT_EQ(master->List().GetItemCount(), 3);
        Select(master, {0});
        // The argument stands for the Shift key: the opened view is also linked as a follower. The
        // link is kept on both sides, as the handles in the master's followers and the follower's
        // masters show.
        GridView* follower = master->Actions().OnHistory(true);
        ASSERT_NE(follower, nullptr);
        EXPECT_EQ(master->Links().Followers(), std::vector<std::uint32_t>{follower->Handle()});
        EXPECT_EQ(follower->Links().Masters(), std::vector<std::uint32_t>{master->Handle()});
        ASSERT_EQ(services.sent.size(), 1u);
        // The number is given out at run time, so it is read back from the follower's request.
        // With number 12 the line would be "Graph?12|S1|51": key, request, symbol, then a fixed
        // end.
        const long id = follower->ListCommands().HistoryRequest()->GetId();
        EXPECT_EQ(services.sent[0], "Graph?" + std::to_string(id) + "|S1|51");
        EXPECT_EQ(follower->ListCommands().HistoryRequest()->GetKey(), "Graph?");
        EXPECT_EQ(follower->Core().Definition().filter, "SymbolID = 'S1'");
        EXPECT_EQ(Column0(follower), std::vector<std::string>{"S1"});
        EXPECT_EQ(follower->GetDocument()->GetTitle(), services.SymbolName("S1", language));

        // Selecting another row is enough: the follower's filter, followed symbol, rows and title
        // are all changed before the call returns, with no pumping in between.
        Select(master, {2});
        EXPECT_EQ(follower->Core().Definition().filter, "SymbolID = 'S3'");
        EXPECT_EQ(follower->Core().Definition().followedSymbol, "S3");
        EXPECT_EQ(Column0(follower), std::vector<std::string>{"S3"});
        EXPECT_EQ(follower->GetDocument()->GetTitle(), services.SymbolName("S3", language));
        // Set by hand for the picture, since the services' opener gives the new view no language.
        follower->setLayoutDirection(IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight);
        Shot(master, std::string("links-master-") + qebtest::LanguageTag(language));
        Shot(follower, std::string("links-follower-") + qebtest::LanguageTag(language));
        // Both ends of the link go before the next language, so its views start without followers
        // or masters left from this turn.
        views.clear();
        services.opened.clear();
    }
}

// A view is either a master or a follower, which rules out chains and circles. With a leading b,
// the calls for b to c, c to a and a to itself each leave the links as they were, without an error
// the caller could see.
TEST_F(GridActionsTest, LinksStayOneLevelDeepAndGoWithTheirViews) {
    Quotes q("ChainQuotes");
    GridView* a = View("ChainQuotes");
    GridView* b = View("ChainQuotes");
    GridView* c = View("ChainQuotes");
    a->Links().LinkFollower(*b);
    EXPECT_EQ(a->Links().Followers(), std::vector<std::uint32_t>{b->Handle()});
    b->Links().LinkFollower(*c); // b follows a: it takes no followers
    c->Links().LinkFollower(*a); // a has followers: it follows nobody
    a->Links().LinkFollower(*a);
    EXPECT_EQ(a->Links().Followers(), std::vector<std::uint32_t>{b->Handle()});
    EXPECT_TRUE(a->Links().Masters().empty());
    EXPECT_TRUE(b->Links().Followers().empty());
    EXPECT_TRUE(c->Links().Followers().empty());
    EXPECT_TRUE(c->Links().Masters().empty());
    // A view with followers refuses a master sent to it directly too.
    EXPECT_EQ(a->SendMessage(res::MsgLinkFollower, 0, c->Handle()), 0);
    EXPECT_TRUE(a->Links().Masters().empty());

    // Closing the follower empties the master's map; closing the master the follower's.
    a->Links().LinkFollower(*c);
    // a now leads two views. c can still become a follower, so the refused attempts above left
    // nothing behind in it.
    ASSERT_EQ(c->Links().Masters(), std::vector<std::uint32_t>{a->Handle()});
    // The views stand in the vector in the order made: a, b, c. Resetting an entry destroys the
    // view but keeps its place, so index 0 still means a on the next step.
    views[1].reset(); // b
    EXPECT_EQ(a->Links().Followers(), std::vector<std::uint32_t>{c->Handle()});
    views[0].reset(); // a
    EXPECT_TRUE(c->Links().Masters().empty());
    EXPECT_TRUE(c->Links().Followers().empty());
}

TEST_F(GridActionsTest, AFollowerRewritesOnlyItsQuotedSymbol) {
    Quotes q("FollowQuotes");
    // A second table with the same columns. Following a symbol on this one also asks the server
    // for that symbol's orders, which the last case expects.
    Table orders("Orders", {"SymbolID", "Close", "Name"});
    // One follower's starting state, the symbol sent to it, and the filter and server lines
    // expected afterwards. An unchanged `expected` means the symbol was refused.
    struct Case {
        const char* table;
        const char* filter;
        int symbolMode;
        bool linked;
        const char* symbol;
        const char* expected;
        std::vector<std::string> sent;
    };
    // An empty filter gains the condition, and in a longer one just the text between the quotes
    // changes, so " And Close > 0" stays. A symbol holding a quote or a line break is refused, as
    // it could end the quoted text. So is any symbol when symbolMode is 0 or the view has no
    // master.
    const Case cases[] = {
        {"FollowQuotes", "", 1, true, "S2", "SymbolID = 'S2'", {}},
        {"FollowQuotes",
         "SymbolID = 'S1' And Close > 0",
         1,
         true,
         "S3",
         "SymbolID = 'S3' And Close > 0",
         {}},
        {"FollowQuotes", "SymbolID = 'S1'", 1, true, "S'2", "SymbolID = 'S1'", {}},
        {"FollowQuotes", "SymbolID = 'S1'", 1, true, "S\n2", "SymbolID = 'S1'", {}},
        {"FollowQuotes", "SymbolID = 'S1'", 0, true, "S2", "SymbolID = 'S1'", {}},
        {"FollowQuotes", "SymbolID = 'S1'", 1, false, "S2", "SymbolID = 'S1'", {}},
        {"Orders", "SymbolID = 'S1'", 1, true, "S2", "SymbolID = 'S2'", {"AllOrders:S2|3"}},
    };
    GridView* master = View("FollowQuotes");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " <- " + c.symbol);
        services.sent.clear();
        // Each case must start with nothing watched. Otherwise a symbol asked for in an earlier
        // case would be left out of this one's server lines.
        ResetOrderWatch();
        GridView* v = View(c.table, Language::English, c.filter);
        v->Core().Definition().symbolMode = c.symbolMode;
        if (c.linked)
            master->Links().LinkFollower(*v);
        // The message carries the address of this string, so it has to live until SendMessage
        // returns. The question further down uses the same parameter the other way round, to bring
        // the answer back.
        std::string symbol = c.symbol;
        // The answer is 0 whether the symbol was taken or refused, so the filter is what tells the
        // two apart.
        EXPECT_EQ(v->SendMessage(res::MsgSymbolSelected, kSelectedCode, LPARAM(&symbol)), 0);
        EXPECT_EQ(v->Core().Definition().filter, c.expected);
        EXPECT_EQ(services.sent, c.sent);
        // The same symbol again asks for nothing more.
        v->SendMessage(res::MsgSymbolSelected, kSelectedCode, LPARAM(&symbol));
        EXPECT_EQ(services.sent, c.sent);
        // Destroys this case's view and with it its link, so the master enters the next case
        // without followers.
        views.pop_back();
    }
    // The frame's question to a view that tells its frame: the selected symbol, answer 100.
    GridView* asked = View("FollowQuotes");
    // Added to the flags already there. With it the view answers the question code: 0 while no row
    // is selected, and 100 with the symbol written into the string once one is.
    asked->Core().Definition().viewFlags |= kViewTellsFrame;
    std::string answer;
    EXPECT_EQ(asked->SendMessage(res::MsgSymbolSelected, kQuestionCode, LPARAM(&answer)), 0);
    Select(asked, {1});
    EXPECT_EQ(asked->SendMessage(res::MsgSymbolSelected, kQuestionCode, LPARAM(&answer)), 100);
    EXPECT_EQ(answer, "S2");
}

TEST_F(GridActionsTest, ReattachRebuildsTheViewFromItsDefinition) {
    Quotes q("ReattachQuotes");
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        services.interfaceLanguage = language;
        docs.push_back(std::make_unique<platform::gui::Document>());
        // Built by hand instead of with View, which loads the definition into the whole view. Here
        // the list must still be without columns when the message arrives.
        auto view = std::make_unique<GridView>();
        view->SetDocument(docs.back().get());
        view->SetLanguage(language);
        view->resize(300, 120);
        // A definition read into the view's core only, as code that loads one does.
        ASSERT_TRUE(view->Core().Load(GridViewTestBytes("ReattachQuotes", 0), language, nullptr));
        // A caption may hold an English and an Arabic text with a bar between them; the title
        // takes the half for the interface language.
        view->Core().Definition().title.caption = "Quotes|\xD8\xA3\xD8\xB3\xD8\xB9\xD8\xA7\xD8\xB1";
        EXPECT_EQ(view->List().GetColumnCount(), 0);
        // This one message brings the list in line with the definition: from 0 columns to 3, with
        // the rows read and the document titled. Nothing is pumped before the checks, so it is all
        // done when the call returns.
        EXPECT_EQ(view->SendMessage(res::WmReattachView), 0);
        EXPECT_EQ(view->List().GetColumnCount(), 3);
        EXPECT_EQ(Column0(view.get()), (std::vector<std::string>{"S1", "S2", "S3"}));
        EXPECT_EQ(view->GetDocument()->GetTitle(),
                  IsArabic(language) ? "\xD8\xA3\xD8\xB3\xD8\xB9\xD8\xA7\xD8\xB1" : "Quotes");
        view->show();
        Shot(view.get(), std::string("reattached-") + qebtest::LanguageTag(language));
    }
}

// One view goes through all the cases, so each title also depends on the case before it.
// Reordering the table changes what the last two expect.
TEST_F(GridActionsTest, CaptionsByTheInterfaceLanguage) {
    Quotes q("CaptionQuotes");
    GridView* v = View("CaptionQuotes");
    struct Case {
        const char* caption;
        Language language;
        const char* title;
    };
    constexpr Language En = Language::English, Ar = Language::Arabic;
    // A text without a bar serves both languages, and "Eng|Arab" is split. "|Both" has nothing
    // before its bar and is shown whole. The empty caption and "_NoCaption_" leave the title as it
    // was, which is why "Arab" is still there although the language is English by then.
    const Case cases[] = {{"Quotes", En, "Quotes"}, {"Quotes", Ar, "Quotes"},
                          {"Eng|Arab", En, "Eng"},  {"Eng|Arab", Ar, "Arab"},
                          {"|Both", Ar, "|Both"},   {"_NoCaption_", En, "Arab"},
                          {"", En, "Arab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        services.interfaceLanguage = c.language;
        v->SetCaptionText(c.caption);
        EXPECT_EQ(v->GetDocument()->GetTitle(), c.title);
        if (std::string(c.caption) == "|Both")
            v->SetCaptionText("Eng|Arab"); // the next cases start from "Arab"
    }
}

// Setting a caption that gives a title also makes the view the active one of the frame above it.
// The views sit in a pane inside the frame, so the frame must be found by walking up the parents,
// not by asking the direct parent.
TEST_F(GridActionsTest, AnAppliedCaptionMakesTheViewItsFramesActiveView) {
    Quotes q("ActiveQuotes");
    FrameWnd frame;
    auto* pane = new QWidget(&frame); // a frame holding its views a level down
    GridView* first = View("ActiveQuotes");
    GridView* second = View("ActiveQuotes");
    first->setParent(pane);
    second->setParent(pane);
    frame.SetActiveView(second);
    struct Case {
        const char* caption;
        GridView* active;
    };
    // The order matters, as the active view is not put back between cases: the two captions that
    // change nothing come first, and the one that moves the activity to `first` comes last.
    for (const Case& c : {Case{"", second}, Case{"_NoCaption_", second}, Case{"Eng|Arab", first}}) {
        SCOPED_TRACE(c.caption);
        first->SetCaptionText(c.caption);
        EXPECT_EQ(frame.GetActiveView(), c.active);
    }
    // The fixture owns both views, but a parent widget deletes its children. They are taken out
    // before the frame goes at the end of the test, or they would be deleted twice.
    first->setParent(nullptr);
    second->setParent(nullptr);
}

TEST_F(GridActionsTest, TheProgramsCaptionsFollowALanguageSwitchBothWays) {
    Quotes q("SwitchQuotes");
    constexpr Language En = Language::English, Ar = Language::Arabic;
    // `start` is the language the caption is set in and the one the test returns to. The two
    // titles are those expected under each interface language.
    struct Case {
        const char* what;
        const char* caption;
        const char* symbol; // followed
        Language start;
        const char* english; // the title in each interface language
        const char* arabic;
    };
    // A caption with a bar switches halves. One without a bar is translated if it is just the
    // followed symbol's name: "Bank S2" with S2 followed turns into its Arabic name and back.
    // "Bank S1 today" is more than the name, and "Bank S3" is not the name of the followed S1, so
    // both stay as typed.
    const Case cases[] = {
        {"market watch", "Market Watch|مراقبة السوق", "", En, "Market Watch", "مراقبة السوق"},
        {"most active", "Most Active|الأكثر نشاطا", "", Ar, "Most Active", "الأكثر نشاطا"},
        {"history of a symbol", "Bank S1|بنك S1", "S1", En, "Bank S1", "بنك S1"},
        {"trades or full quote, English", "Bank S2", "S2", En, "Bank S2", "بنك S2"},
        {"trades or full quote, Arabic", "بنك S2", "S2", Ar, "Bank S2", "بنك S2"},
        {"a user's own", "My Banks", "S1", En, "My Banks", "My Banks"},
        {"a user's own holding the name", "Bank S1 today", "S1", Ar, "Bank S1 today",
         "Bank S1 today"},
        {"another symbol's name", "Bank S3", "S1", En, "Bank S3", "Bank S3"},
        {"no caption", "_NoCaption_", "", En, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services.interfaceLanguage = c.start;
        GridView* v = View("SwitchQuotes", c.start);
        // Must come before the caption is set and the language switched, because the caption is
        // compared with the name of this symbol.
        v->Core().Definition().followedSymbol = c.symbol;
        v->SetCaptionText(c.caption, c.start);
        const Language other = IsArabic(c.start) ? En : Ar;
        // Goes to the other language first, so the first message is a real change, and then back,
        // which shows that the switch loses nothing.
        for (const Language now : {other, c.start}) {
            SCOPED_TRACE(now);
            // The services must already answer with the new language when the message arrives,
            // since the view may ask them while it handles it.
            services.interfaceLanguage = now;
            v->SendMessage(olbem::res::WmLanguageChanged, platform::StoredLanguage(now), 0);
            EXPECT_EQ(v->GetDocument()->GetTitle(), IsArabic(now) ? c.arabic : c.english);
        }
        // Back in the first language the stored caption is the one it was made with.
        EXPECT_EQ(v->CaptionText(), c.caption);
    }
}

// Down and Up differ at the ends of the list: Down on the last record keeps it selected, while Up
// on the first leaves nothing selected.
TEST_F(GridActionsTest, ArrowKeysStepTheSelectionAndItsFollowers) {
    Quotes q("StepQuotes");
    GridView* master = View("StepQuotes");
    GridView* follower = View("StepQuotes");
    // The follower is linked before any row is chosen and takes its first symbol from a key step.
    // Without this mode it would go on showing all three rows.
    follower->Core().Definition().symbolMode = 1;
    master->Links().LinkFollower(*follower);
    // Sends press and release straight to the list, so the test does not depend on which window
    // has the focus, and each step is finished when the call returns.
    auto key = [&](Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
        QCoreApplication::sendEvent(&master->List(), &press);
        QCoreApplication::sendEvent(&master->List(), &release);
    };
    // Starts at -1, before the first row, and goes on from each row found until a negative answer
    // ends it. All selected rows are collected, so a step that left the old row selected would
    // show.
    auto selected = [&] {
        std::vector<int> rows;
        for (int r = master->List().GetNextSelectedItem(-1); r >= 0;
             r = master->List().GetNextSelectedItem(r))
            rows.push_back(r);
        return rows;
    };
    key(Qt::Key_Down); // nothing selected: nothing moves
    EXPECT_TRUE(selected().empty());
    master->SelectRecord(0);
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), std::vector<int>{1});
    EXPECT_EQ(Column0(follower), std::vector<std::string>{"S2"});
    key(Qt::Key_Down);
    key(Qt::Key_Down); // from the last record: stays
    EXPECT_EQ(selected(), std::vector<int>{2});
    EXPECT_EQ(Column0(follower), std::vector<std::string>{"S3"});
    master->SelectRecord(0);
    key(Qt::Key_Up); // from the first record: none
    EXPECT_TRUE(selected().empty());
}

// ---- symbol actions ----

TEST_F(GridActionsTest, SymbolActionsSendTheirServerLines) {
    Quotes q("ActionQuotes");
    Table trades("SymbolTrade", {"SymbolID", "Trade_Seq"});
    // Written out of order, so the gaps must be worked out from sorted numbers. S1 holds 1, 2, 5,
    // 6 and 9, so it lacks 3-4 and 7-8, and the request stays open from 9 on: "3-4|7-8|9-*". S2
    // holds no trades and asks for everything, "1-*".
    for (int n : {9, 1, 2, 5, 6})
        trades.Write("S1:" + std::to_string(n), {"S1", std::to_string(n)});
    Table info("SymbolInfo", {"SymbolID", "Market"});
    info.Write("S1", {"S1", "1"});
    services.table = "ActionQuotes";
    GridView* v = View("ActionQuotes");

    v->Actions().OnSymbolTrades(); // nothing selected: nothing sent
    EXPECT_TRUE(services.sent.empty());
    Select(v, {0});
    v->Actions().OnSymbolTrades();
    Select(v, {1});
    v->Actions().OnSymbolTrades();
    v->Actions().OnPassSelected(true); // the list selects one row at a time
    // Changes what Allow sends: without this flag the line has parts for 1, 8 and 9, with it just
    // those for 8 and 9. Stop uses the same parts with a minus in place of the plus.
    services.passFlags = 2;
    v->Actions().OnPassSelected(true);
    v->Actions().OnPassSelected(false);
    // The first request for a symbol is sent and watched and answers 1. The second finds it
    // watched already, sends nothing and answers 0, so the line for X stands once in the list
    // below.
    EXPECT_EQ(RequestAllOrders("X"), 1);
    EXPECT_EQ(RequestAllOrders("X"), 0);
    EXPECT_EQ(services.watched, std::vector<std::string>{"X"});
    EXPECT_EQ(services.sent, (std::vector<std::string>{
                                 "SymbolTrades:S1|3-4|7-8|9-*|",
                                 "SymbolTrades:S2|1-*|",
                                 "Pass:1 +S2,|8 +S2,|9 +S2,",
                                 "Pass:8 +S2,|9 +S2,",
                                 "Pass:8 -S2,|9 -S2,",
                                 "AllOrders:X|3",
                             }));
}

// The context menu's openers reach the application's openers with the first selected row's
// symbol; without a selected row, or without the stream, they open nothing.
TEST_F(GridActionsTest, ContextMenuOpenersTakeTheSelectedRowsSymbol) {
    // Writes each opening down as a line of text and returns no view, so the commands must also
    // manage without one. The openers this test does not reach just return null and leave no
    // trace.
    struct Port : GridOpenerPort {
        std::vector<std::string> calls;
        GridView* OpenListView(GridView&, int) override { return nullptr; }
        GridView* DuplicateAll(GridView&) override { return nullptr; }
        GridView* DuplicateEmpty(GridView&) override { return nullptr; }
        void SendPass(bool, const std::string&) override {}
        // The sell command passes 0 as the side and the buy command 1.
        GridView* OpenOrdersView(GridView&, const std::string& symbol, int side) override {
            calls.push_back("orders " + symbol + " " + std::to_string(side));
            return nullptr;
        }
        GridView* OpenFullQuoteView(const std::string& symbol, Language language) override {
            calls.push_back("quote " + symbol + " " +
                            std::to_string(platform::StoredLanguage(language)));
            return nullptr;
        }
        GridView* OpenHistoryView(const std::string&, Language) override { return nullptr; }
        GridView* OpenTradesView(const std::string& symbol, Language language) override {
            calls.push_back("trades " + symbol + " " +
                            std::to_string(platform::StoredLanguage(language)));
            return nullptr;
        }
        bool OpenChart(const std::string& symbol, int unit, int count) override {
            calls.push_back("chart " + symbol + " " + std::to_string(unit) + " " +
                            std::to_string(count));
            return true;
        }
        GridView* OpenSelection(const std::string& file, const std::string& symbol) override {
            calls.push_back("sel " + file + " " + symbol);
            return nullptr;
        }
    } port;
    // The port is process-wide but this object is a local, so it must be unset before the test
    // returns. The checks in between are EXPECTs, which do not leave the test; an ASSERT among
    // them could skip the reset.
    GridOpenerPort::Set(&port);
    Quotes q("OpenerQuotes");
    // Arabic, so that the language handed to the openers can be seen: it is stored as 1, the last
    // figure in "quote S2 1".
    GridView* v = View("OpenerQuotes", Language::Arabic);
    // The chart lines give the unit and then the count: 10 minutes is "3 10", one hour "4 1", one
    // day "5 1". The position and best-order commands differ just in the selection file they name.
    struct Case {
        std::uint32_t command;
        std::string call; // for the second row, S2; empty: nothing opens
    } const cases[] = {
        {res::ID_MAIN_GRAPHS_1MIN, "chart S2 3 1"},
        {res::ID_MAIN_GRAPHS_2MIN, "chart S2 3 2"},
        {res::ID_MAIN_GRAPHS_5MIN, "chart S2 3 5"},
        {res::ID_MAIN_GRAPHS_10MIN, "chart S2 3 10"},
        {res::ID_MAIN_GRAPHS_1HOUR, "chart S2 4 1"},
        {res::ID_MAIN_GRAPHS_DAILY, "chart S2 5 1"},
        {res::ID_MAIN_POSITIONLIST, "sel orders5-sum.sel S2"},
        {res::ID_MAIN_POSITIONLIST_ALL, "sel allorders-sum.sel S2"},
        {res::ID_MAIN_ORDERS_BEST10, "sel orders10-sum.sel S2"},
        {res::ID_MAIN_ORDERS_ALL_SELL, "orders S2 0"},
        {res::ID_MAIN_ORDERS_ALL_BUY, "orders S2 1"},
        {res::ID_MAIN_ALLVIEW, "quote S2 1"},
        {res::ID_MAIN_TRADESBYPRICE, ""}, // trades by price: only while a stream is on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Each command runs twice, without a row and with row 1, which is S2. ExecuteCommand
        // answers true both times, as the command is known even when it opens nothing, so the
        // recorded calls are what counts.
        port.calls.clear();
        Select(v, {});
        EXPECT_TRUE(v->ExecuteCommand(c.command));
        EXPECT_TRUE(port.calls.empty()); // no row: nothing
        Select(v, {1});
        EXPECT_TRUE(v->ExecuteCommand(c.command));
        EXPECT_EQ(port.calls,
                  c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call});
    }
    // This is the flag that means a stream is on. The same command that opened nothing in the
    // table above now reaches the trades opener.
    services.passFlags = 2;
    port.calls.clear();
    EXPECT_TRUE(v->ExecuteCommand(res::ID_MAIN_TRADESBYPRICE));
    EXPECT_EQ(port.calls, std::vector<std::string>{"trades S2 1"});
    GridOpenerPort::Set(nullptr);
}

TEST_F(GridActionsTest, ASectorDuplicateNarrowsACopyToTheRowsSectorInBothLanguages) {
    Table quotes("SectorQuotes", {"SymbolID", "Close", "Name", "Sector_ID"});
    quotes.Write("S1", {"S1", "1001", "Bank S1", "3"});
    quotes.Write("S2", {"S2", "1002", "Bank S2", "4"});
    quotes.Write("S3", {"S3", "1003", "Bank S3", "3"});
    quotes.Write("S4", {"S4", "1004", "Bank S4", "3"});
    // The sector comes from this table, not from the Sector_ID column of the quotes: S3 has sector
    // 3 there but no row here, and its duplicate is refused.
    Table info("SymbolInfo", {"SymbolID", "Sector_ID", "Sector_Name_Eng"});
    info.Write("S1", {"S1", "3", "Banks"});
    info.Write("S2", {"S2", "4 Or 1 = 1", "Forged"}); // never entered bare into a filter
    services.table = "SectorQuotes";
    struct Case {
        const char* filter;
        int row;
        const char* newFilter; // null: nothing opened
        std::vector<std::string> rows;
    };
    // The sector condition, with its leading space, is put after the old filter as it stands,
    // hence the two spaces after "And". The rows come out by falling Close: S4 with 1004, S3 with
    // 1003, S1 with 1001.
    const Case cases[] = {
        {"", 0, " Sector_ID = 3", {"S4", "S3", "S1"}},
        {"SymbolID = 'S1' Or SymbolID = 'S4'",
         0,
         "SymbolID = 'S1' Or SymbolID = 'S4' And  Sector_ID = 3",
         {"S4", "S1"}},
        {"", 1, nullptr, {}},
        {"", 2, nullptr, {}}, // no sector known
    };
    for (const Language language : qebtest::kBothLanguages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << language << ":" << c.filter << ":" << c.row);
            GridView* source = View("SectorQuotes", language, c.filter);
            // Set after the source has read its rows, so the source keeps S1, S2, S3 in the order
            // of entry and the row numbers in the cases hold. The copy takes the order over along
            // with the filter.
            source->Core().Definition().orderBy = "Close Desc"; // for the copy alone
            Select(source, {c.row});
            const std::string symbol = c.row == 0 ? "S1" : c.row == 1 ? "S2" : "S3";
            if (c.row != 0) { // the unfiltered list shows S2 and S3 as rows 1 and 2
                ASSERT_EQ(source->SymbolOfRow(c.row), symbol);
            }
            // A refusal must also leave no opened view behind, which the null result alone would
            // not show.
            const std::size_t before = services.opened.size();
            GridView* copy = source->Actions().OnDuplicateSector();
            if (c.newFilter == nullptr) {
                EXPECT_EQ(copy, nullptr);
                EXPECT_EQ(services.opened.size(), before);
                continue;
            }
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->Core().Definition().filter, c.newFilter);
            EXPECT_EQ(copy->Core().Definition().orderBy, "Close Desc");
            EXPECT_EQ(copy->GetDocument()->GetTitle(), "Banks");
            EXPECT_EQ(Column0(copy), c.rows);
            EXPECT_EQ(source->Core().Definition().filter, c.filter);
            // The copy in the source's language: its headers and its direction.
            EXPECT_EQ(copy->Language(), language);
            EXPECT_EQ(copy->layoutDirection(),
                      IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight);
            for (int column = 0; column < source->List().GetColumnCount(); ++column) {
                platform::gui::ListColumn mine, theirs;
                ASSERT_TRUE(copy->List().GetColumn(column, mine));
                ASSERT_TRUE(source->List().GetColumn(column, theirs));
                EXPECT_EQ(mine.text, theirs.text) << column;
            }
            // Of the cases that reach this line just one has no filter, so one picture is taken
            // for each language.
            if (*c.filter == 0)
                Shot(copy, std::string("sector-copy-") + qebtest::LanguageTag(language));
        }
        views.clear();
        services.opened.clear();
    }
}

TEST_F(GridActionsTest, WallpaperPinsTheFrameUnderTheOthersAndBackAgain) {
    // Notes the value of each pin message and still passes it on to the base class, so the frame
    // really moves while the test keeps a record of what it was told.
    struct PinFrame : MDIChildWnd {
        std::vector<WPARAM> pins;
        LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
            if (msg == std::uint32_t(res::WmPinFrameBottom))
                pins.push_back(w);
            return MDIChildWnd::WindowProc(msg, w, l);
        }
    };
    Quotes q("PinQuotes");
    MDIFrameWnd main;
    main.resize(500, 360);
    auto* other = new PinFrame;
    auto* frame = new PinFrame;
    auto* view = new GridView(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    main.AddChild(other);
    main.AddChild(frame);
    main.show();
    // Both frames start overlapping and smaller than the area, so that filling it and going to the
    // bottom are changes the test can see.
    frame->SubWindow()->setGeometry(40, 30, 200, 120);
    other->SubWindow()->setGeometry(10, 10, 150, 100);
    // Declared after the main window, so it is destroyed before the view inside that window. That
    // is why the view lets go of it at the end of the test.
    platform::gui::Document doc;
    view->SetDocument(&doc);
    ASSERT_TRUE(view->LoadDefinition(GridViewTestBytes("PinQuotes", 0)));
    // The rows are asked for explicitly, since this view is placed in a frame and not made by the
    // fixture's View.
    ASSERT_TRUE(view->OpenQuery());
    PumpPending();

    ASSERT_TRUE(view->ExecuteCommand(res::ID_MAIN_SETBG));
    EXPECT_EQ(view->Core().Definition().pinned, 1);
    EXPECT_EQ(frame->SubWindow()->geometry(),
              QRect(QPoint(0, 0), main.MdiArea()->viewport()->size()));
    EXPECT_EQ(other->pins, std::vector<WPARAM>{0});
    // Switching on tells both frames 0 and then the chosen one 1, so a frame pinned earlier would
    // be released first. Switching off adds two more 0s to this frame and no 1.
    EXPECT_EQ(frame->pins, (std::vector<WPARAM>{0, 1}));
    // Qt lists the stacking order from the bottom up, so the first entry is the window under all
    // the others.
    const auto order = main.MdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_EQ(order.front(), frame->SubWindow()); // at the bottom
    Shot(&main, "wallpaper-on");

    ASSERT_TRUE(view->ExecuteCommand(res::ID_MAIN_SETBG));
    EXPECT_EQ(view->Core().Definition().pinned, 0);
    EXPECT_EQ(frame->pins, (std::vector<WPARAM>{0, 1, 0, 0}));
    view->SetDocument(nullptr);
}

// The selected symbol takes the place of "%s" and is percent-encoded: "A%s&x" goes in as
// "A%25s%26x", so it can neither be taken for a placeholder nor start a new parameter. The "%25"
// already in the address stays as it is. Without a selection or without a pattern no page opens.
TEST_F(GridActionsTest, TheNewsPageAddressChangesOnlyItsPlaceholder) {
    Table odd("NewsQuotes", {"SymbolID", "Close", "Name"});
    odd.Write("A%s", {"A%s&x", "1", "Odd"});
    odd.Write("B", {"B", "2", "Plain"});
    GridView* v = View("NewsQuotes");
    v->Actions().OpenNewsPage(); // no selection
    services.newsPattern = "https://news.example/c.aspx?user=u%25&no=%s";
    Select(v, {0});
    v->Actions().OpenNewsPage();
    Select(v, {1});
    v->Actions().OpenNewsPage();
    services.newsPattern.clear(); // no page set
    v->Actions().OpenNewsPage();
    EXPECT_EQ(services.pages, (std::vector<std::string>{
                                  "https://news.example/c.aspx?user=u%25&no=A%25s%26x",
                                  "https://news.example/c.aspx?user=u%25&no=B",
                              }));
}

// ---- menus ----

class GridMenusTest : public GridActionsTest {
protected:
    // The base part runs first because it makes the application and the services. The menus are
    // built from the program's resources, so without them there is nothing here to test.
    void SetUp() override {
        GridActionsTest::SetUp();
        ASSERT_TRUE(InstallProgramResources());
    }
    // Reads the items by position; a separator shows up as 0, which the Upload check below uses.
    static std::vector<std::uint32_t> Ids(HMENU menu) {
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            ids.push_back(GetMenuItemID(menu, i));
        return ids;
    }
    // GetMenuState answers with all bits set for a command that is not in the menu. Test for that
    // before testing a single flag, or a missing item would look checked and grayed at once.
    static bool Has(HMENU menu, std::uint32_t id) {
        return GetMenuState(menu, id, 0) != 0xFFFFFFFFu;
    }
};

TEST_F(GridMenusTest, TheContextMenuBySymbolsIndexAndRights) {
    Quotes q("MenuQuotes");
    Table index("Zorv_Index", {"symbol", "Close"});
    index.Write("EGX30", {"EGX30", "1"});
    index.Write("OTHER", {"OTHER", "2"});
    // Names the symbols that count as indexes. EGX30 is among them and OTHER is not, and the index
    // menu grays an item by this.
    Table params("sysparams", {"Name", "Val"});
    params.Write("IndexNames", {"IndexNames", "EGX30,EGX70"});

    GridView* withSymbols = View("MenuQuotes");
    // -1 stands for no row. The menu built belongs to the caller, so each one is destroyed after
    // its checks.
    HMENU m = withSymbols->Menus().BuildContextMenu(-1);
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(Has(m, res::ID_MAIN_HISTORY));
    EXPECT_TRUE(Has(m, res::ID_MAIN_TRADES));
    EXPECT_FALSE(Has(m, res::ID_MAIN_COMP));
    EXPECT_FALSE(
        Has(m, res::ID_DATABASE_CONDITION)); // the Manage popup went with the first two items
    EXPECT_NE(GetMenuItemID(m, GetMenuItemCount(m) - 1), 0u); // no separator left last
    EXPECT_FALSE(Has(m, res::ID_MAIN_UPLOAD));
    EXPECT_EQ(GetMenuState(m, res::ID_MAIN_SETBG, 0) & MF_CHECKED, 0u);
    DestroyMenu(m);

    // The check mark follows the definition, and the Upload item the rights; both are looked up
    // when the menu is built, so a new menu is needed to see them.
    withSymbols->Core().Definition().pinned = 1;
    services.admin = true;
    m = withSymbols->Menus().BuildContextMenu(-1);
    EXPECT_NE(GetMenuState(m, res::ID_MAIN_SETBG, 0) & MF_CHECKED, 0u);
    const std::vector<std::uint32_t> ids = Ids(m);
    ASSERT_GE(ids.size(), 2u);
    // For an administrator the menu ends with a separator, id 0, and then Upload, which shows that
    // they are added after the rest of the menu.
    EXPECT_EQ(ids[ids.size() - 2], 0u);
    EXPECT_EQ(ids.back(), res::ID_MAIN_UPLOAD);
    DestroyMenu(m);
    services.admin = false;

    // Without a symbol column: the menu of views without symbols.
    Table plain("MenuPlain", {"SymbolID", "Close", "Name"});
    ViewDefinition none;
    ASSERT_EQ(LoadViewFile(GridViewTestBytes("MenuPlain", 0), ViewFileContext{}, none), 1);
    // The definition is taken apart, changed and saved again, so the view gets it through its
    // ordinary loading. With the first field renamed to "Code" no column holds a symbol any more.
    none.columns[0]->m_field = "Code";
    GridView* noSymbols = View("MenuPlain");
    ASSERT_TRUE(noSymbols->LoadDefinition(SaveViewFile(none)));
    m = noSymbols->Menus().BuildContextMenu(-1);
    ASSERT_NE(m, 0u);
    EXPECT_FALSE(Has(m, res::ID_MAIN_HISTORY));
    EXPECT_TRUE(Has(m, res::ID_MAIN_DUPLICATE_EMPTY));
    DestroyMenu(m);

    // The index table: its menu, with the fourth item grayed on a row that is no index.
    ViewDefinition idx;
    ASSERT_EQ(LoadViewFile(GridViewTestBytes("Zorv_Index", 0), ViewFileContext{}, idx), 1);
    // Fits the three test columns to the two-column index table: the first becomes its symbol
    // field and the last is dropped. The order is set to that field so that EGX30 is row 0 and
    // OTHER row 1.
    idx.columns[0]->m_field = "symbol";
    idx.columns.pop_back();
    idx.orderBy = "[symbol]";
    GridView* indexView = View("MenuQuotes");
    ASSERT_TRUE(indexView->LoadDefinition(SaveViewFile(idx)));
    ASSERT_TRUE(indexView->OpenQuery());
    ASSERT_EQ(Column0(indexView), (std::vector<std::string>{"EGX30", "OTHER"}));
    for (int row : {0, 1}) {
        m = indexView->Menus().BuildContextMenu(row);
        ASSERT_NE(m, 0u);
        EXPECT_TRUE(Has(m, res::ID_MAIN_HISTORY));
        EXPECT_FALSE(Has(m, res::ID_MAIN_TRADES));
        // Grayed before the first two items go: the second item of the menu shown.
        EXPECT_EQ((GetMenuState(m, 1, MF_BYPOSITION) & MF_GRAYED) != 0, row == 1) << row;
        DestroyMenu(m);
    }
    // A view without columns: the menu of a view without symbols, with the Display Builder
    // that gives it its columns.
    GridView empty;
    // This view has no document and no definition at all, and building its menu must still work.
    m = empty.Menus().BuildContextMenu(-1);
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(Has(m, res::ID_DATABASE_OPEN));
    EXPECT_TRUE(Has(m, res::ID_MAIN_DUPLICATE_EMPTY));
    EXPECT_FALSE(Has(m, res::ID_MAIN_HISTORY));
    DestroyMenu(m);
    // ... and so do the views with columns.
    m = withSymbols->Menus().BuildContextMenu(-1);
    EXPECT_TRUE(Has(m, res::ID_DATABASE_OPEN));
    DestroyMenu(m);
    // A right click on the empty view opens that menu.
    empty.resize(300, 120);
    empty.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
    std::vector<std::uint32_t> shown;
    // Queued before the click, because the menu has to be read while it is open. Closing it from
    // here lets the waiting code go on.
    QTimer::singleShot(0, [&] {
        auto* popup = dynamic_cast<OwnerDrawMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // Separators carry no command and submenus are not commands themselves, so just the items
        // a user could choose are collected.
        for (QAction* a : popup->actions())
            if (!a->isSeparator() && !a->menu())
                shown.push_back(ActionCommandId(a));
        popup->close();
    });
    QTest::mouseClick(empty.windowHandle(), Qt::RightButton, {},
                      empty.List().viewport()->mapTo(&empty, QPoint(30, 30)));
    PumpPending();
    EXPECT_NE(std::find(shown.begin(), shown.end(), res::ID_DATABASE_OPEN), shown.end())
        << "a right click on an empty grid opens its menu";
}

TEST_F(GridMenusTest, TheContextMenuAsShownInBothLanguages) {
    // Puts the resources back to English when the test ends, an early return after a failed ASSERT
    // included; the resource language is shared by all tests.
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    Quotes q("ShownMenuQuotes");
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        // The menu texts come from the resources, so these are switched as well as the view's
        // language.
        ASSERT_TRUE(SwitchResourceLanguage(language));
        GridView* v = View("ShownMenuQuotes", language);
        const HMENU h = v->Menus().BuildContextMenu(0);
        ASSERT_NE(h, 0u);
        const Menu* menu = MenuFromHandle(h);
        ASSERT_NE(menu, nullptr);
        // With the view's key for it, the same in both languages.
        EXPECT_EQ(menu->GetMenuString(res::ID_MAIN_HISTORY, 0),
                  IsArabic(language)
                      ? "\xD8\xA7\xD9\x84\xD8\xAA\xD8\xA7\xD8\xB1\xD9\x8A\xD8\xAE\tF6"
                      : "History\tF6");
        DestroyMenu(h);
        // Opened as a right click opens it: owner-drawn, the texts on the reading side.
        const std::string tag = qebtest::LanguageTag(language);
        // The checks sit inside the timer's function and would simply not run if no menu opened.
        // This flag turns that into a failure.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* popup = dynamic_cast<OwnerDrawMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            seen = true;
            Shot(popup, "context-menu-" + tag);
            const QImage img = GrabWindow(popup);
            const int half = img.width() / 2;
            // Counts the text's pixels in each half of the picture. The leading half is the left
            // one in English and the right one in Arabic: a pixel at x < half counts as leading in
            // English and as trailing in Arabic.
            int leading = 0, trailing = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if ((PixelAt(img, x, y) & 0xFFFFFF) == 0xFF0000) // the menu text colour
                        ++((x < half) == (!IsArabic(language)) ? leading : trailing);
            // A factor of two instead of none at all, because some text may lie in the other half.
            EXPECT_GT(leading, 2 * trailing) << tag;
            popup->close();
        });
        // Returns once the menu is closed, so the timer's function has run by the next line;
        // without its close call the test would hang here.
        v->Menus().OnContextMenu(v->List().viewport()->mapToGlobal(QPoint(20, 8)), Qt::NoModifier);
        EXPECT_TRUE(seen) << tag;
    }
}

// A right click on a view without columns opens its menu, and the Display Builder is on it.
TEST_F(GridMenusTest, AnEmptyViewsRightClickOffersTheDisplayBuilder) {
    GridView empty;
    empty.resize(300, 120);
    empty.show();
    PumpPending();
    bool builder = false, seen = false;
    QTimer::singleShot(0, [&] {
        auto* popup = dynamic_cast<OwnerDrawMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        seen = true;
        builder = GetMenuState(popup->Handle(), res::ID_DATABASE_OPEN, MF_BYCOMMAND) != 0xFFFFFFFFu;
        popup->close();
    });
    // Calls the handler directly with a position on the screen, so no exposed window is needed as
    // it is for a real click.
    empty.Menus().OnContextMenu(empty.List().viewport()->mapToGlobal(QPoint(20, 20)),
                                Qt::NoModifier);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(builder);
}

TEST_F(GridMenusTest, SymbolListsAreNumberedByPositionInEveryListPopup) {
    Quotes q("ListQuotes");
    // At least as many lists as one popup takes. Their ids, 7, 20, 33 and so on, differ from their
    // positions, so mixing up the two would show.
    for (int i = 0; i < 150; ++i)
        services.lists.push_back({7 + i * 13, "List " + std::to_string(i)});
    GridView* v = View("ListQuotes");
    std::optional<Menu> base = Resources::LoadMenu(res::IDR_MENU1);
    ASSERT_TRUE(base);
    // The Copy button's Duplicate popup fills its From List submenu.
    const HMENU duplicate = CreateMenuFrom(base->GetSubMenu(9)->Clone());
    ASSERT_TRUE(v->Menus().FillContextMenu(duplicate));
    // The From List submenu is the item at position 4 of the Duplicate popup; a change in the menu
    // resource that moves it has to be followed here.
    const HMENU fromList = GetSubMenu(duplicate, 4);
    ASSERT_EQ(GetMenuItemCount(fromList), kListsPerPopup);
    // The command is the start of the range plus the position, and the view keeps which list
    // stands there: position 2 has command first + 2 and list id 7 + 2 * 13 = 33.
    for (int i = 0; i < kListsPerPopup; ++i) {
        EXPECT_EQ(GetMenuItemID(fromList, i), res::CmdFromListFirst + std::uint32_t(i));
        EXPECT_EQ(v->Menus().ListIdOfCommand(res::CmdFromListFirst + std::uint32_t(i)), 7 + i * 13);
    }
    MENUITEMINFO info;
    info.fMask = MIIM_STRING;
    ASSERT_TRUE(GetMenuItemInfo(fromList, 99, true, info));
    EXPECT_EQ(info.text, "List 99");
    // Filled once: opening it again adds nothing.
    EXPECT_FALSE(v->Menus().FillContextMenu(duplicate));
    EXPECT_EQ(GetMenuItemCount(fromList), kListsPerPopup);

    // Allow > List and Stop > List of the context menu: their own ranges, never the next one.
    Menu* main = base->GetSubMenu(1);
    // Each pair is the first item of a list submenu before it is filled, by which the submenu is
    // known, and the start of the range its commands get.
    for (auto [head, first] : {std::pair{res::ID_LIST_ALLOW_0, res::CmdAllowListFirst},
                               std::pair{res::ID_LIST_STOP_0, res::CmdStopListFirst}}) {
        // Looks two levels down in a fresh copy of the context menu for the submenu with that
        // first item. The outer loop ends once it is found, and the ASSERT below stops the test if
        // it is not.
        HMENU popup = 0;
        const HMENU whole = CreateMenuFrom(main->Clone());
        for (int i = 0; i < GetMenuItemCount(whole) && popup == 0; ++i)
            if (const HMENU sub = GetSubMenu(whole, i))
                for (int j = 0; j < GetMenuItemCount(sub); ++j)
                    if (const HMENU inner = GetSubMenu(sub, j);
                        GetMenuItemID(inner, 0) == static_cast<std::uint32_t>(head))
                        popup = inner;
        ASSERT_NE(popup, 0u) << head;
        ASSERT_TRUE(v->Menus().FillContextMenu(popup));
        const std::vector<std::uint32_t> ids = Ids(popup);
        // The first and last ids show that a popup uses its own range to the full and stops there.
        // Were it to run on, an Allow command could be taken for a Stop command.
        ASSERT_EQ(ids.size(), std::size_t(kListsPerPopup));
        EXPECT_EQ(ids.front(), first);
        EXPECT_EQ(ids.back(), first + kListsPerPopup - 1);
        EXPECT_EQ(v->Menus().ListIdOfCommand(first + 5), 7 + 5 * 13);
        // Destroys the submenu found in it too, so `popup` must not be used after this.
        DestroyMenu(whole);
    }
    EXPECT_EQ(v->Menus().ListIdOfCommand(res::CmdFromListFirst + 3),
              7 + 3 * 13); // kept beside the others
    // One past the last Stop command belongs to no list and gives -1, which no list here has as
    // its id.
    EXPECT_EQ(v->Menus().ListIdOfCommand(res::CmdStopListFirst + kListsPerPopup), -1);

    // A Duplicate popup without a From List submenu, and any other popup, stay unfilled.
    const HMENU bare = CreatePopupMenu();
    AppendMenu(bare, 0, res::ID_MAIN_DUPLICATE_COPYALL, "Copy All");
    AppendMenu(bare, 0, res::ID_MAIN_DUPLICATE_EMPTY, "Empty");
    EXPECT_FALSE(v->Menus().FillContextMenu(bare));
    EXPECT_EQ(GetMenuItemCount(bare), 2);
    const HMENU other = CreatePopupMenu();
    AppendMenu(other, 0, res::ID_MAIN_HISTORY, "History");
    EXPECT_FALSE(v->Menus().FillContextMenu(other));
    for (HMENU h : {duplicate, bare, other})
        DestroyMenu(h);
}

TEST_F(GridMenusTest, UploadStaysDisabledUntilItsDialogCanBeMade) {
    Quotes q("UploadQuotes");
    // Administrator rights alone do not enable the command: it also needs something that can make
    // the dialog.
    services.admin = true;
    GridView* v = View("UploadQuotes");
    EXPECT_FALSE(v->QueryState(res::ID_MAIN_UPLOAD).m_enabled);
    EXPECT_TRUE(v->ExecuteCommand(res::ID_MAIN_UPLOAD)); // nothing to open, nothing happens
    std::vector<GridView*> asked;
    platform::gui::Window dialog;
    // A process-wide hook that refers to this test's locals, so it has to be emptied again before
    // they go. The state of the command is worked out when asked, so setting the hook is enough to
    // enable it.
    GetGridWindowServices().upload = [&](GridView& view) {
        asked.push_back(&view);
        return &dialog;
    };
    EXPECT_TRUE(v->QueryState(res::ID_MAIN_UPLOAD).m_enabled);
    ASSERT_TRUE(v->ExecuteCommand(res::ID_MAIN_UPLOAD));
    EXPECT_EQ(asked, std::vector<GridView*>{v});
    EXPECT_TRUE(dialog.isVisible());
    // A maker that cannot make one this time: nothing is shown.
    GetGridWindowServices().upload = [](GridView&) -> platform::gui::Window* { return nullptr; };
    EXPECT_TRUE(v->ExecuteCommand(res::ID_MAIN_UPLOAD));
    GetGridWindowServices().upload = nullptr;
    EXPECT_FALSE(v->QueryState(res::ID_MAIN_UPLOAD).m_enabled);
    services.admin = false;
}

TEST_F(GridMenusTest, TheManagePopupsStates) {
    Quotes q("ManageQuotes");
    Table local("Local_operations", {"SymbolID", "Close", "Name"});
    // The first six fields are the state to set up and the last two what to look for, except that
    // ownHeaderFont is both: it is set on the list and expected as a check mark.
    struct Case {
        const char* name;
        const char* table;
        int flags;
        bool admin;
        bool open;
        bool alarmOn;
        bool sounding;
        bool conditionGrayed;
        bool ownHeaderFont;
    };
    // The condition item is grayed for flag 8, for the Local_operations table and for a view that
    // is not open, one reason to a case. Theme is there for the administrator alone, and the alarm
    // reset is enabled while the alarm sounds, not merely when it is on.
    const Case cases[] = {
        {"plain", "ManageQuotes", 0, false, true, false, false, false, true},
        {"admin, alarm sounding", "ManageQuotes", 0, true, true, true, true, false, false},
        {"no database flag", "ManageQuotes", 8, false, true, false, false, true, true},
        {"local operations", "Local_operations", 0, false, true, false, false, true, true},
        {"not open", "ManageQuotes", 0, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.admin = c.admin;
        GridView* v = View(c.table);
        // Replaces all the flags of the loaded definition, so a case starts with exactly the flags
        // it names.
        v->Core().Definition().viewFlags = c.flags;
        if (!c.open)
            v->Core().Close();
        v->Core().Definition().alarmOn = c.alarmOn;
        v->Alarm().SetSounding(c.sounding);
        v->List().SetHeaderOwnFont(c.ownHeaderFont);
        const HMENU m = v->Menus().BuildManageMenu();
        ASSERT_NE(m, 0u);
        EXPECT_EQ(GetMenuState(m, res::ID_LIST_THEME, 0) != 0xFFFFFFFFu, c.admin);
        EXPECT_EQ((GetMenuState(m, res::ID_DATABASE_CONDITION, 0) & MF_GRAYED) != 0,
                  c.conditionGrayed);
        EXPECT_EQ(GetMenuState(m, res::ID_COND_EXCELLINK, 0) & MF_GRAYED, 0u);
        EXPECT_EQ((GetMenuState(m, res::ID_COND_ALARM, 0) & MF_CHECKED) != 0, c.alarmOn);
        EXPECT_EQ((GetMenuState(m, res::ID_COND_RESETALARM, 0) & MF_GRAYED) != 0, !c.sounding);
        EXPECT_EQ((GetMenuState(m, res::ID_LIST_FONT_FIXEDHEADER, 0) & MF_CHECKED) != 0,
                  c.ownHeaderFont);
        DestroyMenu(m);
        // The view stays alive until the end of the test, so its alarm is silenced before the next
        // case.
        v->Alarm().SetSounding(false);
    }
}

TEST_F(GridMenusTest, TheSpreadsheetLinkRunsNoLoopOfItsOwnAndALiveLinkStaysWithItsView) {
    Quotes q("SheetQuotes");
    std::vector<std::filesystem::path> shown;
    // Catches the written files instead of starting a program on the desktop, and answers true, as
    // if one had opened them. The opener is process-wide and refers to `shown`; the guard after it
    // removes it before `shown` is destroyed.
    Elink::SetOpener([&](const std::filesystem::path& file) {
        shown.push_back(file);
        return true;
    });
    const qebtest::AtScopeEnd undoSetOpener([&] { Elink::SetOpener(nullptr); });
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        SwitchResourceLanguage(language);
        GridView* v = View("SheetQuotes", language);
        v->SheetLink().Open(); // returns with the dialog open
        SheetLinkDialog* dialog = v->SheetLink().Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        // The dialog is open without a loop of its own, so Open has already returned and the test
        // can work the dialog from outside.
        EXPECT_FALSE(dialog->IsModalRunning());
        v->SheetLink().Open(); // one at a time
        EXPECT_EQ(v->SheetLink().Dialog(), dialog);
        Shot(dialog, std::string("sheet-link-") + qebtest::LanguageTag(language));
        // Asks for the live link and no plain copy, so what is checked below is the link that
        // stays with the view.
        dialog->CheckDlgButton(res::IDC_EXCELLINK_COPY_DATA, 0);
        dialog->CheckDlgButton(res::IDC_EXCELLINK_LIVE_LINK, 1);
        // Called directly, as the button would do it. The dialog is gone after the queue is
        // pumped, so the `dialog` pointer must not be used past that point.
        dialog->OnOK();
        PumpPending();
        EXPECT_EQ(v->SheetLink().Dialog(), nullptr);
        EXPECT_NE(v->Core().Link(), nullptr);
        const HMENU m = v->Menus().BuildManageMenu();
        EXPECT_NE(GetMenuState(m, res::ID_COND_EXCELLINK, 0) & MF_GRAYED, 0u);
        DestroyMenu(m);
        v->SheetLink().Open(); // a view with a link opens no second one
        EXPECT_EQ(v->SheetLink().Dialog(), nullptr);
    }
    SwitchResourceLanguage(platform::Language::English);
    // One file for each language: the second Open on a linked view, in either language, wrote no
    // other.
    EXPECT_EQ(shown.size(), 2u);

    GridView* cancelled = View("SheetQuotes");
    cancelled->SheetLink().Open();
    ASSERT_NE(cancelled->SheetLink().Dialog(), nullptr);
    // Cancelling closes the dialog too, but leaves the view without a link, so the spreadsheet
    // link can be asked for again.
    cancelled->SheetLink().Dialog()->OnCancel();
    PumpPending();
    EXPECT_EQ(cancelled->SheetLink().Dialog(), nullptr);
    EXPECT_EQ(cancelled->Core().Link(), nullptr);

    // A view closed while its dialog is open takes the dialog with it.
    GridView* closing = View("SheetQuotes");
    closing->SheetLink().Open();
    // A QPointer turns null when its widget is deleted, which is how the test can see after the
    // view has gone that the dialog went as well. A plain pointer would dangle.
    QPointer<QWidget> dialog = closing->SheetLink().Dialog();
    ASSERT_FALSE(dialog.isNull());
    views.pop_back();
    PumpPending();
    EXPECT_TRUE(dialog.isNull());
}

// A workbook that nothing on the desktop opens is still written, and the user is told where.
TEST_F(GridMenusTest, TheSpreadsheetLinkNamesTheWorkbookNoProgramOpened) {
    Quotes q("UnopenedQuotes");
    // The opener reads this by reference, so each case decides whether a program opens the file
    // without setting a new opener.
    bool opens = false;
    std::vector<std::filesystem::path> written;
    Elink::SetOpener([&](const std::filesystem::path& file) {
        written.push_back(file);
        return opens;
    });
    const qebtest::AtScopeEnd undoSetOpener([&] { Elink::SetOpener(nullptr); });
    std::vector<std::pair<std::string, std::string>> reports;
    // Collects the messages in place of showing them to a user. The earlier reporter is kept and
    // put back when the test ends, whatever way it ends.
    auto oldReporter =
        SetGridDialogReporter([&](const std::string& text, const std::string& caption) {
            reports.emplace_back(text, caption);
        });
    const qebtest::AtScopeEnd undoReporter([&] { SetGridDialogReporter(std::move(oldReporter)); });
    struct Case {
        Language language;
        bool opens;
        const char* says; // the text around the file's name, none when it opened
    } cases[] = {
        {Language::English, false, "The workbook |FILE| was written, but no program opened it."},
        {Language::Arabic, false, "تمت كتابة المصنف |FILE|، ولكن لم يفتحه أي برنامج."},
        {Language::English, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(qebtest::LanguageTag(c.language)) + (c.opens ? " opens" : ""));
        SwitchResourceLanguage(c.language);
        opens = c.opens;
        reports.clear();
        GridView* v = View("UnopenedQuotes", c.language);
        v->SheetLink().Open();
        SheetLinkDialog* dialog = v->SheetLink().Dialog();
        ASSERT_NE(dialog, nullptr);
        // Read while the dialog still exists: the report after OK must carry the same caption, and
        // by then the dialog is gone.
        const std::string caption = dialog->GetWindowText();
        dialog->OnOK();
        PumpPending();
        ASSERT_FALSE(written.empty());
        EXPECT_TRUE(std::filesystem::exists(written.back()));
        // An opened workbook needs no message, so the case ends with no report. The file itself is
        // checked first, since it must be written in both cases.
        if (!c.says) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        std::string expected = c.says;
        // The path is known once the file is written, so it is put into the expected text here, in
        // place of the mark.
        platform::ReplaceAll(expected, "|FILE|", written.back().string());
        EXPECT_EQ(reports[0].first, expected);
        EXPECT_EQ(reports[0].second, caption);
    }
    SwitchResourceLanguage(Language::English);
}

// ---- drags between views ----

// Runs drags synchronously: the data a view starts a drag with is dropped on `target`.
struct DragRoute {
    // Takes the address of the caller's pointer, so the target can be changed or set to null
    // between drags without a new route. A drag with a null target does nothing. The pointer
    // variable must outlive the route.
    explicit DragRoute(QWidget** target) {
        SetDragLoop([target](QMimeData* data, int allowed, QWidget*) {
            if (*target == nullptr)
                return;
            // Drops at the middle of the target. The drop is sent whatever the drag-over answered,
            // so a target that should refuse has to do so in both.
            const QPoint at((*target)->width() / 2, (*target)->height() / 2);
            effect = SendDragOver(*target, data, at, allowed, modifiers);
            performed = SendDrop(*target, data, at, allowed, modifiers).performed;
        });
    }
    // Takes the process-wide drag loop away again, as it refers to a variable of the test that
    // made the route.
    ~DragRoute() { SetDragLoop(nullptr); }
    // Static, so the last drag's results can be read without the route. They keep their values
    // when a later drag never reaches the loop, and the modifiers stay until changed: a test that
    // relies on a fresh value must reset them.
    static inline int effect = 0;
    static inline bool performed = false;
    static inline Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

TEST_F(GridActionsTest, DraggedSymbolsChangeTheTargetsFilterInBothLanguages) {
    Quotes q("DropQuotes");
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        GridView* source = View("DropQuotes", language);
        // "SymbolID = '0'" matches no row and counts as an empty list: the first symbol dropped
        // replaces it, and later ones are added with Or.
        GridView* target = View("DropQuotes", language, "SymbolID = '0'");
        ASSERT_TRUE(Column0(target).empty());
        QWidget* to = target;
        DragRoute route(&to);
        Select(source, {0});
        source->BeginDrag(0, {});
        EXPECT_EQ(DragRoute::effect, DROPEFFECT_COPY);
        EXPECT_TRUE(DragRoute::performed);
        EXPECT_EQ(target->Core().Definition().filter, "SymbolID = 'S1'");
        Select(source, {1});
        source->BeginDrag(1, {});
        EXPECT_EQ(target->Core().Definition().filter, "SymbolID = 'S1' Or SymbolID = 'S2'");
        EXPECT_EQ(Column0(target), (std::vector<std::string>{"S1", "S2"}));
        // Of a list of several (another program's drag) the first is taken.
        std::unique_ptr<QMimeData> several(
            MakeMimeData({{RegisterClipboardFormat("CnumCucode"), std::string("S3@S1@\0", 7)}}));
        // The text is built with its length, 7, because it ends in a zero byte that a plain C
        // string would lose. Of "S3@S1@" just S3 is added; S1 is in the filter already, so the
        // result tells that the first was taken.
        EXPECT_TRUE(SendDrop(target, several.get(), {5, 5}, DROPEFFECT_COPY).performed);
        EXPECT_EQ(target->Core().Definition().filter,
                  "SymbolID = 'S1' Or SymbolID = 'S2' Or SymbolID = 'S3'");
        target->setLayoutDirection(IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight);
        Shot(target, std::string("dropped-symbols-") + qebtest::LanguageTag(language));

        // A symbol holding a quote never enters the filter.
        std::unique_ptr<QMimeData> quoted(
            MakeDragData({{RegisterClipboardFormat("CnumCucode"), "S'1@"}}));
        // Refused as a whole, with the filter left as it was, because the quote would end the
        // quoted symbol inside the condition.
        EXPECT_FALSE(SendDrop(target, quoted.get(), {5, 5}, DROPEFFECT_COPY).performed);
        EXPECT_EQ(target->Core().Definition().filter,
                  "SymbolID = 'S1' Or SymbolID = 'S2' Or SymbolID = 'S3'");
        views.clear();
    }
}

TEST_F(GridActionsTest, TablesOfFixedKindBitTwoGiveNoSymbolsAway) {
    Quotes q("FixedKindQuotes");
    GridView* source = View("FixedKindQuotes");
    GridView* target = View("FixedKindQuotes", Language::English, "SymbolID = '0'");
    QWidget* to = target;
    DragRoute route(&to);
    struct Case {
        const char* table;
        bool dragged;
    };
    // The two spellings of the first name show that capitals make no difference. The other two
    // names let symbols go, so it is the kind of the table that decides.
    for (const Case& c : {Case{"GDR_Quotes", false}, Case{"gdr_quotes", false},
                          Case{"Market_Index", true}, Case{"History", true}}) {
        SCOPED_TRACE(c.table);
        // Just the name in the definition changes; the rows read before stay, so row 1 is S2 in
        // each case.
        source->Core().Definition().table = c.table;
        target->Core().Definition().filter = "SymbolID = '0'";
        // For a table that gives nothing away the drag may not reach the loop at all, and the
        // result of the case before would still stand here.
        DragRoute::performed = false;
        Select(source, {1});
        source->BeginDrag(1, {});
        EXPECT_EQ(DragRoute::performed, c.dragged);
        EXPECT_EQ(target->Core().Definition().filter,
                  c.dragged ? "SymbolID = 'S2'" : "SymbolID = '0'");
    }
}

TEST_F(GridActionsTest, ASymbolDroppedOnASymbolModeViewIsTheOneItShows) {
    Quotes q("ModeQuotes");
    GridView* quote = View("ModeQuotes", Language::English, "SymbolID = 'S1'");
    // A reference to the view's own definition: the drop below changes this same object, so the
    // checks can read it without asking again.
    ViewDefinition& def = quote->Core().Definition();
    def.symbolMode = 1;
    def.followedSymbol = "S1";
    // The symbol's name stands in both halves, with "Quote " before it in the English one. After
    // the drop the name of S3 replaces it in each half, and the text around it stays.
    quote->SetCaptionText("Quote Bank S1|\xD8\xA8\xD9\x86\xD9\x83 S1");
    // Two symbols are offered and the first is taken. A view in this mode shows one symbol, so it
    // replaces the old one instead of being added with Or.
    std::unique_ptr<QMimeData> data(
        MakeDragData({{RegisterClipboardFormat("CnumCucode"), "S3@S2@"}}));
    EXPECT_TRUE(SendDrop(quote, data.get(), {5, 5}, DROPEFFECT_COPY).performed);
    EXPECT_EQ(def.followedSymbol, "S3");
    EXPECT_EQ(def.filter, "SymbolID = 'S3'");
    EXPECT_EQ(Column0(quote), std::vector<std::string>{"S3"});
    EXPECT_EQ(def.title.caption, "Quote Bank S3|\xD8\xA8\xD9\x86\xD9\x83 S3");
}

TEST_F(GridActionsTest, AViewDragFillsAFreshViewAndAForeignOrStaleOneIsRefused) {
    Quotes q("FreshQuotes");
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        GridView* source = View("FreshQuotes", language);
        source->Core().Definition().filter = "SymbolID = 'S1' Or SymbolID = 'S3'";
        // Has neither a document nor a definition, so it has no columns; that is the state in
        // which a view accepts another's definition.
        auto fresh = std::make_unique<GridView>();
        fresh->SetLanguage(language);
        fresh->resize(300, 120);
        fresh->show();
        PumpPending();
        // The drag carries an encoded id of the living source view, not its definition. The target
        // has to find the view by it, which is why a view that has gone cannot be dropped.
        const std::string id = LiveObjects::Encode(source->LiveIdOf());
        const std::uint32_t mainView = RegisterClipboardFormat("_MainView");

        // Another program's bytes (not made by this process's drag) and a gone view.
        std::unique_ptr<QMimeData> foreign(MakeMimeData({{mainView, id}}));
        // The same id that works below is refused here because of how the data was made:
        // MakeMimeData leaves out the sign of this process's own drag. Symbols, in contrast, are
        // taken from such data too.
        EXPECT_EQ(SendDragOver(fresh.get(), foreign.get(), {5, 5}, DROPEFFECT_COPY), 0);
        EXPECT_FALSE(SendDrop(fresh.get(), foreign.get(), {5, 5}, DROPEFFECT_COPY).performed);
        {
            auto gone = std::make_unique<GridView>();
            // The id is taken while the view lives and dropped after it is destroyed. The data is
            // made as an own drag, so the missing view is the sole ground for refusing it.
            const std::string goneId = LiveObjects::Encode(gone->LiveIdOf());
            gone.reset();
            std::unique_ptr<QMimeData> stale(MakeDragData({{mainView, goneId}}));
            EXPECT_FALSE(SendDrop(fresh.get(), stale.get(), {5, 5}, DROPEFFECT_COPY).performed);
        }
        EXPECT_EQ(fresh->List().GetColumnCount(), 0);

        std::unique_ptr<QMimeData> own(MakeDragData({{mainView, id}}));
        EXPECT_EQ(SendDragOver(fresh.get(), own.get(), {5, 5}, DROPEFFECT_COPY), DROPEFFECT_COPY);
        EXPECT_TRUE(SendDrop(fresh.get(), own.get(), {5, 5}, DROPEFFECT_COPY).performed);
        // The definition arrives whole: three columns, and the rows S1 and S3 that the source's
        // filter lets through.
        EXPECT_EQ(fresh->List().GetColumnCount(), 3);
        EXPECT_EQ(Column0(fresh.get()), (std::vector<std::string>{"S1", "S3"}));
        fresh->setLayoutDirection(IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight);
        Shot(fresh.get(), std::string("view-dropped-") + qebtest::LanguageTag(language));
        // A view with columns ignores another definition.
        GridView* other = View("FreshQuotes", language, "SymbolID = 'S2'");
        std::unique_ptr<QMimeData> again(MakeDragData({{mainView, id}}));
        // Even a genuine drag is refused once the view has columns, so a drop cannot overwrite a
        // view already set up.
        EXPECT_FALSE(SendDrop(other, again.get(), {5, 5}, DROPEFFECT_COPY).performed);
        EXPECT_EQ(other->Core().Definition().filter, "SymbolID = 'S2'");
        views.clear();
    }
}

TEST_F(GridActionsTest, ShiftDropOfSymbolsLinksTheTargetToItsSource) {
    Quotes q("ShiftQuotes");
    GridView* source = View("ShiftQuotes");
    GridView* target = View("ShiftQuotes", Language::English, "SymbolID = 'S1'");
    target->Core().Definition().symbolMode = 1;
    QWidget* to = target;
    DragRoute route(&to);
    // Set before the drag and put back right after it, because the value is static and would make
    // the drags of later tests link their views too.
    DragRoute::modifiers = Qt::ShiftModifier;
    Select(source, {1});
    source->BeginDrag(1, {});
    DragRoute::modifiers = Qt::NoModifier;
    EXPECT_EQ(target->Links().Masters(), std::vector<std::uint32_t>{source->Handle()});
    EXPECT_EQ(source->Links().Followers(), std::vector<std::uint32_t>{target->Handle()});
    // Shows that the link works and is not just recorded: no second drag is needed for the target
    // to move to S3.
    Select(source, {2});
    EXPECT_EQ(Column0(target), std::vector<std::string>{"S3"});
}

// Rows chosen as a user chooses them (Ctrl and Shift clicks); every action on "the selected
// rows" takes them all.
TEST_F(GridActionsTest, ActionsOnTheSelectedRowsTakeEveryChosenRow) {
    Quotes q("ChosenQuotes");
    const std::uint32_t ats = RegisterClipboardFormat("CnumCucode");
    // The clicks in the order made, and the symbols expected in the order of the rows. The last
    // choice clicks row 2 first and still expects S1, S2, S3.
    struct Choice {
        const char* name;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
        std::vector<std::string> symbols;
    };
    const std::vector<Choice> choices = {
        {"two with ctrl", {{0, {}}, {2, Qt::ControlModifier}}, {"S1", "S3"}},
        {"three with shift", {{0, {}}, {2, Qt::ShiftModifier}}, {"S1", "S2", "S3"}},
        {"three with ctrl",
         {{2, {}}, {0, Qt::ControlModifier}, {1, Qt::ControlModifier}},
         {"S1", "S2", "S3"}},
    };
    struct Action {
        const char* name;
        // What the action gave out, for the chosen rows.
        std::function<std::string(GridView*)> run;
    };
    // Each one returns the text it gave out, a server line or the drag data, so one check serves
    // them all. An action that sent nothing returns an empty text and fails for the chosen
    // symbols.
    const std::vector<Action> actions = {
        {"allow selected",
         [this](GridView* v) {
             services.sent.clear();
             v->Actions().OnPassSelected(true);
             return services.sent.empty() ? std::string() : services.sent.back();
         }},
        {"stop selected",
         [this](GridView* v) {
             services.sent.clear();
             v->Actions().OnPassSelected(false);
             return services.sent.empty() ? std::string() : services.sent.back();
         }},
        {"drag", [ats](GridView* v) { return v->Drops().DragPayloads().at(ats); }},
    };
    for (const Choice& c : choices) {
        GridView* v = View("ChosenQuotes");
        ASSERT_EQ(Column0(v), (std::vector<std::string>{"S1", "S2", "S3"}));
        for (const auto& [row, mods] : c.clicks) {
            QRect r;
            ASSERT_TRUE(v->List().GetItemRect(row, r));
            // Clicks in the middle of the row as drawn, so the list's own handling of Ctrl and
            // Shift makes the selection, not the item state set by Select.
            QTest::mouseClick(v->List().viewport(), Qt::LeftButton, mods, r.center());
        }
        EXPECT_EQ(v->SelectedSymbols(), c.symbols) << c.name;
        for (const Action& a : actions) {
            const std::string out = a.run(v);
            for (const std::string s : {"S1", "S2", "S3"}) {
                // Checked both ways: a chosen symbol must be in the text, and one not chosen must
                // be missing. Searching for the bare id works because no id here is part of
                // another.
                const bool chosen =
                    std::find(c.symbols.begin(), c.symbols.end(), s) != c.symbols.end();
                EXPECT_EQ(out.find(s) != std::string::npos, chosen)
                    << a.name << " / " << c.name << ": " << out;
            }
        }
    }
}

TEST_F(GridActionsTest, ADragCarriesTheSemicolonFormOnlyInQuarnixMode) {
    Quotes q("QuarnixQuotes");
    GridView* source = View("QuarnixQuotes", Language::English, "SymbolID In ('S1','S3')");
    Select(source, {0});
    const std::uint32_t semicolons = RegisterClipboardFormat("Quarnix");
    const std::uint32_t ats = RegisterClipboardFormat("CnumCucode");
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Asked for each drag anew, so the same view gives both results. The form with '@' is
        // there in either mode, and the one with semicolons is added beside it, not in its place.
        services.quarnix = on;
        const auto payloads = source->Drops().DragPayloads();
        EXPECT_EQ(payloads.at(ats), "S1@");
        EXPECT_EQ(payloads.count(semicolons), on ? 1u : 0u);
        if (on) {
            EXPECT_EQ(payloads.at(semicolons), "S1;");
        }
    }
}

TEST_F(GridActionsTest, TheDeleteTargetTakesTheDraggedSymbolsOutOfTheSourcesList) {
    Quotes q("DeleteQuotes");
    GridView* source = View("DeleteQuotes", Language::English, "SymbolID In ('S1','S2','S3')");
    Window frame; // the main frame's delete target on a window of its own
    frame.resize(200, 100);
    frame.show();
    TDelDropTarget target;
    // The target takes drops once it is registered on a window. It is declared after the window,
    // so it is destroyed before it.
    ASSERT_TRUE(target.Register(&frame));
    QWidget* to = &frame;
    DragRoute route(&to);

    Select(source, {1});
    source->BeginDrag(1, {});
    EXPECT_EQ(DragRoute::effect, DROPEFFECT_DELETE);
    EXPECT_TRUE(DragRoute::performed);
    // The filter is checked after the queue has been pumped, so the removal may be done after the
    // drag itself has ended.
    PumpPending();
    EXPECT_EQ(source->Core().Definition().filter, "SymbolID In ('S1','S3')");
    EXPECT_EQ(Column0(source), (std::vector<std::string>{"S1", "S3"}));
    // The row numbers follow the shorter list: row 1 was S2 before and is S3 now.
    Select(source, {1});
    source->BeginDrag(1, {});
    PumpPending();
    EXPECT_EQ(source->Core().Definition().filter, "SymbolID In ('S1')");
    Select(source, {0});
    source->BeginDrag(0, {});
    PumpPending();
    // Taking out the last symbol does not leave an empty list or an empty filter, which would show
    // all rows, but the condition that matches nothing and that a later drop can replace.
    EXPECT_EQ(source->Core().Definition().filter, "SymbolID = '0'");
    EXPECT_TRUE(Column0(source).empty());

    // A view whose filter is no symbol list offers nothing to delete.
    GridView* plain = View("DeleteQuotes", Language::English, "SymbolID = 'S1'");
    Select(plain, {0});
    plain->BeginDrag(0, {});
    // The last drag left DELETE in this static, so NONE shows that the loop did run and the target
    // refused.
    EXPECT_EQ(DragRoute::effect, DROPEFFECT_NONE);
    PumpPending();
    EXPECT_EQ(plain->Core().Definition().filter, "SymbolID = 'S1'");
}

} // namespace
} // namespace olbem
