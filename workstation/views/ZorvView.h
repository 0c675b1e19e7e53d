#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Language.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridView.h"
#include "workstation/views/TablePicker.h"

// The market list view of the "Data Display" documents: a grid view whose columns come from
// the table picker, whose filter the condition builder writes, and which takes dropped
// symbols into its symbol list.
namespace olbem {

class CondHelp;

// The market list view's columns from the picker's chosen items: a field typed by the table
// (a field the table does not describe, and a computed '&' item, as text of 8 characters),
// or the column library's definition of it (its label shown in the view's language).
PickedColumns ZorvPickedColumns(const std::string& table, const std::vector<std::string>& chosen,
                                unsigned perRow, const TablePickerSource& source);

// From the sector picker: lParam the company number, wParam its CUCODE1 code.
inline constexpr const char* kCnumCucode = "CnumCucode";
inline constexpr const char* kMainView = "_MainView";

class ZorvView : public GridView, public TablePickerTarget {
public:
    // How the application answers the view: the tables and fields (picker and condition
    // builder), a symbol's name, and how a modal dialog runs (DoModal by default).
    struct Services {
        const TablePickerSource* tables = nullptr;
        std::function<std::string(const std::string& symbol, platform::Language language)>
            symbolName;
        std::function<int(platform::gui::Dialog&)> runModal;
        std::function<void(std::uint32_t msg, std::uintptr_t w, std::intptr_t l)> postToMain;
        // The interface's language picks the caption's half for the title.
        std::function<platform::Language()> interfaceLanguage;
    };
    static constexpr int kSlotIndexbarPen = 22;
    static void SetServices(Services services);
    static const Services& GetServices();

    explicit ZorvView(QWidget* parent = nullptr);
    ~ZorvView() override;

    void DefineFromTablePicker(DBtables& picker) override;
    // "Database > Open": the picker over the tables; OK defines the view and opens its query.
    void OnDatabaseOpen();
    // "Database > Condition": the builder over the view's table, showing its filter.
    void OnCondition();
    CondHelp* ConditionBuilder() const { return m_condition.get(); }
    void OnCompanyChosen(std::uintptr_t cucode, std::intptr_t company);
    // The filter from the builder (or another caller); the query is opened again.
    void SetFilter(const std::string& filter);

    // The drop rules: the effect for the data at a view point, and the drop itself.
    int DragOverEffect(const platform::gui::DataObject& data, const QPoint& point) const;
    virtual bool Drop(const platform::gui::DataObject& data, const QPoint& point,
                      std::uint32_t keys);
    // A "CnumCucode" text dropped: false when nothing changed.
    using GridView::DropSymbols;
    bool DropSymbols(const std::string& text);
    const std::string& PreviousSymbol() const { return m_previousSymbol; }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool TakesNoDrops() const;
    bool HasQuery() const;

private:
    // A selection window's pane: the window takes the dropped symbols.
    bool HandSymbolsToFrame(const std::string& text);
    virtual void UpdateSymbolCaption();

    std::unique_ptr<CondHelp> m_condition;
    std::unique_ptr<platform::gui::DropTarget> m_drops;
    std::string m_previousSymbol;
};

} // namespace olbem
