/*
 * Answers the grid views' requests from the main frame and the application. Sending, depth symbols
 * and pass flags go through m_frame; names, language, rights and parameters come from the
 * COlbemApp instance, looked up on each call. Without an application, a fallback is returned: the
 * id itself, English, false or an empty string. Lists and layouts are read afresh on each request,
 * and a failed read gives an empty result.
 */
#include "workstation/shell/GridViewServices.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Number.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "recordsets/queries/ARset.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/views/GridView.h"
#include "workstation/views/SymbolFilters.h"

namespace olbem {

namespace {

// Decoding works on Windows-1256 bytes, so the stored text is converted to that code page first
// and the plain text converted back.
std::string Unscrambled(const std::string& stored) {
    std::string plain;
    StrScrambler().DecodeTimed(platform::ToCp1256(stored), plain);
    return platform::FromCp1256(plain);
}

} // namespace

int FrameGridServices::SendToServer(const std::string& text) {
    return m_frame.Session().SendToServer(text);
}

void FrameGridServices::WatchOrders(const std::vector<std::string>& symbols) {
    m_frame.Session().SetDepthSymbols(symbols);
}

std::string FrameGridServices::SymbolName(const std::string& id, platform::Language language) {
    COlbemApp* app = COlbemApp::Instance();
    std::string name;
    // A symbol that cannot be looked up is shown by its id, so callers have something to display.
    if (app == nullptr || !app->Tables().LookupSymbolName(id, name, language))
        return id;
    return name;
}

platform::Language FrameGridServices::InterfaceLanguage() {
    COlbemApp* app = COlbemApp::Instance();
    return app ? app->InterfaceLanguage() : platform::Language::English;
}

std::string FrameGridServices::TwoLanguageText(int id, const std::string& english,
                                               const std::string& argument) {
    return olbem::TwoLanguageText(id, english, argument);
}

int FrameGridServices::PassFlags() {
    return m_frame.GetPassFlags();
}

// Every right is granted here: the servers check their own on every statement.
bool FrameGridServices::HasRight(const std::string& right) {
    (void)right;
    return true;
}

bool FrameGridServices::HasAdminRights() {
    COlbemApp* app = COlbemApp::Instance();
    return app && app->HasAdminRights();
}

bool FrameGridServices::QuarnixMode() {
    COlbemApp* app = COlbemApp::Instance();
    return app && app->IsQuarnixMode() != 0;
}

std::string FrameGridServices::NewsPattern() {
    COlbemApp* app = COlbemApp::Instance();
    if (app == nullptr)
        return {};
    std::optional<std::string> page;
    if (std::string stored; app->GetParam(11, stored))
        page = stored == kUnsetNewsPage ? stored : Unscrambled(stored);
    std::string host, user, password;
    app->GetSetting("NewsHost", host);
    app->QuerySingleValue("Select val from SysParams where Name = 'NewsUserID'", user);
    if (app->QuerySingleValue("Select val from SysParams where Name = 'NewsUserPW'", password))
        password = Unscrambled(password);
    return olbem::NewsPattern(page, host, user, password);
}

std::vector<SymbolList> FrameGridServices::SymbolLists(platform::Language language) {
    // Used both as the selected column and as the sort key, so the lists come in the alphabetical
    // order of the language asked for. The name is one of two literals, so no caller text enters
    // the statement.
    const std::string name = platform::IsArabic(language) ? "Name_Arab" : "Name_Eng";
    kelmora::ARset rs;
    std::vector<SymbolList> lists;
    if (!rs.Open(("Select ID, " + name + " from WsList order by " + name).c_str()))
        return lists;
    for (int row = 0; row < rs.GetCount(); ++row) {
        std::string id, text;
        // A row with an unreadable id or name is left out and the rest are still returned.
        if (rs.GetFieldValue(row, 0, id) && rs.GetFieldValue(row, 1, text))
            lists.push_back({platform::ReadLong(id), text});
    }
    return lists;
}

GridView* FrameGridServices::OpenGridDocument(const std::string& templateName, bool show) {
    AppDocuments* docs = AppDocuments::Instance();
    platform::gui::Document* doc = docs ? docs->OpenByDocName(templateName, show) : nullptr;
    if (doc == nullptr)
        return nullptr;
    // Searches the document's views for the first grid, whatever its position, where
    // GridOpeners::OpenGrid looks at the front view alone.
    for (platform::gui::View* view : doc->Views())
        if (auto* grid = dynamic_cast<GridView*>(view))
            return grid;
    return nullptr;
}

void FrameGridServices::OpenWebPage(const std::string& address) {
    // Does nothing for an empty address or while no openPrivatePage handler is set.
    if (!address.empty() && CMainFrame::GetFrameServices().openPrivatePage)
        CMainFrame::GetFrameServices().openPrivatePage(m_frame, address);
}

void FrameGridServices::BindThemeEditor(XThemeBase* theme, GridView* view) {
    // Both pointers travel as message parameters, so the handler must cast them back to exactly
    // these types: the theme from WPARAM, the view from LPARAM.
    m_frame.SendMessage(res::WmOpenThemeEditor, reinterpret_cast<platform::gui::WPARAM>(theme),
                        reinterpret_cast<platform::gui::LPARAM>(view));
}

std::vector<std::uint8_t> FrameGridServices::ReadLayout(const std::string& fileName) {
    // Separators and colons are refused before the path is built: "a.lay" goes on, while "x\a.lay"
    // and "d:a.lay" return no bytes.
    if (fileName.empty() || fileName.find_first_of("\\/:") != std::string::npos)
        return {};
    const auto file =
        platform::PathMap::Resolve("c:\\Qeb\\" + fileName, platform::PathMap::Origin::Outside);
    // An unresolved path, a missing file and a directory all give an empty result, which a caller
    // cannot tell from an empty file.
    if (!file || !std::filesystem::is_regular_file(*file))
        return {};
    // Binary mode keeps the layout's bytes exact, without line-end translation.
    std::ifstream in(*file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

} // namespace olbem
