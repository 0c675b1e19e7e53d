#include "workstation/views/TCond.h"

#include <charconv>

#include "platform/gui/Document.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

bool TCond::ReadTop(const std::string& text, int& value, std::string& message) {
    std::size_t first = text.find_first_not_of(' ');
    const std::string t = first == std::string::npos ? std::string() : text.substr(first);
    int parsed = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), parsed);
    const bool whole = ec == std::errc() && end == t.data() + t.size() && !t.empty();
    if (!whole || parsed < 0 || parsed > kMaxTop) {
        message = "Please enter an integer between 0 and " + std::to_string(kMaxTop) + ".";
        return false;
    }
    if (parsed > kMaxStoredTop) {
        message = "A view keeps at most " + std::to_string(kMaxStoredTop) +
                  " as its Top; enter 0 for all rows.";
        return false;
    }
    value = parsed;
    return true;
}

bool TCond::OnInitDialog() {
    EnableDialogHelp(*this);
    DoDataExchange(false);
    if (QWidget* hidden = GetDlgItem(res::IDC_DIALOG2_FURTHER))
        hidden->hide();
    return true;
}

bool TCond::DoDataExchange(bool save) {
    if (!save) {
        SetDlgItemText(res::IDC_DIALOG2_DATABASE, database);
        SetDlgItemText(res::IDC_DIALOG2_TABLE, table);
        SetDlgItemText(res::IDC_DIALOG2_CONDITION, condition);
        SetDlgItemText(res::IDC_DIALOG2_ORDER, order);
        CheckDlgButton(res::IDC_DIALOG2_SHOW_TITLE, showTitle ? 1 : 0);
        SetDlgItemText(res::IDC_DIALOG2_TITLE, title);
        SetDlgItemText(res::IDC_DIALOG2_TOTAL, std::to_string(total));
        SetDlgItemText(res::IDC_DIALOG2_TOP, std::to_string(top));
        SetDlgItemText(res::IDC_DIALOG2_FURTHER, further);
        return true;
    }
    int value = 0;
    std::string message;
    if (!ReadTop(GetDlgItemText(res::IDC_DIALOG2_TOP), value, message)) {
        ReportGridDialog(message, "Information");
        if (QWidget* edit = GetDlgItem(res::IDC_DIALOG2_TOP))
            edit->setFocus();
        return false;
    }
    top = value;
    showTitle = IsDlgButtonChecked(res::IDC_DIALOG2_SHOW_TITLE) != 0;
    title = GetDlgItemText(res::IDC_DIALOG2_TITLE);
    further = GetDlgItemText(res::IDC_DIALOG2_FURTHER);
    return true;
}

void TCond::OnOK() {
    if (DoDataExchange(true))
        EndDialog(platform::gui::IDOK);
}

void ShowInformation(GridView& view) {
    ViewDefinition& def = view.Core().Definition();
    TCond dialog(&view);
    dialog.database = def.dbPath;
    dialog.table = def.table;
    dialog.order = def.orderBy;
    dialog.condition = def.filter;
    dialog.showTitle = def.titleShown != 0;
    dialog.title = def.title.caption;
    dialog.total = view.Core().RecordCount();
    dialog.top = def.topCount;
    dialog.further = def.groupBy;
    if (RunGridDialog(dialog) != platform::gui::IDOK)
        return;
    const bool titleChanged =
        dialog.title != def.title.caption || dialog.showTitle != (def.titleShown != 0);
    const bool requery = dialog.top != def.topCount || dialog.further != def.groupBy;
    def.titleShown = dialog.showTitle ? 1 : 0;
    view.SetCaptionText(dialog.title);
    def.topCount = dialog.top;
    def.groupBy = dialog.further;
    if (platform::gui::Document* doc = view.GetDocument())
        doc->SetModifiedFlag(true);
    if (titleChanged)
        view.update();
    if (requery)
        view.OpenQuery();
}

} // namespace olbem
