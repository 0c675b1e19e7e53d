/*
 * Puts a broker logon's data into grids: orders, stock holdings, accounts and a manager's orders,
 * with the dialog that searches accounts. The first three views hold a plain VeskCon pointer,
 * received through Bind or a WmViewLink message, register with that logon and take themselves off
 * it when destroyed. In the orders view, menu commands and finished VeskOrder forms end as text
 * lines passed to the logon, and the view keeps its open forms in m_openForms. Filters may arrive
 * before a grid has its layout, so the base class remembers them until InitialUpdate loads one.
 * Row colours come from record fields that are cached only until the next paint.
 */
#include "workstation/trading/BrokerViews.h"

#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Number.h"
#include "platform/core/OleDate.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "recordsets/queries/ARset.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/trading/TradingHost.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/SplitFrm.h"
#include "workstation/views/SplitPanes.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// An account's view keeps its logon, customer and title; an officer's view names the customer.
template <class View>
void BindAccount(View& view, VeskCon*& held, VeskCon* logon, const std::string& customer,
                 const std::string& filter, const std::string& title) {
    // The reference lets the helper set the view's own logon pointer. The title argument is really
    // the account id: it is stored in accountId, and the visible title is composed from it
    // afterwards. The filter goes last, once the fields describe the new account.
    held = logon;
    view.customerId = customer;
    view.accountId = title;
    view.showCustomerName = logon && !logon->OfficerId().empty() ? 1 : 0;
    view.SetViewFilter(filter);
}

// HoldingPayloads writes these two formats and VeskOrders::DropSymbols reads them, so source and
// target must keep using the same names.
constexpr const char* kHoldingFormat = "_VeskStock";
constexpr const char* kSymbolsFormat = "CnumCucode";
// Either bit in a view definition's viewFlags is enough to stop BeginDrag.
constexpr int kNoDragFlags = 0x04 | 0x08;

std::uint32_t Format(const char* name) {
    return pg::RegisterClipboardFormat(name);
}

COLORREF Ref(const Rgb& c) {
    // COLORREF keeps red in the lowest byte: r 255, g 128, b 0 gives 255 + 128 * 256 = 33023, or
    // 0x0080FF.
    return COLORREF(c.r | (c.g << 8) | (c.b << 16));
}

platform::Language InterfaceLanguage() {
    return HostLanguage();
}

std::string Trim(const std::string& s) {
    return std::string(platform::TrimBlanks(s));
}

// "(%s) %s" with the account's customer name, when the account id is a number.
std::string AccountTitle(const std::string& accountId, bool withName, platform::Language language) {
    // The id goes into the SQL unquoted, hence the digits test before the query. If the name is
    // not wanted, the query fails or no row is found, the name stays empty and the result ends in
    // a blank, as in "(1042) ".
    std::string name;
    if (withName && platform::IsAllDigits(accountId)) {
        kelmora::ARset rs;
        const char* column =
            platform::IsArabic(language) ? "CustomerName_Arab" : "CustomerName_Eng";
        if (rs.Open(platform::FormatC("Select %s from VeskAccounts where AccountID = %s", column,
                                      accountId.c_str())
                        .c_str()) &&
            rs.GetCount() > 0)
            rs.GetFieldValue(0, 0, name);
    }
    return "(" + accountId + ") " + name;
}

// A title's head in the interface language, then the account.
std::string ViewTitle(int head, const char* english, const std::string& accountId, bool withName,
                      platform::Language language) {
    // The English text serves when the resource string cannot be loaded. With head "Orders of" and
    // account 1042 the title starts "Orders of (1042) ".
    return pg::Resources::LoadStringOr(head, english) + ' ' +
           AccountTitle(accountId, withName, language);
}

OrderDate Today() {
    const platform::OleDate d = HostServerDate();
    return {d.GetYear(), d.GetMonth(), d.GetDay()};
}

AccountSearchRunner& SearchRunner() {
    // One runner is shared by the setter, the query and RunSearch. As a function-local static it
    // is built on first use, so the order of static initialisation does not matter, and the
    // returned reference lets the setter assign to it.
    static AccountSearchRunner r;
    return r;
}

bool RunSearch(float version, const std::string& restriction, std::string& where) {
    // An installed runner replaces the dialog entirely. Otherwise the dialog runs modally and the
    // caller's text is written only after OK; on cancel it stays untouched and the result is
    // false.
    if (SearchRunner())
        return SearchRunner()(version, restriction, where);
    VeskSearch dialog;
    dialog.serverVersion = version;
    dialog.managerRestriction = restriction;
    if (dialog.DoModal() != pg::IDOK)
        return false;
    where = dialog.whereText;
    return true;
}

} // namespace

// ---- BrokerGridView ----

BrokerGridView::BrokerGridView(const char* layout, QWidget* parent)
    : GridView(parent), m_layout(layout) {
    // The host's function may be unset, and calling an empty std::function throws, so it is tested
    // first; a nullopt answer leaves the language as it is. A call made in this constructor does
    // not reach the overrides of derived views, whose members do not exist yet.
    const TradingHost& host = GetTradingHost();
    if (auto language = host.interfaceLanguage ? host.interfaceLanguage() : std::nullopt)
        SetLanguage(*language);
}

void BrokerGridView::InitialUpdate() {
    GridView::InitialUpdate();
    // A view that came without columns takes its layout from the data folder.
    if (!Core().Definition().columns.empty())
        return;
    // The layout comes from the frame's services first. Missing services and an empty answer are
    // treated alike and lead to the data folder below.
    GridActionServices* s = GetGridActionServices();
    std::vector<std::uint8_t> bytes = s ? s->ReadLayout(m_layout) : std::vector<std::uint8_t>{};
    if (bytes.empty()) {
        // Without the frame's services the data folder is read here.
        const auto file =
            platform::PathMap::Resolve("c:\\Qeb\\" + m_layout, platform::PathMap::Origin::Outside);
        if (file && std::filesystem::is_regular_file(*file)) {
            std::ifstream in(*file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // With no bytes, or bytes that do not parse, the view stays as it is, and a remembered filter
    // keeps waiting in m_filter.
    if (bytes.empty() || !LoadDefinition(bytes))
        return;
    // The loaded definition may bring a filter of its own. One set earlier through SetViewFilter
    // wins, and it must be in place before the view is attached again.
    if (m_hasFilter)
        Core().Definition().filter = m_filter;
    // The layout's frame place and caption too.
    ReattachView();
    // Loading a layout is no edit by the user, so the document must not count as changed.
    if (pg::Document* doc = GetDocument())
        doc->SetModifiedFlag(false);
}

bool BrokerGridView::OpenQuery() {
    // Column positions may differ after a new query, so the name cache is emptied whether or not
    // opening succeeded. This has to happen before ColumnsChanged, because VeskOrders looks up its
    // OrderID column there and would otherwise get the old position.
    const bool opened = GridView::OpenQuery();
    m_columns.clear();
    ColumnsChanged();
    return opened;
}

int BrokerGridView::ColumnOf(const std::string& field) const {
    // Answers are remembered until the next OpenQuery, including -1 for a field that no column
    // shows, so a missing field costs one scan only. The scan ignores ASCII case and takes the
    // first match.
    if (auto it = m_columns.find(field); it != m_columns.end())
        return it->second;
    int found = -1;
    for (int c = 0; c < Core().ColumnCount(); ++c)
        if (platform::EqualsAsciiNoCase(GetColumnField(c), field)) {
            found = c;
            break;
        }
    m_columns[field] = found;
    return found;
}

std::string BrokerGridView::Cell(int row, const std::string& field) const {
    // The record's own text: a shown cell is formatted ("1,500" under "%.0lf" reads 1).
    std::string text;
    // The result of FieldText is not checked: if it writes nothing, the caller gets an empty
    // string.
    Core().FieldText(row, field, text);
    return text;
}

void BrokerGridView::SetViewFilter(const std::string& filter) {
    // The filter is remembered in any case. Without columns it is only noted in the definition,
    // and InitialUpdate puts it back after loading a layout; with columns it is applied at once.
    // The modified flag is then cleared, since a filter set by the program is not a change to
    // save.
    m_filter = filter;
    m_hasFilter = true;
    if (Core().Definition().columns.empty()) {
        Core().Definition().filter = filter;
        return;
    }
    SetFilter(filter);
    if (pg::Document* doc = GetDocument())
        doc->SetModifiedFlag(false);
}

void BrokerGridView::SetTitle(const std::string& title) {
    // The title is already in one language, so both halves of the caption, left and right of the
    // bar, carry the same text.
    SetCaptionText(title + "|" + title, InterfaceLanguage());
}

pg::HMENU BrokerGridView::CopyPopup(int position) {
    // The loaded menu is local and ends with this method, so the popup is cloned before a handle
    // is made from it. The handle passes to the caller; 0 means that the resource or the submenu
    // at that position is missing.
    std::optional<pg::Menu> base = pg::Resources::LoadMenu(res::IDR_MENU1);
    if (!base)
        return 0;
    pg::Menu* popup = base->GetSubMenu(position);
    return popup ? pg::CreateMenuFrom(popup->Clone()) : 0;
}

void BrokerGridView::BringFrameToFront() {
    // Activation needs a main MDI frame; a child frame without one is still shown and raised.
    pg::MDIChildWnd* frame = ParentFrame();
    if (!frame)
        return;
    if (pg::MDIFrameWnd* main = frame->GetMDIFrame())
        main->MDIActivate(frame);
    frame->show();
    frame->raise();
}

int BrokerGridView::SelectRowAt(const QPoint& screen) {
    // HitTest works in viewport coordinates, hence the mapping from the screen. A negative row
    // means the point is on no record, and the selection then stays as it was.
    const int row = List().HitTest(List().viewport()->mapFromGlobal(screen));
    if (row >= 0)
        SelectRecord(row);
    return row;
}

void BrokerGridView::TrackRowMenu(const QPoint& screen,
                                  const std::function<pg::HMENU(int row)>& build) {
    // The row is selected before the menu is built, because the commands behind it act on the
    // first selected row rather than on the mouse position. The builder may receive a negative
    // row, for a click beside the records, and may return 0, in which case nothing is shown.
    if (HeaderHitTest(screen))
        return;
    const int row = SelectRowAt(screen);
    pg::CMenu menu;
    if (!menu.Attach(build(row)))
        return;
    TrackGMenuPopup(&menu, pg::TPM_RIGHTBUTTON, screen.x(), screen.y(), this);
}

// ---- VeskOrders ----

VeskOrders::VeskOrders(QWidget* parent) : BrokerLinkedView("VeskOrders.sav", parent) {
    setObjectName("VeskOrders");
    // Paint events of the viewport pass through eventFilter, which is how the cached row facts are
    // dropped in time.
    List().viewport()->installEventFilter(this);
    AddCommand(res::ID_MAIN_VESKORDER, [this] { OnNewOrder(); });
    AddCommand(res::ID_MAIN_CANCELVESKORDER, [this] { OnCancelOrder(); });
    AddCommand(res::ID_MAIN_MODIFYVESKORDER, [this] { OnModifyOrder(); });
    AddCommand(res::ID_VESKORDERS_PRIVATE, [this] { SetPrivateFlag(); });
    // Makes an update handler that needs a logon and a selected row; with needsOpen the order in
    // that row must also be changeable. The private flag below has no such condition, so it stays
    // available for orders that can no longer be changed.
    auto rowUpdate = [this](bool needsOpen) {
        return [this, needsOpen](pg::CmdUI& ui) {
            const int row = FirstSelectedRow();
            ui.Enable(m_logon && row >= 0 && (!needsOpen || IsChangeable(RowAt(row))));
        };
    };
    AddUpdate(res::ID_MAIN_VESKORDER, [this](pg::CmdUI& ui) { ui.Enable(m_logon != nullptr); });
    AddUpdate(res::ID_MAIN_CANCELVESKORDER, rowUpdate(true));
    AddUpdate(res::ID_MAIN_MODIFYVESKORDER, rowUpdate(true));
    AddUpdate(res::ID_VESKORDERS_PRIVATE, [this](pg::CmdUI& ui) {
        const int row = FirstSelectedRow();
        ui.Enable(m_logon && row >= 0);
        ui.SetCheck(row >= 0 && IsPrivateText(RowAt(row).privateText) ? 1 : 0);
    });
}

VeskOrders::~VeskOrders() {
    // The forms go with their view; none sends to it afterwards.
    for (VeskOrder* form : m_openForms) {
        // The back pointer is cleared first so that the form no longer knows the view that is
        // going. deleteLater leaves the deletion to the event loop, so a form that is still
        // handling an event is not destroyed under it.
        form->ordersView = nullptr;
        form->hide();
        form->deleteLater();
    }
    m_openForms.clear();
    // Another orders view may have taken this place at the logon in the meantime, so the link is
    // cleared only if it still points here.
    if (m_logon && m_logon->View(BrokerViewKind::Orders) == this)
        m_logon->LinkView(BrokerViewKind::Orders, nullptr);
}

bool VeskOrders::eventFilter(QObject* watched, QEvent* e) {
    // Records may change between two paints, so row facts live for one paint only. The event is
    // not consumed: it goes on to the base class, which lets the painting happen.
    if (e->type() == QEvent::Paint && watched == List().viewport())
        ForgetRowFacts();
    return GridView::eventFilter(watched, e);
}

void VeskOrders::ColumnsChanged() {
    // The OrderID column is looked up once per query, because GetCellStyle compares against it for
    // each cell it colours.
    ForgetRowFacts();
    m_orderIdColumn = ColumnOf("OrderID");
}

void VeskOrders::Bind(VeskCon* logon, const std::string& customer, const std::string& filter,
                      const std::string& title) {
    // The account fields must be set first, since UpdateTitle builds the caption from them.
    BindAccount(*this, m_logon, logon, customer, filter, title);
    UpdateTitle();
}

void VeskOrders::UpdateTitle() {
    // While the broker is silent a note is added, as in "Orders of (1042) Name (no answer)". A
    // title without a name ends in a blank, so it is trimmed first to avoid a double one.
    std::string title = ViewTitle(res::IDS_VESK_ORDERS_OF, "Orders of", accountId,
                                  showCustomerName != 0, Language());
    if (m_silent)
        title = std::string(platform::TrimBlanksRight(title)) + " (" +
                pg::Resources::LoadStringOr(res::IDS_VESK_NO_ANSWER, "no answer") + ")";
    SetTitle(title);
}

void VeskOrders::SetLanguage(platform::Language language) {
    BrokerGridView::SetLanguage(language);
    if (m_logon)
        UpdateTitle();
}

void VeskOrders::OnSilence(bool silent) {
    // The state is kept even without a logon, so a title composed later still shows it.
    m_silent = silent;
    if (m_logon)
        UpdateTitle();
}

void VeskOrders::SetPrivileges(const std::string& privileges) {
    // NewForm copies these values into each form it makes, so a later change affects new forms and
    // not those already open.
    const OrderPrivileges p = ParsePrivileges(privileges);
    custodianId = p.custodianId;
    sameDayAllowed = p.sameDayAllowed;
    custodianChangeable = p.custodianChangeable;
    shortAllowed = p.shortAllowed;
    tradeAllowed = p.tradeAllowed;
}

void VeskOrders::OnLinkState(int state) {
    // The change must be detected before linkUp is overwritten. Only the step from down to up
    // counts: after states 0, 1, 1 the report runs once, on the first 1.
    const bool back = state == 1 && !linkUp;
    linkUp = state == 1 ? 1 : 0;
    // The state is posted, so the forms handle it after this call has returned.
    for (VeskOrder* form : m_openForms)
        form->PostMessage(WmVeskState, pg::WPARAM(state), 0);
    if (back)
        ReportUnanswered();
}

void VeskOrders::ReportUnanswered() {
    // The forms keep waiting for their replies; the user learns that an order may not be
    // booked and sees the rows as they are now.
    std::vector<const VeskOrder*> waiting;
    for (const VeskOrder* form : m_openForms)
        if (form->AwaitsReply())
            waiting.push_back(form);
    if (waiting.empty())
        return;
    // The container of open forms says nothing about when orders were sent, so they are listed by
    // sequence number, lowest first.
    std::sort(waiting.begin(), waiting.end(),
              [](const VeskOrder* a, const VeskOrder* b) { return a->Sequence() < b->Sequence(); });
    std::string text = pg::Resources::LoadStringOr(
        res::IDS_VESK_NO_REPLY, "The link was lost before the broker answered these orders. "
                                "The orders view, refreshed, shows whether each was booked:");
    for (const VeskOrder* form : waiting)
        text += "\r\n" + form->SentSummary();
    Requery();
    // The text is captured by value because the forms it describes may be gone when the box
    // appears, and the guarded pointer turns null if the view is destroyed before then.
    QPointer<VeskOrders> self(this);
    // Not inside the logon's dispatch: the box waits for the user.
    QMetaObject::invokeMethod(
        this,
        [self, text] {
            if (self)
                BrokerBox(text, "System Message", pg::MB_ICONEXCLAMATION);
        },
        Qt::QueuedConnection);
}

void VeskOrders::Send(const std::string& line) {
    // Text here is UTF-8, while the line goes out in Windows code page 1256. Without a logon the
    // line is dropped silently.
    if (m_logon)
        m_logon->Send(platform::ToCp1256(line));
}

OrderRow VeskOrders::RowAt(int row) const {
    OrderRow r;
    // A negative row gives a row of empty defaults, so callers may pass the result of
    // FirstSelectedRow but have to check it if the difference matters. Values are raw record text,
    // neither trimmed nor converted.
    if (row < 0)
        return r;
    r.orderId = Cell(row, "OrderID");
    r.orderType = Cell(row, "OrderType");
    r.orderStatus = Cell(row, "OrderStatus");
    r.quantity = Cell(row, "Quantity");
    r.symbolId = Cell(row, "SymbolID");
    r.priceLimit = Cell(row, "PriceLimit");
    r.custodianId = Cell(row, "CustodianID");
    r.stopLossLimit = Cell(row, "StopLossLimit");
    r.dateLimit = Cell(row, "DateLimit");
    r.sameDay = Cell(row, "SameDay");
    r.t1Flag = Cell(row, "T1Flag");
    r.shortFlag = Cell(row, "ShortFlag");
    r.privateText = Cell(row, "Private");
    r.completed = Cell(row, "Completed");
    r.accountId = Cell(row, "AccountID");
    return r;
}

VeskOrder* VeskOrders::NewForm() {
    // The form has no parent widget, so its entry in m_openForms is what ties it to this view: the
    // destructor closes the forms found there, and OnOrderDialogDone accepts messages from those
    // alone. Privileges, link state and server version are copied as they stand now.
    auto* form = new VeskOrder(nullptr);
    m_openForms.insert(form);
    form->accountId = accountId;
    form->customerId = customerId;
    form->ordersView = this;
    form->custodianId = custodianId;
    form->sameDayAllowed = sameDayAllowed;
    form->custodianChangeable = custodianChangeable;
    form->managerMode = managerMode;
    form->linkUp = linkUp;
    form->serverVersion = m_logon ? m_logon->ServerVersion() : 0.0f;
    form->shortAllowed = shortAllowed;
    form->tradeAllowed = tradeAllowed;
    return form;
}

void VeskOrders::OnNewOrder() {
    if (!m_logon)
        return;
    VeskOrder* form = NewForm();
    const int row = FirstSelectedRow();
    // The selected order's custodian replaces the default one from the privileges. It has to be
    // set before Create, so the window starts with it.
    if (row >= 0)
        form->custodianId = platform::ReadLong(RowAt(row).custodianId);
    if (form->Create())
        form->show();
}

void VeskOrders::OnModifyOrder() {
    const int row = FirstSelectedRow();
    if (!m_logon || row < 0)
        return;
    // Only logon and selection are checked here; whether the order is changeable is tested by the
    // command's update handler, the popup menu and the double click. The entry's custodian
    // replaces the default from NewForm, and both are set before Create.
    const OrderRow r = RowAt(row);
    VeskOrder* form = NewForm();
    const OrderEntry entry = EntryFromRow(r, Today());
    form->values = entry;
    form->custodianId = entry.custodianId;
    if (form->Create())
        form->show();
}

void VeskOrders::SendForSelected(
    const std::function<std::string(const OrderRow&, int channel)>& make) {
    const int row = FirstSelectedRow();
    if (!m_logon || row < 0)
        return;
    // Outside manager mode the channel stays -1 and is passed on as such. In manager mode the user
    // is asked, and a negative answer means that nothing is sent.
    int channel = -1;
    if (managerMode) {
        channel = AskOrderChannel(this);
        if (channel < 0)
            return;
    }
    Send(make(RowAt(row), channel));
}

void VeskOrders::OnCancelOrder() {
    SendForSelected([](const OrderRow& row, int channel) { return CancelLine(row, channel); });
}

void VeskOrders::SetPrivateFlag() {
    SendForSelected([this](const OrderRow& row, int channel) {
        return PrivateLine(row, InterfaceLanguage(), channel);
    });
}

int VeskOrders::OnOrderDialogDone(int code, VeskOrder* form) {
    // The pointer arrives in a message, so it is looked up among the open forms before it is used;
    // one that is unknown or already released is ignored.
    if (!form || !m_openForms.count(form))
        return 0;
    // Code 100 sends a trade and codes 1 and 2 send the order; code 0 sends nothing and only
    // releases the form. For example, code 1 with a reply awaited sends the line and keeps the
    // form registered, while code 1 without one sends it and forgets the form.
    if (code == 100)
        Send(TradeLine(form->values.orderId, form->values.quantity, form->values.price));
    else if (code == 1 || code == 2)
        Send(form->OrderLine());
    // A form that waits for its reply stays known, so that the view still closes it; a
    // trade leaves the form open.
    if (code == 0 || ((code == 1 || code == 2) && !form->ReplyAwaited()))
        m_openForms.erase(form);
    return 0;
}

pg::HMENU VeskOrders::BuildOrdersMenu(int row) {
    if (!m_logon)
        return 0;
    const pg::HMENU menu = CopyPopup(kPopupOrders);
    if (menu == 0)
        return 0;
    // When the logon's server version does not offer the private flag, its item is removed. If
    // that leaves a separator, whose id is 0, at the end of the menu, the separator goes too.
    if (!PrivateOffered(m_logon->ServerVersion())) {
        pg::DeleteMenu(menu, res::ID_VESKORDERS_PRIVATE, 0);
        const int last = pg::GetMenuItemCount(menu) - 1;
        if (last >= 0 && pg::GetMenuItemID(menu, last) == 0)
            pg::DeleteMenu(menu, std::uint32_t(last), pg::MF_BYPOSITION);
    }
    // The row may be negative when the click hit no record. RowAt then returns empty values, and
    // the tests on row keep the row commands grey.
    const OrderRow r = RowAt(row);
    const bool open = row >= 0 && IsChangeable(r);
    for (std::uint32_t id : {res::ID_MAIN_CANCELVESKORDER, res::ID_MAIN_MODIFYVESKORDER})
        pg::EnableMenuItem(menu, id, open ? pg::MF_ENABLED : pg::MF_GRAYED);
    pg::EnableMenuItem(menu, res::ID_VESKORDERS_PRIVATE, row >= 0 ? pg::MF_ENABLED : pg::MF_GRAYED);
    if (row >= 0 && IsPrivateText(r.privateText))
        pg::CheckMenuItem(menu, res::ID_VESKORDERS_PRIVATE, pg::MF_CHECKED);
    return menu;
}

void VeskOrders::contextMenuEvent(QContextMenuEvent* e) {
    if (m_logon)
        TrackRowMenu(e->globalPos(), [this](int row) { return BuildOrdersMenu(row); });
}

int VeskOrders::GetCellStyle(int row, int column, CellStyle& style) {
    // Cells of one row are usually asked for one after another, so the facts and both colours are
    // worked out for the first cell and reused until the row changes or a paint begins.
    if (row != m_factsRow) {
        // The fields' ordinals once a paint: their names cost more to look up than to read.
        if (m_factOrdinals.empty()) {
            // The row's own fields: a layout may show the type and state by name instead.
            for (const char* field :
                 {"OrderType", "OrderStatus", "Completed", "ShortFlag", "Private"})
                m_factOrdinals.push_back(Core().FieldOrdinal(field));
        }
        // The texts come back in the order of the field list above, and OrderRowFacts::Of takes
        // them by position. A field added or moved there must be moved here as well.
        Core().FieldTexts(row, m_factOrdinals, m_factTexts);
        m_facts = OrderRowFacts::Of(m_factTexts[0], m_factTexts[1], m_factTexts[2], m_factTexts[3],
                                    m_factTexts[4]);
        // The second argument picks the colour of the order id cell; the rest of the row uses the
        // other one.
        m_rowColour = Ref(OrdersRowColour(m_facts, false));
        m_orderIdColour = Ref(OrdersRowColour(m_facts, true));
        Core().MarkedColumns(row, m_markedColumns);
        m_factsRow = row;
    }
    // Only a marked cell needs the base; the others take their column's part.
    const bool known = column >= 0 && std::size_t(column) < m_columnStyles.size() &&
                       m_columnStyles[std::size_t(column)];
    const bool marked =
        !m_markedColumns.empty() &&
        std::find(m_markedColumns.begin(), m_markedColumns.end(), column) != m_markedColumns.end();
    if (marked || !known) {
        // The base class is asked for a marked cell or for a column not seen yet. A highlighted
        // result is returned unchanged and is not stored, so its look does not spread to the other
        // cells of the column.
        GridView::GetCellStyle(row, column, style);
        if (style.highlight)
            return 1;
        if (column >= 0 && column < Core().ColumnCount()) {
            // Styles are stored by column index and the list grows as needed: column 4 as the
            // first one seen makes five entries, four of them still empty and therefore unknown.
            if (m_columnStyles.size() <= std::size_t(column))
                m_columnStyles.resize(std::size_t(column) + 1);
            m_columnStyles[std::size_t(column)] = style;
        }
    } else {
        const CellStyle& base = *m_columnStyles[std::size_t(column)];
        // Only text colour and format are taken from the stored style; the background always
        // depends on the row and is set below. Highlight is reset because the caller's structure
        // may hold an earlier value.
        style.highlight = 0;
        style.textColor = base.textColor;
        style.format = base.format;
    }
    style.background = column == m_orderIdColumn ? m_orderIdColour : m_rowColour;
    style.textBackground = style.background;
    style.flags |= 4; // over the list's own stripes
    return 1;
}

void VeskOrders::OnCellDoubleClick(int row, int, const QRect&) {
    // OnModifyOrder reads the selected row, not the one clicked, so the record has to be selected
    // first.
    if (row < 0 || !IsChangeable(RowAt(row)))
        return;
    SelectRecord(row);
    OnModifyOrder();
}

int VeskOrders::SymbolDragOver(const pg::DataObject& data) const {
    if (!m_logon)
        return pg::DROPEFFECT_NONE;
    // The holding format decides whenever it is present. A drag from VeskView carries both
    // formats, so a holding of another account is refused here even though its symbol list alone
    // would be accepted.
    if (auto holding = DropText(data, kHoldingFormat))
        return HoldingOfAccount(*holding, accountId) ? pg::DROPEFFECT_COPY : pg::DROPEFFECT_NONE;
    return DropText(data, kSymbolsFormat) ? pg::DROPEFFECT_COPY : pg::DROPEFFECT_NONE;
}

bool VeskOrders::DropSymbols(const pg::DataObject& data, std::uint32_t) {
    // Using the same test as the drag keeps the drop from accepting what the cursor showed as
    // refused.
    if (SymbolDragOver(data) == pg::DROPEFFECT_NONE)
        return false;
    std::optional<std::string> text = DropText(data, kHoldingFormat);
    if (!text)
        text = DropText(data, kSymbolsFormat);
    if (!text)
        return false;
    std::string dropped = *text;
    // Turns the separators of the dropped text into semicolons for the form: "A@B" becomes "A;B".
    std::replace(dropped.begin(), dropped.end(), '@', ';');
    VeskOrder* form = NewForm();
    if (!form->Create())
        return false;
    // The message carries the address of a local string, so it must be sent and not posted:
    // SendMessage returns only after the form has handled it. The window must exist by then, hence
    // Create before it and show after it.
    form->SendMessage(res::WmSymbolsDropped, 0, pg::LPARAM(&dropped));
    form->show();
    return true;
}

pg::LRESULT VeskOrders::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    switch (msg) {
    case WmViewLink:
        // This message sets the logon link only; account, filter and title come through Bind. Any
        // other w, or a null l, is ignored.
        if (w == 1 && l) {
            m_logon = reinterpret_cast<VeskCon*>(l);
            m_logon->LinkView(BrokerViewKind::Orders, this);
        }
        return 0;
    case WmVeskState:
        // Any state other than 1 counts as link down.
        OnLinkState(w == 1 ? 1 : 0);
        return 0;
    case WmVeskOrderDone:
        return OnOrderDialogDone(int(w), reinterpret_cast<VeskOrder*>(l));
    default:
        return GridView::WindowProc(msg, w, l);
    }
}

// ---- VeskView ----

VeskView::VeskView(QWidget* parent) : BrokerLinkedView("Stock Holding.sav", parent) {
    setObjectName("VeskView");
}

VeskView::~VeskView() {
    // As in VeskOrders, the link is cleared only if the logon still points to this view.
    if (m_logon && m_logon->View(BrokerViewKind::Holdings) == this)
        m_logon->LinkView(BrokerViewKind::Holdings, nullptr);
}

void VeskView::Bind(VeskCon* logon, const std::string& customer, const std::string& filter,
                    const std::string& title) {
    BindAccount(*this, m_logon, logon, customer, filter, title);
    // Composed after BindAccount, which sets the account id and the customer name switch used
    // here.
    SetTitle(ViewTitle(res::IDS_VESK_FREE_STOCKS_OF, "Free Stocks of", accountId,
                       showCustomerName != 0, Language()));
}

void VeskView::SetLanguage(platform::Language language) {
    BrokerGridView::SetLanguage(language);
    if (m_logon)
        SetTitle(ViewTitle(res::IDS_VESK_FREE_STOCKS_OF, "Free Stocks of", accountId,
                           showCustomerName != 0, Language()));
}

std::map<std::uint32_t, std::string> VeskView::HoldingPayloads() const {
    std::map<std::uint32_t, std::string> payloads;
    const std::vector<std::string> symbols = SelectedSymbols();
    if (symbols.empty())
        return payloads;
    // The symbol list covers the whole selection, while the holding text describes only its first
    // row, with that row's custodian and this view's account. An empty selection gives an empty
    // map, which BeginDrag takes as nothing to drag.
    payloads[Format(kSymbolsFormat)] = SymbolListText(symbols);
    const int first = FirstSelectedRow();
    payloads[Format(kHoldingFormat)] =
        VeskStockText(Trim(Cell(first, "SymbolID")), Trim(Cell(first, "CustodianID")), accountId);
    return payloads;
}

void VeskView::BeginDrag(int, const QRect&) {
    const ViewDefinition& def = Core().Definition();
    if ((def.viewFlags & kNoDragFlags) || ColumnOf("SymbolID") < 0 || TableHasFlag(def.table, 2) ||
        m_dragging)
        return;
    auto payloads = HoldingPayloads();
    if (payloads.empty())
        return;
    // DoDragDrop returns only when the drag ends and handles events meanwhile, so the flag keeps a
    // second drag from starting inside the first.
    m_dragging = true;
    pg::DoDragDrop(pg::MakeDragData(payloads), pg::DROPEFFECT_COPY, this);
    m_dragging = false;
}

pg::LRESULT VeskView::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    if (msg == WmViewLink) {
        if (w == 1 && l) {
            m_logon = reinterpret_cast<VeskCon*>(l);
            m_logon->LinkView(BrokerViewKind::Holdings, this);
        }
        return 0;
    }
    return GridView::WindowProc(msg, w, l);
}

// ---- VeskSearch ----

VeskSearch::VeskSearch(QWidget* parent) : pg::Dialog(res::IDD_VESK_SEARCH, parent) {}

bool VeskSearch::OnInitDialog() {
    if (SearchCodesOffered(serverVersion)) {
        for (int id : {res::IDC_VESK_SEARCH_SEARCH_BY + 5, res::IDC_VESK_SEARCH_SEARCH_BY + 6})
            if (QWidget* w = GetDlgItem(id))
                w->setEnabled(true);
    }
    // The choices are radio buttons with consecutive ids, so the stored index is simply added to
    // the first id. OnOK reads them back the same way.
    CheckDlgButton(res::IDC_VESK_SEARCH_SEARCH_BY + searchBy, 1);
    CheckDlgButton(res::IDC_VESK_SEARCH_MATCH + matchType, 1);
    SetDlgItemText(res::IDC_VESK_SEARCH_TEXT, searchText);
    return true;
}

void VeskSearch::OnOK() {
    searchText = GetDlgItemText(res::IDC_VESK_SEARCH_TEXT);
    // If no button of a group is checked, the earlier choice stays. The limits 7 and 4 must match
    // the number of buttons in each group.
    for (int i = 0; i < 7; ++i)
        if (IsDlgButtonChecked(res::IDC_VESK_SEARCH_SEARCH_BY + i))
            searchBy = i;
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(res::IDC_VESK_SEARCH_MATCH + i))
            matchType = i;
    AccountSearch s{platform::ToCp1256(searchText), searchBy, matchType, managerRestriction};
    std::string where;
    // Each error shows a box and returns without calling the base class, so the dialog stays open
    // with the user's input. whereText is set only for a valid search, and RunSearch reads it
    // after OK.
    switch (BuildSearchWhere(s, where)) {
    case SearchError::NoText:
        BrokerBox("Please enter text for search", "No Text", pg::MB_ICONHAND);
        return;
    case SearchError::NotDigits:
        BrokerBox("An exact search takes digits only", "Account Search", pg::MB_ICONHAND);
        return;
    case SearchError::BadRestriction:
        BrokerBox("The account manager is not known", "Account Search", pg::MB_ICONHAND);
        return;
    case SearchError::None:
        break;
    }
    whereText = where;
    pg::Dialog::OnOK();
}

void SetAccountSearchRunner(AccountSearchRunner runner) {
    // Setting an empty function brings the dialog back, because RunSearch tests the runner before
    // using it.
    SearchRunner() = std::move(runner);
}

bool HasAccountSearchRunner() {
    return bool(SearchRunner());
}

// ---- VeskAcc ----

VeskAcc::VeskAcc(QWidget* parent) : BrokerLinkedView("VeskAcc.sav", parent) {
    setObjectName("VeskAcc");
    // Double click and logon act on one account at a time, so only one row can be selected.
    List().SetSingleSelection(true);
    AddCommand(res::ID_VESKACC_FIND, [this] { OnFind(); });
    AddUpdate(res::ID_VESKACC_FIND,
              [this](pg::CmdUI& ui) { ui.Enable(m_logon && m_logon->ManagerMode() != 0); });
}

VeskAcc::~VeskAcc() {
    if (m_logon && m_logon->View(BrokerViewKind::Accounts) == this)
        m_logon->LinkView(BrokerViewKind::Accounts, nullptr);
}

void VeskAcc::SetLanguage(platform::Language language) {
    // The view shows both names side by side: neither column may turn into the other.
    for (auto& column : Core().Definition().columns)
        if (column && platform::StartsWithAsciiNoCase(column->m_field, "CustomerName_"))
            column->m_noTranslate = 1;
    BrokerGridView::SetLanguage(language);
}

void VeskAcc::Search(const std::string& restriction) {
    std::string where;
    // A cancelled search leaves the logon alone and the grid as it was.
    if (m_logon && RunSearch(m_logon->ServerVersion(), restriction, where))
        m_logon->SearchAccounts(where);
}

void VeskAcc::OnFind() {
    if (!m_logon || !m_logon->ManagerMode())
        return;
    // A super account searches without a restriction; other managers pass their officer id, which
    // BuildSearchWhere can reject as a bad restriction.
    Search(m_logon->SuperAccount() ? std::string() : m_logon->OfficerId());
}

void VeskAcc::OnCellDoubleClick(int row, int, const QRect&) {
    if (!m_logon || row < 0)
        return;
    // The id is read as a number and written out again, so blanks around it do not reach the
    // logon: " 1042 " is sent as "1042". A row whose id reads as 0 opens the search instead.
    const std::int32_t account = platform::ReadLong(Trim(Cell(row, "AccountID")));
    if (account != 0)
        m_logon->SelectAccount(std::to_string(account));
    else
        Search(std::string());
}

pg::HMENU VeskAcc::BuildAccountsMenu() {
    const pg::HMENU menu = CopyPopup(kPopupAccounts);
    if (menu != 0 && m_logon && !m_logon->ManagerMode())
        pg::EnableMenuItem(menu, res::ID_VESKACC_FIND, pg::MF_GRAYED);
    return menu;
}

void VeskAcc::contextMenuEvent(QContextMenuEvent* e) {
    TrackRowMenu(e->globalPos(), [this](int) { return BuildAccountsMenu(); });
}

pg::LRESULT VeskAcc::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    if (msg != WmViewLink)
        return GridView::WindowProc(msg, w, l);
    if (w == 1 && l) {
        m_logon = reinterpret_cast<VeskCon*>(l);
        // The officer id goes into the filter unquoted: digits only.
        const std::string officer = m_logon->OfficerId();
        // Officer "57" gives "ManID = 57". Any other text falls back to -1 rather than leaving the
        // grid without a restriction.
        SetViewFilter(platform::IsAllDigits(officer) ? "ManID = " + officer : "ManID = -1");
        SetTitle("Accounts of " + m_logon->UserId());
        m_logon->LinkView(BrokerViewKind::Accounts, this);
    } else if (w == 2 && l && m_logon) {
        // With w equal to 2, l points to a string owned by the sender, as in
        // VeskManOrders::LogOnAccount. It is read during the call, so this message must be sent
        // and never posted.
        const std::int32_t number = platform::ReadLong(*reinterpret_cast<const std::string*>(l));
        const std::string account = platform::FormatC("%ld", long(number));
        m_logon->SelectAccount(account);
        // Ids are compared as numbers, so differences in padding do not matter. The first match is
        // selected; without one the selection stays, though the logon has already been told.
        for (int row = 0; row < Core().RecordCount(); ++row)
            if (platform::ReadLong(Trim(Cell(row, "AccountID"))) == number) {
                SelectRecord(row);
                break;
            }
    }
    return 0;
}

// ---- VeskManOrders ----

VeskManOrders::VeskManOrders(QWidget* parent) : BrokerGridView("VeskManOrders.sav", parent) {
    setObjectName("VeskManOrders");
    List().SetSingleSelection(true);
    List().viewport()->installEventFilter(this);
    // Pairs each menu command with its index in ManagerFilters; the same indexes give the position
    // of the check marks in BuildManagerMenu.
    const std::pair<std::uint32_t, int> toggles[] = {{res::ID_FILTER_BYACCOUNT, 0},
                                                     {res::ID_FILTER_BYDATE, 1},
                                                     {res::ID_BYORDERSTATE_SELECTED, 2},
                                                     {res::ID_FILTER_BYORDERTYPE, 3},
                                                     {res::ID_FILTER_BYSYMBOL, 4}};
    for (const auto& [id, filter] : toggles) {
        // A plain copy is needed because C++17 does not let a lambda capture a structured binding.
        const int i = filter;
        AddCommand(id, [this, i] { Toggle(i); });
        AddUpdate(id, [this, i](pg::CmdUI& ui) { ui.SetCheck(m_filters.Active(i) ? 1 : 0); });
    }
    AddCommand(res::ID_FILTER_NONE, [this] { ClearFilters(); });
    AddCommand(res::ID_VESKMANORDERS_LOG, [this] { LogOnAccount(); });
    // The distance from the first id is the order state itself, the reverse of how
    // BuildManagerMenu numbers its items.
    AddCommandRange(kCmdOrderStateFirst, kCmdOrderStateLast,
                    [this](std::uint32_t id) { SetState(int(id - kCmdOrderStateFirst)); });
}

bool VeskManOrders::eventFilter(QObject* watched, QEvent* e) {
    // Resetting the row number makes the first cell of the next paint read its facts again.
    if (e->type() == QEvent::Paint && watched == List().viewport())
        m_factsRow = -1;
    return GridView::eventFilter(watched, e);
}

void VeskManOrders::ColumnsChanged() {
    m_factsRow = -1;
}

void VeskManOrders::ApplyFilters() {
    SetViewFilter(m_filters.FilterText());
}

void VeskManOrders::Toggle(int filter) {
    const int row = FirstSelectedRow();
    std::string cell;
    if (row >= 0)
        cell = Trim(Cell(row, m_filters.Field(filter)));
    // The filter takes its value from the selected row, for instance that row's account. A null
    // pointer tells it that no row is selected, which differs from a row whose cell is empty.
    m_filters.Toggle(filter, row >= 0 ? &cell : nullptr);
    ApplyFilters();
}

void VeskManOrders::SetState(int state) {
    m_filters.SetState(state);
    ApplyFilters();
}

void VeskManOrders::ClearFilters() {
    m_filters.Clear();
    ApplyFilters();
}

void VeskManOrders::LogOnAccount() {
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    // The messages below carry the address of this local string; SendMessage returns after they
    // are handled, so it lives long enough.
    std::string account = Trim(Cell(row, "AccountID"));
    pg::MDIChildWnd* frame = ParentFrame();
    if (!frame)
        return;
    // The split frame passes it to its panes; a plain frame's accounts view takes it here.
    if (dynamic_cast<SplitChildFrm*>(frame)) {
        frame->SendMessage(WmViewLink, 2, pg::LPARAM(&account));
        return;
    }
    for (QWidget* w : frame->findChildren<QWidget*>())
        if (auto* accounts = dynamic_cast<VeskAcc*>(w))
            accounts->SendMessage(WmViewLink, 2, pg::LPARAM(&account));
}

pg::HMENU VeskManOrders::BuildManagerMenu() {
    const pg::HMENU menu = CopyPopup(kPopupManagerOrders);
    if (menu == 0)
        return 0;
    pg::HMENU filters = 0;
    // The filter submenu is recognised by its first item, not by its position, so the other
    // entries of the menu may move. Without it the menu is returned as loaded.
    for (int i = 0; i < pg::GetMenuItemCount(menu) && !filters; ++i)
        if (pg::HMENU sub = pg::GetSubMenu(menu, i);
            sub && pg::GetMenuItemCount(sub) > 0 &&
            pg::GetMenuItemID(sub, 0) == res::ID_FILTER_NONE)
            filters = sub;
    if (!filters)
        return menu;
    // Two entries come before the filters in the submenu, so filter 0 is checked at position 2 and
    // filter 4 at position 6. The loop ends at the first filter without a field.
    for (int i = 0; i < ManagerFilters::kCount && !m_filters.Field(i).empty(); ++i)
        if (m_filters.Active(i))
            pg::CheckMenuItem(filters, std::uint32_t(i + 2), pg::MF_BYPOSITION | pg::MF_CHECKED);
    for (int i = 0; i < pg::GetMenuItemCount(filters); ++i) {
        pg::HMENU states = pg::GetSubMenu(filters, i);
        if (!states || pg::GetMenuItemID(states, 0) != res::ID_BYORDERSTATE_SELECTED)
            continue;
        // One item per order state, in the interface language.
        while (pg::GetMenuItemCount(states) > 1)
            pg::DeleteMenu(states, 1, pg::MF_BYPOSITION);
        // The chosen column is both label and sort key, so the states appear in the order of the
        // current language. If the query fails, only the submenu's first item remains.
        const char* text = platform::IsArabic(InterfaceLanguage()) ? "Text_Arab" : "Text_Eng";
        kelmora::ARset rs;
        if (rs.Open(platform::FormatC("Select val, %s from %s Order By %s", text,
                                      kBrokerOrderStatusTable, text)
                        .c_str()))
            for (int r = 0; r < rs.GetCount(); ++r) {
                std::string val, label;
                rs.GetFieldValue(r, 0, val);
                rs.GetFieldValue(r, 1, label);
                const int state = platform::ReadLong(val);
                // States outside the command range are left out, as the handler could not receive
                // them. A negative value is excluded before the cast, which would turn it into a
                // huge unsigned number. State 3 gets the id kCmdOrderStateFirst + 3.
                if (state >= 0 && kCmdOrderStateFirst + std::uint32_t(state) <= kCmdOrderStateLast)
                    pg::AppendMenu(states, 0, kCmdOrderStateFirst + std::uint32_t(state), label);
            }
    }
    return menu;
}

void VeskManOrders::contextMenuEvent(QContextMenuEvent* e) {
    TrackRowMenu(e->globalPos(), [this](int) { return BuildManagerMenu(); });
}

int VeskManOrders::GetCellStyle(int row, int column, CellStyle& style) {
    // Here the base class is asked for each cell, and a highlighted one keeps its colours. Only
    // the facts are cached, one row at a time.
    GridView::GetCellStyle(row, column, style);
    if (style.highlight)
        return 1;
    if (row != m_factsRow) {
        m_facts = OrderRowFacts::Of(Cell(row, "OrderType"), Cell(row, "OrderStatus"),
                                    Cell(row, "Completed"), "", Cell(row, "Private"));
        m_factsRow = row;
    }
    // The specially coloured cell is chosen by the fixed index 1, while VeskOrders finds its
    // OrderID column by name.
    style.background = Ref(ManagerRowColour(m_facts, column == 1));
    style.textBackground = style.background;
    style.flags |= 4;
    return 1;
}

// ---- the logon's documents ----

namespace {

template <class V> PaneKind BrokerPaneKind(const char* name) {
    // Describes a pane by its stored name, a factory for a new view and a function that reads or
    // writes its definition. The cast to GridView is unchecked, so the serializer must be given
    // only panes made by a matching factory.
    return {name, [] { return static_cast<pg::Window*>(new V); },
            [](QWidget& pane, platform::Archive& ar) {
                static_cast<GridView&>(pane).SerializeDefinition(ar);
            }};
}

// Split windows read and write their broker panes from the start.
[[maybe_unused]] const bool g_brokerPanes = [] {
    // Registration runs while this constant is initialised, before any window is built, so no
    // caller has to start it. A further broker view that should live in split windows needs its
    // own line here.
    RegisterPaneKind(BrokerPaneKind<VeskAcc>("VeskAcc"));
    RegisterPaneKind(BrokerPaneKind<VeskManOrders>("VeskManOrders"));
    RegisterPaneKind(BrokerPaneKind<VeskView>("VeskView"));
    return true;
}();

} // namespace

} // namespace olbem
