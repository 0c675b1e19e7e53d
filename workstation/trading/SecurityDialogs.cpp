/*
 * Runs modeless dialogs that collect passwords and security answers. A shared base copies the
 * caller's members into the controls at start, and each OK handler copies them back, runs a check
 * and reads an empty error text as acceptance. A refused input is reported and leaves the dialog
 * open; an accepted one closes it and passes the result to the end callback. Callers therefore set
 * the members before the dialog initialises and read the results once it has ended with OK.
 */
#include "workstation/trading/SecurityDialogs.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/feed/gui/DialogFields.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/trading/core/SecurityChecks.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// WM_COMMAND packs two 16-bit values: the control id in the low word and the notification code in
// the high word. For 0x03000010 the id is 0x10 and the code 0x300.
std::uint32_t CommandId(pg::WPARAM w) {
    return static_cast<std::uint32_t>(w & 0xFFFF);
}
std::uint32_t CommandCode(pg::WPARAM w) {
    return static_cast<std::uint32_t>((w >> 16) & 0xFFFF);
}

} // namespace

// ---- SecurityDialog ----

bool SecurityDialog::OnInitDialog() {
    // A virtual call, so the derived dialog's own exchange fills its controls here.
    DoDataExchange(false);
    return true;
}

void SecurityDialog::Accept() {
    // The qualified call bypasses the derived OnOK, which itself calls Accept and would otherwise
    // recurse.
    Dialog::OnOK();
    Finish(pg::IDOK);
}

void SecurityDialog::OnCancel() {
    Dialog::OnCancel();
    Finish(pg::IDCANCEL);
}

void SecurityDialog::ReportError(const std::string& text) const {
    if (m_error)
        m_error(text);
    else
        ThemedMessageBoxCaption(text, "Error", pg::MB_ICONHAND);
}

void SecurityDialog::Finish(int result) {
    // The callback runs from a copy, so it stays valid even if it installs another one through
    // SetOnEnd. It must not delete the dialog directly, because a member is read after it returns.
    if (auto end = m_onEnd)
        end(result);
    // Deletion waits for the event loop, since the dialog's own handlers are still on the call
    // stack.
    if (m_deleteWhenDone)
        deleteLater();
}

// ---- VeskPw2 ----

VeskPw2::VeskPw2(QWidget* parent) : SecurityDialog(res::IDD_VESK_PW2, parent) {}

bool VeskPw2::DoDataExchange(bool save) {
    ExchangeText(*this, res::IDC_VESK_PW2_PASSWORD, newPassword, save);
    ExchangeText(*this, res::IDC_VESK_PW2_CONFIRM, confirmPassword, save);
    return true;
}

void VeskPw2::OnOK() {
    DoDataExchange(true);
    const std::string notIdentical =
        pg::Resources::LoadStringOr(res::IDS_VESK_ERR_NOT_IDENTICAL, "Passwords not identical");
    const std::string error =
        CheckNewSecondPassword(newPassword, confirmPassword, forbidden, notIdentical);
    if (!error.empty()) {
        ReportError(error);
        return;
    }
    Accept();
}

// ---- VeskPw2v ----

VeskPw2v::VeskPw2v(QWidget* parent) : SecurityDialog(res::IDD_VESK_PW2V, parent) {}

void VeskPw2v::SetPositions(const std::string& payload) {
    positions = SecondPasswordPositions(payload);
}

bool VeskPw2v::OnInitDialog() {
    SecurityDialog::OnInitDialog();
    for (int i = 0; i < 3; ++i) {
        SetDlgItemText(res::IDC_VESK_PW2V_POSITION1 + i, positions[std::size_t(i)]);
        // One character per answer, which lets WindowProc move on as soon as a field is filled.
        if (auto* e = qobject_cast<QLineEdit*>(GetDlgItem(res::IDC_VESK_PW2V_ANSWER1 + i)))
            e->setMaxLength(1);
    }
    return true;
}

bool VeskPw2v::DoDataExchange(bool save) {
    for (int i = 0; i < 3; ++i) {
        if (save)
            characters[std::size_t(i)] = GetDlgItemText(res::IDC_VESK_PW2V_ANSWER1 + i);
        else
            SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1 + i, characters[std::size_t(i)]);
    }
    return true;
}

pg::LRESULT VeskPw2v::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    // Filling an answer moves the focus to the next one, wrapping from the last to the first:
    // offset 2 gives (2 + 1) % 3 = 0. An emptied field keeps the focus, so the user can correct
    // it.
    if (msg == pg::WM_COMMAND && CommandCode(w) == pg::Dialog::EN_CHANGE) {
        const int id = static_cast<int>(CommandId(w));
        if (id >= res::IDC_VESK_PW2V_ANSWER1 && id < res::IDC_VESK_PW2V_ANSWER1 + 3 &&
            !GetDlgItemText(id).empty())
            if (QWidget* next = GetDlgItem(res::IDC_VESK_PW2V_ANSWER1 +
                                           (id - res::IDC_VESK_PW2V_ANSWER1 + 1) % 3))
                next->setFocus();
    }
    return SecurityDialog::WindowProc(msg, w, l);
}

void VeskPw2v::OnOK() {
    DoDataExchange(true);
    // The check sets this to the zero-based answer field that gets the focus after a refusal.
    int focus = -1;
    const std::string error = CheckSecondPasswordCharacters(characters, focus);
    if (!error.empty()) {
        ReportError(error);
        if (QWidget* w = GetDlgItem(res::IDC_VESK_PW2V_ANSWER1 + focus))
            w->setFocus();
        return;
    }
    Accept();
}

std::string VeskPw2v::Reply() const {
    return SecondPasswordReply(positions, characters);
}

// ---- VeskQa ----

VeskQa::VeskQa(QWidget* parent) : SecurityDialog(res::IDD_VESK_QA, parent) {}

bool VeskQa::DoDataExchange(bool save) {
    if (!save)
        SetDlgItemText(res::IDC_VESK_QA_QUESTION, question); // shown only
    ExchangeText(*this, res::IDC_VESK_QA_ANSWER, answer, save);
    return true;
}

void VeskQa::OnOK() {
    DoDataExchange(true);
    const std::string error = CheckSecurityAnswer(answer, forbidden);
    if (!error.empty()) {
        ReportError(error);
        return;
    }
    Accept();
}

// ---- Vesk3qDef ----

Vesk3qDef::Vesk3qDef(QWidget* parent) : SecurityDialog(res::IDD_VESK_3QDEF, parent) {}

bool Vesk3qDef::OnInitDialog() {
    SecurityDialog::OnInitDialog();
    if (!caption.empty())
        setWindowTitle(QString::fromStdString(caption));
    // Without a question table only the caption and the answer text are set up; the lists and
    // buttons stay untouched.
    if (!questionTexts)
        return true;
    const QuestionLayout layout = LayOutQuestions(*questionTexts, chosenList, language);
    chosenIds = layout.chosenIds;
    // Id 0 stands for an empty slot and gets no mark.
    for (int id : chosenIds)
        if (id)
            chosenMarks[id] = "Done";
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(res::IDC_VESK_3QDEF_SLOT1 + i, layout.chosenTexts[std::size_t(i)]);
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_VESK_3QDEF_COMBO))) {
        combo->clear();
        for (const auto& [id, text] : layout.offered)
            combo->addItem(QString::fromStdString(text), id);
        // Qt selects the first item added to an empty combo box, so the selection is cleared after
        // filling. OnOK then refuses until the user picks a question.
        combo->setCurrentIndex(-1);
    }
    // In edit mode the answer controls stay hidden until OnChange has picked a slot, and only
    // filled slots offer a change button.
    ShowAnswerControls(!editMode);
    for (int i = 0; i < 3; ++i)
        if (QWidget* b = GetDlgItem(res::IDC_VESK_3QDEF_CHANGE1 + i))
            b->setVisible(editMode && chosenIds[std::size_t(i)] != 0);
    return true;
}

void Vesk3qDef::ShowAnswerControls(bool shown) {
    for (int id : {res::IDC_VESK_3QDEF_ANSWER_LABEL, res::IDC_VESK_3QDEF_PROMPT,
                   res::IDC_VESK_3QDEF_COMBO, res::IDC_VESK_3QDEF_ANSWER})
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(shown);
}

bool Vesk3qDef::DoDataExchange(bool save) {
    if (save)
        answer = GetDlgItemText(res::IDC_VESK_3QDEF_ANSWER);
    else
        SetDlgItemText(res::IDC_VESK_3QDEF_ANSWER, answer);
    return true;
}

pg::LRESULT Vesk3qDef::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    // Code 0 is a button click. The three change buttons map to slots 0 to 2 by their distance
    // from the first id, so these ids must stay consecutive.
    if (msg == pg::WM_COMMAND && CommandCode(w) == 0) {
        const int id = static_cast<int>(CommandId(w));
        if (id >= res::IDC_VESK_3QDEF_CHANGE1 && id < res::IDC_VESK_3QDEF_CHANGE1 + 3) {
            OnChange(id - res::IDC_VESK_3QDEF_CHANGE1);
            return 0;
        }
    }
    return SecurityDialog::WindowProc(msg, w, l);
}

void Vesk3qDef::OnChange(int slot) {
    if (slot < 0 || slot > 2 || !questionTexts)
        return;
    replaceSlot = slot;
    replacedQuestion = chosenIds[std::size_t(slot)];
    // Hiding all three buttons limits the dialog to one replacement and keeps the old question
    // from being added twice.
    for (int i = 0; i < 3; ++i)
        if (QWidget* b = GetDlgItem(res::IDC_VESK_3QDEF_CHANGE1 + i))
            b->hide();
    ShowAnswerControls(true);
    // The replaced question joins the offered ones and is preselected, so the user can keep it and
    // just give a new answer.
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_VESK_3QDEF_COMBO))) {
        combo->addItem(
            QString::fromStdString(QuestionText(*questionTexts, replacedQuestion, language)),
            replacedQuestion);
        combo->setCurrentIndex(combo->count() - 1);
    }
}

void Vesk3qDef::OnOK() {
    DoDataExchange(true);
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_VESK_3QDEF_COMBO));
    // In edit mode a slot must have been picked as well as a question.
    if (!combo || combo->currentIndex() < 0 || (editMode && replaceSlot < 0)) {
        ReportError("Please select a question from the box");
        return;
    }
    // Stored before the answer is checked, so it can change even when OK is refused.
    selectedQuestion = combo->currentData().toInt();
    const std::string error = CheckSecurityAnswer(answer, forbidden);
    if (!error.empty()) {
        ReportError(error);
        return;
    }
    Accept();
}

} // namespace olbem
