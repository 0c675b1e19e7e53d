#pragma once

#include "workstation/views/GridActions.h"

// The grid views' actions served by the main frame: its session, its pass flags, the
// application's reference tables, rights, parameters and documents.
namespace olbem {

class CMainFrame;

class FrameGridServices : public GridActionServices {
public:
    explicit FrameGridServices(CMainFrame& frame) : m_frame(frame) {}

    int SendToServer(const std::string& text) override;
    void WatchOrders(const std::vector<std::string>& symbols) override;
    std::string SymbolName(const std::string& id, platform::Language language) override;
    platform::Language InterfaceLanguage() override;
    std::string TwoLanguageText(int id, const std::string& english,
                                const std::string& argument) override;
    int PassFlags() override;
    bool HasAdminRights() override;
    bool HasRight(const std::string& right) override;
    bool QuarnixMode() override;
    std::string NewsPattern() override;
    std::vector<SymbolList> SymbolLists(platform::Language language) override;
    GridView* OpenGridDocument(const std::string& templateName, bool show) override;
    // The news page carries the login in its address: it opens in the private page only.
    void OpenWebPage(const std::string& address) override;
    void BindThemeEditor(XThemeBase* theme, GridView* view) override;
    // A plain name in the data folder; a name leaving it reads nothing.
    std::vector<std::uint8_t> ReadLayout(const std::string& fileName) override;

private:
    CMainFrame& m_frame;
};

} // namespace olbem
