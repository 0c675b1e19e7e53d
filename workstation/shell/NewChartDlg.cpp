/*
 * Fills a symbol box and a time unit box, and on OK turns what they hold into a symbol id and a
 * Unit. The unit box is filled in the order of Units(), and OnOK uses the box's index to look up
 * the same list, so the two orders must stay equal. Symbol() and ChosenUnit() are meant to be read
 * after the dialog has ended with OK.
 */
#include "workstation/shell/NewChartDlg.h"

#include <QComboBox>

#include "charting/ChartHelpers.h"
#include "platform/core/Text.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/ResourceIds.h"

namespace olbem {

namespace {

// Gives "id - name", or the id alone when the name is empty. OnOK compares with the same text, so
// a picked line is found again.
std::string Line(const std::pair<std::string, std::string>& s) {
    return s.second.empty() ? s.first : s.first + " - " + s.second;
}

} // namespace

// Daily has to stay last, because OnInitDialog preselects the last entry.
const std::vector<NewChartDlg::Unit>& NewChartDlg::Units() {
    static const std::vector<Unit> units = {
        {3, 1, res::ID_MAIN_GRAPHS_1MIN},  {3, 2, res::ID_MAIN_GRAPHS_2MIN},
        {3, 5, res::ID_MAIN_GRAPHS_5MIN},  {3, 10, res::ID_MAIN_GRAPHS_10MIN},
        {4, 1, res::ID_MAIN_GRAPHS_1HOUR}, {5, 1, res::ID_MAIN_GRAPHS_DAILY}};
    return units;
}

NewChartDlg::NewChartDlg(std::vector<std::pair<std::string, std::string>> symbols, QWidget* parent)
    : TD1(res::IDD_NEW_CHART, parent), m_symbols(std::move(symbols)) {}

bool NewChartDlg::OnInitDialog() {
    const bool result = TD1::OnInitDialog();
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_NEW_CHART_SYMBOL_BOX))) {
        // A drop-down with an edit: the symbol may be typed.
        box->setEditable(true);
        // Typed text is not added to the list when Enter is pressed.
        box->setInsertPolicy(QComboBox::NoInsert);
        for (const auto& s : m_symbols)
            box->addItem(QString::fromStdString(Line(s)));
        // Adding the first item selects it; this clears the choice so that the edit starts empty.
        box->setCurrentIndex(-1);
    }
    if (auto* box = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_NEW_CHART_UNIT_BOX))) {
        // The unit names of the chart's Graphs menu, in the interface language.
        std::optional<platform::gui::Menu> menu =
            platform::gui::Resources::LoadMenu(res::IDR_TGRTYPE);
        // The submenu is found by the first unit's command; if the menu or submenu is missing, the
        // names are built from the numbers below.
        platform::gui::Menu* graphs =
            menu ? vantrel::FindSubMenuHolding(&*menu, Units().front().command) : nullptr;
        for (const Unit& u : Units()) {
            std::string text = graphs ? graphs->GetMenuString(u.command, 0) : std::string();
            // For example, count 10 with unit 3 becomes "10 Min".
            if (text.empty())
                text = std::to_string(u.count) + (u.unit == 3   ? " Min"
                                                  : u.unit == 4 ? " Hour"
                                                                : "");
            box->addItem(QString::fromStdString(text));
        }
        box->setCurrentIndex(int(Units().size()) - 1); // daily
    }
    return result;
}

void NewChartDlg::OnOK() {
    auto* symbolBox = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_NEW_CHART_SYMBOL_BOX));
    auto* unitBox = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_NEW_CHART_UNIT_BOX));
    const std::string typed(
        platform::TrimBlanks(symbolBox ? symbolBox->currentText().toStdString() : std::string()));
    // A refused attempt must not leave the symbol of an earlier one behind.
    m_symbol.clear();
    // The first match in list order wins. The full line must match exactly, the id ignores ASCII
    // case, and the name is compared through QString so that case is also ignored in non-ASCII
    // letters.
    for (const auto& s : m_symbols)
        if (!typed.empty() && (typed == Line(s) || platform::EqualsAsciiNoCase(typed, s.first) ||
                               (!s.second.empty() &&
                                QString::fromStdString(typed).compare(
                                    QString::fromStdString(s.second), Qt::CaseInsensitive) == 0))) {
            m_symbol = s.first;
            break;
        }
    if (m_symbol.empty()) {
        if (QWidget* refusal = GetDlgItem(res::IDC_NEW_CHART_REFUSAL))
            refusal->show();
        if (symbolBox)
            symbolBox->setFocus();
        // Returning before TD1::OnOK is what keeps the dialog open.
        return;
    }
    // With no box or no selection m_unit keeps its value, which starts as daily.
    const int at = unitBox ? unitBox->currentIndex() : -1;
    if (at >= 0 && at < int(Units().size()))
        m_unit = Units()[std::size_t(at)];
    TD1::OnOK();
}

} // namespace olbem
