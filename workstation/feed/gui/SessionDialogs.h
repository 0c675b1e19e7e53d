#pragma once

#include <functional>
#include <string>

#include "workstation/feed/requests/UserMessages.h"
#include "workstation/toolkit/TD1.h"

// The dialogs of the market session: the login (template 247), the new password (248) and the
// user messages (273). Each reports a refused input through its error function (the themed
// box with the caption "Error" by default) and stays open; `SetOnEnd` tells the owner how a
// modeless one ended (IDOK or IDCANCEL), after it has hidden itself.
namespace olbem {

using DialogErrorFunction = std::function<void(const std::string& text)>;
using DialogEndFunction = std::function<void(int result)>;

// "" or the message for a login as typed; the two texts come back trimmed. A user id holding
// '/', '=', ';' or '|' could not travel in the login line and is refused too.
std::string CheckLogonInput(std::string& userId, std::string& password);
// "" or the message for a change of password; the new password and its confirmation come back
// trimmed. `known` empty: the old password is not compared.
std::string CheckNewPassword(const std::string& known, const std::string& forbidden,
                             const std::string& oldPassword, std::string& newPassword,
                             std::string& confirmation, int minLength, int maxLength);

// What the login and the new-password dialogs tell their owner: a refused input, and how a
// modeless one ended.
class SessionDialogReports {
public:
    void SetErrorFunction(DialogErrorFunction f) { m_error = std::move(f); }
    void SetOnEnd(DialogEndFunction f) { m_onEnd = std::move(f); }

protected:
    // Through a copy: the owner may give the dialog its next continuation from inside this one.
    void Ended(int result) const {
        if (DialogEndFunction end = m_onEnd)
            end(result);
    }

    DialogErrorFunction m_error;
    DialogEndFunction m_onEnd;
};

class Logon : public TD1, public SessionDialogReports {
    Q_OBJECT

public:
    explicit Logon(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    void OnCancel() override;

    // The fields; the password never reaches a log.
    std::string userId;
    std::string password;
    int changePassword = 0;
};

class Logon2 : public platform::gui::Dialog, public SessionDialogReports {
    Q_OBJECT

public:
    static constexpr int RuleString = 130;

    explicit Logon2(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    void OnCancel() override;

    std::string knownPassword;
    std::string forbidden;
    std::string newPassword, confirmation, oldPassword;
    int minLength = 9, maxLength = 20;
};

// The user messages of the session, over the model the requests keep: received rows at the
// top of the list, the selected row's text shown, and a message to send. The model outlives
// the dialog; the dialog only reads it.
class Messages : public TD1 {
    Q_OBJECT

public:
    // `adminRights`: the level buttons are shown (else hidden, and every message is normal).
    Messages(UserMessages& model, bool adminRights, QWidget* parent = nullptr);

    void SetErrorFunction(DialogErrorFunction f) { m_error = std::move(f); }

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    // Send (button 1206): the checks of the model in their order; the fields keep their texts.
    // A message handed to the link is confirmed under the buttons.
    void OnSend();
    // The model took a message: the rows again from the model, the top one selected.
    void OnModelChanged();
    void FillList();
    void SelectRow(int row);
    int RowCount() const;

    std::string shownText, text, userId, title;
    int level = LevelNormal;

private:
    void ReportError(const std::string& error);

    UserMessages& m_model;
    bool m_admin;
    DialogErrorFunction m_error;
};

} // namespace olbem
