#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>

#include "charting/resources/ResourceIds.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Menu.h"

// A report list sorted by clicked columns on several keys, each column compared as text,
// number or date; its rows or chosen columns copy to the clipboard as TAB separated text,
// and the clicked column can be searched.
namespace vantrel {

class XList : public platform::gui::ListCtrl {
    Q_OBJECT

public:
    enum ColumnType : unsigned { Text = 0, Number = 1, Date = 2 };

    explicit XList(QWidget* parent = nullptr);
    ~XList() override;

    int SetColumnType(int column, unsigned type);
    unsigned GetColumnType(int column) const;
    void SetContextMessageID(int message) { m_contextMsg = unsigned(message); }
    void MakeColumns(int count);

    static std::string RemoveComma(std::string_view text);
    // The decimal number of the text without its thousands commas (0 when none).
    static double GetNumber(std::string_view text);
    // Seconds from 0001-01-01 of DD.MM.YYYY, YYYY-MM-DD or DD/MM/YYYY with an optional
    // HH:MM[:SS]; anything else reads as 0200-01-01.
    static double GetDate(std::string_view text);
    // Compares two cell texts under a sort key (column + 1, negative descending).
    int Compare(std::string_view a, std::string_view b, int key) const;

    int InSortList(int column) const;
    int MakeSortArray();
    void Sort();
    void SortCol(int ascending, int within);
    void OnSort() { SortCol(1, 0); }
    void OnSortDesc() { SortCol(0, 0); }
    void OnSortWithin() { SortCol(1, 1); }
    void OnSortWithinDesc() { SortCol(0, 1); }
    const std::string& GetSortSpec() const { return m_sortSpec; }
    const std::vector<int>& GetSortCols() const { return m_sortCols; }
    int GetClickedCol() const { return m_clickedCol; }
    void SetClickedCol(int column) { m_clickedCol = column; }

    // Column selection for copying: toggles the clicked column and enters the mode.
    void OnSelectCol();
    bool InColumnMode() const { return m_callbackMask != 0; }
    bool IsColumnSelected(int column) const;
    void EndColumnMode();

    // The texts the copy commands put on the clipboard.
    std::string AllText() const;
    std::string SelectedText() const;
    void CopyAll();
    void CopySelected();
    int GetCurSel() const { return GetNextSelectedItem(-1); }

    // Looks for a row whose clicked column equals the text (case-blind) below or above the
    // selection, selects it and brings it into view; else "End of List". The row or -1.
    int FindNext(const std::string& text, bool down);

    // The list's commands; others go to the parent as WM_COMMAND. True when handled here.
    bool OnCommand(int id);

    // The find dialog (made on first use, the list its owner), and what it reports.
    void OnXlistFind();
    platform::gui::FindDialog* GetFindDialog() const { return m_findDlg.data(); }
    void OnFindReplace(const platform::gui::FindReplace& request);

    // Sub-menu 0 ("XList") and 1 ("RCLICK") of the library's menu res::IDR_LIST_CONTEXT; empty
    // without it.
    static platform::gui::Menu ListMenu(int position);
    // The right-click menu at a screen point: the parent may change it first (m_ContextMsg
    // with 0 and the menu); its choice runs on the list.
    void ShowContextMenu(const QPoint& screen);

protected:
    void OnColumnClick(int column) override;
    void OnClick(const QPoint& p) override;
    void DrawItem(platform::gui::DC& dc, const platform::gui::ListDrawItem& item) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Hears the find dialog for the list (a list is not a window of the layer).
    class FindSink;
    platform::gui::Window* Parent() const;
    void SendContext(platform::gui::WPARAM what, platform::gui::LPARAM value);

    struct SortKey {
        double number = 0;
        std::string text; // lower-cased, for text columns
    };
    std::string RowText(int row, bool onlySelectedColumns) const;

    std::vector<std::uint8_t> m_selCols;
    int m_sortCount = 0;
    std::vector<int> m_sortCols;
    std::string m_sortSpec;
    int m_clickedCol = 0;
    std::vector<unsigned> m_colTypes;
    unsigned m_contextMsg = 0;
    std::uint32_t m_callbackMask = 0;
    int m_lastFound = -1;
    std::unique_ptr<FindSink> m_findSink;
    QPointer<platform::gui::FindDialog> m_findDlg;
};

} // namespace vantrel
