#pragma once

#include <functional>

#include "workstation/feed/gui/Elink.h"
#include "workstation/views/GridSheetLink.h"

// The spreadsheet link's dialog over a grid view, shown without a loop of its own: it tells
// the view when it ends, and the view keeps it as its live link or lets it go.
namespace olbem {

class GridView;

struct SheetGridHolder {
    explicit SheetGridHolder(GridView& view) : grid(view) {}
    GridSheetLink::ViewGrid grid;
};

class SheetLinkDialog : private SheetGridHolder, public Elink {
public:
    // `ended` runs after the dialog closed, true for OK.
    SheetLinkDialog(GridView& view, std::function<void(bool)> ended);
    void OnOK() override;
    void OnCancel() override;

private:
    std::function<void(bool)> m_ended;
};

} // namespace olbem
