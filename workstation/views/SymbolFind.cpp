/*
 * Runs the symbol search window: a form of search conditions above a sortable result list whose
 * rows can be dragged out as ids. When first shown, the view creates its form, connects the
 * controls, fills the three choice lists and runs a first search; after that OnControl decides
 * which control changes rebuild the condition and search again. Queries go through a replaceable
 * process-wide runner, or through record sets when none is set. The child frame hides instead of
 * closing until a WmSymbolSearch message asks for a real close, and its last place is kept for the
 * whole process.
 */
#include "workstation/views/SymbolFind.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>

#include "charting/XList.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Resources.h"
#include "workstation/views/ZRset.h"
#include "workstation/views/ZorvView.h"

namespace olbem {
namespace pg = platform::gui;

namespace {

constexpr int kCodeRole = Qt::UserRole;

std::vector<std::vector<std::string>> RunOnRecordSets(const std::string& query) {
    std::vector<std::vector<std::string>> rows;
    ZRset set;
    // Only the opening is covered: an exception thrown while rows are read goes on to the caller.
    try {
        set.Open(2, query, 0);
    } catch (...) {
        return rows; // a query that opens nothing lists nothing
    }
    if (!set.IsOpen())
        return rows;
    const int columns = set.GetFieldCount();
    for (set.MoveFirst(); !set.IsEOF(); set.MoveNext()) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) {
            std::string text;
            set.GetFieldValue(c, text);
            row.emplace_back(platform::TrimBlanks(text));
        }
        rows.push_back(std::move(row));
    }
    set.Close();
    return rows;
}

SymbolQueryRunner& Runner() {
    static SymbolQueryRunner runner;
    return runner;
}

std::vector<std::vector<std::string>> Run(const std::string& query) {
    // An empty runner means the record sets, so setting an empty one restores the default.
    return Runner() ? Runner()(query) : RunOnRecordSets(query);
}

// The process's last place of the window, in the main frame's client coordinates.
QRect& LastPlace() {
    // Starts with width 0, which SymbolFindChild reads as no place remembered yet.
    static QRect place;
    return place;
}

class ResultList : public vantrel::XList {
public:
    ResultList(QWidget* parent, std::function<void()> drag)
        : vantrel::XList(parent), m_drag(std::move(drag)) {}
    // The row and point are ignored, because a drag takes all selected rows and not just the one
    // under the mouse.
    void OnBeginDrag(int, const QPoint&) override { m_drag(); }

private:
    std::function<void()> m_drag;
};

} // namespace

// Returns the runner that was active, so that the caller can put it back afterwards.
SymbolQueryRunner SetSymbolQueryRunner(SymbolQueryRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}

// --- SymbolFindView ---

SymbolFindView::SymbolFindView(platform::Language language)
    : m_arabic(platform::IsArabic(language)) {
    // The form has two owners, the unique_ptr and its Qt parent. The member is destroyed before
    // the QObject base, and a deleted child leaves its parent's list, so it is deleted once.
    m_form = std::make_unique<pg::Dialog>(res::IDD_SYMBOL_FIND, this, Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form.get());
}

SymbolFindView::~SymbolFindView() = default;

void SymbolFindView::showEvent(QShowEvent* e) {
    pg::View::showEvent(e);
    // Runs at every show, also after the frame was hidden; m_initialised limits the work to the
    // first one.
    OnInitialUpdate();
}

void SymbolFindView::OnInitialUpdate() {
    // When the form cannot be created the flag stays false, and the next show tries again.
    if (m_initialised || !m_form->Create())
        return;
    m_initialised = true;
    if (GetDocument())
        GetDocument()->SetTitle(m_arabic ? "بحث عن اسهم" : "Symbol Search");
    // The form's list becomes the sortable list, in its place.
    if (QWidget* placeholder = m_form->GetDlgItem(res::IDC_SYMBOL_FIND_RESULTS)) {
        // The form is the list's Qt parent and deletes it.
        auto* list = new ResultList(m_form.get(), [this] { StartDrag(); });
        list->setGeometry(placeholder->geometry());
        placeholder->hide();
        placeholder->setProperty("qebId", -1);
        m_results = list;
        list->show();
    }
    // Search puts query field c into column c, so the order here has to follow the fields the base
    // query selects.
    const int captions[] = {res::IDS_FIND_ISIN, res::IDS_FIND_REUTERS, res::IDS_FIND_SYMBOL_CODE,
                            res::IDS_FIND_ENGLISH_NAME, res::IDS_FIND_ARABIC_NAME};
    const char* fallback[] = {"Isin", "Reuters", "Symbol Code", "Eng. Name", "Arabic Name"};
    const int widths[] = {100, 100, 100, 300, 300};
    for (int c = 0; c < 5 && m_results; ++c) {
        pg::ListColumn column;
        column.text = pg::Resources::LoadStringOr(captions[c], fallback[c]);
        column.width = widths[c];
        column.format = c == 4 ? pg::DT_RIGHT : pg::DT_LEFT;
        m_results->InsertColumn(c, column);
    }
    // The low 16 bits of w are the control id, the high 16 the notification. Clicks are handled
    // here and everything else keeps the dialog's default handling.
    m_form->OnMessage(pg::WM_COMMAND, [this](pg::WPARAM w, pg::LPARAM l) {
        if (((w >> 16) & 0xFFFF) == pg::Dialog::BN_CLICKED) {
            OnControl(int(w & 0xFFFF));
            return pg::LRESULT(0);
        }
        return m_form->DefWindowProc(pg::WM_COMMAND, w, l);
    });
    // A row change in the choice lists arrives as a Qt signal; passing the list's own id lets
    // OnControl treat it like a click.
    for (int id : {res::IDC_SYMBOL_FIND_MARKETS, res::IDC_SYMBOL_FIND_SECTORS,
                   res::IDC_SYMBOL_FIND_CURRENCIES})
        if (auto* list = qobject_cast<QListWidget*>(m_form->GetDlgItem(id)))
            connect(list, &QListWidget::currentRowChanged, this, [this, id] { OnControl(id); });
    FillList("Select ID, Name_Eng from Market order by Name_Eng", res::IDC_SYMBOL_FIND_MARKETS);
    FillList("Select Sector_Code, Eng_Name from Sectors order by Eng_Name",
             res::IDC_SYMBOL_FIND_SECTORS);
    FillList("Select Code, Name_Eng from Currency order by Name_Eng",
             res::IDC_SYMBOL_FIND_CURRENCIES);
    // The first search ignores the condition controls and lists market 1 only.
    Search(std::string(kBaseQuery) + " where market = 1 Order by Isin");
}

int SymbolFindView::FillList(const std::string& query, int listId) {
    auto* list = qobject_cast<QListWidget*>(m_form->GetDlgItem(listId));
    if (!list)
        return 0;
    int added = 0;
    // The lists are already connected to OnControl, so without the blocker the changes of current
    // row made while filling could start searches.
    const QSignalBlocker quiet(list);
    for (const auto& row : Run(query)) {
        if (row.size() < 2)
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(row[1]), list);
        item->setData(kCodeRole, std::atoi(row[0].c_str()));
        // An optional third field of "1" marks the row to preselect.
        if (row.size() > 2 && row[2] == "1")
            list->setCurrentItem(item);
        ++added;
    }
    return added;
}

// Gives -1 when the list is missing, has no current item, or its current item is not selected,
// which Qt tracks separately. Callers take any code from 0 up as a choice.
int SymbolFindView::SelectedCode(int listId) const {
    auto* list = qobject_cast<QListWidget*>(m_form->GetDlgItem(listId));
    QListWidgetItem* item = list ? list->currentItem() : nullptr;
    return item && item->isSelected() ? item->data(kCodeRole).toInt() : -1;
}

// Joins the active terms with " and " and returns 0 when there are none. With market 1 ticked and
// chosen, and the identifier box ticked for Reuters with ABC typed, the condition is "market = 1
// and Reuters ~ 'ABC'".
int SymbolFindView::BuildCondition(std::string& condition) const {
    std::vector<std::string> parts;
    auto checked = [this](int id) { return m_form->IsDlgButtonChecked(id) != 0; };
    struct Term {
        int check, list;
        const char* format;
    } terms[] = {{res::IDC_SYMBOL_FIND_SECTOR, res::IDC_SYMBOL_FIND_SECTORS, "Sector_ID = "},
                 {res::IDC_SYMBOL_FIND_MARKET, res::IDC_SYMBOL_FIND_MARKETS, "market = "},
                 {res::IDC_SYMBOL_FIND_CURRENCY, res::IDC_SYMBOL_FIND_CURRENCIES, "CurCode = "}};
    for (const Term& t : terms) {
        const int code = SelectedCode(t.list);
        // A ticked box with no row chosen in its list adds no term.
        if (checked(t.check) && code >= 0)
            parts.push_back(t.format + std::to_string(code));
    }
    const std::string like = m_form->GetDlgItemText(res::IDC_SYMBOL_FIND_LIKE);
    if (checked(res::IDC_SYMBOL_FIND_IDENTIFIER) && !like.empty()) {
        // Symbol code is tested before Reuters, and SymbolID is used when neither is checked.
        const char* field = checked(res::IDC_SYMBOL_FIND_SYMBOL_CODE) ? "Symbol_Code"
                            : checked(res::IDC_SYMBOL_FIND_REUTERS)   ? "Reuters"
                                                                      : "SymbolID";
        // The typed text ends up inside a single-quoted literal, so it passes through DoubleQuotes
        // first.
        const std::string text = platform::DoubleQuotes(platform::ToUpper(like));
        parts.push_back(std::string(checked(res::IDC_SYMBOL_FIND_NOT) ? " Not " : "") + field +
                        " ~ '" + text + "'");
    }
    condition.clear();
    for (std::size_t i = 0; i < parts.size(); ++i)
        condition += (i ? " and " : "") + parts[i];
    return condition.empty() ? 0 : 1;
}

int SymbolFindView::Search(const std::string& query) {
    if (!m_results)
        return 0;
    m_results->DeleteAllItems();
    const bool tradedOnly = m_form->IsDlgButtonChecked(res::IDC_SYMBOL_FIND_TRADED_TODAY) != 0;
    // The traded ids are fetched by the first search that needs them and kept for later ones. A
    // fetch that found none is repeated next time.
    if (tradedOnly && m_traded.empty())
        for (const auto& row :
             Run("Select Symbolid, TodaysVol from symbolmarketstats where todaysvol > 0"))
            if (!row.empty())
                m_traded.insert(row[0]);
    for (const auto& row : Run(query)) {
        // The first field must be the symbol id: it is matched against the traded ids here and is
        // what DragText later hands out.
        if (row.empty() || (tradedOnly && !m_traded.count(row[0])))
            continue;
        const int item = m_results->InsertItem(m_results->GetItemCount(), row[0]);
        for (std::size_t c = 1; c < row.size(); ++c)
            m_results->SetItemText(item, int(c), row[c]);
    }
    // Counted from the list, so rows left out by the traded-today filter are not in the total.
    const int count = m_results->GetItemCount();
    m_form->SetDlgItemText(res::IDC_SYMBOL_FIND_TOTAL, std::to_string(count));
    return count;
}

// With no active condition the base query runs without a Where and so is not narrowed. The
// returned text is the query exactly as it was run.
std::string SymbolFindView::SearchFromControls() {
    std::string condition;
    std::string query = kBaseQuery;
    if (BuildCondition(condition))
        query += " Where " + condition;
    Search(query);
    return query;
}

// Searches only when the change can matter: a box needs a chosen row in its list, and a list needs
// its box ticked. Choosing a sector while the sector box is clear does nothing, but clearing a box
// whose list has a choice searches again, since that drops a term.
void SymbolFindView::OnControl(int id) {
    auto checked = [this](int c) { return m_form->IsDlgButtonChecked(c) != 0; };
    bool run = false;
    switch (id) {
    case res::IDC_SYMBOL_FIND_MARKET:
        run = SelectedCode(res::IDC_SYMBOL_FIND_MARKETS) >= 0;
        break;
    case res::IDC_SYMBOL_FIND_SECTOR:
        run = SelectedCode(res::IDC_SYMBOL_FIND_SECTORS) >= 0;
        break;
    case res::IDC_SYMBOL_FIND_CURRENCY:
        run = SelectedCode(res::IDC_SYMBOL_FIND_CURRENCIES) >= 0;
        break;
    case res::IDC_SYMBOL_FIND_MARKETS:
        run = checked(res::IDC_SYMBOL_FIND_MARKET);
        break;
    case res::IDC_SYMBOL_FIND_SECTORS:
        run = checked(res::IDC_SYMBOL_FIND_SECTOR);
        break;
    case res::IDC_SYMBOL_FIND_CURRENCIES:
        run = checked(res::IDC_SYMBOL_FIND_CURRENCY);
        break;
    case res::IDC_SYMBOL_FIND_NOT:
    case res::IDC_SYMBOL_FIND_ISIN:
    case res::IDC_SYMBOL_FIND_REUTERS:
    case res::IDC_SYMBOL_FIND_SYMBOL_CODE:
        // These only shape the identifier term. The text field has no case of its own, so newly
        // typed text waits for the next search, for instance by the refresh button.
        run = checked(res::IDC_SYMBOL_FIND_IDENTIFIER);
        break;
    case res::IDC_SYMBOL_FIND_IDENTIFIER:
    case res::IDC_SYMBOL_FIND_TRADED_TODAY:
    case res::IDC_SYMBOL_FIND_REFRESH:
        run = true;
        break;
    default:
        break;
    }
    if (run)
        SearchFromControls();
}

// Selected rows A and B give "A@B@", the '@'-ended form that ParseCnumCucode splits again.
std::string SymbolFindView::DragText() const {
    std::string text;
    if (m_results)
        for (int item : m_results->GetSelectedItems())
            text += m_results->GetItemText(item, 0) + "@";
    return text;
}

QMimeData* SymbolFindView::MakeDragData() const {
    return pg::MakeDragData({{pg::RegisterClipboardFormat(kCnumCucode), DragText()}});
}

void SymbolFindView::StartDrag() {
    // With nothing selected no drag starts, so a drop target is not offered an empty list.
    if (DragText().empty())
        return;
    // Copy is the one effect offered, as the rows stay in the result list.
    pg::DoDragDrop(MakeDragData(), pg::DROPEFFECT_COPY, this);
}

// --- SymbolFindChild ---

SymbolFindChild::SymbolFindChild(platform::Language language)
    : m_arabic(platform::IsArabic(language)) {}

// Keeps the place outside the object, so a window created later in the same process opens where
// this one was. Without an MDI sub-window the old place stays.
void SymbolFindChild::Remember() {
    if (QMdiSubWindow* sub = SubWindow())
        LastPlace() = sub->geometry();
}

void SymbolFindChild::showEvent(QShowEvent* e) {
    TMDIChildWnd::showEvent(e);
    // Only the first show places the window; later ones leave it where the user moved it.
    if (m_placed)
        return;
    m_placed = true;
    // The form's own size, at the last place (200, 200 the first time).
    auto* view = qobject_cast<SymbolFindView*>(GetActiveView());
    // The size comes from the dialog template, converted from dialog units, else from the form's
    // present size, else 630 x 400 when there is no form.
    QSize client = view && view->Form() ? view->Form()->size() : QSize(630, 400);
    if (view && view->Form() && view->Form()->Template())
        client = view->Form()->MapDialogRect(view->Form()->Template()->rect).size();
    // With a border of 4 and a caption of 20, a 630 x 400 client gives 630 + 8 + 8 = 646 by 400 +
    // 8 + 8 + 20 = 436.
    const int border = BorderWidth();
    const QSize outer(client.width() + 2 * border + 8,
                      client.height() + 2 * border + 8 + CaptionHeight());
    if (QMdiSubWindow* sub = SubWindow()) {
        const QRect& last = LastPlace();
        // Only the remembered corner is reused; the size is worked out anew from the form.
        sub->setGeometry(QRect(last.width() > 0 ? last.topLeft() : QPoint(200, 200), outer));
    }
}

void SymbolFindChild::closeEvent(QCloseEvent* e) {
    // An ordinary close only hides the window, so its controls and results are still there at the
    // next show. The flag is set by message value 10 alone.
    if (m_reallyClose) {
        TMDIChildWnd::closeEvent(e);
        return;
    }
    // An ignored close event makes Qt keep the window open.
    e->ignore();
    Remember();
    ShowChild(false);
}

pg::LRESULT SymbolFindChild::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    if (msg != res::WmSymbolSearch)
        return TMDIChildWnd::WindowProc(msg, w, l);
    // Value 2 is a question, answered with 1 for an Arabic window; the others are commands and
    // return 0. Unknown values also end here and do not reach the base class.
    switch (w) {
    case 0:
        Remember();
        ShowChild(false);
        return 0;
    case 1:
        ShowChild(true);
        MDIActivate();
        return 0;
    case 2:
        return m_arabic ? 1 : 0;
    case 10:
        Remember();
        // Must be set before close(), or closeEvent would merely hide the window again.
        m_reallyClose = true;
        // The sub-window, when there is one, is closed instead of the frame so that no empty MDI
        // shell is left; Qt passes the close on to the widget inside.
        if (QMdiSubWindow* sub = SubWindow())
            sub->close();
        else
            close();
        return 0;
    default:
        return 0;
    }
}

} // namespace olbem
