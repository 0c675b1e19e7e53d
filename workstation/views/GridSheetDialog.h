#pragma once

#include <functional>
#include <memory>

#include "workstation/feed/gui/Elink.h"
#include "workstation/views/GridSheetLink.h"

class QObject;

// The spreadsheet link's dialog over a grid view, shown without a loop of its own: it tells
// the view when it ends, and the view keeps it as its live link or lets it go.
namespace olbem {

struct SheetGridHolder {
    explicit SheetGridHolder(GridSheetLink::Source source) : grid(std::move(source)) {}
    GridSheetLink::ViewGrid grid;
};

class SheetLinkDialog : private SheetGridHolder, public Elink {
public:
    // `ended` runs after the dialog closed, true for OK.
    SheetLinkDialog(GridSheetLink::Source source, std::function<void(bool)> ended);
    void OnOK() override;
    void OnCancel() override;

private:
    std::function<void(bool)> m_ended;
};

// The view's side: one dialog at a time, none while the view has a link; a live link chosen
// becomes the view's link and ends with it.
class GridSheetDialog {
public:
    // What the dialog needs of its view: what the link reads, the object the dialog's end is
    // queued on, and whether the view has a symbol column (for linking data).
    struct Host {
        GridSheetLink::Source source;
        QObject* context = nullptr;
        std::function<bool()> hasSymbolColumn;
    };

    explicit GridSheetDialog(Host host);
    ~GridSheetDialog();

    // Opens the dialog and returns at once (no nested loop).
    void Open();
    SheetLinkDialog* Dialog() const { return m_dialog.get(); }

private:
    void Ended(bool ok);

    Host m_host;
    std::unique_ptr<SheetLinkDialog> m_dialog; // while it is open
};

} // namespace olbem
