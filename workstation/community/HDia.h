#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QObject>
#include <QStringList>

#include "platform/gui/Dialog.h"
#include "workstation/community/THtml.h"
#include "workstation/resources/ResourceIds.h"

// A dialog whose client is a browser pane showing an HTML page of the resources: the
// caller's lines become table rows or form elements, and the page's Accept and Cancel
// buttons reach the dialog's own code through the script bridge.
namespace olbem {

class HView;

// Posted to the dialog when a page event fires: wParam 0, lParam the function id.
inline constexpr std::uint32_t WmScriptCall = res::WmScriptCall;

// The bridge object on the pane's channel. The page calls it with a function id (and the
// form lines the event collected); it only posts WmScriptCall, so no dialog code runs inside
// the browser's event dispatch.
class THtmlFunc : public QObject {
    Q_OBJECT

public:
    explicit THtmlFunc(platform::gui::Window* owner, QObject* parent = nullptr);
    Q_INVOKABLE void invoke(int id, const QStringList& lines);
    // The lines the oldest pending call of that id carried; empty when none.
    std::vector<std::string> TakeLines(int id);

private:
    platform::gui::Window* m_owner;
    std::deque<std::pair<int, std::vector<std::string>>> m_pending;
};

// What a vote dialog executes its choice through, and where it reads the live results.
class VoteLink {
public:
    virtual ~VoteLink() = default;
    virtual void AddRef() {}
    virtual void Release() {}
    virtual int Execute(const std::string& text) = 0;
    // The Result text of the vote's row; false unless exactly one row is there.
    virtual bool ReadResult(int voteId, std::string& out) = 0;
};

class HDia : public platform::gui::Dialog, public THtml {
    Q_OBJECT

public:
    static constexpr int kPaneId = 2000;
    static constexpr const char* kCancelText = "Cancel by User";

    explicit HDia(int templateId = res::IDD_HTML, QWidget* parent = nullptr);
    ~HDia() override;

    int AddLine(const std::string& line);
    void CreateModeless(QWidget* parent);
    HView* GetDocument() const override { return m_pane; }

    using Handler = void (HDia::*)();
    // Attaches the member to the element's event; returns the function id.
    int RegisterHandler(const std::string& path, const std::string& event, Handler handler,
                        const std::string& collectPath = {});
    bool GetFormValue(const std::string& name, std::string& out) const;

    bool OnInitDialog() override;
    void OnCancel() override;
    void OnPageOk();
    void Cleanup();

    // An open vote: the dialog is made modeless and shows the live results of club_obj row
    // `voteId`. 0 when that row is not there (the dialog is already made).
    int ShowVote(QWidget* parent, int voteId, int optionCount, const std::string& format,
                 VoteLink* link);
    // A new Result text of the vote's row.
    void OnVoteResult(const std::string& result);

    // Filled by the caller before the dialog opens.
    int pageId = 0;
    std::string prompt;
    std::string mainText;
    int collectOnOk = 0;
    // Read after it ends.
    std::vector<std::string> formValues;
    std::string resultText;
    // IDOK, IDCANCEL, or -1 while it runs.
    int Result() const { return m_result; }
    const std::vector<std::string>& Lines() const { return m_lines; }
    THtmlFunc* Bridge() const { return m_bridge; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void OnScriptCall(int id);
    void End(int result);

    HView* m_pane = nullptr;
    THtmlFunc* m_bridge = nullptr;
    std::vector<std::string> m_lines;
    bool m_selfDelete = false;
    std::map<int, Handler> m_functions;
    int m_nextId = 1;
    std::vector<std::string> m_callLines; // what the call being handled carried
    int m_result = -1;

    std::string m_lastVoteResult;
    int m_voteOptionCount = 0;
    VoteLink* m_voteLink = nullptr;
    std::string m_voteFormat;

    const std::string m_mainPath = "*.Main", m_promptPath = "*.Prompt", m_okPath = "$body.ok",
                      m_cancelPath = "$body.cancel", m_mainTextPath = "*.MainText";
};

// The vote's choice put into the execution text: "opt" must be a decimal 0 .. count - 1, and
// takes the place of the format's last "%s". False (nothing to run) otherwise.
bool FormatVote(const std::string& format, const std::string& option, int optionCount,
                std::string& out);
// "total|i:n|..." as the option cells show it: "n (p.pp%)" for each option, empty texts
// when the total is 0.
std::vector<std::string> VoteResultTexts(const std::string& result, int optionCount);

} // namespace olbem
