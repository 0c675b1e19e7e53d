#include "workstation/views/SymbolViews.h"

#include "platform/core/Text.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

std::string NameOf(const std::string& symbol, platform::Language language) {
    GridActionServices* s = GetGridActionServices();
    return s ? s->SymbolName(symbol, language) : symbol;
}

platform::Language InterfaceLanguage() {
    GridActionServices* s = GetGridActionServices();
    return s ? s->InterfaceLanguage() : platform::Language::English;
}

// The view's layout of that name in the data folder, when neither its file nor its opener
// gave it columns; then the query opens on it.
void ReadDefaultLayout(GridView& view, const char* name) {
    if (!view.Core().Definition().columns.empty())
        return;
    GridActionServices* s = GetGridActionServices();
    if (s == nullptr)
        return;
    const std::vector<std::uint8_t> bytes = s->ReadLayout(name);
    if (!bytes.empty() && view.LoadDefinition(bytes))
        view.OpenQuery();
}

} // namespace

std::string SymbolIdFilter(const std::string& symbol) {
    return "SymbolID = '" + platform::DoubleQuotes(symbol) + "'";
}

std::optional<std::string> SymbolOfFilter(const std::string& filter) {
    const std::size_t open = filter.find('\'', 1);
    if (open == std::string::npos)
        return std::nullopt;
    const std::size_t close = filter.find('\'', open + 1);
    if (close == std::string::npos)
        return std::nullopt;
    return filter.substr(open + 1, close - open - 1);
}

// ---- HistView ----

HistView::HistView(QWidget* parent) : ZorvView(parent) {
    setObjectName("HistView");
    Core().Definition().symbolMode = 1;
}

void HistView::UpdateSymbolCaption() {
    const std::string symbol = Core().Definition().followedSymbol;
    if (symbol.empty())
        return;
    auto* request = new HistoryData(symbol);
    request->SetKey("Graph?");
    std::string line;
    request->BuildRequest(symbol + "|51", line);
    if (GridActionServices* s = GetGridActionServices())
        s->SendToServer(line);
    ListCommands().SetHistoryRequest(request);
    SetCaptionText(NameOf(symbol, platform::Language::English) + "|" +
                       NameOf(symbol, platform::Language::Arabic),
                   InterfaceLanguage());
}

int HistView::FollowSymbol(int code, std::string& symbol) {
    const std::string before = Core().Definition().followedSymbol;
    const int answer = ZorvView::FollowSymbol(code, symbol);
    if (Core().Definition().followedSymbol != before)
        UpdateSymbolCaption();
    return answer;
}

void HistView::InitialUpdate() {
    ZorvView::InitialUpdate();
    ReadDefaultLayout(*this, "H1.sav");
}

// ---- GroupView and AllOrdersView ----

GroupView::GroupView(QWidget* parent) : ZorvView(parent) {
    setObjectName("GroupView");
    Core().Definition().symbolMode = 1;
}

void GroupView::TellFrame(std::string symbol) {
    if (platform::gui::MDIChildWnd* frame = ParentFrame())
        frame->SendMessage(res::MsgSymbolSelected, kSelectedCode,
                           reinterpret_cast<platform::gui::LPARAM>(&symbol));
}

void GroupView::UpdateSymbolCaption() {
    const std::string symbol = Core().Definition().followedSymbol;
    if (symbol.empty())
        return;
    RequestAllOrders(symbol);
    const std::string caption = CaptionOf(NameOf(symbol, Language()));
    // One language's caption: both halves the same.
    SetCaptionText(caption + "|" + caption, InterfaceLanguage());
}

void GroupView::SetLanguage(platform::Language language) {
    const std::string& symbol = Core().Definition().followedSymbol;
    const std::string made = symbol.empty() ? std::string() : CaptionOf(NameOf(symbol, Language()));
    const bool ours = !symbol.empty() && CaptionText() == made + "|" + made;
    ZorvView::SetLanguage(language);
    if (ours)
        UpdateSymbolCaption();
}

int GroupView::FollowSymbol(int code, std::string& symbol) {
    if (code == kQuestionCode)
        return ZorvView::FollowSymbol(code, symbol);
    ViewDefinition& def = Core().Definition();
    if (symbol.empty() || symbol == def.followedSymbol)
        return 0;
    def.followedSymbol = symbol;
    def.filter = SymbolIdFilter(symbol);
    UpdateSymbolCaption();
    TellFrame(symbol);
    OpenQuery();
    return 0;
}

AllOrdersView::AllOrdersView(QWidget* parent) : GroupView(parent) {
    setObjectName("OrdersPos");
}

std::string AllOrdersView::CaptionFor(platform::Language language, const std::string& name) {
    return (platform::IsArabic(language)
                ? "\xD8\xAC\xD9\x85\xD9\x8A\xD8\xB9 \xD8\xB9\xD8\xB1\xD9\x88\xD8\xB6 "
                  "\xD9\x88\xD8\xB7\xD9\x84\xD8\xA8\xD8\xA7\xD8\xAA "
                : "All Orders for ") +
           name;
}

void AllOrdersView::SetLanguage(platform::Language language) {
    GroupView::SetLanguage(language);
    if (!Core().Definition().followedSymbol.empty())
        UpdateSymbolCaption();
}

void AllOrdersView::InitialUpdate() {
    GroupView::InitialUpdate();
    ViewDefinition& def = Core().Definition();
    if (def.columns.empty())
        ReadDefaultLayout(*this, "OrdersAll.sav");
    else if (def.followedSymbol.empty())
        if (std::optional<std::string> symbol = SymbolOfFilter(def.filter))
            def.followedSymbol = *symbol;
    if (!def.followedSymbol.empty())
        UpdateSymbolCaption();
}

} // namespace olbem
