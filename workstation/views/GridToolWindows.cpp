/*
 * Holds one column window and one list window for the whole program and binds them to whichever
 * grid view asks. A view's message reaches Relay through the function that Install hands to
 * GridVisualsBinding; the same message sent to a window itself is answered by the handler set when
 * that window is made. On both paths a zero lParam releases the view and another value binds it.
 * Install has to run before views can reach the windows this way, and after Reset the next request
 * makes them anew.
 */
#include "workstation/views/GridToolWindows.h"

#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridVisualsBinding.h"

namespace olbem {

GridToolWindows& GridToolWindows::Instance() {
    // Never destroyed at exit: its windows must go before the application, through Reset.
    static auto* windows = new GridToolWindows;
    return *windows;
}

void GridToolWindows::Install() {
    GridVisualsBinding::SetRelay([](std::uint32_t msg, VisualsTarget& view, std::intptr_t l) {
        Instance().Relay(msg, view, l);
    });
}

ColVisuals& GridToolWindows::Columns() {
    if (!m_columns) {
        m_columns = std::make_unique<ColVisuals>();
        m_columns->Create();
        // The main frame's word: wParam the view, lParam its column, or 0 to let the view go
        // (non-zero when it was the bound one).
        ColVisuals* w = m_columns.get();
        w->OnMessage(
            res::MsgColumnVisuals,
            [w](platform::gui::WPARAM v, platform::gui::LPARAM l) -> platform::gui::LRESULT {
                auto* view = reinterpret_cast<VisualsTarget*>(v);
                if (l == 0)
                    return w->DetachView(view) ? 1 : 0;
                w->BindColumn(view, reinterpret_cast<const ColumnDef*>(l));
                w->raise();
                return 0;
            });
    }
    return *m_columns;
}

ListVisuals& GridToolWindows::Lists() {
    if (!m_lists) {
        m_lists = std::make_unique<ListVisuals>();
        m_lists->Create();
        ListVisuals* w = m_lists.get();
        w->OnMessage(
            res::WmListVisuals,
            [w](platform::gui::WPARAM v, platform::gui::LPARAM l) -> platform::gui::LRESULT {
                auto* view = reinterpret_cast<VisualsTarget*>(v);
                if (l == 0)
                    return w->ReleaseTarget(view) ? 1 : 0;
                w->BindList(view);
                w->raise();
                return 0;
            });
    }
    return *m_lists;
}

void GridToolWindows::Reset() {
    m_columns.reset();
    m_lists.reset();
}

// A window is hidden only when the released view was the one bound to it, so a view that goes away
// does not close a window now serving another view. Messages other than the two are ignored.
// Unlike the windows' own handlers, this path also shows and hides them.
void GridToolWindows::Relay(std::uint32_t msg, VisualsTarget& view, std::intptr_t l) {
    if (msg == res::MsgColumnVisuals) {
        ColVisuals& w = Columns();
        if (l == 0) {
            if (w.DetachView(&view))
                w.hide();
            return;
        }
        w.BindColumn(&view, reinterpret_cast<const ColumnDef*>(l));
        w.show();
        w.raise();
    } else if (msg == res::WmListVisuals) {
        ListVisuals& w = Lists();
        if (l == 0) {
            if (w.ReleaseTarget(&view))
                w.hide();
            return;
        }
        w.BindList(&view);
        w.show();
        w.raise();
    }
}

} // namespace olbem
