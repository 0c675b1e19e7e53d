#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QPointer>

#include "platform/gui/Dialog.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/TD1.h"
#include "workstation/trading/core/OrderDialogs.h"
#include "workstation/trading/core/OrderRules.h"
#include "workstation/trading/core/VeskCon.h"

// The order form (template 264) and the order-channel dialog (299). The form checks the entry
// against the server version and privileges, asks for confirmation, builds the order line and
// hands it to its orders view with WmVeskOrderDone; with a server that answers, it waits
// hidden for the "Err" reply of its sequence number. Texts are the program's (UTF-8).
namespace olbem {

inline constexpr std::uint32_t WmVeskOrderDone = res::WmVeskOrderDone;

// Message boxes of the broker windows: the themed box by default; tests answer instead.
// `owner` is the form for a box in its own colours, else null.
using BrokerBoxFunction = std::function<int(BackgroundProvider* owner, const std::string& text,
                                            const std::string& caption, std::uint32_t type)>;
void SetBrokerBoxFunction(BrokerBoxFunction f);
bool HasBrokerBoxFunction();
int BrokerBox(const std::string& text, const std::string& caption, std::uint32_t type,
              BackgroundProvider* owner = nullptr);

class VeskOrder : public TD1, public OrderReplyTarget, public BackgroundProvider {
    Q_OBJECT
public:
    explicit VeskOrder(QWidget* parent = nullptr);
    ~VeskOrder() override;

    // Set before Create by the orders view (a stand-alone form keeps the defaults).
    std::string accountId, customerId;
    QPointer<platform::gui::Window> ordersView;
    int custodianId = -1;
    int sameDayAllowed = 0;
    int custodianChangeable = 1;
    int managerMode = 0;
    int linkUp = 1;
    float serverVersion = 0;
    bool shortAllowed = false, tradeAllowed = false;
    // The form values; a modification fills them from its row.
    OrderEntry values;

    int Sequence() const { return m_sequence; }
    bool ReplyAwaited() const { return m_replyAwaited; }
    bool RulesShown() const { return m_rulesShown; }
    bool T1Enabled() const { return m_t1Enabled; }
    bool IsNewOrder() const { return m_newOrder; }
    const std::string& OrderLine() const { return m_orderLine; }
    // Sent and hidden until the broker's reply comes.
    bool AwaitsReply() const { return m_replyAwaited && !m_orderLine.empty() && isHidden(); }
    // One line naming the sent order: the caption, the side, the quantity and the symbol.
    std::string SentSummary() const;
    const std::string& SymbolId() const { return m_symbolId; }
    // Reads the controls into `values`.
    void ReadForm();
    // The side's colour (COLORREF), or -1 while no side is chosen or the colours are fixed.
    std::int64_t SideColour() const;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnBrokerReply(const std::string& text) override;
    std::unique_ptr<platform::gui::gdip::Brush> BrushFor(const QRectF& rect) override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    void OnTrade();
    void OnPurchasePower();

    // The cascade counter and the block-rule list are program-wide; tests start afresh.
    static void ResetShared();
    static const std::string& BlockRules();

protected:
    QWidget* CreateControl(const platform::gui::ControlTemplate& item) override;

private:
    void Refresh();
    void FillCombo(int id, const std::string& query, bool selectDefault);
    void SelectItemData(int id, int data);
    int ItemData(int id) const;
    std::string ItemText(int id) const;
    void ChooseSymbol(const std::string& symbol);
    void ReadMarketStats();
    void UpdateBlockLimit();
    void Close(bool destroy);
    void Done(int code);
    void ShowControl(int id, bool shown);
    void EnableControl(int id, bool on);
    std::string Setting(const char* name) const;
    OrderTexts Texts() const;

    int m_newOrder = 1;
    int m_fixedColours = 0;
    bool m_t1Enabled = false;
    std::string m_symbolId;
    std::string m_orderLine;
    int m_rulesShown = 0;
    bool m_replyAwaited = false;
    int m_sequence = 0;
    std::uint32_t m_buyColour = 0, m_sellColour = 0;
    TOleDropTarget m_drop;
    bool m_dropRegistered = false;
    bool m_closing = false;
};

// Asks for the order channel; the caller uses `channel` only after OK.
class OrderVia : public platform::gui::Dialog {
    Q_OBJECT
public:
    explicit OrderVia(QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    int channel = -1;
};

// Runs the channel dialog: the channel id, or -1 when cancelled. Tests answer instead.
using OrderViaRunner = std::function<int()>;
void SetOrderViaRunner(OrderViaRunner runner);
bool HasOrderViaRunner();
int AskOrderChannel(QWidget* parent);

} // namespace olbem
