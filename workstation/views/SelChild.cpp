/*
 * Ties a filter pane and a market list together in one child frame, with the frame as go-between.
 * OnCreateClient builds both panes and posts request 2, which picks the filter kind; other
 * requests carry the filter text and parameter fields to the list, or symbols to the filter. The
 * panes are looked up in the splitter at each use, and a request that finds one of them absent is
 * answered with 0. Serialize keeps frame, splitter and panes in a fixed order, and a rectangle
 * that was read waits until the frame sits in its MDI area.
 */
#include "workstation/views/SelChild.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "platform/core/Text.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/SelListView.h"
#include "workstation/views/ZorvView.h"

namespace olbem {
namespace pg = platform::gui;

SelChild::SelChild() = default;

SelChild::~SelChild() = default;

SelListView* SelChild::FilterView() const {
    return dynamic_cast<SelListView*>(m_splitter.GetPane(0, 0));
}

ZorvView* SelChild::ListView() const {
    return dynamic_cast<ZorvView*>(m_splitter.GetPane(0, 1));
}

bool SelChild::OnCreateClient(pg::CreateContext& context) {
    m_context = context;
    m_context.currentFrame = this;
    resize(700, 400);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (!m_splitter.CreateStatic(this, 1, 2))
        return false;
    box->addWidget(&m_splitter);
    const pg::WindowClass left = [] { return static_cast<pg::Window*>(new SelListView); };
    const pg::WindowClass right = [] { return static_cast<pg::Window*>(new ZorvView); };
    if (!m_splitter.CreateView(0, 0, left, QSize(100, 100), &m_context) ||
        !m_splitter.CreateView(0, 1, right, QSize(100, 100), &m_context))
        return false; // the frame goes, and the splitter and its panes with it
    m_splitter.SetColumnInfo(0, 250, 10);
    // Both panes start in the interface's language; later switches reach them by message.
    if (const auto& language = ZorvView::GetServices().interfaceLanguage) {
        FilterView()->SetLanguage(language());
        ListView()->SetLanguage(language());
    }
    ListView()->Drops().SetInSelectionFrame(true);
    SetActiveView(ListView());
    // After the opener has told the document its kind.
    PostMessage(res::WmSelectionRequest, 2, pg::LPARAM(-1));
    return true;
}

int SelChild::KindOfTable(const std::string& table) {
    if (platform::EqualsAsciiNoCase(table, "SymbolMarketStats"))
        return 0;
    if (platform::EqualsAsciiNoCase(table, "MarketStats"))
        return 1;
    if (platform::EqualsAsciiNoCase(table, "MarketBoardSector"))
        return 2;
    return -1;
}

void SelChild::ApplyParameters() {
    ZorvView* list = ListView();
    const auto& params = FilterView()->ParameterMap();
    for (auto& column : list->Core().Definition().columns) {
        // Lookups go by the field a column had when first seen, not the one it has now. A column
        // first on Close and mapped to Close_Adj is still looked up as "close" at the next change;
        // going by Close_Adj would miss the entry. The map's keys have to be in lower case to be
        // found.
        auto base = m_baseFields.find(column->m_id);
        if (base == m_baseFields.end())
            base = m_baseFields.emplace(column->m_id, column->m_field).first;
        if (base->second.empty())
            continue;
        const auto mapped = params.find(platform::AsciiLower(base->second));
        if (mapped != params.end())
            column->m_field = mapped->second;
    }
}

pg::LRESULT SelChild::OnSelectionRequest(pg::WPARAM wParam, pg::LPARAM lParam) {
    SelListView* filter = FilterView();
    ZorvView* list = ListView();
    if (!filter || !list)
        return 0;
    const std::string& table = list->Core().Definition().table;
    switch (wParam) {
    case 0:
        // An lParam of 1 applies the filter without marking the document as changed.
        if (lParam != 1)
            if (pg::Document* doc = list->GetDocument())
                doc->SetModifiedFlag(true);
        list->Core().Definition().filter = filter->FilterText();
        if (!filter->ParameterMap().empty())
            ApplyParameters();
        if (!table.empty())
            list->OpenQuery();
        return 0;
    case 1:
        if (const int kind = KindOfTable(table); kind != -1)
            filter->SetupKind(kind, false);
        return 0;
    case 2: {
        // The kind is taken from the sender, then the document, then the shown table; if all three
        // give -1 the filter pane is left as it is.
        int kind = int(lParam) != -1 ? int(lParam) : DocumentKind();
        if (kind == -1)
            kind = KindOfTable(table);
        if (kind != -1)
            filter->InitialUpdate(kind);
        return 0;
    }
    case 5: {
        // Here and in requests 10 and 11, lParam points at the sender's string, so these must be
        // sent, not posted: a posted one could run after the string is gone.
        const auto* asked = reinterpret_cast<const std::string*>(lParam);
        return asked && platform::EqualsAsciiNoCase(*asked, table) ? 1 : 0;
    }
    case 10:
    case 11:
        if (const auto* symbols = reinterpret_cast<const std::string*>(lParam))
            filter->AddRemoveSymbols(std::string(*symbols), wParam == 10);
        return 0;
    default:
        return 0;
    }
}

void SelChild::PlaceReadRectangle() {
    // Until the frame has an MDI subwindow the rectangle stays pending, and showEvent tries again.
    if (!m_rectPending || !SubWindow() || m_rect[2] <= m_rect[0] || m_rect[3] <= m_rect[1])
        return;
    m_rectPending = false;
    pg::WindowPlacement placement = GetWindowPlacement();
    // QRect's two-point form includes its bottom right point, while the stored right and bottom
    // lie one past it: 10 to 710 becomes 10 to 709, which is 700 wide.
    placement.normalPosition =
        QRect(QPoint(m_rect[0], m_rect[1]), QPoint(m_rect[2] - 1, m_rect[3] - 1));
    SetWindowPlacement(placement);
}

void SelChild::showEvent(QShowEvent* e) {
    TMDIChildWnd::showEvent(e);
    PlaceReadRectangle();
}

pg::LRESULT SelChild::WindowProc(std::uint32_t msg, pg::WPARAM wParam, pg::LPARAM lParam) {
    switch (msg) {
    case res::WmSelectionRequest:
        return OnSelectionRequest(wParam, lParam);
    case pg::WM_CONTEXTMENU:
        if (SelListView* filter = FilterView())
            return filter->SendMessage(msg, wParam, lParam);
        return 0;
    case res::WmPinFrameBottom:
        if (wParam != 0) {
            SetPinned(true);
            if (lParam != 0)
                BackToBottom(false);
        } else if (Pinned()) {
            SetPinned(false);
            if (auto* grid = dynamic_cast<GridView*>(GetActiveView()))
                grid->SendMessage(res::WmPinFrameBottom, 0, 0);
        }
        return 0;
    case pg::WM_MDIACTIVATE: {
        const pg::LRESULT r = TMDIChildWnd::WindowProc(msg, wParam, lParam);
        // lParam names the window being activated, so this runs only when this frame is the one
        // gaining activation, and after the base class has handled it.
        if (pg::LPARAM(Handle()) == lParam)
            BackToBottom(true);
        return r;
    }
    case pg::WM_NCLBUTTONDOWN: {
        const pg::LRESULT r = TMDIChildWnd::WindowProc(msg, wParam, lParam);
        BackToBottom(false);
        BackToBottom(true); // after the activation the press may have caused
        return r;
    }
    default:
        return TMDIChildWnd::WindowProc(msg, wParam, lParam);
    }
}

void SelChild::Serialize(platform::Archive& ar) {
    SelListView* filter = FilterView();
    ZorvView* list = ListView();
    if (ar.IsStoring()) {
        WriteFrameRect(ar);
        m_splitter.Serialize(ar);
        if (filter)
            filter->Serialize(ar);
        if (list)
            list->SerializeDefinition(ar);
        return;
    }
    const std::array<int, 4> rect = ReadFrameRect(ar, "the selection window");
    // The layout is read into the windowless splitter and copied to the live one after both panes
    // have read, so a throw on the way leaves the shown layout, the rectangle and the document
    // kind alone.
    m_loaded.Serialize(ar);
    if (filter)
        filter->Serialize(ar);
    if (list)
        list->SerializeDefinition(ar);
    std::copy(rect.begin(), rect.end(), m_rect);
    m_rectPending = true;
    PlaceReadRectangle();
    // A stored kind passes to the document, where request 2 with -1 looks first.
    if (filter && filter->StoredKind() != -1)
        SetDocumentKind(filter->StoredKind());
    m_splitter.CopyLayout(m_loaded);
    m_splitter.LayoutPanes(false);
}

} // namespace olbem
