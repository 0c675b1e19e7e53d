/*
 * Gives bodies to a document that hands archiving to its first view, a dialog that edits two
 * texts, and a serialisable pair of integers.
 */
#include "workstation/community/CommunitySmall.h"

#include "platform/core/ArchiveFields.h"
#include "platform/gui/Messages.h"
#include "workstation/feed/gui/DialogFields.h"

namespace olbem {

QEB_IMPLEMENT_SERIAL(CNlist, void, 0)

void CCricheDoc::Serialize(platform::Archive& ar) {
    if (Views().empty())
        return;
    // A front view of another class makes the cast null, and nothing is archived.
    if (auto* view = dynamic_cast<CrView*>(Views().front()))
        view->Serialize(ar);
}

CrView::CrView(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("CrView"));
}

ClubDlg::ClubDlg(QWidget* parent) : Dialog(res::IDD_CLUB, parent) {}

bool ClubDlg::OnInitDialog() {
    UpdateData(false);
    return true;
}

// The controls are read back before the dialog ends, so the caller finds the edited notes in the
// fields.
void ClubDlg::OnOK() {
    UpdateData(true);
    EndDialog(platform::gui::IDOK);
}

bool ClubDlg::DoDataExchange(bool save) {
    ExchangeText(*this, res::IDC_CLUB_NOTE_ENG, noteEng, save);
    ExchangeText(*this, res::IDC_CLUB_NOTE_ARAB, noteArab, save);
    return true;
}

void CNlist::Serialize(platform::Archive& ar) {
    platform::SerializeFields(ar, first, second);
}

} // namespace olbem
