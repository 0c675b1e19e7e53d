#pragma once

#include <string>
#include <utility>
#include <vector>

#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TD1.h"

// File > New Chart: the symbol, picked from the symbol list or typed, and the time unit.
namespace olbem {

class NewChartDlg : public TD1 {
    Q_OBJECT

public:
    struct Unit {
        int unit, count;
        std::uint32_t command; // the Graphs menu item that names it
    };
    // 1, 2, 5 and 10 minutes, one hour, daily.
    static const std::vector<Unit>& Units();

    // The symbols as (id, name) pairs, in the order to list them.
    explicit NewChartDlg(std::vector<std::pair<std::string, std::string>> symbols,
                         QWidget* parent = nullptr);

    bool OnInitDialog() override;
    // Ends only with a symbol of the list (by its line, its id or its name, any case); else
    // the refusal shows and the dialog stays.
    void OnOK() override;

    const std::string& Symbol() const { return m_symbol; }
    const Unit& ChosenUnit() const { return m_unit; }

private:
    std::vector<std::pair<std::string, std::string>> m_symbols;
    std::string m_symbol;
    Unit m_unit{5, 1, res::ID_MAIN_GRAPHS_DAILY};
};

} // namespace olbem
