/*
 * Runs three dialogs of the session: a login, a change of password and a window that lists
 * received messages and sends new ones. The two password dialogs share one path: OnOK copies the
 * controls into the fields, a free checking function trims and tests those fields, and either the
 * error is reported with the dialog still open or the base class closes it and the owner is told.
 * The message window keeps no rows of its own; it refills its list from the model and looks up a
 * row's text by its index. Initial field values must be set before OnInitDialog, which copies them
 * into the controls.
 */
#include "workstation/feed/gui/SessionDialogs.h"

#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>

#include <cstdio>

#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/feed/gui/DialogFields.h"
#include "workstation/toolkit/TControls.h"
#include "workstation/toolkit/TMessage.h"

namespace olbem {

namespace {

// The cast matters because plain char may be signed, in which case a byte such as 0xD8 would
// compare as negative and never reach 128. In UTF-8 every character outside ASCII has such bytes,
// so this refuses accented Latin letters as well as Arabic ones.
bool HasHighByte(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 128)
            return true;
    return false;
}

// An unset function falls back to the themed box, so a refused input is reported either way.
void ShowError(const DialogErrorFunction& error, const std::string& text) {
    if (error)
        error(text);
    else
        ThemedMessageBoxCaption(text, "Error", platform::gui::MB_ICONHAND);
}

// Over the owner when it is on screen, else in the middle of the screen (the login comes
// before any other window).
void PlaceCentred(QWidget& dialog) {
    // Takes the parent's top-level window, since the parent itself may be a child widget whose
    // geometry is not in screen coordinates.
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QRect over;
    if (owner && owner->isVisible() && !owner->isMinimized())
        over = owner->frameGeometry();
    else if (const QScreen* screen = dialog.screen())
        over = screen->availableGeometry();
    // With neither a visible owner nor a screen the rectangle stays invalid and the dialog keeps
    // its position. The dialog's size is read here, so callers place it last, after the base
    // initialisation.
    if (over.isValid())
        dialog.move(over.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

} // namespace

// Stops at the first failing rule, so the order decides which message the user sees: the user id
// comes before the password, and length before characters. Both arguments are changed in place;
// when the user id is refused the password is still untrimmed.
std::string CheckLogonInput(std::string& userId, std::string& password) {
    userId = std::string(platform::TrimBlanks(userId));
    if (userId.empty())
        return "Please Enter User ID";
    // The login line is "Log:_<user>/<password>=...|": these would cut it elsewhere.
    for (char c : std::string_view("/=;|"))
        if (userId.find(c) != std::string::npos)
            return std::string("Character not allowed ") + c;
    password = std::string(platform::TrimBlanks(password));
    // A lone "*" skips the length rule. Otherwise 6 and 10 are both accepted, while "ab;" is
    // refused for its length before the semicolon is looked at.
    const std::size_t length = platform::CharLength(password);
    if (password != "*" && (length < 6 || length > 10))
        return "Password should be between 6 and 10 characters";
    if (password.find(';') != std::string::npos)
        return "Character not allowed ;";
    if (password.find('|') != std::string::npos)
        return "Character not allowed |";
    if (HasHighByte(password))
        return "Arabic characters not allowed";
    return {};
}

std::string CheckNewPassword(const std::string& known, const std::string& forbidden,
                             const std::string& oldPassword, std::string& newPassword,
                             std::string& confirmation, int minLength, int maxLength) {
    // The old password is compared exactly as typed, without trimming, unlike the new one and its
    // confirmation.
    if (!known.empty() && oldPassword != known)
        return "Old Password is wrong";
    newPassword = std::string(platform::TrimBlanks(newPassword));
    confirmation = std::string(platform::TrimBlanks(confirmation));
    if (newPassword != confirmation)
        return "Passwords should be identical";
    // Both limits are inclusive: with 9 and 20, a length of 9 or 20 passes and 8 or 21 is refused.
    const int length = static_cast<int>(platform::CharLength(newPassword));
    if (length < minLength || length > maxLength) {
        // The fixed words take 43 characters and two ints at most 22, so 96 bytes hold the longest
        // message.
        char text[96];
        std::snprintf(text, sizeof text, "Password should be between %d and %d characters",
                      minLength, maxLength);
        return text;
    }
    // The string is a set of single characters, not a sequence to look for. The first one in its
    // own order is named: with "<>" and the password "a>b<", the message names "<".
    for (char c : forbidden)
        if (newPassword.find(c) != std::string::npos)
            return std::string("Character not allowed ") + c;
    if (HasHighByte(newPassword))
        return "Arabic characters not allowed";
    return {};
}

// ---- Logon ----

Logon::Logon(QWidget* parent) : TD1(res::IDD_LOGON, parent) {}

bool Logon::OnInitDialog() {
    SetIntBySlot(kSlotDialogFontSize, 90);
    const bool result = TD1::OnInitDialog();
    DoDataExchange(false);
    PlaceCentred(*this);
    return result;
}

// The same three controls are copied both ways: true reads them into the fields, false writes the
// fields out.
bool Logon::DoDataExchange(bool save) {
    ExchangeText(*this, res::IDC_LOGON_PASSWORD, password, save);
    ExchangeText(*this, res::IDC_LOGON_USER_ID, userId, save);
    ExchangeCheck(*this, res::IDC_LOGON_CHANGE_PASSWORD, changePassword, save);
    return true;
}

// The fields hold the trimmed texts once the check returns, and the owner reads those. On an error
// the base OnOK is not reached, so the dialog stays open for another try.
void Logon::OnOK() {
    DoDataExchange(true);
    const std::string error = CheckLogonInput(userId, password);
    if (!error.empty()) {
        ShowError(m_error, error);
        return;
    }
    TD1::OnOK();
    // Comes after the base call, so the owner's function runs once the dialog has already closed
    // and may open the next one.
    Ended(platform::gui::IDOK);
}

void Logon::OnCancel() {
    TD1::OnCancel();
    Ended(platform::gui::IDCANCEL);
}

// ---- Logon2 ----

Logon2::Logon2(QWidget* parent) : platform::gui::Dialog(res::IDD_LOGON2, parent) {}

// The limits are put into the rule text here, so the owner must set them beforehand; a later
// change would alter the check but not the text shown.
bool Logon2::OnInitDialog() {
    std::string rule = platform::gui::Resources::LoadStringOr(
        RuleString, "Password should be at least %d characters and at most %d.\nIt should be a "
                    "mix of alphabetic and numeric characters.");
    // The rule text is a resource with two "%d": filled one after the other.
    for (int value : {minLength, maxLength}) {
        // Each pass replaces the first placeholder left, so 9 and 20 give "at least 9 characters
        // and at most 20". Searching instead of using a printf call means a translated text with
        // fewer placeholders just ends the loop.
        const std::size_t at = rule.find("%d");
        if (at == std::string::npos)
            break;
        rule.replace(at, 2, std::to_string(value));
    }
    SetDlgItemText(res::IDC_LOGON2_RULE, rule);
    DoDataExchange(false);
    PlaceCentred(*this);
    return true;
}

bool Logon2::DoDataExchange(bool save) {
    ExchangeText(*this, res::IDC_LOGON2_NEW, newPassword, save);
    ExchangeText(*this, res::IDC_LOGON2_CONFIRM, confirmation, save);
    ExchangeText(*this, res::IDC_LOGON2_OLD, oldPassword, save);
    return true;
}

void Logon2::OnOK() {
    DoDataExchange(true);
    const std::string error = CheckNewPassword(knownPassword, forbidden, oldPassword, newPassword,
                                               confirmation, minLength, maxLength);
    if (!error.empty()) {
        ShowError(m_error, error);
        return;
    }
    Dialog::OnOK();
    Ended(platform::gui::IDOK);
}

void Logon2::OnCancel() {
    Dialog::OnCancel();
    Ended(platform::gui::IDCANCEL);
}

// ---- Messages ----

Messages::Messages(UserMessages& model, bool adminRights, QWidget* parent)
    : TD1(res::IDD_MESSAGES, parent), m_model(model), m_admin(adminRights) {}

bool Messages::OnInitDialog() {
    const bool result = TD1::OnInitDialog();
    if (auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_MESSAGES_LIST))) {
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setRootIsDecorated(false);
        list->setColumnCount(3);
        // The column heads in the interface language.
        if (platform::gui::Resources::CurrentLayoutDirection() == Qt::RightToLeft)
            list->setHeaderLabels({"المرسل", "وقت الإرسال", "العنوان"});
        else
            list->setHeaderLabels({"From", "Time Sent", "Header"});
        list->header()->resizeSection(0, 80);
        list->header()->resizeSection(1, 80);
        list->header()->resizeSection(2, 200);
        // The row's index is the key into the model, so the list must keep the model's order;
        // sorting it in the view would show the wrong text. An empty selection leaves the last
        // text in place.
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] {
            const auto selected = list->selectedItems();
            if (selected.isEmpty())
                return;
            shownText = m_model.TextAt(list->indexOfTopLevelItem(selected.front()));
            SetDlgItemText(res::IDC_MESSAGES_SHOWN, shownText);
        });
    }
    // The level buttons are hidden without administrator rights, and OnSend then ignores the level
    // they hold.
    for (int id : {res::IDC_MESSAGES_PANIC, res::IDC_MESSAGES_ALERT, res::IDC_MESSAGES_NORMAL})
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(m_admin);
    DoDataExchange(false);
    FillList();
    PlaceCentred(*this);
    return result;
}

// The shown text is written but not read back, because it follows the list selection. When
// reading, panic is tested before alert, and normal is the result when neither is checked.
bool Messages::DoDataExchange(bool save) {
    if (save) {
        text = GetDlgItemText(res::IDC_MESSAGES_TEXT);
        userId = GetDlgItemText(res::IDC_MESSAGES_USER_ID);
        title = GetDlgItemText(res::IDC_MESSAGES_TITLE);
        level = IsDlgButtonChecked(res::IDC_MESSAGES_PANIC)   ? LevelPanic
                : IsDlgButtonChecked(res::IDC_MESSAGES_ALERT) ? LevelAlert
                                                              : LevelNormal;
    } else {
        SetDlgItemText(res::IDC_MESSAGES_SHOWN, shownText);
        SetDlgItemText(res::IDC_MESSAGES_TEXT, text);
        SetDlgItemText(res::IDC_MESSAGES_USER_ID, userId);
        SetDlgItemText(res::IDC_MESSAGES_TITLE, title);
        CheckDlgButton(res::IDC_MESSAGES_PANIC, level == LevelPanic);
        CheckDlgButton(res::IDC_MESSAGES_ALERT, level == LevelAlert);
        CheckDlgButton(res::IDC_MESSAGES_NORMAL, level == LevelNormal);
    }
    return true;
}

platform::gui::LRESULT Messages::WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                            platform::gui::LPARAM l) {
    // The low word of the parameter is the control's id and the high word its notification code,
    // where 0 is a click. Other notifications of the same button go on to the base class.
    if (msg == platform::gui::WM_COMMAND && (w & 0xFFFF) == res::IDC_MESSAGES_SEND &&
        ((w >> 16) & 0xFFFF) == 0) {
        OnSend();
        return 0;
    }
    return TD1::WindowProc(msg, w, l);
}

void Messages::ReportError(const std::string& error) {
    ShowError(m_error, error);
}

void Messages::OnSend() {
    DoDataExchange(true);
    // Only an administrator chooses the level; the server refuses the others anyway.
    const std::string error = m_model.Send(m_admin ? level : LevelNormal, userId, title, text);
    const bool arabic = platform::gui::Resources::CurrentLayoutDirection() == Qt::RightToLeft;
    // A failed send writes an empty string, which removes the confirmation of an earlier message.
    SetDlgItemText(res::IDC_MESSAGES_SENT,
                   error.empty()
                       ? (arabic ? "أرسلت الرسالة إلى " : "Message sent to ") + userId + "."
                       : std::string());
    if (!error.empty())
        ReportError(error);
}

void Messages::FillList() {
    auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_MESSAGES_LIST));
    if (!list)
        return;
    // Without the clear, each refill would add the rows again. The tree owns the items and deletes
    // them here, so no item pointer may be kept across a refill.
    list->clear();
    for (const ReceivedMessage& m : m_model.Received())
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(m.sender),
                                                              QString::fromStdString(m.timeSent),
                                                              QString::fromStdString(m.header)}));
}

void Messages::SelectRow(int row) {
    auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_MESSAGES_LIST));
    if (!list || row < 0 || row >= list->topLevelItemCount())
        return;
    // Making the row current changes the selection, which fires the handler that shows its text.
    list->setCurrentItem(list->topLevelItem(row));
    list->topLevelItem(row)->setSelected(true);
}

int Messages::RowCount() const {
    auto* list = qobject_cast<QTreeWidget*>(GetDlgItem(res::IDC_MESSAGES_LIST));
    return list ? list->topLevelItemCount() : 0;
}

// Refilling drops the selection, so the top row is selected afterwards, whatever row the user was
// on. With no messages SelectRow finds row 0 out of range and does nothing.
void Messages::OnModelChanged() {
    FillList();
    SelectRow(0);
}

} // namespace olbem
