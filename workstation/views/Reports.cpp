/*
 * Keeps a saved list of report definitions and runs the dialogs around it: one to manage the list,
 * one to set a report's sort order and sectors, one to ask for a name. RepMan owns the
 * definitions; its list items carry plain pointers to them, so an item and its report must come
 * and go together. LoadReports fills both, the button handlers change them in memory, and OK or
 * Preview writes the whole list back through SaveList. RepParams edits the caller's ReportSubject
 * by reference, and only in OnOK. Messages that these dialogs raise themselves go through Tell,
 * which a caller can redirect with SetReportTeller.
 */
#include "workstation/views/Reports.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include <fstream>
#include <iterator>

#include "platform/core/ArchiveFields.h"
#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/CommonDialogs.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/DialogClicks.h"
#include "workstation/views/FileRequests.h"

namespace olbem {
namespace pg = platform::gui;

QEB_IMPLEMENT_SERIAL(RepDef, void, 0)

namespace {

constexpr int kDataRole = Qt::UserRole;

// Function-local, so the teller is constructed at first use, even if SetReportTeller is called
// during static initialisation. It is handed out by reference so that SetReportTeller can replace
// it in place.
ReportTeller& Teller() {
    static ReportTeller teller;
    return teller;
}

void Tell(const std::string& text, const std::string& caption) {
    if (Teller())
        Teller()(text, caption);
    else
        ThemedMessageBoxCaption(text, caption, pg::MB_OK | pg::MB_ICONHAND);
}

// Returns a string of its own, because callers pass temporaries that are gone after the call.
std::string Trimmed(const std::string& s) {
    return std::string(platform::TrimBlanks(s));
}

} // namespace

// Hands back the previous teller so that a caller can restore it later. An empty teller brings
// back the message box.
ReportTeller SetReportTeller(ReportTeller teller) {
    return std::exchange(Teller(), std::move(teller));
}

// --- RepDef and the list ---

void RepDef::Serialize(platform::Archive& ar) {
    SerializeFields(ar, version, name, viewFile, description, inList);
}

std::vector<std::uint8_t> WriteReportList(const std::vector<std::unique_ptr<RepDef>>& reports) {
    platform::Archive ar;
    ar.WriteCount(std::uint32_t(reports.size()));
    for (const auto& r : reports)
        ar.WriteObject(r.get());
    return ar.Buffer();
}

std::vector<std::unique_ptr<RepDef>> ReadReportList(const std::vector<std::uint8_t>& bytes) {
    platform::Archive ar(bytes);
    const std::uint32_t n = ar.ReadCount();
    // The count comes from the bytes themselves, so it is checked before the loop runs that many
    // times.
    ar.CheckAvailable(n, 2);
    std::vector<std::unique_ptr<RepDef>> out;
    for (std::uint32_t i = 0; i < n; ++i) {
        auto r = ar.ReadOwnedObjectAs<RepDef>();
        // Code that walks the list dereferences each entry without a test, so a null one must not
        // get in. LoadReports catches this error like any other damage.
        if (!r)
            throw platform::ArchiveError("a null report in the list");
        out.push_back(std::move(r));
    }
    return out;
}

// --- RepMan ---

RepMan::RepMan(QWidget* parent) : pg::Dialog(res::IDD_REP_MAN, parent) {
    OnClicks(*this, {{res::IDC_REP_MAN_NEW, [this] { OnNew(); }},
                     {res::IDC_REP_MAN_UPDATE, [this] { OnUpdate(); }},
                     {res::IDC_REP_MAN_DELETE, [this] { OnDelete(); }},
                     {res::IDC_REP_MAN_BROWSE, [this] { OnBrowse(); }},
                     {res::IDC_REP_MAN_PREVIEW, [this] { OnPreview(); }}});
}

RepMan::~RepMan() = default;

// Returns false once a read has failed. A file that cannot be opened is no failure: the list just
// stays empty, as before the first save.
bool RepMan::LoadReports() {
    m_reports.clear();
    const auto file = platform::PathMap::Resolve(kReportsFile);
    std::ifstream in;
    if (file)
        in.open(*file, std::ios::binary);
    if (in) {
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        try {
            // The assignment happens only after the whole list has been read, so an error halfway
            // leaves m_reports empty rather than partly filled.
            m_reports = ReadReportList(bytes);
        } catch (const platform::ArchiveError& e) {
            // From here on SaveList skips writing, which keeps the damaged file from being
            // overwritten by an empty list.
            m_loadFailed = true;
            Tell(std::string("The report list ") + kReportsFile + " is damaged (" + e.what() +
                     "). It is left as it is, and the changes made here are not saved.",
                 "Report Manager");
        }
    }
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_REP_MAN_LIST))) {
        list->clear();
        for (const auto& r : m_reports)
            AddToList(r.get());
        if (list->count() > 0) {
            list->setCurrentRow(0);
            ShowReport(m_reports.front().get());
        }
    }
    return !m_loadFailed;
}

bool RepMan::OnInitDialog() {
    // Fires for selections made in code as well as by the user, so setCurrentRow in OnNew also
    // fills the fields through OnSelect.
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_REP_MAN_LIST)))
        connect(list, &QListWidget::currentRowChanged, this, [this] { OnSelect(); });
    return true;
}

void RepMan::AddToList(RepDef* report) {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_REP_MAN_LIST));
    if (!list)
        return;
    auto* item = new QListWidgetItem(QString::fromStdString(report->name), list);
    // The item keeps the address as a number and owns nothing; Selected turns it back into a
    // pointer. That address stays good when m_reports grows, because the vector moves the
    // unique_ptrs and not the reports.
    item->setData(kDataRole, QVariant::fromValue(qulonglong(std::uintptr_t(report))));
}

RepDef* RepMan::Selected() const {
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_REP_MAN_LIST));
    QListWidgetItem* item = list ? list->currentItem() : nullptr;
    return item ? reinterpret_cast<RepDef*>(std::uintptr_t(item->data(kDataRole).toULongLong()))
                : nullptr;
}

void RepMan::ShowReport(const RepDef* r) {
    // With nothing selected the fields keep their text.
    if (!r)
        return;
    SetDlgItemText(res::IDC_REP_MAN_NAME, r->name);
    SetDlgItemText(res::IDC_REP_MAN_DESCRIPTION, r->description);
    SetDlgItemText(res::IDC_REP_MAN_VIEW, r->viewFile);
    CheckDlgButton(res::IDC_REP_MAN_IN_LIST, r->inList ? 1 : 0);
}

void RepMan::OnSelect() {
    ShowReport(Selected());
}

void RepMan::OnNew() {
    const std::string name = GetDlgItemText(res::IDC_REP_MAN_NAME);
    for (const auto& r : m_reports)
        if (platform::CompareNoCase(r->name, name) == 0) {
            Tell(name, "Name Already Exists");
            return;
        }
    auto r = std::make_unique<RepDef>();
    r->name = name;
    r->viewFile = GetDlgItemText(res::IDC_REP_MAN_VIEW);
    r->description = GetDlgItemText(res::IDC_REP_MAN_DESCRIPTION);
    r->inList = IsDlgButtonChecked(res::IDC_REP_MAN_IN_LIST) ? 1 : 0;
    RepDef* raw = r.get();
    m_reports.push_back(std::move(r));
    AddToList(raw);
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_REP_MAN_LIST)))
        list->setCurrentRow(list->count() - 1);
}

// Stores the fields in the selected report, in memory only. The name is left out: a changed name
// takes effect only through OnNew, so the list label always matches its report.
void RepMan::OnUpdate() {
    RepDef* r = Selected();
    if (!r)
        return;
    r->viewFile = GetDlgItemText(res::IDC_REP_MAN_VIEW);
    r->description = GetDlgItemText(res::IDC_REP_MAN_DESCRIPTION);
    r->inList = IsDlgButtonChecked(res::IDC_REP_MAN_IN_LIST) ? 1 : 0;
}

void RepMan::OnDelete() {
    RepDef* r = Selected();
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_REP_MAN_LIST));
    if (!r || !list)
        return;
    // The item goes before the report. Removing the current row can move the selection and run
    // OnSelect, which must not meet an item whose report is already freed. takeItem gives up
    // ownership, hence the delete.
    delete list->takeItem(list->currentRow());
    std::erase_if(m_reports, [r](const auto& p) { return p.get() == r; });
}

// Changes the text field only; OnUpdate or OnNew stores it in a report. Cancelling the file dialog
// leaves the field alone.
void RepMan::OnBrowse() {
    pg::FileDialogRequest request = FileRequest(this, true, "View", "sav", pg::OFN_FILEMUSTEXIST);
    request.fileName = GetDlgItemText(res::IDC_REP_MAN_VIEW);
    if (auto chosen = pg::GetFileName(request))
        SetDlgItemText(res::IDC_REP_MAN_VIEW, *chosen);
}

void RepMan::OnPreview() {
    RepDef* r = Selected();
    if (!r)
        return;
    // Taken from the stored report, not from the text field, and copied so that it does not depend
    // on the report once the dialog has ended.
    const std::string file = r->viewFile;
    // The preview is a window of its own: the dialog ends (saving as OK does) rather than
    // staying modal out of sight.
    if (!SaveList())
        return;
    hide();
    EndDialog(pg::IDOK);
    if (preview)
        preview(file);
}

// True means the dialog may close. That includes the case of a failed load, where nothing is
// written but the user must still be able to leave.
bool RepMan::SaveList() {
    if (m_loadFailed)
        return true;
    const auto file = platform::PathMap::Resolve(kReportsFile);
    if (file && platform::ReplaceFile(*file, WriteReportList(m_reports)))
        return true;
    // The dialog stays open so that nothing typed is lost.
    Tell(std::string("The report list could not be written to ") + kReportsFile + ".",
         "Report Manager");
    return false;
}

void RepMan::OnOK() {
    if (!SaveList())
        return;
    hide();
    EndDialog(pg::IDOK);
}

// --- RepParams ---

RepParams::RepParams(ReportSubject& subject,
                     std::vector<std::pair<std::int32_t, std::string>> sectors, QWidget* parent)
    : pg::Dialog(res::IDD_REP_PARAMS, parent), m_subject(subject), m_sectors(std::move(sectors)) {}

// Takes the first sort key only and tells whether it descends: "Price desc, Symbol" is cut at the
// comma to "Price desc" and gives {"Price", true}. Without a direction the key counts as
// ascending, and an empty order gives an empty field.
std::pair<std::string, bool> RepParams::SplitOrder(const std::string& order) {
    std::string first = Trimmed(order.substr(0, order.find(',')));
    // The grid's own sort quotes its field ("[Last Price] DESC"): the field is what is quoted.
    if (!first.empty() && (first[0] == '[' || first[0] == '"')) {
        // For "[Last Price] DESC" the bracket closes at index 11, so the field is the 10
        // characters from index 1 and the rest, trimmed, is the direction. Splitting at the first
        // blank would give "[Last". A quote that never closes falls through to that split.
        const std::size_t close = first.find(first[0] == '[' ? ']' : '"', 1);
        if (close != std::string::npos)
            return {first.substr(1, close - 1),
                    platform::EqualsAsciiNoCase(Trimmed(first.substr(close + 1)), "desc")};
    }
    const std::size_t blank = first.find(' ');
    if (blank == std::string::npos)
        return {first, false};
    const std::string direction = Trimmed(first.substr(blank + 1));
    return {first.substr(0, blank), platform::EqualsAsciiNoCase(direction, "desc")};
}

std::string RepParams::AddSectors(const std::string& filter,
                                  const std::vector<std::int32_t>& codes) {
    // No codes means no restriction; going on would build "in ()", which is not valid SQL.
    if (codes.empty())
        return filter;
    std::string condition = "Sector_ID in (";
    for (std::size_t i = 0; i < codes.size(); ++i)
        condition += (i ? "," : "") + std::to_string(codes[i]);
    condition += ")";
    // The filter "Price > 5" with codes 3 and 7 becomes "Price > 5 and Sector_ID in (3,7)". A
    // blank filter gives the condition alone, without a leading "and".
    return Trimmed(filter).empty() ? condition : filter + " and " + condition;
}

bool RepParams::OnInitDialog() {
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_REP_PARAMS_SECTORS))) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (const auto& [code, name] : m_sectors) {
            auto* item = new QListWidgetItem(QString::fromStdString(name), list);
            item->setData(kDataRole, code);
        }
    }
    const auto [field, descending] = SplitOrder(m_subject.order);
    if (auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_REP_PARAMS_SORT))) {
        for (const auto& [label, column] : m_subject.columns)
            combo->addItem(QString::fromStdString(label), QString::fromStdString(column));
        // A combo box selects its first item when it is added to an empty box. Clearing that means
        // an order whose field matches no column shows no choice, and OnOK then leaves the order
        // as it was.
        combo->setCurrentIndex(-1);
        for (int i = 0; i < combo->count(); ++i)
            if (platform::EqualsAsciiNoCase(combo->itemData(i).toString().toStdString(), field))
                combo->setCurrentIndex(i);
    }
    CheckDlgButton(descending ? res::IDC_REP_PARAMS_DESCENDING : res::IDC_REP_PARAMS_ASCENDING, 1);
    return true;
}

void RepParams::OnOK() {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_REP_PARAMS_SORT));
    if (combo && combo->currentIndex() >= 0) {
        std::string field = combo->currentData().toString().toStdString();
        // A field with a blank needs brackets in the order text: "Last Price" becomes "[Last
        // Price] Desc", which SplitOrder can read back the next time.
        if (field.find(' ') != std::string::npos)
            field = "[" + field + "]";
        m_subject.order =
            field + (IsDlgButtonChecked(res::IDC_REP_PARAMS_DESCENDING) ? " Desc" : "");
    }
    std::vector<std::int32_t> codes;
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_REP_PARAMS_SECTORS)))
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                codes.push_back(list->item(i)->data(kDataRole).toInt());
    m_subject.filter = AddSectors(m_subject.filter, codes);
    EndDialog(pg::IDOK);
}

// --- QueryNameDlg ---

QueryNameDlg::QueryNameDlg(QWidget* parent) : pg::Dialog(res::IDD_QUERYNAME, parent) {}

// The caller sets the members before the dialog opens. An empty caption or name label keeps the
// text the dialog already has, while an empty queryLabel hides the query row altogether.
bool QueryNameDlg::OnInitDialog() {
    if (!caption.empty())
        SetWindowText(caption);
    if (!nameLabel.empty())
        SetDlgItemText(res::IDC_QUERYNAME_NAME_LABEL, nameLabel);
    SetDlgItemText(res::IDC_QUERYNAME_NAME, name);
    if (!queryLabel.empty()) {
        SetDlgItemText(res::IDC_QUERYNAME_QUERY_LABEL, queryLabel);
        SetDlgItemText(res::IDC_QUERYNAME_QUERY, query);
    } else {
        ShowDlgItems({res::IDC_QUERYNAME_QUERY_LABEL, res::IDC_QUERYNAME_QUERY}, false);
    }
    return true;
}

void QueryNameDlg::OnOK() {
    name = Trimmed(GetDlgItemText(res::IDC_QUERYNAME_NAME));
    // Blanks alone count as no name. The dialog stays open until there is one or the user cancels.
    if (name.empty()) {
        Tell("Please enter some text", "Invalid Text");
        return;
    }
    query = GetDlgItemText(res::IDC_QUERYNAME_QUERY);
    EndDialog(pg::IDOK);
}

} // namespace olbem
