// The history and all-orders lists follow one symbol at a time: what they ask the server for,
// their captions and filters.
#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/SymbolFilters.h"
#include "workstation/views/SymbolViews.h"
#include "workstation/views/ViewFile.h"

namespace olbem {
namespace {

using platform::Language;

// Records what the views send and answers with fixed results, so a test can compare the exact
// texts and their order. SendToServer reports 1 without contacting a server, and interfaceLanguage
// stays English unless a test changes it.
struct Services : GridActionServices {
    std::vector<std::string> sent;
    Language interfaceLanguage = Language::English;
    int SendToServer(const std::string& text) override {
        sent.push_back(text);
        return 1;
    }
    // The prefix depends on the language asked for, so a caption reveals which language its name
    // came from: id X gives "Bank X" in English and the Arabic word before X in Arabic.
    std::string SymbolName(const std::string& id, Language language) override {
        return (IsArabic(language) ? "\xD8\xA8\xD9\x86\xD9\x83 " : "Bank ") + id;
    }
    Language InterfaceLanguage() override { return interfaceLanguage; }
};

// Installs the recording services for each test and takes them away afterwards. The order watch is
// reset on both sides because what has already been asked for is remembered outside the views;
// without that, a test following X could find its request already made and send nothing.
class SymbolViews : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        SetGridActionServices(&services);
        ResetOrderWatch();
    }
    void TearDown() override {
        // The registered pointer is to a member of this fixture, so it must be cleared before the
        // fixture is destroyed.
        SetGridActionServices(nullptr);
        ResetOrderWatch();
    }
    Services services;
};

TEST_F(SymbolViews, AllOrdersFollowOneSymbolAndAskOncePerRun) {
    AllOrdersView a, b;
    std::string x = "X";
    a.FollowSymbol(kSelectedCode, x);
    EXPECT_EQ(a.Core().Definition().filter, "SymbolID = 'X'");
    EXPECT_EQ(a.Core().Definition().followedSymbol, "X");
    // The caption has two halves around the "|", and both carry the text in the view's current
    // language.
    EXPECT_EQ(a.CaptionText(), "All Orders for Bank X|All Orders for Bank X");
    EXPECT_EQ(services.sent, std::vector<std::string>{"AllOrders:X|3"});
    // The same symbol again, and another view on it: nothing more is asked.
    a.FollowSymbol(kSelectedCode, x);
    // View b has never followed X, so its silence shows that the requests already made are shared
    // between views and not kept per view.
    b.FollowSymbol(kSelectedCode, x);
    EXPECT_EQ(services.sent, std::vector<std::string>{"AllOrders:X|3"});
    // Arabic: the Arabic caption with the Arabic name.
    a.SetLanguage(Language::Arabic);
    // The last word is the same prefix that Services::SymbolName returns for Arabic, so the
    // caption must have asked for the name again in the new language.
    const std::string arabic =
        "\xD8\xAC\xD9\x85\xD9\x8A\xD8\xB9 \xD8\xB9\xD8\xB1\xD9\x88\xD8\xB6 "
        "\xD9\x88\xD8\xB7\xD9\x84\xD8\xA8\xD8\xA7\xD8\xAA \xD8\xA8\xD9\x86\xD9\x83 X";
    EXPECT_EQ(a.CaptionText(), arabic + "|" + arabic);
    // A quote in a symbol cannot end the filter's text.
    std::string odd = "A'B";
    a.FollowSymbol(kSelectedCode, odd);
    // The quote is doubled: A'B becomes 'A''B', which a filter reads as one text value.
    EXPECT_EQ(a.Core().Definition().filter, "SymbolID = 'A''B'");
}

// The totals pane follows like the all-orders list, titled by the symbol's name alone.
TEST_F(SymbolViews, TheTotalsPaneFollowsTitledByTheName) {
    GroupView totals;
    std::string x = "X";
    totals.FollowSymbol(kSelectedCode, x);
    EXPECT_EQ(totals.CaptionText(), "Bank X|Bank X");
    EXPECT_EQ(totals.Core().Definition().filter, "SymbolID = 'X'");
    EXPECT_EQ(services.sent, std::vector<std::string>{"AllOrders:X|3"});
    totals.SetLanguage(Language::Arabic);
    std::string y = "Y";
    // The pane is already Arabic when it moves to Y, so the new caption has to be built in Arabic
    // at once.
    totals.FollowSymbol(kSelectedCode, y);
    EXPECT_EQ(totals.CaptionText(), "\xD8\xA8\xD9\x86\xD9\x83 Y|\xD8\xA8\xD9\x86\xD9\x83 Y");
    // Exactly two requests: changing the language between them sent nothing.
    EXPECT_EQ(services.sent, (std::vector<std::string>{"AllOrders:X|3", "AllOrders:Y|3"}));
}

// A caption the pane made itself is rebuilt on a language switch, while one set by hand must stay.
// The renamed case therefore expects the same text in both languages.
TEST_F(SymbolViews, TheTotalsPanesOwnCaptionFollowsALanguageSwitchBothWays) {
    const std::string english = "Bank X|Bank X",
                      arabic = "\xD8\xA8\xD9\x86\xD9\x83 X|\xD8\xA8\xD9\x86\xD9\x83 X";
    struct Case {
        const char* what;
        Language start;
        std::string renamed; // empty: the caption it made
        std::string english, arabic;
    };
    const Case cases[] = {
        {"made in English", Language::English, "", english, arabic},
        {"made in Arabic", Language::Arabic, "", english, arabic},
        {"renamed", Language::English, "My X|My X", "My X|My X", "My X|My X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GroupView totals;
        totals.SetLanguage(c.start);
        std::string x = "X";
        totals.FollowSymbol(kSelectedCode, x);
        if (!c.renamed.empty())
            totals.SetCaptionText(c.renamed);
        const Language other = IsArabic(c.start) ? Language::English : Language::Arabic;
        // Switches away and then back, so a pane that started in either language is checked in
        // both directions.
        for (const Language now : {other, c.start}) {
            SCOPED_TRACE(now);
            totals.SetLanguage(now);
            EXPECT_EQ(totals.CaptionText(), IsArabic(now) ? c.arabic : c.english);
        }
    }
}

TEST_F(SymbolViews, AnAllOrdersFileTakesItsSymbolFromTheFilter) {
    struct Case {
        const char* filter;
        const char* symbol;
    } const cases[] = {
        {"SymbolID = 'X'", "X"},
        {"  SymbolID='Z' ", "Z"},
        {"'X'", ""}, // a quote at the very start is not the opening one
        {"SymbolID = X", ""},
        {"SymbolID = 'X", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // A filter that yields no symbol is compared as empty text.
        EXPECT_EQ(SymbolOfFilter(c.filter).value_or(""), c.symbol);
    }
    // Only the filter names the symbol here. followedSymbol is left unset before saving, so the X
    // found later must have been worked out from the filter's quoted text.
    ViewDefinition def;
    def.table = "Orders";
    def.filter = "SymbolID = 'X'";
    def.columns.push_back(std::make_unique<ColumnDef>(0, "Price|Price", "Price"));
    // Kept equal to the number of columns pushed above.
    def.listState.columns = 1;
    const std::vector<std::uint8_t> bytes = SaveViewFile(def);
    AllOrdersView view;
    ASSERT_TRUE(view.LoadDefinition(bytes));
    // By the end of loading and the first update the view has behaved as if FollowSymbol had been
    // called: symbol, request and caption are all in place.
    view.InitialUpdate();
    EXPECT_EQ(view.Core().Definition().followedSymbol, "X");
    EXPECT_EQ(services.sent, std::vector<std::string>{"AllOrders:X|3"});
    EXPECT_EQ(view.CaptionText(), "All Orders for Bank X|All Orders for Bank X");
}

TEST_F(SymbolViews, AHistoryListKeepsOneRequestForItsSymbol) {
    GridView master;
    master.Core().Definition().symbolMode = 1;
    HistView history;
    // Starts on another symbol, so the later check for Y shows that following replaces the filter.
    history.Core().Definition().filter = "SymbolID = 'A'";
    master.Links().LinkFollower(history);
    std::vector<long> ids;
    // X comes twice on purpose. An id is noted when it differs from the last one noted, so X, X, Y
    // must leave two ids: the repeat kept its request, and Y brought a new one.
    for (const char* s : {"X", "X", "Y"}) {
        std::string symbol = s;
        history.FollowSymbol(kSelectedCode, symbol);
        if (Sink* r = history.ListCommands().HistoryRequest();
            r && (ids.empty() || ids.back() != r->GetId()))
            ids.push_back(r->GetId());
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(services.sent,
              (std::vector<std::string>{"Graph?" + std::to_string(ids[0]) + "|X|51",
                                        "Graph?" + std::to_string(ids[1]) + "|Y|51"}));
    // Only the last one is pending.
    EXPECT_EQ(FindSink(ids[0]), nullptr);
    EXPECT_NE(FindSink(ids[1]), nullptr);
    EXPECT_EQ(history.Core().Definition().filter, "SymbolID = 'Y'");
    // Unlike the all-orders caption, this one holds both languages at once, English before the "|"
    // and Arabic after it.
    EXPECT_EQ(history.CaptionText(), "Bank Y|\xD8\xA8\xD9\x86\xD9\x83 Y");
}

// A symbol dropped on a history list asks for that symbol's history.
TEST_F(SymbolViews, ADroppedSymbolGetsItsHistory) {
    HistView history;
    // A reference to the view's live definition, so the filter check at the end reads what the
    // drop changed.
    ViewDefinition& def = history.Core().Definition();
    def.table = "History";
    def.filter = "SymbolID = 'A'";
    def.followedSymbol = "A";
    def.columns.push_back(std::make_unique<ColumnDef>(0, "Symbol|Symbol", "SymbolID"));
    def.listState.columns = 1;
    // The definition was edited directly, so it has to be applied before the list can act on it.
    history.ApplyDefinition();
    std::unique_ptr<QMimeData> mime(platform::gui::MakeMimeData(
        {{platform::gui::RegisterClipboardFormat("CnumCucode"), CnumCucodeText({"Z"})}}));
    // As the drop target hands it over.
    history.OpenQuery();
    ASSERT_TRUE(history.Drop(platform::gui::DataObject(mime.get()), QPoint(5, 5), 0));
    // Must stop the test on null, because the expected text below reads the request's id.
    ASSERT_NE(history.ListCommands().HistoryRequest(), nullptr);
    EXPECT_EQ(
        services.sent,
        std::vector<std::string>{
            "Graph?" + std::to_string(history.ListCommands().HistoryRequest()->GetId()) + "|Z|51"});
    EXPECT_EQ(def.filter, "SymbolID = 'Z'");
    EXPECT_EQ(history.CaptionText(), "Bank Z|\xD8\xA8\xD9\x86\xD9\x83 Z");
}

} // namespace
} // namespace olbem
