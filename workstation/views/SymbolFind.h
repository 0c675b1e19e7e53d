#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Language.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMDIChildWnd.h"

class QMimeData;

namespace vantrel {
class XList;
}

// The symbol search: the symbols of "SymbolInfo" narrowed by market, sector, currency, an
// identifier pattern and whether they traded today, dragged out as "CnumCucode" text. A form
// (dialog 300) in its own frame; closing only hides it.
namespace olbem {

// Rows of a query as trimmed texts; empty when it opens nothing. The default reads the
// program's record sets (ZRset); tests give their own.
using SymbolQueryRunner = std::function<std::vector<std::vector<std::string>>(const std::string&)>;
SymbolQueryRunner SetSymbolQueryRunner(SymbolQueryRunner runner);

class SymbolFindView : public platform::gui::View {
    Q_OBJECT

public:
    static constexpr const char* kBaseQuery =
        "Select SymbolID, Reuters, Symbol_Code, Eng_Name, Arb_Name from SymbolInfo";

    explicit SymbolFindView(platform::Language language = platform::Language::English);
    ~SymbolFindView() override;

    // Columns, the three lists and the first search (market 1).
    void OnInitialUpdate();
    platform::gui::Dialog* Form() const { return m_form.get(); }
    vantrel::XList* Results() const { return m_results; }
    // Rows' column 1 as items with column 0 as data; a third column "1" selects the item.
    int FillList(const std::string& query, int listId);
    // The condition the controls make; 1 when it is not empty.
    int BuildCondition(std::string& condition) const;
    // Lists the query's rows (less the untraded ones when asked); the number listed.
    int Search(const std::string& query);
    // The base query with " Where " and the condition when there is one; what ran, empty
    // when nothing ran.
    std::string SearchFromControls();
    // What a control's click or selection change runs, as the form wires them.
    void OnControl(int id);
    // The drag payload of the selected rows: each id followed by '@'.
    std::string DragText() const;
    QMimeData* MakeDragData() const;
    const std::set<std::string>& TradedSymbols() const { return m_traded; }
    bool Arabic() const { return m_arabic; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void StartDrag();
    int SelectedCode(int listId) const;

    std::set<std::string> m_traded;
    std::unique_ptr<platform::gui::Dialog> m_form;
    vantrel::XList* m_results = nullptr;
    bool m_arabic;
    bool m_initialised = false;
};

class SymbolFindChild : public TMDIChildWnd {
    Q_OBJECT

public:
    static constexpr const char* kHelpTopic = "SymbolSearch.htm";
    explicit SymbolFindChild(platform::Language language = platform::Language::English);
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    bool MadeArabic() const { return m_arabic; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Remember();
    bool m_arabic;
    bool m_reallyClose = false;
    bool m_placed = false;
};

} // namespace olbem
