/*
 * Builds the clubs' HTML and notes dialogs and carries their results back to the caller. The modal
 * ones go through the given runner and hand over edited values only on OK. The vote window is
 * modeless, so a counted link ties it to its club item: the link holds the item, reads the result
 * row and passes later changes of that row to the window. Diagnostic lines are turned into input
 * markup before they are shown.
 */
#include "workstation/community/ClubDialogs.h"

#include <QRect>

#include <cstring>

#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/community/CommunitySmall.h"
#include "workstation/community/clubs/ClubPort.h"
#include "workstation/community/clubs/WsObj.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/resources/ResourceIds.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// A form label's text in the interface's language; the clubs' lines come in English.
std::string VoteFormLine(std::string line) {
    static const struct {
        const char* english;
        int id;
    } labels[] = {{"Title", res::IDS_VOTE_TITLE}};
    if (line.rfind("label|", 0) != 0)
        return line;
    // Matching the text together with its closing tag leaves the word alone elsewhere in the line.
    // In "label|<b>Title</label>" the match starts at the '>', so at + 1 replaces just the five
    // letters.
    for (const auto& l : labels) {
        const std::string text = std::string(">") + l.english + "</label>";
        if (const std::size_t at = line.find(text); at != std::string::npos)
            line.replace(at + 1, std::strlen(l.english),
                         pg::Resources::LoadStringOr(l.id, l.english));
    }
    return line;
}

} // namespace

bool RunVoteFormDialog(QWidget* parent, const DialogRunner& run,
                       const std::vector<std::string>& lines,
                       std::map<std::string, std::string>& values) {
    HDia d(res::IDD_HTML, parent);
    d.pageId = res::IDR_FORM_EMPTY;
    d.collectOnOk = 1;
    for (const std::string& line : lines)
        d.AddLine(VoteFormLine(line));
    if (run(d) != pg::IDOK)
        return false;
    // Cleared only after OK, so Cancel leaves the caller's map as it was.
    values.clear();
    for (const std::string& line : d.formValues) {
        // Splits at the first colon, so the value may hold more of them: "a:b:c" gives a -> "b:c".
        // A line without a colon is skipped, and the first of two equal names stays.
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos)
            values.emplace(line.substr(0, colon), line.substr(colon + 1));
    }
    return true;
}

bool RunNotesDialog(QWidget* parent, const DialogRunner& run, std::string& english,
                    std::string& arabic) {
    ClubDlg d(parent);
    d.noteEng = english;
    d.noteArab = arabic;
    if (run(d) != pg::IDOK)
        return false;
    english = d.noteEng;
    arabic = d.noteArab;
    return true;
}

ClubVoteLink::ClubVoteLink(clubs::ClubObj& item) : m_item(item) {
    // Keeps the item alive for as long as the link refers to it; the destructor gives this
    // reference back.
    m_item.AddRef();
}

ClubVoteLink::~ClubVoteLink() {
    // The watch holds a bare pointer to this link, so it must go before the link does.
    if (m_watch)
        m_query.WatchRemove(m_watch);
    m_item.Release();
}

void ClubVoteLink::Release() {
    // The count starts at 0, so whoever creates a link must take a reference before any Release.
    // Nothing may touch the link after the last one.
    if (--m_refs <= 0)
        delete this;
}

int ClubVoteLink::Execute(const std::string& text) {
    return m_item.Execute(text);
}

bool ClubVoteLink::ReadResult(int voteId, std::string& out) {
    // A repeated read drops the earlier watch first, so at most one is held and the query is
    // reopened without it.
    if (m_watch) {
        m_query.WatchRemove(m_watch);
        m_watch = nullptr;
    }
    const std::string text = "Select Result from club_obj where id = " + std::to_string(voteId);
    // Anything but exactly one row counts as a failure, and no watch is set then.
    if (m_query.Open(text.c_str()) == 0 || m_query.GetCount() != 1)
        return false;
    m_query.GetFieldValue(0, 0, out);
    m_watch = m_query.Watch(1, &ClubVoteLink::OnRowEvent, this);
    return true;
}

int ClubVoteLink::OnRowEvent(long, unsigned long event, void* context, void*, void*, void*) {
    auto* self = static_cast<ClubVoteLink*>(context);
    // The query is ending the watch itself; forgetting the handle keeps the destructor and
    // ReadResult from removing it a second time.
    if (event == kelmora::WatchGoingAway)
        self->m_watch = nullptr;
    else if (event == kelmora::WatchUpdate || event == kelmora::WatchMoved ||
             event == kelmora::WatchInsert)
        self->Refresh();
    return 0;
}

void ClubVoteLink::Refresh() {
    std::string result;
    // The dialog pointer turns null by itself once the window is deleted, so a late row event does
    // nothing.
    if (m_dialog && m_query.GetCount() == 1 && m_query.GetFieldValue(0, 0, result))
        m_dialog->OnVoteResult(result);
}

HDia* OpenVoteDialog(QWidget* parent, const clubs::VoteWindow& window, clubs::ClubObj& item) {
    auto* d = new HDia(res::IDD_HTML, parent);
    d->pageId = res::IDR_FORM_EMPTY;
    d->collectOnOk = 1;
    for (const std::string& line : window.lines)
        d->AddLine(line);
    auto* link = new ClubVoteLink(item);
    link->SetDialog(d);
    // Without this reference, a ShowVote that takes and drops its own would delete the link before
    // the Release below.
    link->AddRef(); // ours until the dialog has taken its own
    d->ShowVote(parent, int(window.itemId), window.optionCount, window.statement, link);
    link->Release(); // without a row the dialog took none, and the link goes now
    d->SetWindowText(window.caption);
    // Centred over the owner by the outer frame; without a parent the window stays where it was
    // placed.
    if (QWidget* owner = d->parentWidget()) {
        QRect r = d->frameGeometry();
        r.moveCenter(owner->geometry().center());
        d->move(r.topLeft());
    }
    return d;
}

namespace {

// The row's name in the interface's language; the link's lines themselves stay English, as
// the user-state envelope sends them.
std::string DiagnosticsName(const std::string& name) {
    static const struct {
        const char* name;
        int id;
    } names[] = {{"User ID", res::IDS_DIAG_USER_ID},
                 {"Repeater", res::IDS_DIAG_REPEATER},
                 {"System", res::IDS_DIAG_SYSTEM},
                 {"Memory", res::IDS_DIAG_MEMORY},
                 {"Ping", res::IDS_DIAG_PING},
                 {"Messages", res::IDS_DIAG_MESSAGES},
                 {"Disconnections", res::IDS_DIAG_DISCONNECTIONS}};
    // Names are compared exactly, case included; an unknown one is shown as it came.
    for (const auto& n : names)
        if (name == n.name)
            return pg::Resources::LoadStringOr(n.id, name);
    return name;
}

} // namespace

std::vector<std::string> DiagnosticsDialogLines(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::size_t bar = line.find('|');
        // A line with no bar, or with nothing before it, has no name to show and passes through
        // unchanged.
        if (bar == std::string::npos || bar == 0) {
            out.push_back(line);
            continue;
        }
        // The page renders these as markup: the value may hold quotes or tags.
        std::string value = line.substr(bar + 1);
        // Measured before escaping, since a lone "&" grows to several characters and would no
        // longer count as one. "Ping|35" becomes a text input holding 35, "Ping|1" a check box; an
        // empty value stays a text input.
        const bool check = value.size() == 1;
        platform::HtmlEscape(value);
        out.push_back(DiagnosticsName(line.substr(0, bar)) + "|" +
                      (check ? "<Input class=\"style2\" type=\"checkbox\" value=\"" + value +
                                   "\" style=\"overflow: visible;\"/>"
                             : "<Input class=\"style2\" value=\"" + value +
                                   "\" style=\"overflow: visible;\"/>"));
    }
    return out;
}

void ShowDiagnosticsDialog(QWidget* parent, const DialogRunner& run,
                           const std::function<void(const std::string&)>& tell) {
    HDia d(res::IDD_HTML, parent);
    d.pageId = res::IDR_CONFIRM;
    std::vector<std::string> lines;
    // Without a hub the dialog still runs, just with no rows.
    if (ProgLink* hub = GetProgLink())
        hub->GetDiagnostics(lines);
    for (const std::string& line : DiagnosticsDialogLines(lines))
        d.AddLine(line);
    // Any result other than OK is told as "Cancel".
    const bool accepted = run(d) == pg::IDOK;
    if (tell)
        tell(accepted ? "ok" : "Cancel");
}

} // namespace olbem
