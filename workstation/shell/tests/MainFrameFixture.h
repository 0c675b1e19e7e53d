#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Language.h"
#include "platform/core/PathMap.h"
#include "platform/gui/Document.h"
#include "platform/gui/Messages.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/Settings.h"
#include "workstation/views/GridView.h"

// What the main frame's tests start the real program on: the seeded data root with the
// database driver beside the program, and a loopback market server that knows the trader.
namespace olbem::test {

// The seeded database in the data root and the driver as the build placed it in a "prog"
// folder of the test's own, which the program is started from. The data-source step writes
// the user's ODBC file: it stays inside the root too. The driver is copied once, since a
// library may stay mapped after its last user lets go.
inline void SeedProgramRoot(std::filesystem::path& prog) {
    ::setenv("ODBCINI", (platform::PathMap::Root() / "odbc.ini").c_str(), 1);
    std::string error;
    ASSERT_TRUE(seed::WriteSeedDatabase(platform::PathMap::Root(), &error)) << error;
    prog = platform::PathMap::Root() / "prog";
    std::filesystem::create_directories(prog);
    if (!std::filesystem::exists(prog / "libsorbix.so"))
        std::filesystem::copy_file(QEB_DRIVER_FILE, prog / "libsorbix.so");
}

// The market on a free port without its ticks, "trader" / "secret1" among its users, with
// `privileges` added to the server's ("4=1|" makes an administrator).
inline void StartTraderMarket(std::unique_ptr<loopback::MarketServer>& server,
                              const std::string& privileges = {},
                              const std::vector<std::string>& afterLoad = {}) {
    loopback::MarketSettings settings;
    settings.port = 0;
    settings.tickMs = 0;
    settings.users["trader"] = "secret1";
    settings.privileges += privileges;
    settings.afterLoad = afterLoad;
    server = std::make_unique<loopback::MarketServer>(settings, loopback::MarketData::BuiltIn());
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
}

// Settings changed for one test; PutBack writes their old values again, the last changed first.
class TestSettings {
public:
    void Set(const std::string& name, const std::string& value) {
        std::string before;
        AppSettings().GetSetting(name, before);
        m_before.emplace_back(name, before);
        AppSettings().SetSetting(name, value);
    }
    void PutBack() {
        for (auto it = m_before.rbegin(); it != m_before.rend(); ++it)
            AppSettings().SetSetting(it->first, it->second);
        m_before.clear();
    }

private:
    std::vector<std::pair<std::string, std::string>> m_before;
};

// The logon filled as a user does: the texts typed, then OK. What the logon ended with (0 while
// it stays open), -1 when it could not be created.
inline int SubmitLogon(Logon& logon, const std::string& user, const std::string& password,
                       bool show = true) {
    int result = 0;
    logon.SetOnEnd([&](int r) { result = r; });
    if (!logon.Create())
        return -1;
    if (show)
        logon.show();
    logon.SetDlgItemText(res::IDC_LOGON_USER_ID, user);
    logon.SetDlgItemText(res::IDC_LOGON_PASSWORD, password);
    logon.SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK, 0);
    return result;
}

// The start-up steps that would open other windows or a machine-wide server answered at once;
// the disclaimer accepted, switching to Arabic for an Arabic start; messages to `message`.
inline void QuietStartUp(COlbemApp& app, platform::Language language,
                         std::function<void(const std::string&)> message) {
    auto& h = app.GetServices();
    auto none = [] { return true; };
    h.communityTypes = none;
    h.templates = none;
    h.disclaimer = [&app, language] {
        if (IsArabic(language))
            app.SwitchLanguage();
        return true;
    };
    h.ddeServer = none;
    h.configurationView = none;
    h.newsReader = none;
    h.message = std::move(message);
}

// The open grid view whose caption begins with the text, null when none is open.
inline GridView* GridViewTitled(const std::string& caption) {
    AppDocuments* docs = AppDocuments::Instance();
    TMultiDocTemplate* data = docs ? docs->FindTemplateByDocName("Olbem") : nullptr;
    if (data == nullptr)
        return nullptr;
    for (platform::gui::Document* doc : data->Documents())
        for (platform::gui::View* v : doc->Views())
            if (auto* grid = dynamic_cast<GridView*>(v))
                if (grid->Core().Definition().title.caption.rfind(caption, 0) == 0)
                    return grid;
    return nullptr;
}

// The texts a grid view shows: one cell, and a column top to bottom (none without a view).
inline std::string GridCell(GridView* view, int row, int column) {
    std::string text;
    view->GetDisplayText(row, column, text);
    return text;
}
inline std::vector<std::string> GridColumn(GridView* view, int column) {
    std::vector<std::string> texts;
    for (int row = 0; view && row < view->List().GetRowCount(); ++row)
        texts.push_back(GridCell(view, row, column));
    return texts;
}

} // namespace olbem::test
