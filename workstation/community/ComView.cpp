/*
 * Turns a selection in one list into a WmViewLink message, and a received WmViewLink into a new
 * filter for the pane that gets it. Tags in the view options decide what a pane sends and what it
 * accepts, so one class serves every role. OnSymbolSelected sends through the parent frame,
 * OnViewLink builds the filter text and FilterOnMaster applies it. On a language switch WindowProc
 * notes the selected ids, lets the base class work and then selects the same ids again.
 */
#include "workstation/community/ComView.h"

#include <algorithm>
#include <vector>

#include "platform/core/Number.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "workstation/community/ClubsFrame.h"
#include "workstation/community/clubs/WsObj.h"

namespace olbem {

namespace {

// The templates' word to their views after a language switch; wParam 1 Arabic.

[[maybe_unused]] const bool g_paneKind =
    RegisterPaneKind({"ComView", [] { return static_cast<platform::gui::Window*>(new ComView); },
                      [](QWidget& pane, platform::Archive& ar) {
                          // The cast holds because the factory above makes a ComView; the two
                          // callbacks must stay a pair.
                          static_cast<GridView&>(pane).SerializeDefinition(ar);
                      }});

} // namespace

ComView::ComView(QWidget* parent) : ObjView(parent) {
    setObjectName("ComView");
    Core().Definition().symbolMode = 1;
}

bool ComView::Has(const char* tag) const {
    return ViewOptions().find(tag) != std::string::npos;
}

// Searching backwards from position 0 can match only at the very start, so "{ClubObj}" further
// along the options does not count here, though Has would find it.
bool ComView::StartsWith(const char* tag) const {
    return ViewOptions().rfind(tag, 0) == 0;
}

std::string ComView::RowValue(int row, const char* field) const {
    std::string value;
    Core().FieldText(row, field, value);
    return value;
}

void ComView::SendToFrame(std::uintptr_t mode, std::intptr_t lParam) {
    if (platform::gui::MDIChildWnd* frame = ParentFrame())
        frame->SendMessage(res::WmViewLink, mode, lParam);
}

// The base call comes first because the search below needs an open record set. OnSymbolSelected is
// called directly so that the neighbours are filtered at open; when no row has the first club's
// id, nothing is selected or sent.
void ComView::InitialUpdate() {
    ObjView::InitialUpdate();
    // Members may be chosen several at a time; every other list takes one row.
    List().SetSingleSelection(!StartsWith("{ClubUser}"));
    if (!Has("{Club}") || !Core().IsOpen())
        return;
    for (int row = 0; row < Core().RecordCount(); ++row)
        if (platform::ReadLong(RowValue(row, "ID")) == kFirstClubId) {
            SelectRecord(row);
            OnSymbolSelected(row);
            return;
        }
}

// The tags are tested in a fixed order and the first match decides the mode and the field; a pane
// with none of the three sends nothing.
void ComView::OnSymbolSelected(int row) {
    if (row < 0)
        return;
    std::uintptr_t mode;
    const char* field;
    if (Has("{Club}")) {
        mode = 0;
        field = "ID";
    } else if (Has("{Slave}")) {
        mode = 2;
        field = "User_ID";
    } else if (Has("{ClubType}")) {
        mode = 1;
        field = "ext_id";
    } else {
        return;
    }
    // Sent, so the text lives while every pane reads it; receivers copy it.
    std::string value = RowValue(row, field);
    // Mode 2 passes the address of the local text, the other modes the number itself: an ID of
    // "34" travels as the integer 34.
    SendToFrame(mode, mode == 2 ? reinterpret_cast<std::intptr_t>(&value)
                                : static_cast<std::intptr_t>(platform::ReadLong(value)));
    // A handle that does not resolve to a window is skipped.
    for (std::uint32_t handle : Links().Masters())
        if (platform::gui::Window* w = platform::gui::Window::FromHandle(handle)) {
            std::string copy = RowValue(row, field);
            w->SendMessage(res::WmViewLink, mode, reinterpret_cast<std::intptr_t>(&copy));
        }
}

// A negative row means that no item type was hit. The selection is cleared and -1 goes out, which
// makes the items pane drop its type condition.
int ComView::OnRowClick(int row) {
    if (Has("{ClubType}") && row < 0) {
        SelectRecord(-1);
        SendToFrame(1, -1);
    }
    return 0;
}

void ComView::FilterOnMaster(const std::string& filter) {
    // Following the neighbour's choice is no change the user made to the window.
    platform::gui::Document* doc = GetDocument();
    // The flag must be read before SetFilter and put back after it; a document that was already
    // modified stays so.
    const bool modified = doc && doc->IsModified();
    SetFilter(filter);
    if (doc)
        doc->SetModifiedFlag(modified);
}

// Mode 0 replaces the whole filter, so a type chosen earlier is dropped with the old club. Mode 1
// edits only the end: "Club_ID = 34 And Ext_ID = 5" with type 7 is cut to "Club_ID = 34" and
// becomes "Club_ID = 34 And Ext_ID = 7".
int ComView::OnViewLink(std::uintptr_t mode, std::intptr_t lParam) {
    std::string filter = Core().Definition().filter;
    if (mode == 0 && !Has("{Club}")) {
        const std::string club = std::to_string(static_cast<long>(lParam));
        if (StartsWith("{ClubUser}") || StartsWith("{ClubType}"))
            filter = "Club_ID = " + club;
        else if (StartsWith("{ClubObj}"))
            // Hidden items stay hidden from members; the general right is not asked here.
            filter = clubs::IsClubAdmin(static_cast<long>(lParam))
                         ? "Club_ID = " + club
                         : "Club_ID = " + club + " And Flags <> 1";
        FilterOnMaster(filter);
        return 0;
    }
    if (mode == 1 && !Has("{ClubType}") && StartsWith("{ClubObj}")) {
        // Everything from the type condition onwards is erased, so it has to remain the last
        // condition in the filter.
        const std::size_t part = filter.find(" And Ext_ID =");
        if (part != std::string::npos && part > 0)
            filter.erase(part);
        if (lParam >= 0)
            filter += " And Ext_ID = " + std::to_string(static_cast<long>(lParam));
        FilterOnMaster(filter);
    }
    return 0;
}

platform::gui::LRESULT ComView::WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                           platform::gui::LPARAM lParam) {
    if (msg != res::WmLanguageChanged)
        return ObjView::WindowProc(msg, wParam, lParam);
    // The switch requeries the pane, which drops its selection; the neighbours keep the
    // filters it gave them, so the same rows are chosen again by id.
    std::vector<std::string> chosen;
    for (int row = List().GetNextSelectedItem(-1); row >= 0; row = List().GetNextSelectedItem(row))
        chosen.push_back(RowValue(row, "ID"));
    // The ids have to be collected before this call, since row numbers may mean other records
    // afterwards. The selection is restored only if the base class left none, and the loop keeps
    // within both the record count and the list's item count.
    const platform::gui::LRESULT result = ObjView::WindowProc(msg, wParam, lParam);
    if (!chosen.empty() && List().GetNextSelectedItem(-1) < 0)
        for (int row = 0; row < Core().RecordCount() && row < List().GetItemCount(); ++row)
            if (std::find(chosen.begin(), chosen.end(), RowValue(row, "ID")) != chosen.end())
                List().SetItemState(row, platform::gui::LVIS_SELECTED,
                                    platform::gui::LVIS_SELECTED);
    if (Has("{Club}")) {
        const std::string caption = ClubsFrame::Caption(wParam == 1 ? platform::Language::Arabic
                                                                    : platform::Language::English);
        if (platform::gui::Document* doc = GetDocument())
            doc->SetTitle(caption);
        if (platform::gui::MDIChildWnd* frame = ParentFrame()) {
            frame->SetWindowText(caption);
            frame->update();
        }
    }
    return result;
}

} // namespace olbem
