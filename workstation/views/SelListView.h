#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>

#include "platform/core/Archive.h"
#include "platform/core/Language.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/SelList.h"

// The filter pane of the selection window: a grid of filter values, each column one filter,
// each cell one value. From the chosen values it builds a filter text in the in-memory query
// language and hands it to its frame (1578 wParam 0), which re-runs the right pane with it.
//
// Field texts say how a column turns a chosen value into filter text:
//   ""                      no column
//   ":"                     fixed column: a value's condition is a whole condition
//   ":" query ":" field     query column (values loaded from the query), whole conditions
//   "%"                     parameter column: "key:value|" pairs go into the parameter map
//   any other F             operator column: the condition is an operator and a value
// A query text is "English|Arabic", optionally followed by "{English caption|Arabic caption}".
//
// SelListViewArchive: int32 n header columns (at most 10); n widths in display order;
// int32 kind; for kind 5 n column blocks in display order (string ":" + caption; int32 m;
// m > 0: m (value, condition) string pairs, else one string put in front of the field text);
// then the grid's SelListArchive. Kinds other than 5 keep no columns: they are built again.
namespace olbem {

inline constexpr const char* kFilterStrFormat = "_FilterStr";

// The preset columns' queries: "English|Arabic{caption}", as a selection file stores them.
inline constexpr const char* kMarketQuery =
    "Select ID, Name_Eng from Market order by Name_Eng|Select ID, "
    "Name_Arab from Market order by Name_Arab{Market|السوق}";
inline constexpr const char* kSectorQuery =
    "Select Sector_Code, Eng_Name from Sectors order by Eng_Name|Select Sector_Code, Arb_Name "
    "from Sectors order by Arb_Name{Sector|القطاع}";
inline constexpr const char* kCurrencyQuery =
    "Select Code, Name_Eng from Currency order by Name_Eng|Select Code, Name_Arab from Currency "
    "order by Name_Arab{Currency|العمله}";
inline constexpr const char* kListsQuery =
    "Select Name_Eng, Name_Eng from WsList Order by Name_Eng|Select "
    "Name_Eng, Name_Arab from WsList Order by Name_Arab{Lists|قوائم}";

// The copied column, one for the whole program.
struct SelColumnClip {
    std::string caption;
    int flags = 0;
    std::map<std::string, std::string> map; // value -> condition
    std::vector<std::string> values;
    std::string fieldText;
    static SelColumnClip& Instance();
};

class SelListView : public platform::gui::View {
    Q_OBJECT

public:
    static constexpr int kMaxFilterColumns = 10;
    static constexpr int kGridId = 500;
    static constexpr std::uint32_t kRetryTimer = 1000;
    static constexpr std::intptr_t kAtStart = 12345;

    // Rows of an in-memory query: the first two columns of each row as text. Null when the
    // query does not open.
    using RowSource = std::function<std::optional<std::vector<std::pair<std::string, std::string>>>(
        const std::string& query)>;
    // The query-name dialog: the name and query in, the edited ones out; false when cancelled.
    struct NameRequest {
        std::string caption, nameLabel, queryLabel;
        std::string name, query;
    };
    using NameAsker = std::function<bool(NameRequest&)>;
    // Where "Name Exists" and the like are told; a themed message box unless set.
    using Reporter = std::function<void(const std::string& text)>;

    explicit SelListView(QWidget* parent = nullptr);
    ~SelListView() override;

    static void SetRowSource(RowSource source);
    static bool HasRowSource();
    static void SetNameAsker(NameAsker asker);
    static bool HasNameAsker();
    static void SetReporter(Reporter reporter);
    static bool HasReporter();
    // The interface language the view starts in; a language change message switches it.
    void SetLanguage(platform::Language language) { m_language = language; }
    bool IsArabic() const { return platform::IsArabic(m_language); }

    // The frame that receives the filter (an ancestor unless set).
    void SetFrameWindow(platform::gui::Window* frame) { m_frame = frame; }
    platform::gui::Window* FrameWindow() const;

    bool SetupKind(int kind, bool atStart);
    bool CanSetup(int kind) const;
    void LoadFilterColumn(const std::string& query, int column, const std::string& field);
    // Builds the filter text and posts it to the frame (lParam 1 for a build at start-up).
    void BuildFilter(bool atStart = false);
    int ColumnWidth(int column) const;
    void FillColumn(int column);
    // Starts as the view's own kind, else the document's; waits for the data when needed.
    void InitialUpdate(int documentKind);
    void Serialize(platform::Archive& ar);

    int Kind() const { return m_kind; }
    // The kind read from a file of a kind other than 5 (its columns are built again).
    int StoredKind() const { return m_storedKind; }
    int PendingKind() const { return m_pendingKind; }
    int ColumnCount() const { return m_grid->ColumnsPerRecord(); }
    const std::string& FilterText() const { return m_filter; }
    const std::map<std::string, std::string>& ParameterMap() const { return m_params; }
    const std::string& FieldText(int column) const { return m_fields.at(std::size_t(column)); }
    const std::vector<std::string>& Values(int column) const {
        return m_lists.at(std::size_t(column));
    }
    std::optional<std::string> Condition(int column, const std::string& value) const;
    SelList& Grid() { return *m_grid; }

    // ---- editing ----
    void SetClickedCell(int column, int record) {
        m_clickedColumn = column;
        m_clickedRecord = record;
    }
    void SetMenuColumn(int column) { m_menuColumn = column; }
    // The dialog-free part of "Change": false with "Name Exists" when another value of the
    // column has the new name.
    bool ChangeValue(int column, int record, const std::string& name, const std::string& query);
    void ChangeValueCommand();
    void RemoveValue(int column, int record);
    void NotCommand(int column, int record);
    void RenameColumn(int column, const std::string& name, const std::string& query);
    void RenameColumnCommand();
    void ToggleMultiSelect(int column);
    void CopyColumn(int column);
    // False (nothing changes) when the grid holds its most columns.
    bool PasteColumn(int column);
    bool InsertPresetColumn(int column, std::uint32_t command);
    bool RemoveColumn(int column);
    bool CanGrow() const { return ColumnCount() < kMaxFilterColumns; }
    bool FindSingleQueryCell(std::string& condition, int& record, int& column) const;
    bool AddRemoveSymbols(const std::string& symbols, bool add);
    int FilterDragEffect(const platform::gui::DataObject& data, const QPoint& point) const;
    bool DropFilter(const platform::gui::DataObject& data, const QPoint& point);
    // Shows the cell menu for a viewport point of the grid; false outside the cells.
    bool ShowCellMenu(const QPoint& gridPoint, const QPoint& screen);
    void ShowHeaderMenu(int column, const QPoint& screen);

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;
    void OnTimer(std::uint32_t id) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    struct PresetColumn {
        const char* english;
        const char* arabic; // null: the English caption
        const char* fieldText;
        std::vector<std::pair<const char*, const char*>> values;
    };
    static std::vector<PresetColumn> PresetColumns(int kind);
    void ClearColumns(bool choicesToo);
    void AddGridColumn(int index, const std::string& caption, int width);
    std::string ConditionFor(const std::string& field, const std::string& code) const;
    std::string LanguageQuery(const std::string& query) const;
    std::string CaptionOf(const std::string& fieldText) const;
    bool IsQueryColumn(int column) const;
    void ShiftColumnsRight(int column);
    void MarkModified();
    int ColumnUnder(const QPoint& point) const;
    void LanguageChanged(platform::Language language);
    bool AskName(NameRequest& request) const;
    void Report(const std::string& text) const;

    std::array<std::map<std::string, std::string>, kMaxFilterColumns> m_maps;
    std::array<std::vector<std::string>, kMaxFilterColumns> m_lists;
    std::array<std::string, kMaxFilterColumns> m_fields;
    int m_kind = -1;
    int m_storedKind = -1;
    std::vector<int> m_widths;
    std::unique_ptr<platform::gui::DropTarget> m_drops;
    bool m_built = false;
    int m_clickedColumn = -1, m_clickedRecord = -1;
    int m_menuColumn = -1;
    int m_pendingKind = -1;
    SelList* m_grid; // a child
    std::string m_filter;
    std::map<std::string, std::string> m_params;
    platform::Language m_language = platform::Language::English;
    QPointer<platform::gui::Window> m_frame;
};

} // namespace olbem
