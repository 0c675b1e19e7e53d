/*
 * Turns a grid view into a workbook file and has it shown, with the user's choice of link type and
 * header row. The controls are read into `linkType` and `header`, the link object fills and saves
 * the workbook under a free name, and the opener or the desktop then shows it. The outcome stays
 * in flags and in the file path, which the creator can read once the dialog has ended. The opener
 * is shared by all dialogs of the process.
 */
#include "workstation/feed/gui/Elink.h"

#include <QDesktopServices>
#include <QUrl>

#include <ctime>

#include "platform/core/PathMap.h"
#include "platform/gui/Messages.h"

namespace olbem {

namespace {

// A static inside the function exists from its first use, so an opener can be set before any
// dialog is made. While it is empty, the desktop is asked.
Elink::Opener& OpenerSlot() {
    static Elink::Opener opener;
    return opener;
}

bool OpenOnDesktop(const std::filesystem::path& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

// Two exports in one second get names of their own: an earlier workbook is never replaced.
std::filesystem::path FreeName(std::filesystem::path file) {
    // Taken once from the first name, so numbers replace each other: "A.xlsx", "A (2).xlsx", "A
    // (3).xlsx", not "A (2) (3).xlsx".
    const std::filesystem::path stem = file.parent_path() / file.stem();
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = stem.string() + " (" + std::to_string(n) + ").xlsx";
    return file;
}

} // namespace

void Elink::SetOpener(Opener opener) {
    OpenerSlot() = std::move(opener);
}
bool Elink::HasOpener() {
    return bool(OpenerSlot());
}

Elink::Elink(const ExcelGrid& grid, QWidget* parent)
    : TD1(res::IDD_EXCELLINK, parent), m_link(grid) {}

Elink::~Elink() = default;

bool Elink::OnInitDialog() {
    const bool result = TD1::OnInitDialog();
    if (QWidget* w = GetDlgItem(res::IDC_EXCELLINK_LINK_DATA))
        w->setEnabled(false);
    if (QWidget* w = GetDlgItem(res::IDC_EXCELLINK_LIVE_LINK))
        w->setEnabled((allowedTypes & AllowLiveLink) != 0);
    // Must come before the controls are filled, or a disabled button could be shown checked. With
    // `allowedTypes` 1, a live link falls back to a copy, since 1 & AllowLiveLink is 0.
    if (linkType == ExcelLink::LinkData ||
        (linkType == ExcelLink::LiveLink && !(allowedTypes & AllowLiveLink)))
        linkType = ExcelLink::CopyData;
    DoDataExchange(false);
    return result;
}

bool Elink::DoDataExchange(bool save) {
    if (save) {
        header = IsDlgButtonChecked(res::IDC_EXCELLINK_HEADER) ? 1 : 0;
        // Anything but an allowed live link is a copy, so LinkData never comes out of the
        // controls.
        linkType =
            IsDlgButtonChecked(res::IDC_EXCELLINK_LIVE_LINK) && (allowedTypes & AllowLiveLink)
                ? ExcelLink::LiveLink
                : ExcelLink::CopyData;
    } else {
        CheckDlgButton(res::IDC_EXCELLINK_HEADER, header);
        CheckDlgButton(res::IDC_EXCELLINK_COPY_DATA, linkType == ExcelLink::CopyData);
        CheckDlgButton(res::IDC_EXCELLINK_LINK_DATA, 0);
        CheckDlgButton(res::IDC_EXCELLINK_LIVE_LINK, linkType == ExcelLink::LiveLink);
    }
    return true;
}

// The export runs before the base call ends the dialog, so its flags and file are already set when
// the creator gets control back.
void Elink::OnOK() {
    DoDataExchange(true);
    m_busy = 1;
    Export();
    TD1::OnOK();
}

void Elink::Export() {
    m_busy = 1;
    m_unopened = 0;
    m_link.SetHeaderRow(header);
    m_link.Export();
    m_file = FreeName(ExcelWorkbookPath(platform::PathMap::Root(), std::time(nullptr)));
    if (!m_link.SaveAs(m_file)) {
        m_unavailable = 1;
        // An empty path tells callers that there is no workbook.
        m_file.clear();
        m_busy = 0;
        return;
    }
    const Opener& opener = OpenerSlot();
    const bool opened = opener ? opener(m_file) : OpenOnDesktop(m_file);
    m_unopened = opened ? 0 : 1;
    // Live updates start even when nothing opened the workbook, because the file itself has been
    // written.
    if (linkType == ExcelLink::LiveLink)
        m_link.StartLive(m_file);
    m_busy = 0;
}

} // namespace olbem
