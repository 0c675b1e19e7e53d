#pragma once

#include <string>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"

// The grid view's "Information" dialog: how the view gets its rows (database, table,
// condition, order, rows), and the title, whether it shows, the row limit and one further
// text of the view, which the user may change.
namespace olbem {

class GridView;

class TCond : public platform::gui::Dialog {
    Q_OBJECT

public:
    // The view file keeps the limit in ten bits: above that it could not be saved.
    static constexpr int kMaxTop = 5000, kMaxStoredTop = 1023;

    explicit TCond(QWidget* parent = nullptr) : Dialog(res::IDD_DIALOG2, parent) {}
    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;

    // The limit typed, or the message that refuses it.
    static bool ReadTop(const std::string& text, int& top, std::string& message);

    std::string database, table, condition, order, title, further;
    bool showTitle = false;
    int total = 0;
    int top = 0;
};

// "Information" on a view: the dialog filled from it; OK applies the title, its flag, the
// limit and the further text, marks the document changed and queries again when the limit
// or the further text changed.
void ShowInformation(GridView& view);

} // namespace olbem
