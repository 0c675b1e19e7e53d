#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QPointer>

#include "platform/gui/MDIFrameWnd.h"
#include "workstation/feed/FramePort.h"
#include "workstation/shell/MainFrameStatusBar.h"
#include "workstation/shell/ReBarInfo.h"
#include "workstation/toolkit/XThemeBase.h"

// The workstation's one top-level window: an MDI frame that logs on and connects when it is
// created, carries the server session (its port), the status bar with the clock and the
// counters, and ends the program when it closes. Everything runs on the UI thread; the market
// link and the ping thread are the only other threads, and both are stopped by OnClose or
// the destructor before the session goes.
namespace olbem {

class COlbemApp;
class Logon;
class Logon2;
class Messages;
class TMessage;
class PingTh;
class Sink;
class TDaoDatabase;
class XToolbar;

class CMainFrame : public platform::gui::MDIFrameWnd, public FramePort, public XThemeBase {
    Q_OBJECT

public:
    static constexpr int kThemeCategory = 12;
    static constexpr int kSlotMainWindowBg = 17, kSlotRibbonBg = 23;
    static constexpr std::uint32_t kStatusTimer = 520;
    static constexpr unsigned kFirstPaneId = 5000;
    static constexpr int kInformationBar = 59413, kClockItem = 1017;
    static constexpr int kUserNameItem = 1056, kUserNumberItem = 1057;
    static constexpr int kServerTimeItem = 1018, kLastTradeTimeItem = 1019;
    static constexpr int kSpeedIcon = 307;
    static constexpr std::uint32_t kCommandMessages = 32974, kCommandAppExit = 0xE141;

    // Shows the login dialog of start-up and gives its result (IDOK or another answer). The
    // default runs it modally; a test fills and ends it without a loop.
    using LoginRunner = std::function<int(Logon&, CMainFrame&)>;
    static void SetLoginRunner(LoginRunner runner);
    // What a received object (WmFileReceived: wParam the request's tag, lParam its id) is
    // handed to before the frame deletes the request; unset, it is only deleted.
    using ReceivedObjectHook = std::function<void(Sink& request, std::uintptr_t tag)>;
    void SetReceivedObjectHook(ReceivedObjectHook hook) { m_receivedObject = std::move(hook); }

    // Built before its window (on the current platform event loop, which must be set).
    explicit CMainFrame(COlbemApp& app);
    ~CMainFrame() override;

    // The window from resource `id`: menu, caption (the string of that id), then OnCreate.
    // False when the window must not be created (the program then ends).
    bool LoadFrame(int id);
    // 0, or -1 when creation fails (the login was cancelled, the database did not open...).
    int OnCreate();
    // Hides the frame, stops the market link and the status timer, and ends the application.
    void OnClose();
    bool IsClosed() const { return m_closed; }
    // Maximised, and the difference of the left and top rebars' heights recorded.
    void ShowMaximized();
    int GetBarHeightDifference() const { return m_barHeightDifference; }

    // The client area less the visible rebars; always 1.
    int GetDocumentArea(QRect& area) const;
    // The rebar of a side (0 top, 1 left, 2 bottom, 3 right) as the bars provide it; null
    // for none.
    void SetRebar(int index, QWidget* rebar);
    QWidget* GetRebar(int index) const;
    QWidget* DocumentClient() const;

    MainFrameStatusBar* GetStatusBar() const { return m_statusBar; }
    // The main tool bar (band 1 of the top rebar), null before OnCreate made it.
    XToolbar* GetMainToolBar() const { return m_mainToolBar; }
    // One record per band, in the order the bands were made.
    const std::vector<std::unique_ptr<ReBarInfo>>& GetBandRecords() const { return m_bands; }
    // Bit 0: the all-trades stream is on; bit 1: the market-by-price stream is on.
    int GetPassFlags();
    // The newest headline: to the news ticker band when there is one, else status pane 0.
    void ShowNewsLine(const std::string& text);
    // The status timer's work: the clock once per second and the message counters.
    void UpdateClock(const std::tm& now);
    // The information bar (a child with control id 59413), null until the bars give one.
    QWidget* InformationBar() const;
    // Status pane 4: "Ping:<ms>" and the speed icon in the link's colour; the hub keeps it.
    void ShowPing(int ms);
    // Item text of the information bar; "" without the bar or the item.
    std::string GetItemText(int id) const;

    const std::string& GetUserId() const { return m_userId; }
    COlbemApp& App() { return m_app; }
    Messages* GetMessagesDialog() const { return m_messages.get(); }
    // Command 32974: the messages dialog, made on first need, shown.
    void OnMessages();

    // ---- the session's port ----
    bool GetSetting(const std::string& name, std::string& value) override;
    bool SetSetting(const std::string& name, const std::string& value) override;
    bool GetParam(int number, std::string& value) override;
    void OnTableDeclared(const std::string& name, int id) override;
    bool CreateGroupSet(const std::string& name, const std::string& source,
                        const std::string& groups, const std::string& columns,
                        const std::string& filter, kelmora::GRset*& made) override;
    int GetVersionNumber() override;
    long GetSymbolUpdateRef() override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override;
    void AskLogin(std::function<void(bool ok, LoginAnswer answer)> done) override;
    void AskNewPassword(const std::string& oldPassword, int minLength, int maxLength,
                        std::function<void(bool ok, std::string newPassword)> done) override;
    void ShowConnected(bool on) override;
    bool IsConnectedShown() const { return m_connectedShown; }
    void ShowServerTime(const std::string& text) override;
    void ShowLastTradeTime(const std::string& text) override;
    void ShowRepeater(const std::string& name) override;
    void ShowUserInfo(const std::string& userId, int kind) override;
    // The first time: the user's profile.
    void OnAllSent(bool firstTime) override;
    void CloseMainWindow() override;
    void OnLinkStarted(const std::string& host) override;
    void OnServiceCommand(const std::string& command, const std::string& payload) override;
    bool IsEnglish() override;
    void OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;

    void OnTimer(std::uint32_t id) override;
    using MDIFrameWnd::OnMessage;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool CreateStatusBar();
    // The rebars with the information bar and the main tool bar; false when a bar's
    // resource is missing.
    bool CreateBars();
    void AddBandRecord(const std::string& name, std::int32_t kind, QWidget* window);
    // Once per frame: the information bar and its items in Arial 8.5 points.
    void ApplyInformationBarFont();
    void SetItemText(int id, const std::string& text);
    void ShowBox(const std::string& text, const std::string& caption, std::uint32_t type);

    COlbemApp& m_app;
    MainFrameStatusBar* m_statusBar = nullptr;
    std::array<QPointer<QWidget>, 4> m_rebars{};
    XToolbar* m_mainToolBar = nullptr; // a child of the top rebar
    std::vector<std::unique_ptr<ReBarInfo>> m_bands;
    bool m_barFontSet = false;
    std::unique_ptr<TDaoDatabase> m_database;
    std::unique_ptr<PingTh> m_ping;
    std::unique_ptr<Logon> m_relogin;
    std::unique_ptr<Logon2> m_newPassword;
    std::unique_ptr<Messages> m_messages;
    std::vector<QPointer<TMessage>> m_boxes; // the session's message boxes still shown
    std::string m_userId;
    int m_lastClockSecond = 0;
    bool m_clockSeen = false;
    int m_barHeightDifference = 0;
    bool m_connectedShown = false;
    bool m_closed = false;
    QImage m_speedShape;
    ReceivedObjectHook m_receivedObject;
};

} // namespace olbem
