/*
 * Runs the form on which a broker order is entered or modified, and the small dialog that asks for
 * an order's channel. The order lives in `values`: OnInitDialog copies it into the controls,
 * ReadForm copies the controls back, and Refresh works from `values`, so a change on screen has to
 * pass through ReadForm before Refresh. OnOK checks the values, asks for confirmation, builds the
 * order line and hands the form to the orders view through Done. When a reply is awaited, the form
 * then stays alive but hidden until OnBrokerReply closes it or brings it back.
 */
#include "workstation/trading/OrderForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "platform/core/Number.h"
#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "recordsets/queries/ARset.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/trading/TradingHost.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// This getter and the next four hold state shared by all forms in function-local statics, created
// on first use and returned by reference so that callers can change it. An empty function means
// that none is installed.
BrokerBoxFunction& BoxFunction() {
    static BrokerBoxFunction f;
    return f;
}

OrderViaRunner& ViaRunner() {
    static OrderViaRunner r;
    return r;
}

// The next place in the cascade, 0 to 9. OnInitDialog advances it and ResetShared puts it back to
// 0.
int& CascadeCounter() {
    static int n = 0;
    return n;
}

// The last sequence number given out. ResetShared leaves it alone, so forms opened after a reset
// do not repeat the numbers of earlier ones.
int& SequenceCounter() {
    static int n = 0;
    return n;
}

// The ids of the block rules with a comma on both sides, as in ",3,7,". A search for ",3,"
// therefore does not hit rule 13.
std::string& BlockRuleList() {
    static std::string rules;
    return rules;
}

platform::Language InterfaceLanguage() {
    return HostLanguage();
}

bool Arabic() {
    return platform::IsArabic(InterfaceLanguage());
}

std::string Str(int id, const char* fallback) {
    return pg::Resources::LoadStringOr(id, fallback);
}

// The rows of a local query, each as its column texts.
std::vector<std::vector<std::string>> Rows(const std::string& query, int columns) {
    std::vector<std::vector<std::string>> rows;
    kelmora::ARset rs;
    // A query that fails to open gives no rows, so callers cannot tell it from one that found
    // nothing.
    if (!rs.Open(query.c_str()))
        return rows;
    for (int r = 0; r < rs.GetCount(); ++r) {
        // The row is sized to the count asked for, whatever the query returns. A caller may index
        // only below that count, which is why FillCombo asks for 3 before it reads row[2].
        std::vector<std::string> row(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            rs.GetFieldValue(r, c, row[std::size_t(c)]);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Today as the host's server date gives it, split into the parts an order carries.
OrderDate ServerDate() {
    const platform::OleDate d = HostServerDate();
    return {d.GetYear(), d.GetMonth(), d.GetDay()};
}

// Reads hexadecimal digits without a prefix. Blank text, or a single character that is no hex
// digit, gives the fallback instead of a half-read colour.
std::uint32_t ReadColour(const std::string& text, std::uint32_t fallback) {
    const std::string t(platform::TrimBlanks(text));
    if (t.empty())
        return fallback;
    std::uint32_t v = 0;
    for (char c : t) {
        const int d = platform::HexDigitValue(c);
        if (d < 0)
            return fallback;
        v = v * 16 + std::uint32_t(d);
    }
    // Only the last six digits count, since earlier ones are shifted above the mask: "12B6FD97"
    // gives 0xB6FD97.
    return v & 0xFFFFFF;
}

// A COLORREF keeps red in its lowest byte and ARGB keeps blue there, so the two are swapped and
// full opacity is added: 0xB6FD97 becomes 0xFF97FDB6.
pg::gdip::ARGB Argb(std::uint32_t colorref) {
    return 0xFF000000u | ((colorref & 0xFF) << 16) | (colorref & 0xFF00) |
           ((colorref >> 16) & 0xFF);
}

// Three pixels of the colour and one white, repeated.
class PatternBrush : public pg::gdip::Brush {
public:
    explicit PatternBrush(pg::gdip::ARGB colour) : m_colour(colour) {}
    std::unique_ptr<Brush> Clone() const override { return std::make_unique<PatternBrush>(*this); }
    // A QBrush made from an image tiles it, so a square of 2 by 2 pixels fills a surface of any
    // size.
    QBrush ToQBrush() const override {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(QColor::fromRgba(m_colour));
        image.setPixel(1, 1, 0xFFFFFFFF);
        return QBrush(image);
    }

private:
    pg::gdip::ARGB m_colour;
};

// The title's text and background slots, which Refresh sets to the grey below and to the side's
// colour.
constexpr int kTitleFgSlot = 2, kTitleBgSlot = 3;
constexpr std::uint32_t kCaptionGrey = 0xC8C8C8;

} // namespace

void SetBrokerBoxFunction(BrokerBoxFunction f) {
    BoxFunction() = std::move(f);
}

bool HasBrokerBoxFunction() {
    return bool(BoxFunction());
}

// An installed function takes precedence over both themed boxes and answers in their place.
// Without one, the owner decides which box is shown, and only the owned one receives the
// background provider.
int BrokerBox(const std::string& text, const std::string& caption, std::uint32_t type,
              BackgroundProvider* owner) {
    if (BoxFunction())
        return BoxFunction()(owner, text, caption, type);
    if (owner)
        return ThemedMessageBoxOwned(owner, text, caption, type);
    return ThemedMessageBoxCaption(text, caption, type);
}

// ---- VeskOrder ----

VeskOrder::VeskOrder(QWidget* parent) : TD1(res::IDD_VESK_ORDER, parent) {
    // Counting up first makes the first form number 1. OnOK puts the same number into the order,
    // and the destructor unregisters the form under it, so it must not change during the form's
    // life.
    m_sequence = ++SequenceCounter();
    RegisterOrderDialog(m_sequence, this);
    m_fixedColours = platform::ReadLong(Setting("VeskFixedCol"));
    // Without settings, the orders view's own buy and sell colours.
    m_buyColour = ReadColour(Setting("VeskBuyCol"), 0xB6FD97);
    m_sellColour = ReadColour(Setting("VeskSellCol"), 0xFEDE8B);
    // The form supplies its own background, so BrushFor can follow the chosen side.
    SetBackgroundProvider(this);
    // The setting counts sides from 1 and `values.side` from 0: "1" presets buy (0) and "2"
    // presets sell (1). Empty or "0" leaves the side as it was.
    const std::string types = Setting("VeskOrderTypes");
    if (!types.empty() && types != "0")
        values.side = platform::ReadLong(types) - 1;
    // Only an explicit "0" unticks the box; a missing setting leaves it ticked.
    values.sameDay = Setting("VeskSameDayTicked") != "0";
    values.priceType = PriceType::Limit;
    values.dateMode = DateMode::Today;
    values.dateLimit = ServerDate();
}

VeskOrder::~VeskOrder() {
    UnregisterOrderDialog(m_sequence, this);
}

// Restarts the cascade and drops the block rules, which the next form to open then reads again
// from the local tables.
void VeskOrder::ResetShared() {
    CascadeCounter() = 0;
    BlockRuleList().clear();
}

const std::string& VeskOrder::BlockRules() {
    return BlockRuleList();
}

// A host without a setting function gives empty text, so callers have to treat empty as not set.
std::string VeskOrder::Setting(const char* name) const {
    const TradingHost& host = GetTradingHost();
    return host.setting ? host.setting(name) : std::string();
}

// The words used on the OK button, in the confirmation and in the summary. They are looked up at
// each call, with the English text used when the resource is absent.
OrderTexts VeskOrder::Texts() const {
    OrderTexts t;
    t.buy = Str(57682, "Buy");
    t.sell = Str(57683, "Sell");
    t.newOrder = Str(57685, "New Order");
    t.modify = Str(57686, "Modify");
    t.limitPrice = Str(57687, "Limit Price");
    t.marketPrice = Str(57688, "Market Price");
    t.custodian = Str(57689, "Custodian");
    t.limitDate = Str(57690, "Limit Date");
    t.noLimitDate = Str(57691, "No Limit Date");
    t.orderVia = Str(57692, "Order Via");
    t.executionRule = Str(57693, "Execution Rule");
    t.blockLimit = Str(57694, "Block Limit");
    t.noBlockLimit = Str(57695, "No Block Limit");
    t.shortSell = Str(57807, "Short Sell");
    t.buyToCover = Str(57808, "Buy to Cover");
    return t;
}

// The template's date picker becomes a QDateEdit. OnInitDialog, Refresh and ReadForm cast the date
// control to that type and skip the date when the cast fails, so another widget class here would
// leave the date unread.
QWidget* VeskOrder::CreateControl(const pg::ControlTemplate& item) {
    if (item.className == "SysDateTimePick32") {
        auto* edit = new QDateEdit(this);
        edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        edit->setCalendarPopup(true);
        return edit;
    }
    return TD1::CreateControl(item);
}

// An id the template lacks is ignored, here and in EnableControl, so callers need not test for it
// first.
void VeskOrder::ShowControl(int id, bool shown) {
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(shown);
}

void VeskOrder::EnableControl(int id, bool on) {
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(on);
}

// Fills the combo with the second column as text and the first as the item's number. With
// `selectDefault` the query must give a third column: the row holding "1" there is selected, the
// last one if several do, and without such a row Qt's own choice of the first item stands.
void VeskOrder::FillCombo(int id, const std::string& query, bool selectDefault) {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
    if (!combo)
        return;
    combo->clear();
    for (const auto& row : Rows(query, selectDefault ? 3 : 2)) {
        combo->addItem(QString::fromStdString(row[1]), platform::ReadLong(row[0]));
        if (selectDefault && std::string(platform::TrimBlanks(row[2])) == "1")
            combo->setCurrentIndex(combo->count() - 1);
    }
    // Qt selects the first item added to an empty combo, which would look like a choice the user
    // made.
    if (!selectDefault)
        combo->setCurrentIndex(-1);
}

// A number the combo does not hold clears the selection, because findData then gives -1.
// OnInitDialog and the short-sell case pass -1 for just that.
void VeskOrder::SelectItemData(int id, int data) {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
    if (combo)
        combo->setCurrentIndex(combo->findData(data));
}

// Gives -1 both for a missing combo and for one with nothing selected.
int VeskOrder::ItemData(int id) const {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : -1;
}

std::string VeskOrder::ItemText(int id) const {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(id));
    return combo && combo->currentIndex() >= 0 ? combo->currentText().toStdString() : std::string();
}

bool VeskOrder::OnInitDialog() {
    TD1::OnInitDialog();
    // The order id alone decides the kind of form: an empty one means a new order, any other a
    // modification of that order.
    m_newOrder = values.orderId.empty() ? 1 : 0;
    values.newOrder = m_newOrder != 0;
    m_replyAwaited = RepliesAwaited(serverVersion);
    const std::string noMarket = Setting("VeskNoMarketOrders");
    if (!noMarket.empty() && noMarket != "0")
        EnableControl(res::IDC_VESK_ORDER_MARKET, false);
    // Each new form a caption height further, the eleventh back at the first place.
    int& n = CascadeCounter();
    const int step = pg::GetSystemMetrics(pg::SM_CYCAPTION);
    move(pos() + QPoint(n * step, n * step));
    n = (n + 1) % 10;

    std::string caption;
    if (m_newOrder)
        caption = Str(res::IDS_VESK_NEWORDER, "New Order");
    else
        caption = Str(res::IDS_VESK_MODIFY_ORDER, "Modify Order") + " (" + values.orderId + ")";
    std::string name;
    // The account id goes into the query without quotes, so only one made of digits may reach it.
    // Other ids leave the caption without a customer name.
    if (platform::IsAllDigits(accountId)) {
        const char* column = Arabic() ? "CustomerName_Arab" : "CustomerName_Eng";
        auto rows = Rows(platform::FormatC("Select %s from VeskAccounts where AccountID = %s",
                                           column, accountId.c_str()),
                         1);
        if (!rows.empty())
            name = rows[0][0];
    }
    caption += ' ' + Str(res::IDS_VESK_ORDER_FOR, "For") + " (" + accountId + ") " + name;
    setWindowTitle(QString::fromStdString(caption));

    // A preset side on a new order hides the opposite button, so the form serves that side only.
    // Without a preset both stay.
    if (m_newOrder && values.side == 1)
        ShowControl(res::IDC_VESK_ORDER_BUY, false);
    else if (m_newOrder && values.side == 0)
        ShowControl(res::IDC_VESK_ORDER_SELL, false);
    if (!m_newOrder) {
        ShowControl(res::IDC_VESK_ORDER_ORDER_ID, true);
        SetDlgItemText(res::IDC_VESK_ORDER_ORDER_ID, values.orderId);
    }
    FillCombo(res::IDC_VESK_ORDER_CUSTODIAN,
              "Select BKEEPERID, BKEEPERNAME_ENG from BKeeper order by BKEEPERNAME_ENG", false);
    FillCombo(res::IDC_VESK_ORDER_SYMBOL,
              "Select Symbol_Code, SymbolID from SymbolInfo order by SymbolID", false);
    const char* name2 = Arabic() ? "Name_Arab" : "Name_Eng";
    FillCombo(
        res::IDC_VESK_ORDER_CHANNEL,
        platform::FormatC("Select ID, %s, DefValue from VeskOrderVia order by %s", name2, name2),
        true);
    FillCombo(res::IDC_VESK_ORDER_RULE,
              platform::FormatC("Select ID, %s, DefValue from VeskExecutionRule order by %s", name2,
                                name2),
              true);
    // The list is read once and shared by later forms. If no rule is flagged it stays empty and
    // the next form asks again.
    if (BlockRuleList().empty()) {
        std::string list;
        for (const auto& row : Rows("Select ID from VeskExecutionRule where BFlag = 1", 1))
            list += "," + std::string(platform::TrimBlanks(row[0]));
        if (!list.empty())
            BlockRuleList() = list + ",";
    }
    if (!values.symbolId.empty())
        ChooseSymbol(values.symbolId);
    // The items stay; only the selection starts from the preset custodian.
    SelectItemData(res::IDC_VESK_ORDER_CUSTODIAN, -1);
    // The preset custodian of the form wins; the order's own is used only when modifying and no
    // preset exists.
    if (custodianId > 0)
        SelectItemData(res::IDC_VESK_ORDER_CUSTODIAN, custodianId);
    else if (!m_newOrder && values.custodianId > 0)
        SelectItemData(res::IDC_VESK_ORDER_CUSTODIAN, values.custodianId);

    // First settings for the two sell boxes; Refresh, called further down, adjusts them to the
    // chosen side.
    ShowControl(res::IDC_VESK_ORDER_SAME_DAY, sameDayAllowed && m_newOrder);
    ShowControl(res::IDC_VESK_ORDER_PRIVATE, PrivateOffered(serverVersion) && m_newOrder);
    m_t1Enabled = T1Offered(serverVersion);
    ShowControl(res::IDC_VESK_ORDER_T1, m_t1Enabled);
    // Stop orders are open only to servers from which a reply is awaited.
    if (!m_replyAwaited)
        EnableControl(res::IDC_VESK_ORDER_STOP, false);
    if (m_newOrder) {
        // Only a new order takes dropped holdings, since a drop changes the symbol and maybe the
        // custodian, which a modification locks below. Close revokes the registration only if it
        // succeeded here.
        m_dropRegistered = m_drop.Register(this);
        if (!custodianChangeable)
            EnableControl(res::IDC_VESK_ORDER_CUSTODIAN, false);
    } else {
        for (int id : {int(res::IDC_VESK_ORDER_SYMBOL), int(res::IDC_VESK_ORDER_SYMBOL_NAME),
                       int(res::IDC_VESK_ORDER_BUY), int(res::IDC_VESK_ORDER_SELL),
                       int(res::IDC_VESK_ORDER_CUSTODIAN)})
            EnableControl(id, false);
        // A modification cannot cross between stop loss and the other price types: a stop-loss
        // order loses Market and Limit, and any other loses Stop.
        if (values.priceType == PriceType::StopLoss) {
            EnableControl(res::IDC_VESK_ORDER_MARKET, false);
            EnableControl(res::IDC_VESK_ORDER_LIMIT, false);
        } else {
            EnableControl(res::IDC_VESK_ORDER_STOP, false);
        }
    }
    // The values into the controls.
    if (values.quantity > 0)
        SetDlgItemText(res::IDC_VESK_ORDER_QUANTITY, std::to_string(values.quantity));
    if (values.price != 0)
        SetDlgItemText(res::IDC_VESK_ORDER_PRICE, platform::FormatNumber(values.price, false));
    // With no side chosen (-1) both buttons stay unticked, and Refresh hides OK until one is
    // picked.
    if (values.side == 0)
        CheckDlgButton(res::IDC_VESK_ORDER_BUY, 1);
    else if (values.side == 1)
        CheckDlgButton(res::IDC_VESK_ORDER_SELL, 1);
    CheckDlgButton(values.priceType == PriceType::Market  ? res::IDC_VESK_ORDER_MARKET
                   : values.priceType == PriceType::Limit ? res::IDC_VESK_ORDER_LIMIT
                                                          : res::IDC_VESK_ORDER_STOP,
                   1);
    CheckDlgButton(values.dateMode == DateMode::Today   ? res::IDC_VESK_ORDER_TODAY
                   : values.dateMode == DateMode::Other ? res::IDC_VESK_ORDER_OTHER
                                                        : res::IDC_VESK_ORDER_OPEN,
                   1);
    if (auto* date = qobject_cast<QDateEdit*>(GetDlgItem(res::IDC_VESK_ORDER_DATE)))
        date->setDate(QDate(values.dateLimit.year, values.dateLimit.month, values.dateLimit.day));
    CheckDlgButton(res::IDC_VESK_ORDER_SAME_DAY, values.sameDay ? 1 : 0);
    CheckDlgButton(res::IDC_VESK_ORDER_T1, values.t1 ? 1 : 0);
    CheckDlgButton(res::IDC_VESK_ORDER_SHORT, values.shortFlag ? 1 : 0);
    CheckDlgButton(res::IDC_VESK_ORDER_PRIVATE, values.privateFlag ? 1 : 0);
    // Runs after the controls are filled, since it sets the date, the button's text and what is
    // shown from the same values.
    Refresh();

    auto* channels = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_VESK_ORDER_CHANNEL));
    const bool noChannels = !channels || channels->count() == 0;
    // Outside manager mode, or when the orders view finds no channels to offer, the form is cut
    // off where the rules part starts.
    if ((ordersView && noChannels) || !managerMode) {
        if (QWidget* cut = GetDlgItem(res::IDC_VESK_ORDER_RULES_START))
            resize(width(), cut->geometry().top() + (height() - contentsRect().height()) / 2);
    } else {
        // OnOK checks the block limit only when this is set, so a user is not stopped by a field
        // outside the shortened form.
        m_rulesShown = 1;
        UpdateBlockLimit();
    }
    if (PurchasePowerHidden(serverVersion))
        ShowControl(res::IDC_VESK_ORDER_POWER, false);
    if (tradeAllowed && !m_newOrder)
        ShowControl(res::IDC_VESK_ORDER_TRADE, true);
    if (shortAllowed && m_newOrder)
        EnableControl(res::IDC_VESK_ORDER_SHORT, true);
    return true;
}

// Makes `symbol` the form's stock and brings the combo, the name and the market figures in line
// with it. It serves the preset symbol, a change in the combo and a dropped holding.
void VeskOrder::ChooseSymbol(const std::string& symbol) {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_VESK_ORDER_SYMBOL));
    if (combo) {
        int at = combo->findText(QString::fromStdString(symbol));
        if (at < 0) {
            // A symbol the local list lacks still shows what was chosen.
            combo->addItem(QString::fromStdString(symbol), 0);
            at = combo->count() - 1;
        }
        combo->setCurrentIndex(at);
    }
    // Has to be set before ReadMarketStats, whose query uses it.
    m_symbolId = symbol;
    std::string name;
    // Without a name function in the host the name stays empty, which also clears the previous
    // stock's name from the form.
    if (const TradingHost& host = GetTradingHost(); host.symbolName)
        host.symbolName(symbol, name, InterfaceLanguage());
    values.symbolName = name;
    SetDlgItemText(res::IDC_VESK_ORDER_SYMBOL_NAME, name);
    ReadMarketStats();
}

void VeskOrder::ReadMarketStats() {
    auto rows = Rows("Select MinPrice, MaxPrice, LastTradePrice from SymbolMarketStats where "
                     "SymbolID = '" +
                         platform::DoubleQuotes(m_symbolId) + "'",
                     3);
    if (rows.empty())
        return;
    const std::string low(platform::TrimBlanks(rows[0][0])), high(platform::TrimBlanks(rows[0][1]));
    // The limits are compared as text, so "0.05" reads as Open while "0.050" would be shown as it
    // stands.
    SetDlgItemText(res::IDC_VESK_ORDER_LOW, low == "0.05" ? "Open" : low);
    SetDlgItemText(res::IDC_VESK_ORDER_HIGH, high == "10000" ? "Open" : high);
    SetDlgItemText(res::IDC_VESK_ORDER_LAST, rows[0][2]);
}

// Shows the block limit and its label only while the selected rule is in the shared list. With no
// rule selected ItemData gives -1 and both are hidden.
void VeskOrder::UpdateBlockLimit() {
    const int rule = ItemData(res::IDC_VESK_ORDER_RULE);
    const bool block =
        rule >= 0 && BlockRuleList().find("," + std::to_string(rule) + ",") != std::string::npos;
    ShowControl(res::IDC_VESK_ORDER_BLOCK, block);
    ShowControl(res::IDC_VESK_ORDER_BLOCK_LABEL, block);
}

// Gives -1 for no side colour, when colours are fixed or no side is chosen. The 64-bit result
// keeps -1 apart from every colour value.
std::int64_t VeskOrder::SideColour() const {
    if (m_fixedColours || values.side < 0)
        return -1;
    return values.side == 0 ? m_buyColour : m_sellColour;
}

// Gives null when no side colour applies. A short order gets the patterned brush, so it differs
// from a plain one on the same side.
std::unique_ptr<pg::gdip::Brush> VeskOrder::BrushFor(const QRectF&) {
    const std::int64_t colour = SideColour();
    if (colour < 0)
        return nullptr;
    const pg::gdip::ARGB argb = Argb(std::uint32_t(colour));
    if (values.shortFlag)
        return std::make_unique<PatternBrush>(argb);
    return std::make_unique<pg::gdip::SolidBrush>(argb);
}

// Brings visibility, button text, date and colours in line with `values` and the link state.
// Callers that react to a control run ReadForm first, or the old values would be shown again.
void VeskOrder::Refresh() {
    ShowControl(res::IDC_VESK_ORDER_DATE, values.dateMode != DateMode::Open);
    ShowControl(res::IDC_VESK_ORDER_PRICE, values.priceType != PriceType::Market);
    ShowControl(pg::IDOK, values.side >= 0);
    const OrderTexts t = Texts();
    SetDlgItemText(pg::IDOK, m_newOrder ? SideText(values, t) : t.modify);
    // Today takes the server's date anew at each refresh and locks the control; Other unlocks it.
    // For Open the control is hidden, so its enabled state does not matter.
    if (values.dateMode == DateMode::Today) {
        values.dateLimit = ServerDate();
        if (auto* date = qobject_cast<QDateEdit*>(GetDlgItem(res::IDC_VESK_ORDER_DATE)))
            date->setDate(
                QDate(values.dateLimit.year, values.dateLimit.month, values.dateLimit.day));
        EnableControl(res::IDC_VESK_ORDER_DATE, false);
    } else if (values.dateMode == DateMode::Other) {
        EnableControl(res::IDC_VESK_ORDER_DATE, true);
    }
    // While the link is down the order cannot be sent, but the form stays open with its entries.
    // WindowProc calls here again when the link changes.
    EnableControl(pg::IDOK, linkUp != 0);
    ShowControl(res::IDC_VESK_ORDER_LINK_UP, linkUp != 0);
    ShowControl(res::IDC_VESK_ORDER_LINK_DOWN, linkUp == 0);
    // On a new order the box is shown only for a sale. On a modification a ticked box is shown but
    // locked, and an unticked one is left as it was.
    auto sideRule = [&](int id, bool ticked) {
        if (m_newOrder)
            ShowControl(id, values.side == 1);
        else if (ticked) {
            ShowControl(id, true);
            EnableControl(id, false);
        }
    };
    if (sameDayAllowed)
        sideRule(res::IDC_VESK_ORDER_SAME_DAY, values.sameDay);
    if (m_t1Enabled)
        sideRule(res::IDC_VESK_ORDER_T1, values.t1);
    const std::int64_t colour = SideColour();
    // Without a side colour the title slots keep what they hold.
    if (colour >= 0) {
        SetColorBySlot(kTitleFgSlot, kCaptionGrey);
        SetColorBySlot(kTitleBgSlot, std::uint32_t(colour));
    }
    RedrawNonClient();
    update();
}

// Copies the controls into `values` without judging them; the checks are left to OnOK. Fields such
// as the account, the sequence number and the language are filled in there too.
void VeskOrder::ReadForm() {
    const std::int32_t q = platform::ReadLong(GetDlgItemText(res::IDC_VESK_ORDER_QUANTITY));
    // A negative number would turn into a huge unsigned quantity, so it becomes 0, which OnOK
    // refuses.
    values.quantity = q > 0 ? std::uint32_t(q) : 0;
    values.price =
        static_cast<float>(platform::ReadNumber(GetDlgItemText(res::IDC_VESK_ORDER_PRICE)));
    values.side = IsDlgButtonChecked(res::IDC_VESK_ORDER_BUY)    ? 0
                  : IsDlgButtonChecked(res::IDC_VESK_ORDER_SELL) ? 1
                                                                 : -1;
    values.priceType = IsDlgButtonChecked(res::IDC_VESK_ORDER_MARKET) ? PriceType::Market
                       : IsDlgButtonChecked(res::IDC_VESK_ORDER_STOP) ? PriceType::StopLoss
                                                                      : PriceType::Limit;
    values.dateMode = IsDlgButtonChecked(res::IDC_VESK_ORDER_OPEN)    ? DateMode::Open
                      : IsDlgButtonChecked(res::IDC_VESK_ORDER_OTHER) ? DateMode::Other
                                                                      : DateMode::Today;
    if (auto* date = qobject_cast<QDateEdit*>(GetDlgItem(res::IDC_VESK_ORDER_DATE)))
        values.dateLimit = {date->date().year(), date->date().month(), date->date().day()};
    values.sameDay = IsDlgButtonChecked(res::IDC_VESK_ORDER_SAME_DAY) != 0;
    values.t1 = IsDlgButtonChecked(res::IDC_VESK_ORDER_T1) != 0;
    values.shortFlag = IsDlgButtonChecked(res::IDC_VESK_ORDER_SHORT) != 0;
    // A ticked box counts only if it was not hidden, as OnInitDialog does when private orders are
    // not offered. isHidden tells this about the box itself, whether or not the form is on screen.
    values.privateFlag = IsDlgButtonChecked(res::IDC_VESK_ORDER_PRIVATE) != 0 &&
                         GetDlgItem(res::IDC_VESK_ORDER_PRIVATE) &&
                         !GetDlgItem(res::IDC_VESK_ORDER_PRIVATE)->isHidden();
    // These ids are -1 and their names empty when nothing is selected.
    values.custodianId = ItemData(res::IDC_VESK_ORDER_CUSTODIAN);
    values.custodianName = ItemText(res::IDC_VESK_ORDER_CUSTODIAN);
    values.ruleId = ItemData(res::IDC_VESK_ORDER_RULE);
    values.ruleName = ItemText(res::IDC_VESK_ORDER_RULE);
    values.channelId = ItemData(res::IDC_VESK_ORDER_CHANNEL);
    values.channelName = ItemText(res::IDC_VESK_ORDER_CHANNEL);
    values.blockLimit = platform::ReadLong(GetDlgItemText(res::IDC_VESK_ORDER_BLOCK));
}

// Reports to the orders view, with the form itself as the second parameter: 1 for a new order, 2
// for a modification, 100 for a trade, and 0 when the form is cancelled or finished. Without an
// orders view nothing is sent.
void VeskOrder::Done(int code) {
    if (ordersView)
        ordersView->SendMessage(WmVeskOrderDone, pg::WPARAM(code), pg::LPARAM(this));
}

void VeskOrder::Close(bool destroy) {
    hide();
    // The flag keeps a second call from revoking the drop target again. deleteLater leaves the
    // object alive until control returns to the event loop, so the method that called Close can
    // still finish.
    if (destroy && !m_closing) {
        m_closing = true;
        if (m_dropRegistered)
            m_drop.Revoke();
        deleteLater();
    }
}

// Without an orders view the form is only hidden and lives on.
void VeskOrder::OnCancel() {
    Done(0);
    Close(ordersView != nullptr);
}

// Each failed check shows its message and returns with the form still open and nothing sent, so
// the user can correct the entry and press OK again.
void VeskOrder::OnOK() {
    if (!ordersView) {
        hide();
        return;
    }
    ReadForm();
    const std::string priceCaption = "Please check Limit Price";
    // A market order has no price to check. For the others a negative price is refused, while zero
    // passes if the user agrees.
    if (values.priceType != PriceType::Market) {
        if (values.price < 0) {
            BrokerBox("Limit Price should be a positive number", priceCaption, pg::MB_ICONHAND);
            return;
        }
        if (values.price == 0 && BrokerBox("Limit Price is zero!! Continue?", priceCaption,
                                           pg::MB_YESNO | pg::MB_ICONHAND) != pg::IDYES)
            return;
    }
    if (values.side < 0) {
        BrokerBox("Pick Order Type Please", "Error", pg::MB_ICONHAND);
        return;
    }
    if (values.quantity == 0) {
        BrokerBox("Quantity not valid", "Error", pg::MB_ICONHAND);
        return;
    }
    // A rule that is not a block rule forces the limit to 0, so a number left in the hidden field
    // does not travel with the order. A block rule needs a limit above 0.
    if (m_rulesShown) {
        const int rule = ItemData(res::IDC_VESK_ORDER_RULE);
        const bool block = rule >= 0 && BlockRuleList().find("," + std::to_string(rule) + ",") !=
                                            std::string::npos;
        if (!block)
            values.blockLimit = 0;
        else if (values.blockLimit <= 0) {
            BrokerBox("Invalid Block Limit", "Error", pg::MB_ICONHAND);
            return;
        }
    }
    if (ItemText(res::IDC_VESK_ORDER_SYMBOL).empty()) {
        BrokerBox("Pick Stock Please", "Error", pg::MB_ICONHAND);
        return;
    }
    // The symbol is taken from the combo once more, so the order carries what the user sees there.
    m_symbolId = ItemText(res::IDC_VESK_ORDER_SYMBOL);
    values.symbolId = m_symbolId;
    values.accountId = accountId;
    values.newOrder = m_newOrder != 0;
    values.replyAwaited = m_replyAwaited;
    values.sequence = m_sequence;
    values.sameDayAllowed = sameDayAllowed != 0;
    values.t1Enabled = m_t1Enabled;
    values.rulesShown = m_rulesShown != 0;
    values.language = InterfaceLanguage();
    // For a short order the form is passed as owner, so the question can be drawn on the same
    // patterned background.
    if (BrokerBox(ConfirmationText(values, Texts()), "Please Confirm",
                  pg::MB_YESNO | pg::MB_ICONQUESTION,
                  values.shortFlag ? static_cast<BackgroundProvider*>(this) : nullptr) != pg::IDYES)
        return;
    // Built before Done, because Done hands this form to the orders view and the line must be
    // complete by then.
    m_orderLine = BuildOrderLine(values);
    Done(m_newOrder ? 1 : 2);
    // The form is only hidden here: OnBrokerReply needs it alive to close it or to show it again
    // with the same entries.
    if (m_replyAwaited) {
        focusNextChild();
        hide();
        return;
    }
    Close(true);
}

// Handles the server's answer to the order sent by OnOK. Success shows the message if there is
// one, reports 0 to the orders view and destroys the form.
void VeskOrder::OnBrokerReply(const std::string& text) {
    const ReplyOutcome r = JudgeReply(m_newOrder != 0, text);
    const std::string caption = windowTitle().toStdString();
    if (r.success) {
        if (!r.message.empty())
            BrokerBox(r.message, caption, pg::MB_ICONASTERISK);
        Done(0);
        Close(true);
        return;
    }
    // A refused order comes back to the front before the message, with its entries intact, so it
    // can be corrected and sent again under the same sequence number.
    show();
    raise();
    activateWindow();
    BrokerBox(r.message, caption, pg::MB_ICONHAND);
}

// One line that names the order, for instance "New Order For (123): Buy 500 ABC" for an account
// without a customer name. An empty side text is left out together with its blank.
std::string VeskOrder::SentSummary() const {
    std::string side = SideText(values, Texts());
    // The caption ends in a blank when the account has no customer name.
    return std::string(platform::TrimBlanksRight(windowTitle().toStdString())) + ": " +
           (side.empty() ? "" : side + " ") + platform::FormatC("%u ", values.quantity) +
           values.symbolId;
}

// Passes the entries on as they stand: neither OnOK's checks nor its confirmation run, and the
// form stays open.
void VeskOrder::OnTrade() {
    ReadForm();
    Done(100);
}

void VeskOrder::OnPurchasePower() {
    if (!ordersView)
        return;
    std::string text;
    // For a customer outside manager mode all rows are read and those of the customer kept, which
    // may span several accounts. Otherwise only the form's account is asked for.
    if (!customerId.empty() && !managerMode) {
        for (const auto& row : Rows("Select CurCode, Value, AccountID from PPower", 3))
            if (PowerRowOfCustomer(row[2], customerId))
                text += PurchasePowerLine(ReadBrokerNumber(row[1]), row[0]) + "\r\n";
    } else {
        for (const auto& row : Rows("Select CurCode, Value from PPower where AccountID = '" +
                                        platform::DoubleQuotes(accountId) + "'",
                                    2))
            text += PurchasePowerLine(ReadBrokerNumber(row[1]), row[0]) + "\r\n";
    }
    BrokerBox(text, "Purchase Power", pg::MB_ICONASTERISK);
}

pg::LRESULT VeskOrder::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    // Only 1 means that the link is up; any other value locks OK until the next state arrives.
    if (msg == WmVeskState) {
        linkUp = w == 1 ? 1 : 0;
        Refresh();
        return 0;
    }
    if (msg == res::WmSymbolsDropped) {
        const auto* text = reinterpret_cast<const std::string*>(l);
        if (!text)
            return 0;
        // With 1 the holding is still being dragged: the answer only says whether this account can
        // take it, and nothing on the form changes. Any other value is the drop itself.
        if (w == 1)
            return HoldingOfAccount(*text, accountId) ? pg::DROPEFFECT_COPY : pg::DROPEFFECT_NONE;
        std::string symbol;
        int custodian = 0;
        SplitDroppedHolding(*text, symbol, custodian);
        // The custodian changes only if the text has a '|' part and a number other than 0, so a
        // plain symbol leaves the selection alone. A custodian the combo lacks clears it.
        if (custodian != 0 && text->find('|') != std::string::npos)
            SelectItemData(res::IDC_VESK_ORDER_CUSTODIAN, custodian);
        if (!symbol.empty())
            ChooseSymbol(symbol);
        return 0;
    }
    // The base class handles the message first and its result is what is returned; the cases below
    // only add to it.
    const pg::LRESULT result = TD1::WindowProc(msg, w, l);
    if (msg == pg::WM_COMMAND) {
        // WM_COMMAND carries the control's id in the low word and the notification code in the
        // high word.
        const int id = int(w & 0xFFFF);
        const int code = int((w >> 16) & 0xFFFF);
        switch (id) {
        case res::IDC_VESK_ORDER_BUY:
        case res::IDC_VESK_ORDER_SELL:
        case res::IDC_VESK_ORDER_MARKET:
        case res::IDC_VESK_ORDER_LIMIT:
        case res::IDC_VESK_ORDER_STOP:
        case res::IDC_VESK_ORDER_TODAY:
        case res::IDC_VESK_ORDER_OTHER:
        case res::IDC_VESK_ORDER_OPEN:
            ReadForm();
            Refresh();
            break;
        case res::IDC_VESK_ORDER_SAME_DAY:
        case res::IDC_VESK_ORDER_T1:
            // With T+1 on offer the two boxes exclude each other: ticking one unticks and locks
            // the other, and unticking it unlocks the other. This comes before ReadForm, so
            // `values` does not pick up both.
            if (m_t1Enabled && IsDlgButtonChecked(id)) {
                const int other = id == res::IDC_VESK_ORDER_SAME_DAY ? res::IDC_VESK_ORDER_T1
                                                                     : res::IDC_VESK_ORDER_SAME_DAY;
                CheckDlgButton(other, 0);
                EnableControl(other, false);
            } else if (m_t1Enabled) {
                EnableControl(id == res::IDC_VESK_ORDER_SAME_DAY ? res::IDC_VESK_ORDER_T1
                                                                 : res::IDC_VESK_ORDER_SAME_DAY,
                              true);
            }
            ReadForm();
            Refresh();
            break;
        case res::IDC_VESK_ORDER_SHORT:
            ReadForm();
            // A short order names no custodian, so the choice is cleared and locked. ReadForm ran
            // before that, but OnOK reads the form again and then finds -1.
            if (values.shortFlag) {
                SelectItemData(res::IDC_VESK_ORDER_CUSTODIAN, -1);
                EnableControl(res::IDC_VESK_ORDER_CUSTODIAN, false);
            } else {
                // Unticking brings back the preset custodian; without a preset the user has to
                // choose again.
                if (custodianId > 0)
                    SelectItemData(res::IDC_VESK_ORDER_CUSTODIAN, custodianId);
                EnableControl(res::IDC_VESK_ORDER_CUSTODIAN, true);
            }
            Refresh();
            break;
        case res::IDC_VESK_ORDER_SYMBOL:
            // The combo sends other notifications too; only a changed selection reads the stock's
            // name and figures again, and the same goes for the rule below.
            if (code == pg::CBN_SELCHANGE)
                ChooseSymbol(ItemText(res::IDC_VESK_ORDER_SYMBOL));
            break;
        case res::IDC_VESK_ORDER_RULE:
            if (code == pg::CBN_SELCHANGE)
                UpdateBlockLimit();
            break;
        case res::IDC_VESK_ORDER_TRADE:
            OnTrade();
            break;
        case res::IDC_VESK_ORDER_POWER:
            OnPurchasePower();
            break;
        default:
            break;
        }
    }
    return result;
}

// ---- OrderVia ----

OrderVia::OrderVia(QWidget* parent) : pg::Dialog(res::IDD_ORDER_VIA, parent) {}

// Offers the channels under their names in the interface language, sorted by that name. The row
// marked "1" is preselected, the last one if several are.
bool OrderVia::OnInitDialog() {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_ORDER_VIA_COMBO));
    if (!combo)
        return true;
    const char* name = Arabic() ? "Name_Arab" : "Name_Eng";
    for (const auto& row : Rows(
             platform::FormatC("Select ID, %s, DefValue from VeskOrderVia order by %s", name, name),
             3)) {
        combo->addItem(QString::fromStdString(row[1]), platform::ReadLong(row[0]));
        if (std::string(platform::TrimBlanks(row[2])) == "1")
            combo->setCurrentIndex(combo->count() - 1);
    }
    return true;
}

void OrderVia::OnOK() {
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(res::IDC_ORDER_VIA_COMBO));
    // Read before the base class ends the dialog. -1 means that nothing was selected.
    channel = combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : -1;
    pg::Dialog::OnOK();
}

void SetOrderViaRunner(OrderViaRunner runner) {
    ViaRunner() = std::move(runner);
}

bool HasOrderViaRunner() {
    return bool(ViaRunner());
}

// Gives the channel for an order line, or -1 when the user cancels. An installed runner answers
// instead of the dialog, and its result is returned unchanged.
int AskOrderChannel(QWidget* parent) {
    if (ViaRunner())
        return ViaRunner()();
    OrderVia dialog(parent);
    if (dialog.DoModal() != pg::IDOK)
        return -1;
    // A dialog without channels gives none: the line then carries the first.
    return dialog.channel < 0 ? 1 : dialog.channel;
}

} // namespace olbem
