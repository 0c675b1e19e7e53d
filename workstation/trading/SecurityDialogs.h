#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/core/Language.h"
#include "platform/gui/Dialog.h"

// The broker's security dialogs. Texts here are the program's (UTF-8); the logon converts
// the wire's. Each reports a refused input through its error function (the themed box under
// "Error" by default) and stays open.
namespace olbem {

using SecurityErrorFunction = std::function<void(const std::string& text)>;

// Shown modeless: tells its owner how it ended and, when asked, deletes itself then.
class SecurityDialog : public platform::gui::Dialog {
    Q_OBJECT
public:
    using platform::gui::Dialog::Dialog;
    void SetOnEnd(std::function<void(int result)> f, bool deleteWhenDone) {
        m_onEnd = std::move(f);
        m_deleteWhenDone = deleteWhenDone;
    }
    void SetErrorFunction(SecurityErrorFunction f) { m_error = std::move(f); }
    // The members the caller set reach the controls (DoDataExchange(false)).
    bool OnInitDialog() override;
    void OnCancel() override;

protected:
    // The dialog closes with OK.
    void Accept();
    // A refused input, through the error function or the themed box; the dialog stays open.
    void ReportError(const std::string& text) const;

private:
    void Finish(int result);
    std::function<void(int)> m_onEnd;
    bool m_deleteWhenDone = false;
    SecurityErrorFunction m_error;
};

// A new second password and its confirmation.
class VeskPw2 : public SecurityDialog {
    Q_OBJECT
public:
    explicit VeskPw2(QWidget* parent = nullptr);
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    std::string forbidden = "|";
    std::string newPassword, confirmPassword;
};

// Three characters of the second password at the positions the broker asks.
class VeskPw2v : public SecurityDialog {
    Q_OBJECT
public:
    explicit VeskPw2v(QWidget* parent = nullptr);
    // The "GetPW2" payload.
    void SetPositions(const std::string& payload);
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    // "%s|%s|%s|%s|%s|%s|" of the positions and their characters.
    std::string Reply() const;
    std::array<std::string, 3> positions, characters;
};

// One security question.
class VeskQa : public SecurityDialog {
    Q_OBJECT
public:
    explicit VeskQa(QWidget* parent = nullptr);
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    std::string forbidden = "|";
    std::string question, answer;
};

// The security-question editor: choose a question (and answer it), or in change mode replace
// one of the three chosen ones.
class Vesk3qDef : public SecurityDialog {
    Q_OBJECT
public:
    explicit Vesk3qDef(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    void OnChange(int slot);

    std::array<int, 3> chosenIds{0, 0, 0};
    int replaceSlot = -1;
    const std::map<int, std::string>* questionTexts = nullptr; // "English|Arabic", not owned
    std::map<int, std::string> chosenMarks;
    std::string chosenList;
    int selectedQuestion = 0;
    int editMode = 0;
    std::string caption;
    int replacedQuestion = 0;
    std::string forbidden = "|";
    std::string answer;
    platform::Language language = platform::Language::English;

private:
    void ShowAnswerControls(bool shown);
};

} // namespace olbem
