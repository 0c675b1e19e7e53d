/*
 * Connects the grid dialogs' controls to the rules in GridDialogTexts. Each dialog fills its
 * controls in OnInitDialog, and those with an OnOK read them back there and close only once the
 * input is accepted. RunGridDialog and ReportGridDialog go through a replaceable runner and
 * reporter, held for the whole process, so dialogs can be driven without a modal loop or message
 * box. Lists are filled by FillSorted, which tags each row with the index of its text, because
 * sorting can separate the row number from that index.
 */
#include "workstation/views/GridDialogs.h"

#include <algorithm>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/views/ColumnAttribDlg.h"
#include "workstation/views/ColumnDef.h"

namespace olbem {

namespace {

using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

constexpr std::uint32_t kComboSort = 0x100;    // CBS_SORT
constexpr std::uint32_t kComboTypeMask = 0x3;  // CBS_SIMPLE, CBS_DROPDOWN, CBS_DROPDOWNLIST
constexpr std::uint32_t kComboDropDown = 0x2;  // CBS_DROPDOWN: the user may type
constexpr std::uint32_t kListSort = 0x2;       // LBS_SORT
constexpr std::uint32_t kListExtended = 0x800; // LBS_EXTENDEDSEL

// Empty until SetGridDialogRunner installs one; RunGridDialog then takes the ordinary modal path.
GridDialogRunner& TheRunner() {
    static GridDialogRunner runner;
    return runner;
}

// Starts out as a themed message box, so reports reach the user unless another reporter is
// installed.
GridDialogReporter& TheReporter() {
    static GridDialogReporter reporter = [](const std::string& text, const std::string& caption) {
        ThemedMessageBoxCaption(text, caption,
                                platform::gui::MB_OK | platform::gui::MB_ICONEXCLAMATION);
    };
    return reporter;
}

// A number typed in an edit: digits only, at most three; -1 otherwise.
int SmallNumber(const std::string& text) {
    const std::string_view t = platform::TrimBlanks(text);
    // Three digits keep the value at 999 or less, so the sum below cannot overflow. Blank text
    // counts as no number and gives -1, not 0.
    if (t.empty() || t.size() > 3)
        return -1;
    int value = 0;
    for (char c : t) {
        if (!platform::IsDigit(c))
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Selects the combo's item of that text (ignoring case) and shows the text as typed.
void ShowComboText(QComboBox* combo, const std::string& text) {
    if (combo == nullptr)
        return;
    int found = -1;
    for (int i = 0; i < combo->count() && found < 0; ++i)
        if (platform::EqualsAsciiNoCase(combo->itemText(i).toStdString(), text))
            found = i;
    // With no match the index is -1, which clears the selection. The edit text is set afterwards
    // because changing the index of an editable combo overwrites it; a custom separator such as
    // "|" would be lost in the other order.
    combo->setCurrentIndex(found);
    if (combo->isEditable())
        combo->setEditText(QString::fromStdString(text));
}

} // namespace

namespace {

// Event filter that turns F1 into the help command. It is a QObject child of the dialog, which
// therefore deletes it.
class HelpKey : public QObject {
public:
    explicit HelpKey(platform::gui::Dialog& dialog) : QObject(&dialog), m_dialog(dialog) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            if (key->key() == Qt::Key_F1) {
                OnDialogHelp(m_dialog, key->modifiers());
                // F1 is consumed even when OnDialogHelp declines it. This also keeps the key from
                // travelling on to the parent widgets, which carry the same filter and would ask
                // for help again.
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    platform::gui::Dialog& m_dialog;
};

} // namespace

// Asks the main window for help and tells whether the request was sent. It declines for a dialog
// embedded in another window, for F1 with Shift, Ctrl or Alt held, and when no toolkit services
// are set.
bool OnDialogHelp(const platform::gui::Dialog& dialog, Qt::KeyboardModifiers held) {
    if (!dialog.isWindow() ||
        (held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    ToolkitServices* services = GetToolkitServices();
    if (services == nullptr)
        return false;
    services->SendToMainWindow(platform::gui::WM_COMMAND, res::ID_HELP, 0);
    return true;
}

// Key events go to the focused control, so the filter is put on each child as well as on the
// dialog. Only children that exist at the time of the call are covered, so call it once the
// controls have been created.
void EnableDialogHelp(platform::gui::Dialog& dialog) {
    auto* filter = new HelpKey(dialog);
    dialog.installEventFilter(filter);
    for (QWidget* w : dialog.findChildren<QWidget*>())
        w->installEventFilter(filter);
}

// Returns the previous runner so that the caller can put it back; an empty runner restores the
// modal path.
GridDialogRunner SetGridDialogRunner(GridDialogRunner runner) {
    GridDialogRunner old = std::move(TheRunner());
    TheRunner() = std::move(runner);
    return old;
}

// An emptied reporter makes reports silent.
void ReportGridDialog(const std::string& text, const std::string& caption) {
    if (TheReporter())
        TheReporter()(text, caption);
}

// Gives the dialog's end code. With a runner installed the dialog is created but not run modally,
// and the runner's return value takes the place of that code. A failed creation gives -1, which
// callers comparing with IDOK treat like a cancel.
int RunGridDialog(platform::gui::Dialog& dialog) {
    if (!TheRunner())
        return dialog.DoModal();
    if (!dialog.Create())
        return -1;
    return TheRunner()(dialog);
}

GridDialogReporter SetGridDialogReporter(GridDialogReporter reporter) {
    GridDialogReporter old = std::move(TheReporter());
    TheReporter() = std::move(reporter);
    return old;
}

// Replaces the items of a combo or list box, in sorted order if the control's style asks for it
// and otherwise in the order given. Each item carries its index in `texts` as user data. In a
// sorted combo, "CRLF", "CR", "LF", "Comma", "TAB" end up as Comma, CR, CRLF, LF, TAB, with CRLF
// in row 2 still carrying 0. Code that needs the meaning of a row must read this data, not the row
// number.
void FillSorted(platform::gui::Dialog& dialog, int id, const std::vector<std::string>& texts) {
    QWidget* w = dialog.GetDlgItem(id);
    const std::uint32_t style = platform::gui::ControlStyle(w);
    auto place = [&texts](bool sorted, int count, auto textAt, std::size_t index) {
        int row = count;
        if (sorted) {
            row = 0;
            // Passing over equal texts as well keeps duplicates in the order they were given.
            while (row < count && platform::CompareNoCase(textAt(row), texts[index]) <= 0)
                ++row;
        }
        return row;
    };
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The type is a two-bit value, not a set of flags: CBS_DROPDOWNLIST (3) also contains bit
        // 2, so the masked value must be compared as a whole.
        combo->setEditable((style & kComboTypeMask) == kComboDropDown);
        combo->clear();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int row = place((style & kComboSort) != 0, combo->count(),
                                  [combo](int r) { return combo->itemText(r).toStdString(); }, i);
            combo->insertItem(row, QString::fromStdString(texts[i]), int(i));
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        list->clear();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int row = place((style & kListSort) != 0, list->count(),
                                  [list](int r) { return list->item(r)->text().toStdString(); }, i);
            auto* item = new QListWidgetItem(QString::fromStdString(texts[i]));
            item->setData(Qt::UserRole, int(i));
            list->insertItem(row, item);
        }
    }
}

// ---- Export ----

bool ExportDlg::OnInitDialog() {
    EnableDialogHelp(*this);
    FillSorted(*this, res::IDC_EXPORT_FIELD_SEPARATOR, {"Comma", "Semicolon", "Space", "TAB"});
    FillSorted(*this, res::IDC_EXPORT_RECORD_SEPARATOR, {"CRLF", "CR", "LF", "Comma", "TAB"});
    // The exchange must follow the filling, since ShowComboText looks for the separators among the
    // combo's items.
    DoDataExchange(false);
    return true;
}

bool ExportDlg::DoDataExchange(bool save) {
    if (!save) {
        SetDlgItemText(res::IDC_EXPORT_PATH, path);
        ShowComboText(qobject_cast<QComboBox*>(GetDlgItem(res::IDC_EXPORT_FIELD_SEPARATOR)),
                      fieldSeparator);
        ShowComboText(qobject_cast<QComboBox*>(GetDlgItem(res::IDC_EXPORT_RECORD_SEPARATOR)),
                      recordSeparator);
        CheckDlgButton(res::IDC_EXPORT_FIELD_NAMES, fieldNames ? 1 : 0);
        return true;
    }
    // The separators are kept as shown, either a name such as "TAB" or the user's own text;
    // SeparatorText is what turns such names into characters.
    fieldSeparator = GetDlgItemText(res::IDC_EXPORT_FIELD_SEPARATOR);
    recordSeparator = GetDlgItemText(res::IDC_EXPORT_RECORD_SEPARATOR);
    fieldNames = IsDlgButtonChecked(res::IDC_EXPORT_FIELD_NAMES) != 0;
    return true;
}

void ExportDlg::OnOK() {
    if (DoDataExchange(true))
        EndDialog(platform::gui::IDOK);
}

// ---- Find ----

bool FindDlg::OnInitDialog() {
    EnableDialogHelp(*this);
    // The order of these texts is fixed by FindMatches: their indices 0, 1 and 2 are its modes,
    // and Search reads them back from the item data. Reordering them would change what each choice
    // finds.
    FillSorted(*this, res::IDC_FIND_DLG_WHERE,
               {"Any Part of the Field", "Start of the Field", "Whole Field"});
    if (auto* where = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_FIND_DLG_WHERE)))
        where->setCurrentIndex(0);
    return true;
}

void FindDlg::SetCaption(const std::string& label, platform::Language language) {
    SetWindowText(FindCaption(label, language));
}

// Passes the text and mode to the view's find callback and returns its result, or -1 when there is
// no callback or no column has been set. With nothing chosen in the combo the mode is 0, any part
// of the field.
int FindDlg::Search(bool next) {
    auto* where = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_FIND_DLG_WHERE));
    const int mode =
        where != nullptr && where->currentIndex() >= 0 ? where->currentData().toInt() : 0;
    if (!m_find || m_column < 0)
        return -1;
    return m_find(next, m_column, GetDlgItemText(res::IDC_FIND_DLG_TEXT), mode);
}

LRESULT FindDlg::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    // A WM_COMMAND carries the notification code in the high word of `w` and the control id in the
    // low word. Both find buttons are handled here and leave the dialog open for further searches;
    // everything else goes to the base class.
    if (msg == platform::gui::WM_COMMAND && ((w >> 16) & 0xFFFF) == Dialog::BN_CLICKED) {
        const int id = int(w & 0xFFFF);
        if (id == res::IDC_FIND_DLG_FIRST || id == res::IDC_FIND_DLG_NEXT) {
            Search(id == res::IDC_FIND_DLG_NEXT);
            return 0;
        }
    }
    return Dialog::WindowProc(msg, w, l);
}

// ---- Format ----

bool FormatDlg::OnInitDialog() {
    EnableDialogHelp(*this);
    FillSorted(*this, res::IDC_FORMAT_DLG_LIST, m_chooser.Texts());
    // The chooser's selection is an index into its texts, so the row is found by item data. A
    // selection of -1 matches no row and leaves this loop without effect.
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_FORMAT_DLG_LIST)))
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toInt() == m_chooser.Selected())
                list->setCurrentRow(row);
    const bool numbers = m_chooser.ShowsNumberControls();
    for (int id : {res::IDC_FORMAT_DLG_DECIMALS, res::IDC_FORMAT_DLG_DECIMALS_LABEL,
                   res::IDC_FORMAT_DLG_WIDTH, res::IDC_FORMAT_DLG_WIDTH_LABEL})
        if (QWidget* c = GetDlgItem(id))
            c->setVisible(numbers);
    // Decimals of -1 mean that the number controls are hidden, so the edit gets 0 instead.
    SetDlgItemText(res::IDC_FORMAT_DLG_DECIMALS, std::to_string(std::max(0, m_chooser.Decimals())));
    SetDlgItemText(res::IDC_FORMAT_DLG_WIDTH, std::to_string(m_chooser.Width()));
    return true;
}

void FormatDlg::OnOK() {
    int index = -1;
    auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_FORMAT_DLG_LIST));
    // The current item can be unselected in a Qt list, so both are checked before it counts as a
    // choice.
    if (list != nullptr && list->currentItem() != nullptr && list->currentItem()->isSelected())
        index = list->currentItem()->data(Qt::UserRole).toInt();
    if (index < 0) {
        ReportGridDialog("Select a format Please!", "Missing Format");
        return;
    }
    const int decimals = SmallNumber(GetDlgItemText(res::IDC_FORMAT_DLG_DECIMALS));
    const int width = SmallNumber(GetDlgItemText(res::IDC_FORMAT_DLG_WIDTH));
    std::string message;
    // Bad decimals (-1) are raised to 0, but a bad width is passed on as it is. A width of "abc"
    // thus becomes -1, which Answer refuses for a number format with its 0 to 40 message, and the
    // dialog stays open. Date entries ignore both numbers.
    if (!m_chooser.Answer(index, width, std::max(0, decimals), m_format, message)) {
        ReportGridDialog(message, GetWindowText());
        return;
    }
    EndDialog(platform::gui::IDOK);
}

// `result` is written only on OK. The chooser gets no sample time, so date samples show the
// current moment.
bool RunFormatChooser(char kind, const std::string& format, std::string& result, QWidget* parent) {
    const FormatChooser chooser(kind, format);
    FormatDlg dialog(chooser, parent);
    if (RunGridDialog(dialog) != platform::gui::IDOK)
        return false;
    result = dialog.Format();
    return true;
}

// ---- Header ----

bool HeadEditDlg::OnInitDialog() {
    EnableDialogHelp(*this);
    if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(res::IDC_HEADER_HEADER)))
        edit->setMaxLength(kMaxHeader);
    // An empty formula means a plain column, so the formula controls are hidden.
    if (formula.empty())
        for (int id : {res::IDC_HEADER_FORMULA, res::IDC_HEADER_FORMULA_LABEL})
            if (QWidget* c = GetDlgItem(id))
                c->hide();
    if (!captionSuffix.empty())
        SetWindowText(GetWindowText() + " " + captionSuffix);
    DoDataExchange(false);
    return true;
}

bool HeadEditDlg::DoDataExchange(bool save) {
    if (!save) {
        SetDlgItemText(res::IDC_HEADER_HEADER, header);
        SetDlgItemText(res::IDC_HEADER_FORMULA, formula);
        return true;
    }
    header = GetDlgItemText(res::IDC_HEADER_HEADER);
    // Read back even when the control is hidden; it then still holds the empty text set at the
    // start, so the formula stays empty.
    formula = GetDlgItemText(res::IDC_HEADER_FORMULA);
    return true;
}

void HeadEditDlg::OnOK() {
    if (DoDataExchange(true))
        EndDialog(platform::gui::IDOK);
}

// ---- Insert Column ----

bool InsertColumnDlg::OnInitDialog() {
    EnableDialogHelp(*this);
    ColumnLibrary library;
    // Without a file the library stays empty, no labels are found and the fields appear under
    // their bare names.
    if (!libraryFile.empty())
        LoadColumnLibraryOrTell(libraryFile, library);
    std::map<std::string, std::string> labels;
    for (const std::string& field : fields) {
        // Two key forms meet here: the library is searched by ColumnLibraryKey, while `labels`
        // uses the upper-case "TABLE.FIELD" that InsertColumnChoices looks up.
        auto it = library.find(ColumnLibraryKey(table, field));
        if (it != library.end())
            labels[platform::AsciiUpper(table + "." + field)] =
                it->second->GetLabel(platform::StoredLanguage(language));
    }
    FillSorted(*this, res::IDC_INSERT_COLUMN_LIST, InsertColumnChoices(table, fields, labels));
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_INSERT_COLUMN_LIST))) {
        // Several fields can be picked at once only if the control's style has the extended
        // selection bit.
        if (platform::gui::ControlStyle(list) & kListExtended)
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The first change of selection enables OK; clearing the selection later does not disable
        // it here.
        connect(list, &QListWidget::itemSelectionChanged, this, [this] {
            if (QWidget* ok = GetDlgItem(platform::gui::IDOK))
                ok->setEnabled(true);
        });
    }
    return true;
}

void InsertColumnDlg::OnOK() {
    std::vector<std::string> chosen;
    // Fields are gathered in list order, whatever order they were clicked in, and keep their
    // labels until InsertColumnAnswer cuts them off. A typed formula wins over any selected
    // fields.
    if (auto* list = qobject_cast<QListWidget*>(GetDlgItem(res::IDC_INSERT_COLUMN_LIST)))
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->isSelected())
                chosen.push_back(list->item(row)->text().toStdString());
    const std::string answer =
        InsertColumnAnswer(GetDlgItemText(res::IDC_INSERT_COLUMN_FORMULA), chosen);
    // With neither a formula nor a selected field, OK does nothing and the dialog stays open.
    if (answer.empty())
        return;
    m_result = answer;
    EndDialog(platform::gui::IDOK);
}

// Maps a column type to the chooser's kind letter. Types other than the three numeric ones and
// Date give 's', for which FormatChooser has no entries.
char FormatKindOfType(int type) {
    if (type == ColumnDef::Short || type == ColumnDef::Long || type == ColumnDef::Double)
        return 'n';
    return type == ColumnDef::Date ? 'd' : 's';
}

} // namespace olbem
