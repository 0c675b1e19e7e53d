// Views opened from a grid view and by the application, offscreen, over small registered
// tables: the order views, the symbol views against stand-in templates, the news page, the
// symbol-list views and copies, and the allow and stop lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPointer>

#include "platform/core/EventLoop.h"
#include "platform/core/KeyStore.h"
#include "platform/core/Text.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/GridDocument.h"
#include "workstation/shell/GridOpeners.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/GridActionsForTest.h"
#include "workstation/shell/tests/MemoryTable.h"
#include "workstation/shell/tests/ShownMainFrame.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/SymbolFilters.h"

namespace olbem {
namespace {

using platform::Language;

using platform::gui::Document;

// Stored as X's Arb_Name in SetUp, so Arabic captions in the tests below must end in it byte for
// byte.
const std::string kArabicName = "\xD8\xA5\xD8\xB9\xD9\x85\xD8\xA7\xD8\xB1"; // "Emaar" in Arabic

// The web-page template's view until the browser view exists.
class FakeWebView : public platform::gui::View, public WebPageView {
public:
    // Both fields start at 0, and the news page is expected to pass 1 and -1, so a call that never
    // came shows up in the test.
    void SetBars(int tool, int menu) override {
        toolBar = tool;
        menuBar = menu;
    }
    void NavigateTo(const std::string& a) override { address = a; }
    int toolBar = 0, menuBar = 0;
    // The start value is not a possible page address: it tells a view that was never sent anywhere
    // from one sent to the empty address, which the news test expects when no page is set.
    std::string address = "(none)";
};

// The order book of two symbols, both sides, one deleted order.
struct OrderBook {
    OrderBook() {
        t.name = "Orders";
        const char* names[] = {"OrderNumber", "Time",      "Volume", "Price",
                               "SymbolID",    "OrderType", "Deleted"};
        // Time and SymbolID get 0, like the text columns of SymbolInfo in SetUp, and the rest get
        // 1. Price has to sort as a number: compared as text, 9.9 would come above 10.1 in the buy
        // view's downward order.
        for (int i = 0; i < 7; ++i)
            t.AddColumn(i, names[i], i == 1 || i == 4 ? 0 : 1);
        t.Register();
        // The rows are picked so that each part of the order views' filter and sorting matters.
        // Orders 1 and 2 share the price 10.5, so volume alone decides between them; order 6 is
        // deleted and order 7 belongs to Y, so neither may appear. For X that leaves 3, 2, 1 on
        // the sell side and 5, 4 on the buy side.
        struct Row {
            const char *key, *time, *volume, *price, *symbol, *type, *deleted;
        } rows[] = {
            {"1", "10:00", "100", "10.5", "X", "0", "0"},
            {"2", "10:01", "300", "10.5", "X", "0", "0"},
            {"3", "10:02", "50", "10.2", "X", "0", "0"},
            {"4", "10:03", "70", "9.9", "X", "1", "0"},
            {"5", "10:04", "80", "10.1", "X", "1", "0"},
            {"6", "10:05", "90", "9.0", "X", "0", "1"},
            {"7", "10:06", "10", "1.0", "Y", "0", "0"},
        };
        // A record is written as "column number=value;" pairs under its key. Order 3 becomes
        // "0=3;1=10:02;2=50;3=10.2;4=X;5=0;6=0;" under key "3". The numbers must match the
        // positions in names above.
        for (const Row& r : rows)
            t.WriteRec(r.key, std::string("0=") + r.key + ";1=" + r.time + ";2=" + r.volume +
                                  ";3=" + r.price + ";4=" + r.symbol + ";5=" + r.type +
                                  ";6=" + r.deleted + ";");
    }
    kelmora::MemTable t;
};

// Gives each test its own application, shown main frame and openers, with one known symbol X and
// one grid template. Lines meant for the server end up in m_sent, so tests compare what would be
// sent without a connection.
class GridOpenersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made, so this precedes the
        // main frame.
        platform::gui::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
        // The loop is a member of the fixture, so TearDown has to clear this pointer before the
        // loop is destroyed.
        platform::EventLoop::SetCurrent(&m_loop);
        m_frame = test::ShownMainFrame(m_app, 900, 600);
        // Loading comes before the lookup below, whose result is used without a null check.
        m_app.Tables().Load(nullptr);
        kelmora::MemTable* s = m_app.Tables().Table("SymbolInfo");
        s->AddColumn(0, "SymbolID", 0);
        s->AddColumn(1, "Eng_Name", 0);
        s->AddColumn(2, "Arb_Name", 0);
        // The part before the bar is the record's key, the rest its fields by column number: ID X,
        // English name Emaar, then the Arabic name. Captions checked later are built from these
        // two names.
        m_app.AddSymbolRecord("X|0=X;1=Emaar;2=" + kArabicName + ";");
        m_docs = std::make_unique<AppDocuments>(m_app);
        // The lambda reads m_frame at each call, so it follows the member instead of keeping a
        // pointer to a frame that TearDown has already destroyed.
        m_docs->SetMainFrameSource([this] { return m_frame.get(); });
        // The tests rely on this template in two ways: opening "Olbem" gives a document of it, and
        // Templates()[0] is used to count its documents or find the newest. A template added ahead
        // of it would break the second.
        m_docs->AddTemplate(std::make_unique<TMultiDocTemplate>(
            129, [] { return std::make_unique<GridDocument>(); }, nullptr,
            [] { return new GridDocView; }));
        m_openers = std::make_unique<GridOpeners>(m_app, *m_docs);
        // Answering 1 tells the caller that the line went out; the line itself is kept in order of
        // sending.
        m_openers->GetServices().sendToServer = [this](const std::string& line) {
            m_sent.push_back(line);
            return 1;
        };
        // Read through the fixture on each call, so a test can change m_passFlags between two
        // commands without building the openers again.
        m_openers->GetServices().passFlags = [this] { return m_passFlags; };
    }
    // The order matters: the openers were built on m_docs and go first, then the frame with the
    // views shown in it, then the documents. The loop stays current until all of them are gone,
    // since their destruction may still use it.
    void TearDown() override {
        m_openers.reset();
        m_frame.reset();
        m_docs.reset();
        platform::EventLoop::SetCurrent(nullptr);
    }
    // A stand-in template for a view that arrives later: a plain grid view.
    void AddGridStandIn(int id) {
        // With null for the document factory, the template supplies just the view; the tests then
        // look at what the opener wrote into that view.
        m_docs->AddTemplate(
            std::make_unique<TMultiDocTemplate>(id, nullptr, nullptr, [] { return new GridView; }));
    }
    // In sight or not.
    static std::string Text(GridView* view, int row, int column) {
        // Goes through the view's core and not the list widget, so a row scrolled out of the
        // window can be read too.
        std::string t;
        view->Core().ItemText(row, column, t);
        return t;
    }
    // What the user sees of a view's frame: its sub-window in the document area.
    static QWidget* Outer(GridView* view) {
        platform::gui::MDIChildWnd* frame = view->ParentFrame();
        // A frame that has no sub-window stands for itself, so the result can be grabbed or
        // deleted in either case.
        return frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
    }
    std::string Shot(const std::string& name) {
        // Creating a directory that already exists is not an error, so each screenshot may ask for
        // it.
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        return std::string(QEB_SHOTS_DIR) + "/" + name + ".png";
    }

    platform::ManualLoop m_loop;
    COlbemApp m_app;
    std::unique_ptr<platform::gui::MDIFrameWnd> m_frame;
    std::unique_ptr<AppDocuments> m_docs;
    std::unique_ptr<GridOpeners> m_openers;
    std::vector<std::string> m_sent;
    // Bit 2 takes stream 1 out of the allow and stop lines; 0 leaves all three streams in.
    int m_passFlags = 0;
};

// The split is at the first bar: English takes what is before it, Arabic all that follows, so
// "A|B|C" gives "B|C" in Arabic. An empty Arabic half falls back to the English one ("Market|"
// gives "Market"), while a bar in first place does not split at all ("|Arab" stays whole). The
// marker "_NoCaption_" and an empty caption yield no title.
TEST(GridCaptions, TheTitleIsTheInterfaceLanguagesHalf) {
    struct Case {
        const char* caption;
        Language language;
        const char* title; // null: the title is left alone
    };
    constexpr Language En = Language::English, Ar = Language::Arabic;
    const Case cases[] = {
        {"Quotes", En, "Quotes"},     {"Quotes", Ar, "Quotes"},  {"Eng|Arab", En, "Eng"},
        {"Eng|Arab", Ar, "Arab"},     {"|Arab", Ar, "|Arab"},    {"_NoCaption_", En, nullptr},
        {"_NoCaption_", Ar, nullptr}, {"", En, nullptr},         {"A|B|C", Ar, "B|C"},
        {"Market|", Ar, "Market"},    {"Market|", En, "Market"},
    };
    for (const Case& c : cases) {
        const auto title = CaptionTitle(c.caption, c.language);
        if (c.title)
            EXPECT_EQ(title.value_or("(none)"), c.title) << c.caption << " " << c.language;
        else
            EXPECT_FALSE(title) << c.caption;
    }
}

TEST_F(GridOpenersTest, ACaptionSetsTheDocumentTitleUnlessItIsNone) {
    GridView* view = m_openers->DuplicateAll(
        *static_cast<GridView*>(m_docs->OpenByDocName("Olbem", true)->Views().front()));
    ASSERT_NE(view, nullptr);
    view->SetCaptionText("Quotes|Arab", Language::English);
    EXPECT_EQ(view->GetDocument()->GetTitle(), "Quotes");
    // The marker is stored as the view's caption but gives no title, so the document keeps the one
    // set before.
    view->SetCaptionText("_NoCaption_", Language::Arabic);
    EXPECT_EQ(view->GetDocument()->GetTitle(), "Quotes");
    EXPECT_EQ(view->CaptionText(), "_NoCaption_");
}

// The side argument runs opposite to the OrderType column: side 1 is sell and filters on OrderType
// 0, side 0 is buy and filters on OrderType 1. Swapping either one alone would show the other
// side's orders under the wrong caption.
TEST_F(GridOpenersTest, OrderViewsOfBothSidesInBothLanguages) {
    OrderBook book;
    struct Case {
        int side;
        Language language;
        const char* filter;
        const char* order;
        const char* caption;
        std::vector<std::string> prices; // the rows as shown
        std::vector<std::string> volumes;
        std::uint32_t volumeBack, priceBack;
    } cases[] = {
        {1,
         Language::English,
         "SymbolID = 'X' And OrderType = 0 And Deleted = 0",
         "Price, Volume Desc",
         "All Sell Orders of Emaar",
         {"10.20", "10.50", "10.50"},
         {"50", "300", "100"},
         0xFEDE8B,
         0xFEFFD7},
        {0,
         Language::Arabic,
         "SymbolID = 'X' And OrderType = 1 And Deleted = 0",
         "Price Desc, Volume Desc",
         "All Buy Orders of Emaar",
         {"10.10", "9.90"},
         {"80", "70"},
         0xB6FD97,
         0xE4FEE0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // A bare view with no table or document is enough as the source, because what the new view
        // is checked to take from it is the language.
        GridView source;
        source.SetLanguage(c.language);
        GridView* view = m_openers->OpenOrdersView(source, "X", c.side);
        ASSERT_NE(view, nullptr);
        const ViewDefinition& def = view->Core().Definition();
        EXPECT_EQ(def.table, "Orders");
        EXPECT_EQ(def.filter, c.filter);
        EXPECT_EQ(def.orderBy, c.order);
        EXPECT_EQ(def.symbolMode, 1);
        EXPECT_EQ(def.followedSymbol, "X");
        EXPECT_TRUE(view->Drops().RefusesDrops());
        EXPECT_EQ(view->Language(), c.language);
        // The caption carries both languages around one bar whatever the view's language, so both
        // halves are checked in each case.
        EXPECT_EQ(def.title.caption.substr(0, def.title.caption.find('|')), c.caption);
        EXPECT_EQ(
            def.title.caption.substr(def.title.caption.find('|') + 1),
            std::string(c.side == 1
                            ? "\xD8\xAC\xD9\x85\xD9\x8A\xD8\xB9 \xD8\xB9\xD8\xB1\xD9\x88\xD8\xB6 "
                            : "\xD8\xAC\xD9\x85\xD9\x8A\xD8\xB9 "
                              "\xD8\xB7\xD9\x84\xD8\xA8\xD8\xA7\xD8\xAA ") +
                kArabicName);
        // The four columns.
        ASSERT_EQ(def.columns.size(), 4u);
        const char* fields[] = {"OrderNumber", "Time", "Volume", "Price"};
        const char* formats[] = {"12ld", "s", "12ld", "0.2f"};
        const int types[] = {7, 10, 7, 7};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(def.columns[i]->m_field, fields[i]);
            EXPECT_EQ(def.columns[i]->m_format, formats[i]);
            EXPECT_EQ(def.columns[i]->m_type, types[i]);
            EXPECT_EQ(def.columns[i]->m_width, 96);
            EXPECT_EQ(def.columns[i]->m_textColor, 0u);
        }
        // Order number and time take the application's default colours for columns 0 and 1; volume
        // and price have colours of their own that differ by side.
        EXPECT_EQ(def.columns[0]->m_backColor, m_app.GetDefaultColor(0));
        EXPECT_EQ(def.columns[1]->m_backColor, m_app.GetDefaultColor(1));
        EXPECT_EQ(def.columns[2]->m_backColor, c.volumeBack);
        EXPECT_EQ(def.columns[3]->m_backColor, c.priceBack);
        ASSERT_EQ(view->List().GetColumnCount(), 4);
        platform::gui::ListColumn head;
        // Column 3 is the price; its heading must be in the view's language even though the
        // interface language stays English.
        ASSERT_TRUE(view->List().GetColumn(3, head));
        EXPECT_EQ(head.text,
                  IsArabic(c.language) ? "\xD8\xA7\xD9\x84\xD8\xB3\xD8\xB9\xD8\xB1" : "Price");
        // Sorted by price (up for sell, down for buy), then by volume downward.
        ASSERT_EQ(view->List().GetRowCount(), int(c.prices.size()));
        // For the sell side the prices rise from 10.20 to 10.50, and the two orders at 10.50 come
        // with volume 300 before 100. The volume format pads to a width of 12, so blanks are
        // trimmed before comparing; "0.2f" turns the stored 10.5 into "10.50".
        for (std::size_t r = 0; r < c.prices.size(); ++r) {
            EXPECT_EQ(Text(view, int(r), 3), c.prices[r]) << r;
            EXPECT_EQ(platform::TrimBlanks(Text(view, int(r), 2)), c.volumes[r]) << r;
        }
        // Lets pending layout and paint events run, so the picture shows the filled view.
        platform::gui::PumpPending();
        ASSERT_NE(view->ParentFrame(), nullptr);
        EXPECT_TRUE(platform::gui::GrabToPng(
            Outer(view), Shot(std::string("orders-") + qebtest::LanguageTag(c.language))));
    }
}

TEST_F(GridOpenersTest, ASymbolTheFilterCannotQuoteOpensNothing) {
    AddGridStandIn(155);
    AddGridStandIn(149);
    AddGridStandIn(164);
    GridView source;
    const std::size_t documents = m_docs->Templates()[0]->Documents().size();
    for (const char* symbol : {"X' Or '1'='1", "", "A\nB"}) {
        EXPECT_EQ(m_openers->OpenOrdersView(source, symbol, 1), nullptr);
        EXPECT_EQ(m_openers->OpenFullQuoteView(symbol, Language::English), nullptr);
        EXPECT_EQ(m_openers->OpenHistoryView(symbol, Language::English), nullptr);
        EXPECT_EQ(m_openers->OpenTradesView(symbol, Language::English), nullptr);
    }
    EXPECT_EQ(m_docs->Templates()[0]->Documents().size(), documents);
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(GridOpenersTest, SymbolViewsAgainstStandInTemplates) {
    // Without their templates nothing opens.
    EXPECT_EQ(m_openers->OpenFullQuoteView("X", Language::English), nullptr);
    // A missing template must also stop the history request: sending it would bring a reply with
    // no view to take it, which is why m_sent is checked to be empty below.
    EXPECT_EQ(m_openers->OpenHistoryView("X", Language::English), nullptr);
    EXPECT_EQ(m_openers->OpenTradesView("X", Language::English), nullptr);
    EXPECT_TRUE(m_sent.empty());
    AddGridStandIn(155);
    AddGridStandIn(149);
    AddGridStandIn(164);

    GridView* quote = m_openers->OpenFullQuoteView("X", Language::Arabic);
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(quote->Core().Definition().table, "SymbolMarketStats");
    EXPECT_EQ(quote->Core().Definition().filter, "SymbolID = 'X'");
    // The full quote is captioned with the name in the language asked for, with no bar. The
    // history view further down carries both names, and its document title picks the half of the
    // interface language.
    EXPECT_EQ(quote->CaptionText(), kArabicName);
    TListVisuals looks;
    quote->List().GetVisuals(looks);
    EXPECT_EQ(looks.ownColors, 1);

    GridView* history = m_openers->OpenHistoryView("X", Language::English);
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(m_sent.size(), 1u);
    ASSERT_NE(history->ListCommands().HistoryRequest(), nullptr);
    // The request carries the ID of the view's own request object, which is what ties the server's
    // reply to this view.
    EXPECT_EQ(m_sent[0], "Graph?" +
                             std::to_string(history->ListCommands().HistoryRequest()->GetId()) +
                             "|X|51");
    EXPECT_EQ(history->Core().Definition().filter, "SymbolID = 'X'");
    EXPECT_EQ(history->CaptionText(), "Emaar|" + kArabicName);
    EXPECT_EQ(history->GetDocument()->GetTitle(), "Emaar"); // the interface is English
    // Its request goes with the view.
    const long id = history->ListCommands().HistoryRequest()->GetId();
    // QPointer turns null when its object is destroyed, so it shows that deleting the frame took
    // the view with it. The sink lookup then shows that the request is no longer registered, so a
    // late reply finds no target.
    QPointer<GridView> closing(history);
    delete Outer(history); // the frame closed
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(FindSink(id), nullptr);

    GridView* trades = m_openers->OpenTradesView("X", Language::English);
    ASSERT_NE(trades, nullptr);
    EXPECT_EQ(trades->Core().Definition().filter, "SymbolID = 'X'");
    EXPECT_EQ(trades->CaptionText(), "Emaar");
    EXPECT_EQ(trades->Language(), Language::English);
}

TEST_F(GridOpenersTest, TheNewsPageTakesTheSymbolIntoItsOnePlaceholder) {
    EXPECT_EQ(m_openers->OpenCompanyNewsPage("12"), nullptr); // no web-page template
    m_docs->AddTemplate(
        std::make_unique<TMultiDocTemplate>(150, nullptr, nullptr, [] { return new FakeWebView; }));
    // Parameter 11 holds the page address in scrambled form, so the test scrambles it the same
    // way; the resulting bytes are converted from code page 1256 because the parameter is set as
    // text.
    std::string scrambled;
    StrScrambler().EncodeTimed("https://news.example/p?sym=%s&x=100%25", scrambled);
    m_app.SetParam("11=" + platform::FromCp1256(scrambled));
    // The symbol contains a blank and an ampersand on purpose: unescaped, the ampersand would
    // start a new query parameter. It becomes "12%20%26a", while the "%25" already in the address
    // must come through unchanged, so the address cannot simply be used as a printf format.
    auto* page = dynamic_cast<FakeWebView*>(m_openers->OpenCompanyNewsPage("12 &a"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->address, "https://news.example/p?sym=12%20%26a&x=100%25");
    EXPECT_EQ(page->toolBar, 1);
    EXPECT_EQ(page->menuBar, -1);
    // The unset marker and no login: an empty address.
    m_app.SetParam(std::string("11=") + kUnsetNewsPage);
    // This is a new view whose address began as "(none)", so the empty string proves that it was
    // told to navigate.
    page = dynamic_cast<FakeWebView*>(m_openers->OpenCompanyNewsPage("12"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->address, "");
}

TEST_F(GridOpenersTest, AllOrdersIsAskedOncePerSymbol) {
    struct Sending : GridActionServices {
        std::vector<std::string>* sent = nullptr;
        int SendToServer(const std::string& text) override {
            sent->push_back(text);
            return 1;
        }
    } services;
    // A local struct cannot reach the fixture's members by itself, so it is handed the list to
    // write to.
    services.sent = &m_sent;
    // Starts with a fresh order watch. The watch outlives a single test, so an X asked for earlier
    // in the same process would make the first call below return 0.
    const test::GridActionsForTest installed(services);
    EXPECT_EQ(RequestAllOrders("X"), 1);
    EXPECT_EQ(RequestAllOrders("X"), 0);
    EXPECT_EQ(RequestAllOrders("Y"), 1);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"AllOrders:X|3", "AllOrders:Y|3"}));
}

// The user's symbol lists as the market tables hold them.
struct Lists {
    // Lists and their members live in two tables: WsList has one row for each list with its names,
    // WsListDef one row for each member, pointing back through List_id.
    Lists() {
        lists.name = "WsList";
        lists.AddColumn(0, "ID", 1);
        lists.AddColumn(1, "Name_Eng", 0);
        lists.AddColumn(2, "Name_Arab", 0);
        lists.Register();
        defs.name = "WsListDef";
        defs.AddColumn(0, "ID", 1);
        defs.AddColumn(1, "List_id", 1);
        defs.AddColumn(2, "isin", 0);
        defs.Register();
    }
    void List(int id, const std::string& name, const std::string& arabic = "") {
        lists.WriteRec(std::to_string(id),
                       "0=" + std::to_string(id) + ";1=" + name + ";2=" + arabic + ";");
    }
    // The row key comes from a running counter and not from the list ID, so several members of one
    // list do not overwrite each other: A and B of list 4 get keys 1 and 3 in the fixture below.
    void Member(int id, const std::string& symbol) {
        const std::string key = std::to_string(++rows);
        defs.WriteRec(key, "0=" + key + ";1=" + std::to_string(id) + ";2=" + symbol + ";");
    }
    kelmora::MemTable lists, defs;
    int rows = 0;
};

// D is in another sector than A, B and C, so it would show up if a view lost the source's filter
// "Sector_ID = 5".
struct Quotes : test::MemoryTable {
    Quotes()
        : MemoryTable("ListQuotes", {"SymbolID", "Sector_ID"},
                      {{"A", "5"}, {"B", "5"}, {"C", "5"}, {"D", "6"}}, 1) {}
};

// A command's distance from the first command of its range is the list's position. 3016 less 3001
// is position 15, whose ID is 15 * 7 = 105. The menu takes 100 lists, so 3100 is the last one (99
// * 7 = 693). 3101 lies past the "from list" range and is at the same time the first "allow"
// command, which is why the range has to be passed in.
TEST(GridListItems, ListsAreNumberedByPosition) {
    std::vector<SymbolLists::List> many;
    // IDs in steps of 7 differ from the positions after the first entry, so mixing up the two
    // fails.
    for (int i = 0; i < 150; ++i)
        many.push_back({i * 7, "L" + std::to_string(i), {}});
    ListMenuItems items;
    items.Fill(many);
    EXPECT_EQ(items.Lists().size(), 100u);
    struct Case {
        std::uint32_t first, command;
        std::optional<int> list;
    } cases[] = {
        {res::CmdFromListFirst, 3001, 0},
        {res::CmdFromListFirst, 3016, 105},
        {res::CmdFromListFirst, 3100, 693},
        {res::CmdFromListFirst, 3101, std::nullopt},
        {res::CmdAllowListFirst, 3101, 0},
        {res::CmdStopListFirst, 3204, 21},
        {res::CmdStopListFirst, 3200, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(items.ListIdOf(c.first, c.command), c.list) << c.command;
}

// The sign after the stream number says allow or stop, and the target is "*" or "@" with a list
// ID. Bit 2 of the flags drops stream 1, bit 1 changes nothing, so flags 3 give the same streams
// as flags 2.
TEST(GridPassLines, OneLinePerStreamWithoutStreamOneWhileMarketByPriceIsOn) {
    struct Case {
        bool allow;
        std::string target;
        int flags;
        std::vector<std::string> lines;
    } cases[] = {
        {true, "*", 0, {"Pass:1 +*", "Pass:8 +*", "Pass:9 +*"}},
        {true, "*", 2, {"Pass:8 +*", "Pass:9 +*"}},
        {true, "*", 1, {"Pass:1 +*", "Pass:8 +*", "Pass:9 +*"}}, // the all-trades bit alone
        {false, "@4", 0, {"Pass:1 -@4", "Pass:8 -@4", "Pass:9 -@4"}},
        {false, "@4", 3, {"Pass:8 -@4", "Pass:9 -@4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassLines(c.allow, c.target, c.flags), c.lines) << c.target << c.flags;
    // A member that cannot be quoted is left out while the others stay. With no members the
    // condition is still written, and its empty set matches no row; dropping it would show the
    // whole market.
    EXPECT_EQ(ListCondition({"A", "B'); X", "C"}), "SymbolID in ('A','C')");
    EXPECT_EQ(ListCondition({}), "SymbolID in ()");
}

class GridListCommandsTest : public GridOpenersTest {
protected:
    void SetUp() override {
        GridOpenersTest::SetUp();
        // The members of the two lists are added in turn, so a view of one list is right only if
        // members are picked by List_id and not by their place in the table.
        m_lists.List(4, "Banks", "بنوك");
        m_lists.List(140, "Mills"); // past the range a list ID would reach
        m_lists.Member(4, "A");
        m_lists.Member(140, "C");
        m_lists.Member(4, "B");
        m_source = static_cast<GridView*>(m_docs->OpenByDocName("Olbem", true)->Views().front());
        ViewDefinition& def = m_source->Core().Definition();
        def.table = "ListQuotes";
        def.filter = "Sector_ID = 5";
        def.orderBy = "SymbolID Desc";
        def.columns.push_back(std::make_unique<ColumnDef>(0, "Symbol|Arab", "SymbolID"));
        def.columns.push_back(std::make_unique<ColumnDef>(1, "Sector|Arab", "Sector_ID"));
        def.listState.columns = 2;
        // The definition is edited in place, so it has to be applied before the query can use the
        // table, filter and columns set above.
        m_source->ApplyDefinition();
        ASSERT_TRUE(m_source->OpenQuery());
        // List commands find their list through these items, so they must be filled before a
        // command is run: position 0 is Banks (4), position 1 is Mills (140).
        m_source->ListCommands().Items().Fill(MarketSymbolLists().Lists());
    }
    // If a command opened nothing, this returns an older view, possibly the source itself, so
    // tests compare it with m_source or count the documents.
    GridView* Newest() {
        auto docs = m_docs->Templates()[0]->Documents();
        return static_cast<GridView*>(docs.back()->Views().front());
    }
    // Both tables are destroyed after TearDown has closed the views, so no open view outlives the
    // tables it reads.
    Lists m_lists;
    Quotes m_quotes;
    GridView* m_source = nullptr;
};

TEST_F(GridListCommandsTest, AListViewJoinsTheSourceFilterAndTakesTheListName) {
    EXPECT_TRUE(m_source->ExecuteCommand(res::CmdFromListFirst + 0));
    GridView* view = Newest();
    ASSERT_NE(view, m_source);
    // The list's condition is added to the source's filter with And, and the sort order is carried
    // over, which puts B ahead of A.
    EXPECT_EQ(view->Core().Definition().filter, "Sector_ID = 5 And SymbolID in ('A','B')");
    EXPECT_EQ(view->Core().Definition().orderBy, "SymbolID Desc");
    EXPECT_EQ(view->GetDocument()->GetTitle(), "Banks");
    ASSERT_EQ(view->List().GetRowCount(), 2);
    EXPECT_EQ(Text(view, 0, 0), "B");
    // The second list by position, whatever its ID.
    EXPECT_TRUE(m_source->ExecuteCommand(res::CmdFromListFirst + 1));
    // The source's own filter was left alone by the first command, otherwise the condition for A
    // and B would appear here as well.
    EXPECT_EQ(Newest()->Core().Definition().filter, "Sector_ID = 5 And SymbolID in ('C')");
    EXPECT_EQ(Newest()->GetDocument()->GetTitle(), "Mills");
    // Past the items nothing opens.
    const std::size_t documents = m_docs->Templates()[0]->Documents().size();
    m_source->ExecuteCommand(res::CmdFromListFirst + 2);
    EXPECT_EQ(m_docs->Templates()[0]->Documents().size(), documents);
    // A list unknown to WsList keeps the name "Test" and matches nothing.
    GridView* unknown = m_openers->OpenListView(*m_source, 77);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->Core().Definition().filter, "Sector_ID = 5 And SymbolID in ()");
    EXPECT_EQ(unknown->GetDocument()->GetTitle(), "Test");
}

// In Arabic a list view takes the list's Arabic name where the list has one.
TEST_F(GridListCommandsTest, AListViewInArabicTakesTheArabicNameWhereThereIsOne) {
    ASSERT_EQ(m_app.SwitchLanguage(), Language::Arabic);
    const struct {
        int list;
        const char* title;
    } cases[] = {{4, "بنوك"}, {140, "Mills"}, {77, "Test"}};
    // The cases go through the fallbacks in turn: a list with an Arabic name, one with just its
    // English name, and one that WsList does not hold.
    for (const auto& c : cases) {
        GridView* view = m_openers->OpenListView(*m_source, c.list);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetDocument()->GetTitle(), c.title) << c.list;
    }
    // Undoes the switch made at the start of the test.
    m_app.SwitchLanguage();
}

// A full copy keeps the filter and so the three rows of sector 5. An empty copy keeps the two
// columns but gets a filter on symbol '0', which matches none of A to D, leaving a grid ready for
// new symbols.
TEST_F(GridListCommandsTest, DuplicatesKeepTheColumns) {
    EXPECT_TRUE(m_source->ExecuteCommand(res::ID_MAIN_DUPLICATE_COPYALL));
    GridView* copy = Newest();
    EXPECT_EQ(copy->Core().Definition().filter, "Sector_ID = 5");
    EXPECT_EQ(copy->List().GetRowCount(), 3);
    EXPECT_TRUE(m_source->ExecuteCommand(res::ID_MAIN_DUPLICATE_EMPTY));
    GridView* empty = Newest();
    EXPECT_EQ(empty->Core().Definition().filter, "SymbolID = '0'");
    EXPECT_EQ(empty->GetDocument()->GetTitle(), "Empty");
    EXPECT_EQ(empty->CaptionText(), "Empty|فارغة");
    EXPECT_EQ(empty->List().GetColumnCount(), 2);
    EXPECT_EQ(empty->List().GetRowCount(), 0);
}

// List commands go by position and the lines by list ID: the second allow command sends "@140".
// The third is past the two lists in the menu and must send nothing, rather than a line with a
// wrong target.
TEST_F(GridListCommandsTest, AllowAndStopSendOneLinePerStream) {
    struct Case {
        std::uint32_t command;
        int flags;
        std::vector<std::string> lines;
    } cases[] = {
        {res::ID_ALLOW_ALL, 0, {"Pass:1 +*", "Pass:8 +*", "Pass:9 +*"}},
        {res::ID_ALLOW_ALL, 2, {"Pass:8 +*", "Pass:9 +*"}},
        {res::ID_STOP_ALL, 0, {"Pass:1 -*", "Pass:8 -*", "Pass:9 -*"}},
        {res::CmdStopListFirst + 0, 0, {"Pass:1 -@4", "Pass:8 -@4", "Pass:9 -@4"}},
        {res::CmdAllowListFirst + 1, 2, {"Pass:8 +@140", "Pass:9 +@140"}},
        {res::CmdAllowListFirst + 2, 0, {}},
    };
    for (const Case& c : cases) {
        // Lines pile up over the whole test, so each case starts from an empty record.
        m_sent.clear();
        m_passFlags = c.flags;
        m_source->ExecuteCommand(c.command);
        EXPECT_EQ(m_sent, c.lines) << c.command;
    }
}

} // namespace
} // namespace olbem
