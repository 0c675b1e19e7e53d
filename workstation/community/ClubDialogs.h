#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/gui/Dialog.h"
#include "recordsets/queries/ARset.h"
#include "workstation/community/HDia.h"

// The club commands' HTML and notes dialogs: what the clubs' dialog port runs for New Vote,
// a vote's Read and an item's Edit.
namespace olbem {

namespace clubs {
class ClubObj;
struct VoteWindow;
} // namespace clubs

// Runs a modal dialog and gives its result (the main frame's runner; tests answer in place).
using DialogRunner = std::function<int(platform::gui::Dialog&)>;

// The New Vote form: page 317 with the lines, values collected on OK as name -> value.
bool RunVoteFormDialog(QWidget* parent, const DialogRunner& run,
                       const std::vector<std::string>& lines,
                       std::map<std::string, std::string>& values);

// The item notes dialog; both texts are edited in place, kept as they were on Cancel.
bool RunNotesDialog(QWidget* parent, const DialogRunner& run, std::string& english,
                    std::string& arabic);

// The vote's link to its item: statements go by the item's Execute, the Result is read from
// the Club_Obj row and every change of it reaches the dialog. Counted; deletes itself when
// the last reference goes, releasing the item.
class ClubVoteLink : public VoteLink {
public:
    explicit ClubVoteLink(clubs::ClubObj& item);
    ~ClubVoteLink() override;
    void AddRef() override { ++m_refs; }
    void Release() override;
    int Execute(const std::string& text) override;
    bool ReadResult(int voteId, std::string& out) override;
    void SetDialog(HDia* dialog) { m_dialog = dialog; }

private:
    static int OnRowEvent(long, unsigned long event, void* context, void*, void*, void*);
    void Refresh();

    clubs::ClubObj& m_item;
    int m_refs = 0;
    kelmora::ARset m_query;
    void* m_watch = nullptr;
    QPointer<HDia> m_dialog;
};

// The modeless vote window over the item; it deletes itself when closed. Null never.
HDia* OpenVoteDialog(QWidget* parent, const clubs::VoteWindow& window, clubs::ClubObj& item);

// The link's diagnostic lines ("name|value") as the rows of the diagnostics dialog: each
// value shown in an input, a one-character value as a check box.
std::vector<std::string> DiagnosticsDialogLines(const std::vector<std::string>& lines);
// The diagnostics dialog over the link hub's lines; then "ok" or "Cancel" is told.
void ShowDiagnosticsDialog(QWidget* parent, const DialogRunner& run,
                           const std::function<void(const std::string&)>& tell);

} // namespace olbem
