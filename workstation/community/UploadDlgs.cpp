/*
 * Holds four small dialogs that copy public fields into controls when they open and back when OK
 * is pressed. UploadDlg alone checks its input; it reports a problem through Refuse and stays
 * open. Its folder list comes from the UObj table, is read once and is shared by all UploadDlg
 * instances until ResetFolders. The refusal handler is shared in the same way by the whole file.
 */
#include "workstation/community/UploadDlgs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/records/WRset.h"
#include "workstation/toolkit/TMessage.h"

namespace olbem {

namespace {

DialogRefusal g_refusal;

// Goes to the handler if one is set, otherwise to a message box. Setting an empty handler brings
// the box back.
void Refuse(const std::string& text, const std::string& caption) {
    if (g_refusal)
        g_refusal(text, caption);
    else
        ThemedMessageBoxCaption(text, caption, platform::gui::MB_OK | platform::gui::MB_ICONHAND);
}

std::set<std::string>& FolderSet() {
    static std::set<std::string> folders;
    return folders;
}
bool g_foldersFilled = false;

void FillFolders() {
    if (g_foldersFilled)
        return;
    // Set before the query, so a missing UObj or a failed Open leaves the list empty and is not
    // tried again until ResetFolders.
    g_foldersFilled = true;
    if (kelmora::WRset::GetEntity("UObj") == nullptr)
        return;
    kelmora::ARset q;
    if (q.Open("Select Name, flags from UObj order by Name") == 0)
        return;
    for (int row = 0; row < q.GetCount(); ++row) {
        std::string name, flags;
        q.GetFieldValue(row, 0, name);
        q.GetFieldValue(row, 1, flags);
        // Rows with the lowest flag bit set are left out: flags 3 is skipped, flags 2 is kept.
        if ((platform::ReadLong(flags) & 1) != 0)
            continue;
        // Only the part before the first dot counts: "Mail.In" and "Mail.Out" both give "Mail",
        // which the set stores once. A name that starts with a dot is kept whole.
        const std::size_t dot = name.find('.');
        FolderSet().insert(dot != std::string::npos && dot > 0 ? name.substr(0, dot) : name);
    }
}

std::string Trimmed(const std::string& s) {
    return std::string(platform::TrimBlanks(s));
}

std::string EditText(const platform::gui::Dialog& d, int id) {
    return d.GetDlgItemText(id);
}

} // namespace

void SetDialogRefusal(DialogRefusal refusal) {
    g_refusal = std::move(refusal);
}

bool HasDialogRefusal() {
    return bool(g_refusal);
}

// UploadDlg ------------------------------------------------------------------------------------

UploadDlg::UploadDlg(QWidget* parent) : Dialog(res::IDD_UPLOAD, parent) {}

// Returns the shared set itself, not a copy, so ResetFolders empties it for anyone still holding
// the reference.
const std::set<std::string>& UploadDlg::Folders() {
    FillFolders();
    return FolderSet();
}

void UploadDlg::ResetFolders() {
    FolderSet().clear();
    g_foldersFilled = false;
}

bool UploadDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    if (QWidget* extraEdit = GetDlgItem(res::IDC_UPLOAD_EXTRA_EDIT))
        extraEdit->setEnabled(linkMode != 0);
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_UPLOAD_FOLDER_COMBO));
    if (combo) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const std::string& f : Folders())
            combo->addItem(QString::fromStdString(f));
        // The first entry that begins with the folder is selected, so "Ma" can select "Mail". With
        // no match the index is -1 and the folder's text is shown as typed text instead.
        const int found = combo->findText(QString::fromStdString(folder),
                                          Qt::MatchStartsWith); // case-insensitive by default
        combo->setCurrentIndex(found);
        if (found < 0)
            combo->setEditText(QString::fromStdString(folder));
    }
    DoDataExchange(false);
    return true;
}

bool UploadDlg::DoDataExchange(bool save) {
    if (save) {
        type = EditText(*this, res::IDC_UPLOAD_TYPE_EDIT);
        name = EditText(*this, res::IDC_UPLOAD_NAME_EDIT);
        extra = EditText(*this, res::IDC_UPLOAD_EXTRA_EDIT);
        return true;
    }
    SetDlgItemText(res::IDC_UPLOAD_TYPE_EDIT, type);
    SetDlgItemText(res::IDC_UPLOAD_NAME_EDIT, name);
    SetDlgItemText(res::IDC_UPLOAD_EXTRA_EDIT, extra);
    return true;
}

// The checks run in order and the first failure returns before the base OnOK, so the dialog stays
// open. By then type, name and extra already hold what was entered.
void UploadDlg::OnOK() {
    DoDataExchange(true);
    name = Trimmed(name);
    if (name.empty()) {
        Refuse("Please Enter Name", "Data Missing");
        return;
    }
    if (name.find_first_of(kSpecialCharacters) != std::string::npos) {
        Refuse("Name should not have special characters", "Invalid characters");
        return;
    }
    // The link name matters only in link mode, the same condition that enables its edit field. It
    // is not checked for special characters.
    if (linkMode != 0) {
        extra = Trimmed(extra);
        if (extra.empty()) {
            Refuse("Please Enter Link name", "Data Missing");
            return;
        }
    }
    // Only a folder chosen from the list is taken; a typed one is not.
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_UPLOAD_FOLDER_COMBO));
    // The index alone is not enough: after "Mail" is picked and edited to "Mail2" the index can
    // still point at "Mail". When the texts differ, folder keeps its earlier value and the dialog
    // still closes.
    if (combo && combo->currentIndex() >= 0 &&
        combo->currentText() == combo->itemText(combo->currentIndex()))
        folder = combo->itemText(combo->currentIndex()).toStdString();
    Dialog::OnOK();
}

// Upload2Dlg -----------------------------------------------------------------------------------

Upload2Dlg::Upload2Dlg(QWidget* parent) : Dialog(res::IDD_UPLOAD2, parent) {}

bool Upload2Dlg::OnInitDialog() {
    Dialog::OnInitDialog();
    if (QWidget* extraEdit = GetDlgItem(res::IDC_UPLOAD2_EXTRA_EDIT))
        extraEdit->setEnabled(linkMode != 0);
    DoDataExchange(false);
    return true;
}

bool Upload2Dlg::DoDataExchange(bool save) {
    if (save) {
        name = EditText(*this, res::IDC_UPLOAD2_NAME_EDIT);
        extra = EditText(*this, res::IDC_UPLOAD2_EXTRA_EDIT);
        return true;
    }
    SetDlgItemText(res::IDC_UPLOAD2_NAME_EDIT, name);
    SetDlgItemText(res::IDC_UPLOAD2_EXTRA_EDIT, extra);
    return true;
}

// Takes the fields as entered, without the trimming or checks of UploadDlg, so the caller may get
// an empty name.
void Upload2Dlg::OnOK() {
    UpdateData(true);
    Dialog::OnOK();
}

// UserIDDlg ------------------------------------------------------------------------------------

UserIDDlg::UserIDDlg(QWidget* parent) : Dialog(res::IDD_USER_ID, parent) {}

bool UserIDDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // An empty caption leaves the dialog's own title.
    if (!caption.empty())
        setWindowTitle(QString::fromStdString(caption));
    DoDataExchange(false);
    return true;
}

bool UserIDDlg::DoDataExchange(bool save) {
    if (save)
        userId = EditText(*this, res::IDC_USER_ID_USER_ID_EDIT);
    else
        SetDlgItemText(res::IDC_USER_ID_USER_ID_EDIT, userId);
    return true;
}

void UserIDDlg::OnOK() {
    UpdateData(true);
    Dialog::OnOK();
}

// CommMan --------------------------------------------------------------------------------------

CommMan::CommMan(QWidget* parent) : Dialog(res::IDD_COMM_MAN, parent) {}

bool CommMan::OnInitDialog() {
    Dialog::OnInitDialog();
    DoDataExchange(false);
    return true;
}

// For showOrHide, 0 is show and 1 is hide. Another value such as 2 checks neither radio button,
// and is read back as 0 unless the user picks hide.
bool CommMan::DoDataExchange(bool save) {
    if (save) {
        pageName = EditText(*this, res::IDC_COMM_MAN_PAGE_EDIT);
        remove = IsDlgButtonChecked(res::IDC_COMM_MAN_REMOVE_CHECK) ? 1 : 0;
        showOrHide = IsDlgButtonChecked(res::IDC_COMM_MAN_HIDE_RADIO) ? 1 : 0;
        return true;
    }
    SetDlgItemText(res::IDC_COMM_MAN_PAGE_EDIT, pageName);
    CheckDlgButton(res::IDC_COMM_MAN_REMOVE_CHECK, remove);
    CheckDlgButton(res::IDC_COMM_MAN_SHOW_RADIO, showOrHide == 0 ? 1 : 0);
    CheckDlgButton(res::IDC_COMM_MAN_HIDE_RADIO, showOrHide == 1 ? 1 : 0);
    return true;
}

void CommMan::OnOK() {
    UpdateData(true);
    Dialog::OnOK();
}

} // namespace olbem
