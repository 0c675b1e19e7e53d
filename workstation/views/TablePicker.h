#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Language.h"
#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/ColumnDef.h"

// The table and field picker (dialog 132 "Display Builder"): a table, its fields and computed
// expressions in order, and the order, filter and group-by texts of a new grid view.
namespace olbem {

// What the picker asks of the application about tables and fields.
class TablePickerSource {
public:
    virtual ~TablePickerSource() = default;
    // One text with ';' after each name.
    virtual std::string BrowsableTables() const = 0;
    // The field names of a table, ';' after each (a market table's own columns).
    virtual std::string FieldNames(const std::string& table) const = 0;
    // Field `index` of the table: its name, type and size; false past the last.
    virtual bool FieldAt(const std::string& table, int index, std::string& name, int& type,
                         int& size) const = 0;
    // The language of the column library's labels.
    virtual platform::Language InterfaceLanguage() const = 0;
    virtual std::filesystem::path ColumnLibraryFile() const = 0;
    virtual std::uint32_t DefaultColor(int index) const = 0;
};

class DBtables;

// The view that receives the picker's result on OK.
class TablePickerTarget {
public:
    virtual ~TablePickerTarget() = default;
    virtual void DefineFromTablePicker(DBtables& picker) = 0;
};

class DBtables : public platform::gui::Dialog {
    Q_OBJECT

public:
    static constexpr unsigned kMaxPerRow = 30;

    DBtables(TablePickerTarget* target, const TablePickerSource& source, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    bool DoDataExchange(bool save) override;
    void OnOK() override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    // The double-clicks and Add, as the user gives them.
    void OnTableChosen(int row);
    void OnFieldChosen(int row);
    void OnChosenRemoved(int row);
    void OnAdd();

    const std::string& TableName() const { return m_table; }
    const std::string& OrderText() const { return m_order; }
    const std::string& FilterText() const { return m_filter; }
    const std::string& GroupByText() const { return m_groupBy; }
    unsigned ColumnsPerRow() const { return m_perRow; }
    // The chosen list's texts, in the order they were added.
    std::vector<std::string> ChosenItems() const;
    std::vector<std::string> FieldItems() const;
    const TablePickerSource& Source() const { return m_source; }

    using Reporter = std::function<void(const std::string& text, const std::string& caption)>;
    void SetReporter(Reporter reporter) { m_report = std::move(reporter); }

private:
    TablePickerTarget* m_target;
    const TablePickerSource& m_source;
    std::string m_table, m_order, m_filter, m_groupBy;
    unsigned m_perRow = 0;
    Reporter m_report;
};

// The field of a list item: its text without the appended " (caption)"; a computed
// expression ('&') as it stands.
std::string PickedField(const std::string& item);

// The columns a grid view defines from the picker: list columns per row, list rows per
// record and one definition per chosen item.
struct PickedColumns {
    int columnsPerRow = 0;
    int rowsPerRecord = 1;
    std::vector<std::unique_ptr<ColumnDef>> columns;
};
PickedColumns DefineColumnsFromPicker(const std::string& table,
                                      const std::vector<std::string>& chosen, unsigned perRow,
                                      const TablePickerSource& source);

} // namespace olbem
