#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/trading/OrderForm.h"
#include "workstation/trading/core/OrderRules.h"
#include "workstation/trading/core/VeskCon.h"
#include "workstation/views/GridView.h"

// The broker's grid views: the orders of one account (VeskOrders), the holdings (VeskView),
// the manager's accounts (VeskAcc) and the orders of all the manager's accounts
// (VeskManOrders), with the account search (VeskSearch). Each reads its layout from the data
// folder and is linked to its logon by WmViewLink.
namespace olbem {

// The order-state filter's entries, filled in from the states the server sent.
inline constexpr std::uint32_t kCmdOrderStateFirst = 4301, kCmdOrderStateLast = 4310;
inline constexpr int kPopupOrders = 3, kPopupAccounts = 4, kPopupManagerOrders = 8;

// What the broker views share: their layout file, cells by field, the title in both halves.
class BrokerGridView : public GridView {
public:
    explicit BrokerGridView(const char* layout, QWidget* parent = nullptr);
    void InitialUpdate() override;
    bool OpenQuery() override;
    // The list column of a field, -1 when the layout shows none (looked up once per query).
    int ColumnOf(const std::string& field) const;
    // The field's text in the row's record as the broker sent it, shown or not.
    std::string Cell(int row, const std::string& field) const;
    // The filter stays across the layout's reading; the document is not marked.
    void SetViewFilter(const std::string& filter);
    void SetTitle(const std::string& title);
    // The context popup of menu 134 at that position; 0 when the resources lack it.
    static platform::gui::HMENU CopyPopup(int position);
    void BringFrameToFront();
    // Selects the row under a screen point alone; -1 when none.
    int SelectRowAt(const QPoint& screen);
    // The popup `build` makes for the row under a screen point (selected first; -1 for none),
    // tracked there. Nothing over the header or when `build` gives no menu.
    void TrackRowMenu(const QPoint& screen,
                      const std::function<platform::gui::HMENU(int row)>& build);

protected:
    virtual void ColumnsChanged() {}
    std::string m_layout;
    std::string m_filter;
    bool m_hasFilter = false;
    mutable std::map<std::string, int> m_columns;
};

// A broker view bound to its logon, which it forgets when the logon goes away.
class BrokerLinkedView : public BrokerGridView, public BrokerView {
public:
    using BrokerGridView::BrokerGridView;
    void BringToFront() override { BringFrameToFront(); }
    void ForgetLogon() override { m_logon = nullptr; }
    VeskCon* Logon() const { return m_logon; }

protected:
    VeskCon* m_logon = nullptr;
};

class VeskOrders : public BrokerLinkedView {
public:
    explicit VeskOrders(QWidget* parent = nullptr);
    ~VeskOrders() override;

    // BrokerView.
    void Bind(VeskCon* logon, const std::string& customerId, const std::string& filter,
              const std::string& title) override;
    // The title's customer name follows the view's language.
    void SetLanguage(platform::Language language) override;
    void SetPrivileges(const std::string& privileges) override;
    void SetManagerMode(int mode) override { managerMode = mode; }
    // Link back: the orders sent without a reply are named and the view is read again.
    void OnLinkState(int state) override;
    // The title says "no answer" while the broker is silent.
    void OnSilence(bool silent) override;

    void OnNewOrder();
    void OnCancelOrder();
    void OnModifyOrder();
    void SetPrivateFlag();
    VeskOrder* NewForm();
    OrderRow RowAt(int row) const;
    int OnOrderDialogDone(int code, VeskOrder* form);
    // The menu as it would open for that row (-1 none); 0 without a logon or resources.
    platform::gui::HMENU BuildOrdersMenu(int row);

    int GetCellStyle(int row, int column, CellStyle& style) override;
    void OnCellDoubleClick(int row, int, const QRect&) override;
    int SymbolDragOver(const platform::gui::DataObject& data) const override;
    bool DropSymbols(const platform::gui::DataObject& data, std::uint32_t keyState) override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

    const std::set<VeskOrder*>& OpenForms() const { return m_openForms; }
    // A paint reads each row's facts once; a new paint reads them again.
    void ForgetRowFacts() {
        m_factsRow = -1;
        m_columnStyles.clear();
        m_factOrdinals.clear();
    }
    void SetLogon(VeskCon* logon) { m_logon = logon; }

    int showCustomerName = 0;
    std::string customerId, accountId;
    int sameDayAllowed = 0, custodianChangeable = 1, custodianId = 0;
    int linkUp = 1;
    int managerMode = 0;
    bool shortAllowed = false, tradeAllowed = false;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void ColumnsChanged() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ReportUnanswered();
    void UpdateTitle();
    bool m_silent = false;
    void Send(const std::string& line);
    // Sends the line `make` gives for the selected order and its channel (-1 unless a manager
    // picks one); nothing without a logon or a selection, or when the manager gives no channel.
    void SendForSelected(const std::function<std::string(const OrderRow&, int channel)>& make);
    int m_factsRow = -1;
    OrderRowFacts m_facts;
    std::vector<int> m_factOrdinals;
    std::vector<std::string> m_factTexts;
    std::vector<int> m_markedColumns;
    COLORREF m_rowColour = 0, m_orderIdColour = 0;
    // A paint's text colour and format of each column, as the base gives them.
    std::vector<std::optional<CellStyle>> m_columnStyles;
    std::set<VeskOrder*> m_openForms;
    int m_orderIdColumn = -1;
};

class VeskView : public BrokerLinkedView {
public:
    explicit VeskView(QWidget* parent = nullptr);
    ~VeskView() override;
    void Bind(VeskCon* logon, const std::string& customerId, const std::string& filter,
              const std::string& title) override;
    void SetLanguage(platform::Language language) override;
    void BeginDrag(int row, const QRect& cell) override;
    // The "_VeskStock" and "CnumCucode" payloads of the selected rows; empty when none.
    std::map<std::uint32_t, std::string> HoldingPayloads() const;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    std::string customerId, accountId;
    int showCustomerName = 0;

private:
    bool m_dragging = false;
};

// The account search (template 297).
class VeskSearch : public platform::gui::Dialog {
    Q_OBJECT
public:
    explicit VeskSearch(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    std::string whereText, managerRestriction, searchText;
    float serverVersion = 0;
    int searchBy = 0, matchType = 0;
};
// Runs the search: true with the where text on OK. Tests answer instead.
using AccountSearchRunner =
    std::function<bool(float version, const std::string& restriction, std::string& where)>;
void SetAccountSearchRunner(AccountSearchRunner runner);
bool HasAccountSearchRunner();

class VeskAcc : public BrokerLinkedView {
public:
    explicit VeskAcc(QWidget* parent = nullptr);
    ~VeskAcc() override;
    void Bind(VeskCon*, const std::string&, const std::string&, const std::string&) override {}
    void OnFind();
    void OnCellDoubleClick(int row, int, const QRect&) override;
    // The name columns keep their own language's field in either interface.
    void SetLanguage(platform::Language language) override;
    platform::gui::HMENU BuildAccountsMenu();
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void Search(const std::string& restriction);
};

class VeskManOrders : public BrokerGridView {
public:
    explicit VeskManOrders(QWidget* parent = nullptr);
    void Toggle(int filter);
    void SetState(int state);
    void ClearFilters();
    void LogOnAccount();
    ManagerFilters& Filters() { return m_filters; }
    platform::gui::HMENU BuildManagerMenu();
    int GetCellStyle(int row, int column, CellStyle& style) override;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void ColumnsChanged() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ApplyFilters();
    int m_factsRow = -1;
    OrderRowFacts m_facts;
    ManagerFilters m_filters;
};

} // namespace olbem
