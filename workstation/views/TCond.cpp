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
    if (QWidget* hidden = GetDlgItem(kFurther))
        hidden->hide();
    return true;
}

bool TCond::DoDataExchange(bool save) {
    if (!save) {
        SetDlgItemText(kDatabase, database);
        SetDlgItemText(kTable, table);
        SetDlgItemText(kCondition, condition);
        SetDlgItemText(kOrder, order);
        CheckDlgButton(kShowTitle, showTitle ? 1 : 0);
        SetDlgItemText(kTitle, title);
        SetDlgItemText(kTotal, std::to_string(total));
        SetDlgItemText(kTop, std::to_string(top));
        SetDlgItemText(kFurther, further);
        return true;
    }
    int value = 0;
    std::string message;
    if (!ReadTop(GetDlgItemText(kTop), value, message)) {
        ReportGridDialog(message, "Information");
        if (QWidget* edit = GetDlgItem(kTop))
            edit->setFocus();
        return false;
    }
    top = value;
    showTitle = IsDlgButtonChecked(kShowTitle) != 0;
    title = GetDlgItemText(kTitle);
    further = GetDlgItemText(kFurther);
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
