#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/gui/Dialog.h"
#include "workstation/toolkit/TD1.h"
#include "workstation/trading/core/VeskCon.h"
#include "workstation/views/OfficerLogon.h"

// The broker logons' windows: one logon's small window (template 265) and the connections
// manager (268) through which the user opens, shows and closes them. The logon's protocol is
// VeskCon's; these windows are its port to boxes, dialogs and the broker tables.
namespace olbem {

class VeskConnections;

// What the windows need of the application, so that tests can stand in for it.
struct BrokerEnvironment {
    std::function<bool(int id, std::string& value)> getParam;
    std::function<bool()> hasAdminRights;
    std::function<std::string(const std::string& name)> setting; // "" when unset
    std::function<int(const std::string& line)> sendToServer;    // the market link
    std::function<void(const std::string& address)> openWebPage;
    std::function<platform::Language()> interfaceLanguage;
    std::function<void(const std::string& text, const std::string& caption, BoxIcon icon)> box;
    std::function<void(const std::string& line)> dispatchTableLine;
    std::function<std::string()> marketUserId;
    std::function<std::string(const std::string&)> seal, open;
    // Opens the document of a view kind and links its views to the logon; false when none
    // opened.
    std::function<bool(VeskCon& logon, BrokerViewKind kind)> openViewDocument;
    int versionNumber = 0;
    int brokerPort = kBrokerPort; // tests: the loopback server's port
    int retryPauseMs = 4000;
    platform::EventLoop* loop = nullptr;
};

class VeskConWindow : public platform::gui::Dialog, public VeskPort {
    Q_OBJECT
public:
    VeskConWindow(BrokerEnvironment& env, VeskConnections* connections, QWidget* parent);
    ~VeskConWindow() override;
    VeskCon& Logon() { return *m_logon; }
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // VeskPort.
    void ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) override;
    void DispatchTableLine(const std::string& line) override;
    void OrderReply(OrderReplyTarget& form, const std::string& text) override;
    void DeleteRows(const std::string& table, const std::string& filter) override;
    std::vector<std::string> SelectIds(const std::string& query) override;
    bool OpenViewDocument(VeskCon& logon, BrokerViewKind kind) override;
    void Refresh(VeskCon& logon) override;
    void HideWindow(VeskCon& logon) override;
    void OnVeskState(VeskCon& logon, int state) override;
    void OnSilence(VeskCon& logon, bool silent) override;
    platform::Language InterfaceLanguage() override;
    void AskSecondPasswordChars(const std::string& payload,
                                std::function<void(std::string)> answer) override;
    void AskNewSecondPassword(std::function<void(std::string)> answer) override;
    void AskQuestion(const std::string& question, std::function<void(std::string)> answer) override;
    void EditQuestions(const std::map<int, std::string>& texts, const std::string& chosen,
                       bool editMode, std::function<void(int, int, std::string)> answer) override;

private:
    void Close();
    BrokerEnvironment& m_env;
    VeskConnections* m_connections;
    std::unique_ptr<VeskCon> m_logon;
    std::unique_ptr<OfficerLogon> m_officer;     // the logon as the object views read it
    std::map<int, std::string> m_questionsShown; // UTF-8 copy for the editor
};

class VeskConnections : public TD1 {
    Q_OBJECT
public:
    explicit VeskConnections(BrokerEnvironment env, QWidget* parent = nullptr);
    ~VeskConnections() override;

    bool OnInitDialog() override;
    void OnCancel() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    bool IsConnectionUp(int index) const;
    bool DisconnectAt(int index);
    void SetBrokerList(const std::string& text);
    void CloseAll();
    void OnConnect();
    void OnShow();
    void OnPassword();
    void OnPassword2();
    void OnSelectionChanged();
    // A logon's WmVeskState: 0 it ends, 2 its second-password mode is known.
    void OnVeskState(VeskConWindow* logon, int state);
    // The logon's entry says "no answer" while its broker is silent.
    void OnSilence(VeskConWindow* logon, bool silent);

    const std::list<VeskConWindow*>& Logons() const { return m_logons; }
    const std::map<std::string, std::string>& BrokerHosts() const { return m_brokerHosts; }
    std::string defaultHost;
    std::string webTradingAddress;
    int passcodeMode = 0;

private:
    void Error(const std::string& text);
    VeskConWindow* Selected() const;
    void Remove(VeskConWindow* logon);
    void UpdateCombo();

    BrokerEnvironment m_env;
    std::list<VeskConWindow*> m_logons;
    std::map<std::string, std::string> m_brokerHosts;
};

} // namespace olbem
