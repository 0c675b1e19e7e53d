#pragma once

#include <string>

#include "workstation/community/ObjView.h"

// A pane of the clubs window. Tags in its definition's options say its role: "{Club}" lists
// clubs and its selection drives the others, "{Slave}" a list whose selected user drives
// them, "{ClubType}" item types, and at the start of the options "{ClubObj}" a club's items
// and "{ClubUser}" its members. Neighbours talk through WmViewLink, which the frame relays to
// every pane: wParam 0 a club id, 1 an item type id (-1 none), 2 a user id text's address.
namespace olbem {

class ComView : public ObjView {
    Q_OBJECT
public:
    explicit ComView(QWidget* parent = nullptr);

    void InitialUpdate() override;
    void OnSymbolSelected(int row) override;
    int OnRowClick(int row) override;
    int OnViewLink(std::uintptr_t mode, std::intptr_t lParam) override;
    // After a language switch the clubs list re-captions its window: the panes name it
    // only as they load.
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

    // The club row selected at open.
    static constexpr long kFirstClubId = 34;

private:
    // The master's choice as the filter; the document keeps its modified state.
    void FilterOnMaster(const std::string& filter);
    bool Has(const char* tag) const;
    bool StartsWith(const char* tag) const;
    void SendToFrame(std::uintptr_t mode, std::intptr_t lParam);
    std::string RowValue(int row, const char* field) const;
};

} // namespace olbem
