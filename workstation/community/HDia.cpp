/*
 * Runs a dialog whose buttons and rows live in an HTML page. OnInitDialog creates the pane,
 * requests the page, attaches the handlers and fills in the lines, so the caller must set those
 * inputs beforehand. A page event returns through THtmlFunc, which keeps its lines and posts
 * WmScriptCall; OnScriptCall then finds the member by id and runs it. An ordinary dialog ends on
 * Accept, while a vote stays open and executes its text through a VoteLink.
 */
#include "workstation/community/HDia.h"

#include <QResizeEvent>

#include <cstdio>

#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "workstation/community/HView.h"
#include "workstation/community/WebWindows.h"

namespace olbem {

using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

// ---- THtmlFunc ----

THtmlFunc::THtmlFunc(platform::gui::Window* owner, QObject* parent)
    : QObject(parent), m_owner(owner) {}

// The lines are queued before the message is posted, so they are there when it is handled. Two
// quick clicks leave two entries with the same id, and TakeLines hands them out oldest first.
void THtmlFunc::invoke(int id, const QStringList& lines) {
    if (!m_owner)
        return;
    std::vector<std::string> kept;
    for (const QString& l : lines)
        kept.push_back(l.toStdString());
    m_pending.emplace_back(id, std::move(kept));
    // The id, not an object: a second click may arrive after the first one's cleanup.
    m_owner->PostMessage(WmScriptCall, 0, LPARAM(id));
}

std::vector<std::string> THtmlFunc::TakeLines(int id) {
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
        if (it->first == id) {
            auto lines = std::move(it->second);
            m_pending.erase(it);
            return lines;
        }
    return {};
}

// ---- votes ----

bool FormatVote(const std::string& format, const std::string& option, int optionCount,
                std::string& out) {
    // Nine digits at most keep std::stoi within a 32-bit int, and refusing signs keeps the number
    // from being negative.
    if (option.empty() || option.size() > 9 ||
        option.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int n = std::stoi(option);
    const std::size_t at = format.rfind("%s");
    if (n >= optionCount || at == std::string::npos)
        return false;
    // The parsed number is written, not the raw text: option "02" of 3 in "f(%s)" gives "f(2)". An
    // earlier "%s" stays as it is.
    out = format.substr(0, at) + std::to_string(n) + format.substr(at + 2);
    return true;
}

namespace {
// On failure the output is untouched, so a first part that is no number leaves the total at 0.
bool ReadCount(const std::string& s, long& out) {
    if (s.empty() || s.size() > 18 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stol(s);
    return true;
}
} // namespace

// For two options "4|0:3|1:1" gives "3 (75.00%)" and "1 (25.00%)". The percentages rest on the
// stated total, not on the sum of the counts. Malformed parts and indexes out of range are
// skipped, and a repeated index keeps its last count.
std::vector<std::string> VoteResultTexts(const std::string& result, int optionCount) {
    const std::vector<std::string> parts = platform::SplitSkippingEmpty(result, '|');
    const int n = std::max(optionCount, 0);
    std::vector<long> counts(std::size_t(n), 0);
    long total = 0;
    if (!parts.empty())
        ReadCount(parts[0], total);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t colon = parts[i].find(':');
        long index = 0, count = 0;
        if (colon == std::string::npos || !ReadCount(parts[i].substr(0, colon), index) ||
            !ReadCount(parts[i].substr(colon + 1), count) || index >= n)
            continue;
        counts[std::size_t(index)] = count;
    }
    std::vector<std::string> texts(static_cast<std::size_t>(n));
    if (total <= 0)
        return texts;
    for (int i = 0; i < n; ++i) {
        char buf[64];
        // Counts have at most 18 digits, so even a total of 1 gives a text that fits the buffer.
        std::snprintf(buf, sizeof buf, "%ld (%0.2f%%)", counts[std::size_t(i)],
                      double(counts[std::size_t(i)]) * 100.0 / double(total));
        texts[std::size_t(i)] = buf;
    }
    return texts;
}

// ---- HDia ----

HDia::HDia(int templateId, QWidget* parent) : Dialog(templateId, parent) {
    m_bridge = new THtmlFunc(this, this);
    OnMessage(WmScriptCall, [this](WPARAM, LPARAM l) -> LRESULT {
        OnScriptCall(int(l));
        return 0;
    });
}

HDia::~HDia() {
    if (m_voteLink)
        m_voteLink->Release();
}

int HDia::AddLine(const std::string& line) {
    m_lines.push_back(line);
    return 1;
}

void HDia::CreateModeless(QWidget* parent) {
    m_selfDelete = true;
    // Passing the present flags keeps them; Qt's setParent with a parent alone would reset them.
    if (parent && parent != parentWidget())
        setParent(parent, windowFlags());
    Create();
    show();
}

// Ids count up and are not reused, so a late call for a detached handler finds no entry instead of
// a newer handler.
int HDia::RegisterHandler(const std::string& path, const std::string& event, Handler handler,
                          const std::string& collectPath) {
    const int id = m_nextId++;
    m_functions[id] = handler;
    AttachHandler(path, event, id, true, collectPath);
    return id;
}

// Names are compared with ASCII case ignored and the first match wins. The value is all that
// follows the first colon, so it may hold colons itself; without a match the output is untouched.
bool HDia::GetFormValue(const std::string& name, std::string& out) const {
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return s;
    };
    const std::string wanted = lower(name);
    for (const std::string& line : formValues) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && lower(line.substr(0, colon)) == wanted) {
            out = line.substr(colon + 1);
            return true;
        }
    }
    return false;
}

bool HDia::OnInitDialog() {
    Dialog::OnInitDialog();
    WebWindows* web = Web();
    if (!web)
        return true; // told already; the dialog stays empty and can be closed
    m_pane = web->NewHtmlPane(this, m_bridge);
    m_pane->SetDlgCtrlID(kPaneId);
    m_pane->setGeometry(ClientRect());
    if (pageId == 0) {
        m_pane->show();
        return true;
    }
    // The request is sent, not posted: when it returns, the pane is already loading the page, and
    // scripts given to its RunScript from then on wait for that page.
    m_pane->SendMessage(WmHtmlRequest, 0, LPARAM(pageId));
    RegisterHandler(m_okPath, "onclick", &HDia::OnPageOk, collectOnOk == 1 ? m_mainPath : "");
    RegisterHandler(m_cancelPath, "onclick", &HDia::OnCancel);
    PrepareTable(m_mainPath, int(m_lines.size()));
    std::string name;
    int row = 0;
    for (const std::string& line : m_lines) {
        // A line without a bar takes the name of the line before it: "A|1", "2", "B|3" give the
        // rows A 1, A 2 and B 3.
        const std::size_t bar = line.find('|');
        if (bar != std::string::npos)
            name = line.substr(0, bar);
        const std::string value = bar == std::string::npos ? line : line.substr(bar + 1);
        THtml::AddLine(m_mainPath, row++, name, value);
    }
    if (!prompt.empty())
        SetValue(m_promptPath, prompt);
    else
        Remove(m_promptPath);
    if (!mainText.empty())
        SetValue(m_mainTextPath, mainText);
    else
        Remove(m_mainTextPath);
    m_pane->show();
    return true;
}

void HDia::resizeEvent(QResizeEvent* e) {
    Dialog::resizeEvent(e);
    if (m_pane) // the pane is the whole client area
        m_pane->setGeometry(ClientRect());
}

void HDia::OnScriptCall(int id) {
    // The lines are taken before the lookup, so a call whose handler is gone still leaves the
    // queue.
    m_callLines = m_bridge->TakeLines(id);
    auto it = m_functions.find(id);
    if (it == m_functions.end())
        return; // cleaned up, or never registered
    (this->*(it->second))();
}

// A vote reads "opt" from formValues, which the page fills only when collectOnOk is 1. If no valid
// text results, nothing is executed and the dialog stays open.
void HDia::OnPageOk() {
    if (collectOnOk == 1)
        formValues = m_callLines;
    if (m_voteFormat.empty()) {
        Cleanup();
        End(platform::gui::IDOK);
        return;
    }
    std::string option, text;
    GetFormValue("opt", option);
    if (m_voteLink && FormatVote(m_voteFormat, option, m_voteOptionCount, text))
        m_voteLink->Execute(text);
}

void HDia::OnCancel() {
    resultText = kCancelText;
    Cleanup();
    End(platform::gui::IDCANCEL);
}

// This runs inside a handler of the same object, so the deletion is left to the event loop.
void HDia::End(int result) {
    m_result = result;
    EndDialog(result);
    if (m_selfDelete)
        deleteLater();
}

// Each handler is detached in the page before the map is cleared, because the loop needs the ids.
// Calls already posted then find no member to run.
void HDia::Cleanup() {
    for (const auto& [id, handler] : m_functions)
        AttachHandler({}, {}, id, false);
    m_functions.clear();
    if (m_pane)
        m_pane->hide();
}

int HDia::ShowVote(QWidget* parent, int voteId, int optionCount, const std::string& format,
                   VoteLink* link) {
    CreateModeless(parent);
    std::string result;
    if (!link || !link->ReadResult(voteId, result))
        return 0;
    // The new link is retained before the old one is released, so passing the same link again
    // cannot drop its last reference.
    link->AddRef();
    if (m_voteLink)
        m_voteLink->Release();
    m_voteLink = link;
    m_voteFormat = format;
    m_voteOptionCount = optionCount;
    m_lastVoteResult = result;
    return 1;
}

// A text equal to the last one is ignored. Otherwise option 0 goes to "*.res0", option 1 to
// "*.res1" and so on; with a total of 0 the cells are set to empty text.
void HDia::OnVoteResult(const std::string& result) {
    if (result == m_lastVoteResult)
        return;
    m_lastVoteResult = result;
    const auto texts = VoteResultTexts(result, m_voteOptionCount);
    for (std::size_t i = 0; i < texts.size(); ++i)
        SetValue("*.res" + std::to_string(i), texts[i]);
}

} // namespace olbem
