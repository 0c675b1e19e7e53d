#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QKeySequence>
#include <QPoint>
#include <QPointer>

class QMdiSubWindow;
class QShortcut;

#include "platform/core/Archive.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MenuHandle.h"
#include "workstation/feed/FramePort.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/FrameWorkspaces.h"
#include "workstation/shell/MainFrameStatusBar.h"
#include "workstation/shell/ReBarInfo.h"
#include "workstation/shell/SoftwareUpdate.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/toolkit/XThemeBase.h"

namespace platform::gui {
class Dialog;
class PropertySheet;
} // namespace platform::gui

// The workstation's one top-level window: an MDI frame that logs on and connects when it is
// created, carries the server session (its port), the status bar with the clock and the
// counters, and ends the program when it closes. Everything runs on the UI thread; the market
// link and the ping thread are the only other threads, and both are stopped by OnClose or
// the destructor before the session goes.
namespace olbem {

class Banner;
class COlbemApp;
class GMenu;
class TDelDropTarget;
class FrameGridServices;
class XThemEdit;
class Logon;
class Logon2;
class Messages;
class TMessage;
class TToolBar;
class TickerWorker;
class Sectors;
class AlarmPlayer;
class PickerTarget;
class InstallSW;
class FileData;
class PingTh;
class Sink;
class TDaoDatabase;
class XToolbar;

// A tool-bar button that the server's parameters make: it opens its target as a web page.
class ServerButton : public Button {
public:
    std::string name;
    std::string caption; // English '|' Arabic
    std::string Name() const override { return name; }
    std::string target;
    QImage image;
    int commandId = 0;
    int CommandId() const override { return commandId; }
    void SetCommandId(int id) override { commandId = id; }
    QImage LoadImage() override { return image; }
};

// What the frame asks of the help capture's window besides showing it: the window the
// helpCapture service gives does these when it implements this class.
class HelpGuide {
public:
    virtual ~HelpGuide() = default;
    // The guided pointer goes to the screen point; with a window, as mouse moves over it.
    virtual void GlideTo(const QPoint& screen, int mode, platform::gui::Window* window) = 0;
    // A band button that just got its command id.
    virtual void RegisterToolbarItem(const Button* item) = 0;
    // The help commands: capture mode, the contents page, a menu item's topic.
    virtual void StartCapture() {}
    virtual void ShowContents() {}
    virtual void ShowHelpContext(std::uint32_t) {}
};

// The band buttons' commands, CmdFirstBandButton to CmdLastBandButton, which the frame hands
// out: the name each id was given, the server's buttons of parameter 14 and the designer's.
class FrameBandButtons {
public:
    explicit FrameBandButtons(CMainFrame& frame) : m_frame(frame) {}
    // WmToolbarCommand: a button that just got its command id; its name is kept for the id.
    void OnToolbarCommand(const Button* button);
    // The name a band button's command id was given; empty when none.
    std::string CommandName(std::uint32_t id) const;
    // A server button opens its page; a designer button opens its view (action 2, in the
    // selected market's file) or adds its banner (action 3).
    void OnCommand(std::uint32_t id);
    // A server or designer button's caption in the interface language; empty for any other
    // id.
    std::string ToolTip(std::uint32_t id) const;
    // Parameter 14: "name'caption'target'label;" entries, each ended by ';'.
    void AddServerButtons(const std::string& entries);
    // One entry; ignored without its apostrophes or when the left rebar has the name.
    void AddServerButton(const std::string& entry);
    bool HasServerButton(const std::string& name) const;
    // The bands were taken down: their server buttons go with them.
    void ForgetServerButtons() { m_serverButtons.clear(); }

private:
    CMainFrame& m_frame;
    std::vector<std::unique_ptr<ServerButton>> m_serverButtons;
    std::map<std::uint32_t, std::string> m_commandNames;
};

class CMainFrame : public platform::gui::MDIFrameWnd, public FramePort, public XThemeBase {
    Q_OBJECT

public:
    static constexpr int kThemeCategory = 12;
    static constexpr int kSlotMainWindowBg = 17, kSlotRibbonBg = 23;
    static constexpr std::uint32_t kStatusTimer = 520;
    static constexpr unsigned kFirstPaneId = 5000;
    static constexpr int kInformationBar = 59413;
    static constexpr std::uint32_t kFirstUserObjectCommand = 2501;
    static constexpr int kMarketBoardTable = 222;
    // The symbol the training actions open their windows on.
    static constexpr const char* kSampleSymbol = "ZZS655L1C012";

    // Shows the login dialog of start-up and gives its result (IDOK or another answer). The
    // default runs it modally; a test fills and ends it without a loop.
    using LoginRunner = std::function<int(Logon&, CMainFrame&)>;
    static void SetLoginRunner(LoginRunner runner);
    // Shows a modal dialog of a command (Colors, Defaults) and gives its result; the default
    // runs it with DoModal, a test answers it without a loop.
    using ModalRunner = std::function<int(platform::gui::Dialog&)>;
    static void SetModalRunner(ModalRunner runner);
    static int RunModalDialog(platform::gui::Dialog& dialog);
    // The same for a property sheet (Defaults).
    using SheetRunner = std::function<int(platform::gui::PropertySheet&)>;
    static void SetSheetRunner(SheetRunner runner);
    // Windows that other parts of the system make. Each is unset until its maker is built;
    // a command that needs an unset one stays disabled. Listed in ServiceInventory.
    struct FrameServices {
        std::function<void(CMainFrame&, const std::string& address)> openWebPage;
        std::function<platform::gui::Window*(CMainFrame&)> helpCapture, columnDialog, metaStock;
        // The designer's banner of that name (a user tool bar), null when there is none.
        std::function<Banner*(const std::string& name)> findBanner;
        // The ticker thread's tape window (0 news, 1 symbols) and the font a tape shows.
        std::function<QWidget*(CMainFrame&, int tape)> tickerTape;
        std::function<bool(QWidget* tape, vantrel::LogFont& font)> tickerFont;
        // A page shown in a private browser session with its address hidden and kept
        // nowhere (the news site, whose address carries the login).
        std::function<void(CMainFrame&, const std::string& address)> openPrivatePage;
        // The index bar, a child of the frame with that control id.
        std::function<QWidget*(CMainFrame&, int id)> indexBar;
        // The designer's button of that name: its action (2 opens a view, 3 adds a band),
        // its target's name and its caption (English '|' Arabic); false when there is none.
        struct DesignerButton {
            int action = 0;
            std::string target;
            std::string caption;
        };
        std::function<bool(const std::string& name, DesignerButton& out)> designerButton;
        // The file of the designer's view of that name; empty when there is none.
        std::function<std::string(const std::string& name)> viewFile;
        // The column visuals and list visuals tools. The frame passes MsgColumnVisuals and
        // WmListVisuals on to them: with lParam the tool binds to the view (wParam) and is
        // shown; with lParam 0 it answers non-zero when it was bound to that view and let it
        // go, and is then hidden.
        std::function<platform::gui::Window*(CMainFrame&)> columnVisuals, listVisuals;
        // A new chat window (command ID_CHAT) and the frame of the hidden designer document
        // (command ID_ADMINISTRATOR_LAYOUTTREE, activated); null when they cannot be had.
        std::function<platform::gui::Window*(CMainFrame&)> chat, configurationFrame;
        // WmOpenChat: a chat with that peer (wParam as the message gives it).
        std::function<void(CMainFrame&, std::uintptr_t wParam, const std::string& peer)> openChat;
        // The clubs window (command ID_COMMUNITY); null when it cannot be had.
        std::function<platform::gui::Window*(CMainFrame&)> clubs;
        // The link diagnostics dialog (command ID_MAIN_HTML), run modally; unset, the command is
        // off.
        std::function<void(CMainFrame&)> diagnostics;
        // Opens a document file; unset, the application's documents open it.
        std::function<void(const std::string& path)> openDocument;
    };
    static FrameServices& GetFrameServices();
    // The program's audio output: the message tones and the grid views' alarms play through
    // it. None is installed by default, and then nothing plays.
    static void SetAudioPlayer(AlarmPlayer* player);
    // What a received object (WmFileReceived: wParam the request's tag, lParam its id) is
    // handed to before the frame deletes the request; unset, it is only deleted.
    using ReceivedObjectHook = std::function<void(Sink& request, std::uintptr_t tag)>;
    void SetReceivedObjectHook(ReceivedObjectHook hook) { m_receivedObject = std::move(hook); }
    // The same for a club's branding objects (WmClubBranding, wParam the kind).
    void SetBrandingHook(ReceivedObjectHook hook) { m_branding = std::move(hook); }
    // Told each table the server declares, by name.
    void SetTableDeclaredHook(std::function<void(const std::string&)> hook) {
        m_tableDeclared = std::move(hook);
    }
    // The user's workspace was loaded after the first "AllSent".
    bool IsProfileLoaded() const { return m_profileLoaded; }

    // Built before its window (on the current platform event loop, which must be set).
    explicit CMainFrame(COlbemApp& app);
    ~CMainFrame() override;

    // The window from resource `id`: menu, caption (the string of that id), then OnCreate.
    // False when the window must not be created (the program then ends).
    bool LoadFrame(int id);
    // 0, or -1 when creation fails (the login was cancelled, the database did not open...).
    int OnCreate();
    // Asks to save every modified document (Cancel keeps all open); then hides the frame, stops
    // the market link and the status timer, and ends the application.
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
    // The sector picker for a window (its Window::Handle; its choice is posted there), with
    // the companies of each sector or without. WmShowSectorPicker (wParam the company flag,
    // lParam the handle) comes here too.
    void ShowSectorPicker(std::uint32_t targetHandle, bool companies);
    Sectors* GetSectorPicker() const { return m_sectors.get(); }
    // The ticker thread with its two tapes, made once the login was accepted; null before.
    TickerWorker* GetTicker() const { return m_ticker.get(); }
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
    // Command ID_MESSAGES: the messages dialog, made on first need, shown.
    void OnMessages();

    // ---- bands ----
    // The frame's part of a workspace: per rebar the count of its stored bands, then their
    // records in band order (server buttons are not stored: they come from parameter 14).
    void Serialize(platform::Archive& ar);
    // A band at the end of the rebar, its record joining the list.
    void AddBand(int rebar, std::unique_ptr<ReBarInfo> record, QWidget* child,
                 const std::string& text = {});
    // The window of the first band of the rebar whose record has the kind; with `detach` the
    // band is taken out first. Null when there is none.
    QWidget* FindBandWindow(int rebar, std::int32_t kind, bool detach);
    // A tool bar of the banner's buttons, numbering those without ids.
    TToolBar* MakeBannerBar(Banner* banner, int barId);
    // The first tool bar of the left rebar (or one added to the right) and the last one of the
    // bottom rebar, as training actions find them; null when there is none.
    QWidget* GetLeftToolBar() const { return m_leftToolBar.data(); }
    QWidget* GetBottomToolBar() const { return m_bottomToolBar.data(); }
    // The band buttons: their names, commands and tool tips, and the server's buttons.
    FrameBandButtons& BandButtons() { return m_bandButtons; }
    // WmAddBand: the banner as a tool bar in a band of its rebar, with a record; the index
    // bar for "$Index". False when nothing was added.
    bool OnAddBand(Banner* banner);
    // The left rebar's band 0 takes the height its other bands leave.
    void FitLeftBar();

    // ---- menus and commands ----
    // The menu on the bar: the active child's document menu, else the frame's own.
    platform::gui::HMENU GetShownMenu() const { return m_shownMenu; }
    // The bar's menu again after the active child or the language changed.
    void ShowActiveMenu();
    // The bar follows the active child; a burst of activations rebuilds it twice at most.
    void OnChildActivated();
    // What the frame does before a popup of its bar or of a tracked menu shows: the market
    // entries, the owner-drawn items, then the update handlers of its items.
    void OnInitMenuPopup(platform::gui::HMENU popup);
    // The bar's Window popup (the one holding the window-arranging commands), in which the
    // first item whose text ends in "Config.con" (the hidden designer document) is greyed; 0
    // when the bar has none, as the frame's own menus.
    static platform::gui::HMENU GetWindowMenuPopup(platform::gui::HMENU bar);
    // Command ID_LANGUAGE: the other interface language, the menus reloaded, the combo refilled.
    void OnLanguage();
    // The language button's image of that language (IDB_ARAB while Arabic), the link hub's
    // English flag with it.
    void ShowLanguageButton(bool arabic);
    // The menu bar shown or taken away (View > Menu Bar); a bar the frame builds later
    // follows the application's flag.
    void ApplyMenuVisibility(bool shown);
    // The last "DateTime" text the server sent; empty before the first.
    const std::string& ServerDateText() const { return m_serverDateText; }
    // The Administrator popup only for a user with administrator rights: taken off the
    // frame's and the templates' menus, or put back when the rights came.
    void ApplyMenuRights();
    // The shortcuts of the resources' accelerator table ("key symbol|key symbol...").
    struct Accelerator {
        QKeySequence keys;
        std::uint32_t command = 0;
    };
    static std::vector<Accelerator> ParseAccelerators(const std::string& text,
                                                      std::string* error = nullptr);
    void InstallAccelerators();
    // The open windows' items of the Window popup.
    static constexpr std::uint32_t kFirstWindowItem = 0xFF00, kWindowItems = 32;
    // The market combo: one entry per market in the interface language, the selection kept.
    void RefillMarketCombo();
    // Item data of the combo's selection, 0 when nothing is selected.
    int GetSelectedMarket() const;
    FrameWorkspaces& Workspaces() { return m_workspaces; }
    // The frame's context menu (sub-menu 1 of menu 133) as the user and Shift allow;
    // false when the menu resource is missing.
    bool BuildContextMenu(platform::gui::CMenu& menu, bool shift);
    void OnContextMenu(const QPoint& screen, bool shift);
    // A row of the user-object table.
    struct UserObjectRow {
        std::string id, name, ext;
        long flags = 0; // bit 0: hidden
    };
    // Appends the rows after a separator (none when no row is listed) with command ids from
    // 2501 on; a hidden row only with showHidden, and then checked. Each id maps to
    // "group.text.ext.id". Gives how many rows were listed.
    static int AppendUserObjects(platform::gui::HMENU menu, const std::vector<UserObjectRow>& rows,
                                 bool showHidden, std::map<std::uint32_t, std::string>& commands);
    // WM_HELP (lParam a HelpInfo): with Shift held the interactive help starts (command
    // ID_CONTEXT_HELP, the help capture's); a menu item's help goes to the application's help with
    // the item's id. 1 when handled.
    struct HelpInfo {
        static constexpr int kWindow = 1, kMenuItem = 2;
        int contextType = kWindow;
        std::uint32_t id = 0;
    };
    static constexpr std::uint32_t kWmHelp = 0x53;
    static constexpr std::uint32_t kHelpContext = 0x0F;
    platform::gui::LRESULT OnHelp(const HelpInfo* info, bool shift);
    // WmOpenBubble (lParam a BubbleRequest): the tool balloon for the target window at the
    // screen point, run until the mouse leaves it. Nothing in the program sends it; the
    // target travels as its window handle, so a gone one gets a balloon without a target.
    struct BubbleRequest {
        std::uint32_t target = 0;
        PickerTarget* object = nullptr;
        int x = 0, y = 0;
        int mode = 0;
    };
    // Command ID_PICKTHEME: the named styles in ascending order, ids from CmdFirstStyle on; gives
    // how many.
    int BuildStyleMenu(platform::gui::CMenu& menu);
    const std::map<std::uint32_t, std::string>& GetStyleCommands() const { return m_styleCommands; }
    // Command id -> "group.text.ext.id" of the user objects the last context menu listed.
    const std::map<std::uint32_t, std::string>& GetUserObjectCommands() const {
        return m_userObjectCommands;
    }
    // The band child whose context menu is open (WmBandContextTarget).
    QWidget* GetBandContextTarget() const { return m_bandContextTarget.data(); }
    XThemEdit* GetThemeEditor() const { return m_themeEditor.get(); }
    // The frame's drop target for symbols dragged out of grid views to be deleted.
    TDelDropTarget* GetDropTarget() const { return m_dropTarget.get(); }
    // The background brush again from MainWindowBg; for another slot every bar too.
    void OnThemeRelayout(std::uintptr_t slot);

    // The software update: its command, downloads and dialog.
    FrameUpdate& Updates() { return *m_update; }

    // ---- the session's port ----
    bool GetSetting(const std::string& name, std::string& value) override;
    bool SetSetting(const std::string& name, const std::string& value) override;
    bool GetParam(int number, std::string& value) override;
    void OnTableDeclared(const std::string& name, int id) override;
    bool CreateGroupSet(const std::string& name, const std::string& source,
                        const std::string& groups, const std::string& columns,
                        const std::string& filter, kelmora::GRset*& made) override;
    int GetVersionNumber() override;
    std::string GetLoginCapabilities() override;
    // Sealed with the user's key of the key store.
    std::string SealSecret(const std::string& plain) override;
    std::optional<std::string> OpenSecret(const std::string& stored) override;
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
    platform::Language InterfaceLanguage() override;
    bool HasMarketCombo() override;
    void AddMarket(int id, const std::string& name, const std::string& holidays) override;
    void OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;

    void OnTimer(std::uint32_t id) override;
    using MDIFrameWnd::OnMessage;

protected:
    void closeEvent(QCloseEvent* e) override;
    // A right click on the frame's own area (the document area's background included).
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    friend class FrameBandButtons;
    friend class FrameCommands;
    friend class FrameWorkspaces;
    class FrameToolkitServices;
    bool CreateStatusBar();
    // The rebars with the information bar and the main tool bar; false when a bar's
    // resource is missing.
    bool CreateBars();
    void AddBandRecord(const std::string& name, std::int32_t kind, QWidget* window);
    // The sector picker filled from the reference tables, hidden.
    void MakeSectorPicker();
    // "MarketBoardSector" under its table id, columns 6000-6019 (three texts, the rest numbers).
    void AddMarketBoardTable();
    // A tape window: the service's when it is set, else the ticker thread's; null for none.
    QWidget* TickerTapeWindow(int tape);
    bool TickerFont(QWidget* tape, vantrel::LogFont& font);
    // A ticker tape just put into a band (null: none) starts scrolling.
    void StartTicker(QWidget* window, int tape);
    // Once per frame: the information bar and its items in Arial 8.5 points.
    void ApplyInformationBarFont();
    void SetItemText(int id, const std::string& text);
    void ShowBox(const std::string& text, const std::string& caption, std::uint32_t type);
    void AddFrameMessages();
    void LoadOwnMenu();
    void FillWindowList(platform::gui::HMENU popup);
    void FillRecentFiles(platform::gui::HMENU popup);
    void SelectMarket(long id);
    void OpenThemeEditor(std::uintptr_t target, bool open);

    COlbemApp& m_app;
    MainFrameStatusBar* m_statusBar = nullptr;
    std::array<QPointer<QWidget>, 4> m_rebars{};
    XToolbar* m_mainToolBar = nullptr; // a child of the top rebar
    std::vector<std::unique_ptr<ReBarInfo>> m_bands;
    bool m_barFontSet = false;
    mutable QPointer<QWidget> m_informationBar;  // found once, checked at each use
    std::map<int, QPointer<QWidget>> m_barItems; // the same for the bar's items
    std::unique_ptr<TDaoDatabase> m_database;
    std::unique_ptr<PingTh> m_ping;
    std::unique_ptr<TickerWorker> m_ticker;
    std::unique_ptr<Sectors> m_sectors;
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
    QImage m_speedIcon; // the shape in the colour last shown
    platform::gui::COLORREF m_speedIconColour = 0;
    ReceivedObjectHook m_receivedObject;
    ReceivedObjectHook m_branding;
    std::function<void(const std::string&)> m_tableDeclared;
    bool m_profileLoaded = false;
    std::string m_serverDateText;
    bool m_languageImageTried = false, m_languageImageKept = false;
    int m_menuId = 0;
    std::unique_ptr<GMenu> m_ownMenu;   // the frame's menu from its resource, bar mode
    std::unique_ptr<GMenu> m_popupMenu; // draws the popups nobody else owns
    platform::gui::HMENU m_shownMenu = 0;
    bool m_menuShownThisTurn = false;
    bool m_menuWaiting = false;
    bool m_adminMenuTaken = false;
    std::vector<QShortcut*> m_accelerators;
    std::vector<QMdiSubWindow*> m_windowItems;
    FrameWorkspaces m_workspaces{*this};
    int m_useUserObjects = -1; // the database's UseUobj, -1 until read
    std::map<std::uint32_t, std::string> m_userObjectCommands;
    QPointer<QWidget> m_bandContextTarget;
    std::unique_ptr<XThemEdit> m_themeEditor;
    std::unique_ptr<TDelDropTarget> m_dropTarget;
    std::unique_ptr<FrameGridServices> m_gridServices; // what the grid views' actions use
    std::vector<QImage> m_menuIcons;
    int m_nextBarId = 3000;
    int m_nextCommandId = res::CmdFirstBandButton;
    FrameBandButtons m_bandButtons{*this};
    std::map<std::uint32_t, std::string> m_styleCommands;
    QPointer<QWidget> m_chat; // the chat window command ID_CHAT opened
    QPointer<QWidget> m_leftToolBar, m_bottomToolBar;
    std::unique_ptr<FrameToolkitServices> m_toolkitServices;
    std::unique_ptr<FrameUpdate> m_update = std::make_unique<FrameUpdate>(*this);
};

// A view file of a band button for the selected market: with a market above 1 and a base
// name ending in "__", the market id as four digits goes before the extension.
std::string MarketFileName(const std::string& path, int marketId);
// "<host>/news_2009/first.aspx?user=<u>&pass=<p>", both values percent-encoded (a host
// without a scheme gets "http://").
std::string NewsSiteAddress(const std::string& host, const std::string& user,
                            const std::string& password);
// A server button's 26 x 23 image: the label in blue on black, a red line under it.
QImage ServerButtonImage(const std::string& label);

// The frame's part in guided help, through its public face.
// The help capture's guide, when the capture the service gave has one.
HelpGuide* HelpGuideOf(CMainFrame& frame);
// WmTrainingAction: `action` 2, 3 or 4 glides the guided pointer to the button of `command`
// on the main, left or bottom tool bar; any other runs action `command` on the sample symbol
// (1 full quote, 5 chart, 6 history, 7 news page, 8 the top view that answers, 9 a new data
// view asked for its table, 10 and 11 the order dialog, 12 trades, 13 the frame's context
// menu at the cursor).
void RunTrainingAction(CMainFrame& frame, std::uint32_t command, std::intptr_t action);
// WmGuidedPointer (a glide ended with that stop value and mode): mode 10 moves the pointer on
// and opens the context menu under it, the guide watching for "Change Theme"; stop value 100
// (the user clicked) and the other modes do nothing.
void OnGuidedPointer(CMainFrame& frame, std::uintptr_t stop, std::intptr_t mode);

// Command ID_WEBSITE2: the news site with the news login, when the server allows it and a
// news host is set; false when nothing was opened.
bool OpenNewsSite(CMainFrame& frame);

// Whether the main frame's process-wide runners and audio output are set (kept outside the
// class, whose members are many already).
bool HasMainFrameLoginRunner();
bool HasMainFrameModalRunner();
bool HasMainFrameSheetRunner();
bool HasMainFrameAudioPlayer();

} // namespace olbem
