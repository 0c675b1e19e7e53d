/*
 * Runs the broker logons of the workstation: a dialog that lists them, and one window per logon
 * that owns its VeskCon and serves as that object's way to the screen. OnConnect checks the form,
 * fills a new VeskCon and creates its window, whose initialisation starts the connection; state
 * and silence then travel from the VeskCon through the window to the list. Row n of the list
 * widget stands for entry n of `m_logons`, so the two must change together. VeskCon holds text in
 * code page 1256 and the dialogs in UTF-8, with conversion where they meet. The hooks in
 * BrokerEnvironment are optional and mostly tested before use.
 */
#include "workstation/trading/BrokerConnections.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>

#include <algorithm>
#include <cctype>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/trading/BrokerViews.h"
#include "workstation/trading/SecurityDialogs.h"
#include "workstation/trading/core/BrokerTables.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// VeskCon's text to the UTF-8 that the dialogs show. Wire is the way back; text that skips either
// one, or passes it twice, comes out garbled once it goes beyond ASCII.
std::string Utf8(const std::string& wire) {
    return platform::FromCp1256(wire);
}
std::string Wire(const std::string& utf8) {
    return platform::ToCp1256(utf8);
}

std::string Trimmed(const std::string& s) {
    return std::string(platform::TrimBlanks(s));
}

// Modeless, deleted when it ends; `ok` runs only on OK.
template <class D> void RunModeless(D* dialog, std::function<void(D&)> ok) {
    dialog->SetOnEnd(
        [dialog, ok](int result) {
            if (result == pg::IDOK && ok)
                ok(*dialog);
        },
        true);
    if (!dialog->Create()) {
        delete dialog;
        return;
    }
    dialog->show();
}

} // namespace

// ---- VeskConWindow ----

VeskConWindow::VeskConWindow(BrokerEnvironment& env, VeskConnections* connections, QWidget* parent)
    : pg::Dialog(res::IDD_CONNECTION, parent), m_env(env), m_connections(connections) {
    VeskConfig config;
    // A hook that is not set leaves an empty id rather than failing.
    config.marketUserId = m_env.marketUserId ? Wire(m_env.marketUserId()) : "";
    config.versionNumber = m_env.versionNumber;
    std::string p12;
    if (m_env.getParam && m_env.getParam(12, p12))
        config.parameter12 = Wire(p12);
    const std::string sentence =
        m_env.setting ? m_env.setting("BrokerHandshakeSentence") : std::string();
    // An absent or empty setting falls back to the built-in sentence.
    config.handshake = Wire(sentence.empty() ? kDefaultBrokerHandshake : sentence);
    config.retryPauseMs = m_env.retryPauseMs;
    config.seal = m_env.seal;
    config.open = m_env.open;
    // The logon gets this window as its host and calls back into the overrides below, so it must
    // not outlive the window.
    m_logon = std::make_unique<VeskCon>(*m_env.loop, *this, std::move(config));
    m_logon->SetPort(m_env.brokerPort);
    // Lets code that knows just OfficerLogon ask this logon for its officer. It holds a reference,
    // not a copy, so its answers follow the logon's current state and it is usable only while the
    // logon lives.
    struct Officer : OfficerLogon {
        explicit Officer(const VeskCon& c) : logon(c) {}
        std::string LinkedOfficerId() const override { return logon.OfficerId(); }
        bool IsTypeDOfficer() const override { return logon.IsTypeDOfficer(); }
        const VeskCon& logon;
    };
    m_officer = std::make_unique<Officer>(*m_logon);
    RegisterOfficerLogon(m_logon.get(), m_officer.get());
}

VeskConWindow::~VeskConWindow() {
    // The order matters: the registration is keyed by the logon's address and its officer refers
    // to the logon, so it is withdrawn first. Resetting the logon here, not in member destruction,
    // means that a call it makes while ending still finds a whole window.
    RegisterOfficerLogon(m_logon.get(), nullptr);
    m_logon.reset();
}

// Runs as part of Create and starts the connection. User id, password, passcode and host must
// therefore be set on the logon before Create is called.
bool VeskConWindow::OnInitDialog() {
    SetDlgItemText(res::IDC_CONNECTION_USER_ID, Utf8(m_logon->UserId()));
    m_logon->Connect();
    return true;
}

// Ends this logon: state 0 makes the list drop its pointer before the window goes. Deletion waits
// for the event loop, because Close may be running inside one of the window's own handlers.
void VeskConWindow::Close() {
    hide();
    if (m_connections)
        m_connections->OnVeskState(this, 0);
    deleteLater();
}

void VeskConWindow::OnOK() {
    Close();
}

void VeskConWindow::OnCancel() {
    Close();
}

void VeskConWindow::ShowBox(const std::string& text, const std::string& caption, BoxIcon icon) {
    // The text is converted, while the caption is passed on as it is.
    if (m_env.box)
        m_env.box(Utf8(text), caption, icon);
}

void VeskConWindow::OrderReply(OrderReplyTarget& form, const std::string& text) {
    form.OnBrokerReply(Utf8(text));
}

void VeskConWindow::DispatchTableLine(const std::string& line) {
    if (m_env.dispatchTableLine)
        m_env.dispatchTableLine(line);
}

void VeskConWindow::DeleteRows(const std::string& table, const std::string& filter) {
    DeleteBrokerRows(table, filter);
}

std::vector<std::string> VeskConWindow::SelectIds(const std::string& query) {
    return SelectBrokerValues(query);
}

// Without a hook the answer is false, as when the hook itself declines.
bool VeskConWindow::OpenViewDocument(VeskCon& logon, BrokerViewKind kind) {
    return m_env.openViewDocument && m_env.openViewDocument(logon, kind);
}

void VeskConWindow::Refresh(VeskCon& logon) {
    SetDlgItemText(res::IDC_CONNECTION_CUSTOMER_ID, Utf8(logon.CustomerId()));
    SetDlgItemText(res::IDC_CONNECTION_COUNT, std::to_string(logon.ReceivedCount()));
}

// Hides the window and leaves the logon running, unlike Close.
void VeskConWindow::HideWindow(VeskCon&) {
    hide();
}

void VeskConWindow::OnVeskState(VeskCon&, int state) {
    if (m_connections)
        m_connections->OnVeskState(this, state);
}

void VeskConWindow::OnSilence(VeskCon&, bool silent) {
    if (m_connections)
        m_connections->OnSilence(this, silent);
}

platform::Language VeskConWindow::InterfaceLanguage() {
    return m_env.interfaceLanguage ? m_env.interfaceLanguage() : platform::Language::English;
}

// Returns at once; the answer comes later, and only on OK, converted back for the wire. The two
// questions after this one work the same way.
void VeskConWindow::AskSecondPasswordChars(const std::string& payload,
                                           std::function<void(std::string)> answer) {
    auto* d = new VeskPw2v(parentWidget());
    d->SetPositions(Utf8(payload));
    RunModeless<VeskPw2v>(d, [answer](VeskPw2v& dialog) { answer(Wire(dialog.Reply())); });
}

void VeskConWindow::AskNewSecondPassword(std::function<void(std::string)> answer) {
    auto* d = new VeskPw2(parentWidget());
    RunModeless<VeskPw2>(d, [answer](VeskPw2& dialog) { answer(Wire(dialog.newPassword)); });
}

void VeskConWindow::AskQuestion(const std::string& question,
                                std::function<void(std::string)> answer) {
    auto* d = new VeskQa(parentWidget());
    d->question = Utf8(question);
    RunModeless<VeskQa>(d, [answer](VeskQa& dialog) { answer(Wire(dialog.answer)); });
}

void VeskConWindow::EditQuestions(const std::map<int, std::string>& texts,
                                  const std::string& chosen, bool editMode,
                                  std::function<void(int, int, std::string)> answer) {
    // The dialog is modeless and keeps a pointer to these texts, so they are converted into a
    // member; a local map would be gone when this function returns.
    m_questionsShown.clear();
    for (const auto& [id, text] : texts)
        m_questionsShown[id] = Utf8(text);
    auto* d = new Vesk3qDef(parentWidget());
    d->questionTexts = &m_questionsShown;
    d->chosenList = chosen;
    d->editMode = editMode ? 1 : 0;
    d->language = InterfaceLanguage();
    // The window may be deleted while the dialog is open. The QPointer then turns null and the
    // answer is dropped.
    QPointer<VeskConWindow> self(this);
    RunModeless<Vesk3qDef>(d, [answer, self](Vesk3qDef& dialog) {
        if (self)
            answer(dialog.replacedQuestion, dialog.selectedQuestion, Wire(dialog.answer));
    });
}

// ---- VeskConnections ----

VeskConnections::VeskConnections(BrokerEnvironment env, QWidget* parent)
    : TD1(res::IDD_VESK_CONNECTIONS, parent), m_env(std::move(env)) {}

// The logon windows are children of this dialog's parent, not of the dialog, so Qt would not
// delete them with it. They also point back here, so they have to go first.
VeskConnections::~VeskConnections() {
    CloseAll();
}

bool VeskConnections::OnInitDialog() {
    const bool result = TD1::OnInitDialog();
    std::string value;
    // Each call overwrites the shared `value`, so it must be used before the next call and only
    // when the call returned true.
    auto param = [&](int id) { return m_env.getParam && m_env.getParam(id, value); };
    if (param(7)) {
        setWindowTitle(QString::fromStdString(value + " Connections"));
        // Until a broker list comes, the one broker of the parameters is the field's entry.
        if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_COMBO))) {
            combo->addItem(QString::fromStdString(value));
            combo->setCurrentIndex(0);
            combo->setEnabled(false);
            combo->show();
        }
    }
    // Parameter 8 supplies the address that the web trading button opens; without it the button is
    // disabled.
    if (param(8))
        webTradingAddress = value;
    else if (QWidget* w = GetDlgItem(res::IDC_VESK_CONNECTIONS_WEB_TRADING))
        w->setEnabled(false);
    if (param(15))
        passcodeMode = platform::ReadLong(value);
    // The passcode field and its label show in mode 1 alone, the same mode in which OnConnect
    // reads a passcode.
    for (int id : {res::IDC_VESK_CONNECTIONS_PASSCODE, res::IDC_VESK_CONNECTIONS_PASSCODE_LABEL})
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(passcodeMode == 1);
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST)))
        connect(list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    return result;
}

// Closing the dialog just hides it; the logons in it keep running.
void VeskConnections::OnCancel() {
    hide();
}

pg::LRESULT VeskConnections::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    // In WM_COMMAND the low word of `w` is the control's id and the high word the notification
    // code, where 0 is a plain click. Other codes, and ids not listed here, go to the base class.
    if (msg == pg::WM_COMMAND && ((w >> 16) & 0xFFFF) == 0) {
        switch (w & 0xFFFF) {
        case res::IDC_VESK_CONNECTIONS_CONNECT:
            OnConnect();
            return 0;
        case res::IDC_VESK_CONNECTIONS_SHOW:
            OnShow();
            return 0;
        case res::IDC_VESK_CONNECTIONS_DISCONNECT: {
            auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST));
            // currentRow is -1 when nothing is selected, which DisconnectAt refuses.
            if (list)
                DisconnectAt(list->currentRow());
            return 0;
        }
        case res::IDC_VESK_CONNECTIONS_PASSWORD:
            OnPassword();
            return 0;
        case res::IDC_VESK_CONNECTIONS_PASSWORD2:
            OnPassword2();
            return 0;
        case res::IDC_VESK_CONNECTIONS_WEB_TRADING:
            if (!webTradingAddress.empty() && m_env.openWebPage)
                m_env.openWebPage(webTradingAddress);
            return 0;
        default:
            break;
        }
    }
    return TD1::WindowProc(msg, w, l);
}

void VeskConnections::Error(const std::string& text) {
    if (m_env.box)
        m_env.box(text, "Error", BoxIcon::Stop);
}

// Finds the window by the selected row, as list rows and `m_logons` share one order. Returns null
// without a selection, so callers must test it.
VeskConWindow* VeskConnections::Selected() const {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST));
    int row = list ? list->currentRow() : -1;
    if (row < 0 || row >= int(m_logons.size()))
        return nullptr;
    return *std::next(m_logons.begin(), row);
}

bool VeskConnections::IsConnectionUp(int index) const {
    if (index < 0 || index >= int(m_logons.size()))
        return false;
    return (*std::next(m_logons.begin(), index))->Logon().IsLinkUp();
}

// Takes the logon out of the list but does not delete its window; that is the caller's part. A
// logon that is no longer listed is ignored, so a second call does no harm.
void VeskConnections::Remove(VeskConWindow* logon) {
    auto it = std::find(m_logons.begin(), m_logons.end(), logon);
    if (it == m_logons.end())
        return;
    // The row has to be counted before the erase, which makes the iterator invalid.
    const int row = int(std::distance(m_logons.begin(), it));
    m_logons.erase(it);
    // takeItem hands ownership of the item to the caller, hence the delete.
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST)))
        delete list->takeItem(row);
    if (QWidget* b = GetDlgItem(res::IDC_VESK_CONNECTIONS_PASSWORD2))
        b->hide();
    UpdateCombo();
}

void VeskConnections::OnSilence(VeskConWindow* logon, bool silent) {
    auto it = std::find(m_logons.begin(), m_logons.end(), logon);
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST));
    if (it == m_logons.end() || !list)
        return;
    // The logon's position in `m_logons` is its row in the widget.
    QListWidgetItem* item = list->item(int(std::distance(m_logons.begin(), it)));
    if (!item)
        return;
    // Built from the user id each time, not from the present label, so repeated reports do not
    // pile up suffixes: "ann" becomes "ann (no answer)" and then "ann" again.
    std::string text = Utf8(logon->Logon().UserId());
    if (silent)
        text += " (" + pg::Resources::LoadStringOr(res::IDS_VESK_NO_ANSWER, "no answer") + ")";
    item->setText(QString::fromStdString(text));
}

// The broker can be chosen only while no logon is open.
void VeskConnections::UpdateCombo() {
    if (QWidget* combo = GetDlgItem(res::IDC_VESK_CONNECTIONS_COMBO))
        combo->setEnabled(m_logons.empty());
}

bool VeskConnections::DisconnectAt(int index) {
    if (index < 0 || index >= int(m_logons.size()))
        return false;
    VeskConWindow* logon = *std::next(m_logons.begin(), index);
    // Removed from the list before deletion so that no dangling pointer stays there, and the
    // tables are cleared while the logon still exists. Deletion is immediate here, whereas Close
    // leaves it to the event loop.
    Remove(logon);
    logon->Logon().ClearLocalTables();
    delete logon;
    return true;
}

// State 0 means the logon has ended. State 2 fits the second button to the logon's mode: 3 offers
// a second password, 4 the three questions, and other modes hide it. Further states change nothing
// here.
void VeskConnections::OnVeskState(VeskConWindow* logon, int state) {
    if (state == 0) {
        Remove(logon);
    } else if (state == 2) {
        QWidget* b = GetDlgItem(res::IDC_VESK_CONNECTIONS_PASSWORD2);
        const int mode = logon->Logon().SecondPasswordMode();
        if (b) {
            b->setVisible(mode == 3 || mode == 4);
            SetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD2,
                           mode == 3
                               ? pg::Resources::LoadStringOr(res::IDS_VESK_PW_2, "Password 2")
                               : pg::Resources::LoadStringOr(res::IDS_VESK_3Q, "3 Questions"));
        }
        UpdateCombo();
    }
}

void VeskConnections::OnConnect() {
    const std::string user = Trimmed(GetDlgItemText(res::IDC_VESK_CONNECTIONS_USER_ID));
    // Taken exactly as typed, unlike the other two fields, since a blank may belong to a password.
    const std::string password = GetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD_TEXT);
    const std::string passcode = Trimmed(GetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSCODE));
    auto setting = [&](const char* name, const char* fallback) {
        std::string v = m_env.setting ? m_env.setting(name) : std::string();
        return v.empty() ? std::string(fallback) : v;
    };
    // With admin rights and no broker list yet, the configured user and password do not open a
    // logon: they ask the server with "BrokerStr?" and clear the fields. Once SetBrokerList has
    // filled `m_brokerHosts`, the same input is treated as an ordinary logon.
    if (m_env.hasAdminRights && m_env.hasAdminRights() && m_brokerHosts.empty() &&
        user == setting("BrokerHiddenUser", kDefaultHiddenUser) &&
        password == setting("BrokerHiddenPassword", kDefaultHiddenPassword)) {
        if (m_env.sendToServer)
            m_env.sendToServer("BrokerStr?");
        SetDlgItemText(res::IDC_VESK_CONNECTIONS_USER_ID, "");
        SetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD_TEXT, "");
        return;
    }
    if (user.empty())
        return Error("Please enter UserID");
    if (password.empty())
        return Error("Please enter Password");
    // One logon per user: the stored id is converted first, because the form's text is UTF-8.
    for (VeskConWindow* w : m_logons)
        if (Utf8(w->Logon().UserId()) == user)
            return Error("Already logged on Vesk");
    // An empty passcode is accepted and simply not set. Otherwise "12345" fails on its length and
    // "12a456" on its letter.
    if (passcodeMode == 1 && !passcode.empty()) {
        if (passcode.size() != 6)
            return Error("Passcode should be 6 digits");
        if (!platform::IsAllDigits(passcode))
            return Error("Passcode should be digits only");
    }
    // Used as it stands when there is no broker list or the chosen name is not in it.
    std::string host = defaultHost;
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_COMBO));
    if (!m_brokerHosts.empty() && combo && combo->currentIndex() >= 0) {
        auto it = m_brokerHosts.find(combo->currentText().toStdString());
        if (it != m_brokerHosts.end()) {
            host = it->second;
            // Remembered for the next logon, and SetBrokerList selects the broker with this host.
            defaultHost = host;
        }
        combo->setEnabled(false);
    }
    auto* window = new VeskConWindow(m_env, this, parentWidget());
    // Everything the logon needs is set from here on, before Create below, because creating the
    // window starts the connection.
    VeskCon& logon = window->Logon();
    logon.SetUserId(Wire(user));
    logon.SetPassword(Wire(password));
    if (passcodeMode == 1 && !passcode.empty())
        logon.SetPasscode(passcode);
    logon.SetHost(host);
    // Listed before Create, since reports that arrive during it are matched by looking the window
    // up in `m_logons`. The widget's item is appended too, which keeps rows and entries in step.
    m_logons.push_back(window);
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST)))
        list->addItem(QString::fromStdString(user));
    // The password does not stay in the form once the logon has it.
    SetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD_TEXT, "");
    if (window->Create())
        window->show();
}

void VeskConnections::OnShow() {
    if (VeskConWindow* w = Selected()) {
        w->Logon().ShowViews(false, false);
        hide();
    }
}

// The Password button shows only while a logon is selected that may change its password.
void VeskConnections::OnSelectionChanged() {
    VeskConWindow* w = Selected();
    if (QWidget* b = GetDlgItem(res::IDC_VESK_CONNECTIONS_PASSWORD))
        b->setVisible(w && w->Logon().MayChangePassword());
}

void VeskConnections::OnPassword() {
    VeskConWindow* w = Selected();
    if (!w)
        return;
    auto* d = new Logon2(this);
    d->knownPassword = Utf8(w->Logon().Password());
    // The logon may end while this modeless dialog is open; the pointer is then null and nothing
    // is sent.
    QPointer<VeskConWindow> target(w);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->SetOnEnd([d, target](int result) {
        if (result != pg::IDOK || !target)
            return;
        VeskCon& logon = target->Logon();
        // The bar separates the fields, so bars inside a password are escaped, along with ' and ;.
        // The stored password is already in wire form, and only the new one is converted.
        logon.Send("Pw:" + logon.UserId() + "|" + EscapeText(logon.Password(), "|';") + "|" +
                   EscapeText(Wire(d->newPassword), "|';") + "|");
    });
    if (d->Create())
        d->show();
}

void VeskConnections::OnPassword2() {
    VeskConWindow* w = Selected();
    if (!w)
        return;
    VeskCon& logon = w->Logon();
    // In mode 4 the logon just sends a request and no dialog opens here. Mode 3 goes on to the
    // dialog below, and other modes do nothing.
    if (logon.SecondPasswordMode() == 4) {
        logon.Send("Edit3Q:");
        return;
    }
    if (logon.SecondPasswordMode() != 3)
        return;
    auto* d = new Logon2(this);
    // Sets the limits for the new second password: at least 8 characters, and no bar, which
    // separates the fields of the message.
    d->minLength = 8;
    d->forbidden = "|";
    QPointer<VeskConWindow> target(w);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->SetOnEnd([this, d, target](int result) {
        if (result != pg::IDOK || !target)
            return;
        VeskCon& l = target->Logon();
        // Here the old password comes from what the user typed, not from the logon, and the
        // language number is the last field.
        l.Send("PW2Mod:" + l.UserId() + "|" + EscapeText(Wire(d->oldPassword), "|") + "|" +
               EscapeText(Wire(d->newPassword), "|") + "|" +
               std::to_string(BrokerLanguageNumber(target->InterfaceLanguage())) + "|");
    });
    if (d->Create())
        d->show();
}

// Reads entries of the form name@host, each closed by a bar: "A@h1|B@h2|C@h3" adds A and B, and C
// is left out for want of a closing bar. Later lists are merged into the first: a known name gets
// its new host without a second line in the field.
void VeskConnections::SetBrokerList(const std::string& text) {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_COMBO));
    if (!combo)
        return;
    // The list ends where the Password button begins.
    QWidget* list = GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST);
    QWidget* button = GetDlgItem(res::IDC_VESK_CONNECTIONS_PASSWORD);
    // Leaves a gap of 2 pixels: with the list at y 20 and the button at 100, the height is at most
    // 78. A shorter list keeps its height.
    if (list && button && button->y() > list->y())
        list->resize(list->width(), std::min(list->height(), button->y() - list->y() - 2));
    // The first list replaces the single broker that OnInitDialog put into the field.
    if (m_brokerHosts.empty()) {
        combo->clear();
        combo->setEnabled(true);
    }
    std::size_t start = 0;
    while (true) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string::npos)
            break; // the part after the last bar is no entry
        const std::string entry = text.substr(start, bar - start);
        start = bar + 1;
        std::size_t at = entry.find('@');
        // An entry needs an @ with a name before it, or it is skipped. The first @ divides, so a
        // host may contain another one.
        if (at == std::string::npos || at == 0)
            continue;
        const std::string name = entry.substr(0, at), host = entry.substr(at + 1);
        // Checked before the assignment below, which would itself create the name.
        if (!m_brokerHosts.count(name))
            combo->addItem(QString::fromStdString(name));
        m_brokerHosts[name] = host;
        if (host == defaultHost)
            combo->setCurrentIndex(combo->findText(QString::fromStdString(name)));
    }
    combo->show();
    if (button)
        button->show();
}

void VeskConnections::CloseAll() {
    // Each window goes at once; nothing here waits for the loop that would remove them.
    std::list<VeskConWindow*> logons;
    // Empties `m_logons` before the first delete, so a call back from a window being destroyed
    // finds no entry and cannot disturb the loop.
    logons.swap(m_logons);
    for (VeskConWindow* w : logons)
        delete w;
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_VESK_CONNECTIONS_LIST)))
        list->clear();
}

} // namespace olbem
