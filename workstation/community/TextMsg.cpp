/*
 * Shows one titled message in a rich text view built at run time over a placeholder control, and
 * on OK copies the title, RTF and plain text back into the public fields.
 */
#include "workstation/community/TextMsg.h"

#include <QLineEdit>
#include <QTextEdit>

#include "workstation/community/NRichView.h"

namespace olbem {

TextMsg::TextMsg(QWidget* parent) : Dialog(res::IDD_TEXTMSG, parent) {}

TextMsg::~TextMsg() = default;

bool TextMsg::OnInitDialog() {
    Dialog::OnInitDialog();
    QWidget* placeholder = GetDlgItem(res::IDC_TEXTMSG_PLACEHOLDER);
    if (editable == 1) {
        if (placeholder)
            placeholder->setEnabled(true);
    } else if (auto* titleEdit =
                   qobject_cast<QLineEdit*>(GetDlgItem(res::IDC_TEXTMSG_TITLE_EDIT))) {
        titleEdit->setReadOnly(true);
    }
    m_richView = new NRichView;
    m_richView->embedded = true;
    m_richView->rightToLeft = false;
    // Any value other than 1 means reading, here and for the title above.
    m_richView->readOnly = editable != 1;
    // The view takes over the placeholder's place, so the geometry is read before the placeholder
    // is hidden.
    QRect where = placeholder ? placeholder->geometry() : QRect(0, 0, 100, 100);
    if (placeholder)
        placeholder->hide();
    m_richView->Create(this, where, kRichViewId);
    m_richView->Edit()->setFrameShape(QFrame::StyledPanel);
    m_richView->Edit()->setFrameShadow(QFrame::Sunken);
    DoDataExchange(false);
    return true;
}

// Before the view exists an exchange does nothing and reports success, leaving the caller's fields
// untouched.
bool TextMsg::DoDataExchange(bool save) {
    if (!m_richView)
        return true;
    if (save) {
        title = GetDlgItemText(res::IDC_TEXTMSG_TITLE_EDIT);
        m_richView->GetRtf(text);
        m_richView->GetPlainText(plainText);
        return true;
    }
    SetDlgItemText(res::IDC_TEXTMSG_TITLE_EDIT, title);
    std::string shown;
    m_richView->GetRtf(shown);
    // The view is filled only when its RTF differs, so an unchanged text is not set again.
    if (text != shown)
        m_richView->SetTexts(text, std::string());
    return true;
}

void TextMsg::OnOK() {
    if (!UpdateData(true))
        return;
    Dialog::OnOK();
}

bool TextMsg::GetText(std::string& out) const {
    out = text;
    return !out.empty();
}

} // namespace olbem
