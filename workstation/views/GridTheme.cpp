// The grid view's theme: its rows' spacing and scroll bars from the theme slots, its own and
// its frame's overrides carried in the view's file, and the theme editor bound to it.
#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>

#include "platform/core/Archive.h"
#include "platform/gui/Color.h"
#include "platform/gui/MDIFrameWnd.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"

namespace olbem {

XThemeBase* GridView::GetParentTheme() const {
    return ThemeOfWidget(ParentFrame());
}

int GridView::LineExtraPixels() const {
    int extra = 0;
    GetIntBySlot(kSlotListLineExtraPix, extra);
    return extra == 0 ? kDefaultLineExtraPix : extra;
}

void GridView::ApplyTheme() {
    m_list->SetItemHeight(QFontMetrics(m_list->font()).height() + LineExtraPixels());
    // Flat bars of 10 pixels; their track in the theme's colour when it has one.
    QString sheet = QStringLiteral("QScrollBar:vertical { width: %1px; } "
                                   "QScrollBar:horizontal { height: %1px; }")
                        .arg(kScrollBarPixels);
    const std::uint32_t bg = GetColor(kSlotScrollBg);
    if (bg != 0xFFFFFFFFu)
        sheet += QStringLiteral(" QScrollBar { background: %1; }"
                                " QScrollBar::handle { background: palette(button);"
                                " border: 1px solid palette(mid); min-height: 10px;"
                                " min-width: 10px; }")
                     .arg(platform::gui::ToQColor(bg).name());
    for (QScrollBar* bar : {m_list->horizontalScrollBar(), m_list->verticalScrollBar()})
        if (bar->styleSheet() != sheet)
            bar->setStyleSheet(sheet);
}

void GridView::AdoptList() {
    m_list->installEventFilter(this);
    // The view's list shows both scroll bars when its rows or columns do not fit.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ApplyTheme();
}

bool GridView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_list && e->type() == QEvent::FontChange && !m_inFontChange) {
        // The list measures its rows by the new font first; the theme's spacing goes on top.
        m_inFontChange = true;
        static_cast<QObject*>(m_list)->event(e);
        m_inFontChange = false;
        ApplyTheme();
        return true;
    }
    return View::eventFilter(watched, e);
}

void GridView::ImportThemeOverrides() {
    ViewDefinition& def = m_core.Definition();
    // Overrides that do not parse are left out; the rest of the view stands.
    auto import = [](XThemeBase& theme, std::string blob) {
        if (blob.empty())
            return;
        try {
            theme.ExchangeOverrides(blob, 0);
        } catch (const platform::ArchiveError&) {
        }
    };
    import(*this, def.themeOverrides);
    if (XThemeBase* frame = GetParentTheme())
        import(*frame, def.title.frameOverrides);
    ApplyTheme();
}

void GridView::ExportThemeOverrides() {
    ViewDefinition& def = m_core.Definition();
    def.themeOverrides.clear();
    ExchangeOverrides(def.themeOverrides, 1);
    if (XThemeBase* frame = GetParentTheme()) {
        def.title.frameOverrides.clear();
        frame->ExchangeOverrides(def.title.frameOverrides, 1);
    }
}

void GridView::OpenThemeEditor() {
    GridActionServices* services = GetGridActionServices();
    if (services == nullptr)
        return;
    m_themeEditorBound = true;
    services->BindThemeEditor(this, this);
}

} // namespace olbem
