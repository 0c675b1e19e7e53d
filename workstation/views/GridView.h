#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/View.h"
#include "workstation/toolkit/TList.h"
#include "workstation/views/GridViewCore.h"

// The grid view window: a report list over a view definition's live query, its changed
// cells coloured for a few ticks of the highlight timer.
namespace olbem {

class GridView : public platform::gui::View, public TListView, private GridListPort {
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    // 1 Arabic (the list mirrors), 0 English.
    void SetLanguage(int language);
    // Reads the definition; the view changes only when the whole file parsed.
    bool LoadDefinition(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
    // Opens the query; one that cannot open yet is tried again on its timer.
    bool OpenQuery();

    TList& List() { return *m_list; }
    GridViewCore& Core() { return m_core; }

    void OnTimer(std::uint32_t id) override;

    // The list's questions.
    int GetCellStyle(int row, int column, CellStyle& style) override;
    int EnsureRowLoaded(int row) override;
    int GetDisplayText(int row, int column, std::string& out) override;
    void BeginDrag(int, const QRect&) override {}
    void OnCellDoubleClick(int, int, const QRect&) override {}
    int ShowHeaderMenu(int, const QPoint&) override { return 0; }
    int MarkColumnSubmenu(platform::gui::Menu&, int) override { return 0; }
    void OnSymbolSelected(int) override {}
    int DoAction(int, int) override { return 0; }
    int OnRowClick(int) override { return 0; }
    int IsFixed() const override { return 0; }
    int ScrollFrozenColumns(int, int) override { return 0; }
    int GetFrozenScrollInfo(FrozenScrollInfo&) override { return 0; }
    void MoveSelection(int) override {}
    std::string GetColumnField(int column) const override;
    void OnColumnAction(int, int) override {}
    void OnMenuCommand(std::uint32_t) override {}
    int FrozenColumnCount() const override { return 0; }
    std::string SortText() const override { return {}; }
    int ColumnCount() const override { return m_core.ColumnCount(); }
    bool DragsDisabled() const override { return false; }
    bool SwallowsButtonUp() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The core's writes into the list.
    void SetCellText(int row, int column, const std::string& text) override;
    void InsertRow(int row, const std::string& firstText) override;
    void AppendRow() override;
    void DeleteRow(int row) override;
    int RowCount() const override;
    void RedrawRows(int first, int count) override;
    void RedrawAll() override;
    void PostRefresh() override;

    void BuildColumns();
    void ReadWindow();

    TList* m_list; // a child, owned by the widget tree
    GridViewCore m_core;
    int m_language = 0;
    bool m_refreshPosted = false;
    std::vector<std::string> m_fields;
};

} // namespace olbem
