/*
 * Carries a view's theme onto its list widget and moves theme overrides between the live themes
 * and the view definition. AdoptList installs the host's event filter and applies row height and
 * scroll bar styling, which a font change or an import applies again. Export writes the same
 * definition fields that import reads. The theme editor is bound and released through the grid
 * action services.
 */
#include "workstation/views/GridTheme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>

#include "platform/core/Archive.h"
#include "platform/gui/Color.h"
#include "platform/gui/MDIFrameWnd.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/XThemeBase.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

XThemeBase* GridTheme::ParentTheme() const {
    return ThemeOfWidget(m_host.frame());
}

int GridTheme::LineExtraPixels() const {
    int extra = 0;
    m_host.theme->GetIntBySlot(kSlotListLineExtraPix, extra);
    // Zero counts as unset, so a theme cannot ask for rows with no extra pixels.
    return extra == 0 ? kDefaultLineExtraPix : extra;
}

void GridTheme::Apply() {
    TList* list = &m_host.list();
    list->SetItemHeight(QFontMetrics(list->font()).height() + LineExtraPixels());
    // Flat bars of 10 pixels; their track in the theme's colour when it has one.
    QString sheet = QStringLiteral("QScrollBar:vertical { width: %1px; } "
                                   "QScrollBar:horizontal { height: %1px; }")
                        .arg(kScrollBarPixels);
    const std::uint32_t bg = m_host.theme->GetColor(kSlotScrollBg);
    // 0xFFFFFFFF stands for no colour, and the bars then get only their width and height rules.
    if (bg != 0xFFFFFFFFu)
        sheet += QStringLiteral(" QScrollBar { background: %1; }"
                                " QScrollBar::handle { background: palette(button);"
                                " border: 1px solid palette(mid); min-height: 10px;"
                                " min-width: 10px; }")
                     .arg(platform::gui::ToQColor(bg).name());
    // Setting a style sheet makes Qt style the widget again, so an unchanged one is not set.
    for (QScrollBar* bar : {list->horizontalScrollBar(), list->verticalScrollBar()})
        if (bar->styleSheet() != sheet)
            bar->setStyleSheet(sheet);
}

void GridTheme::AdoptList() {
    TList* list = &m_host.list();
    list->installEventFilter(m_host.listFilter);
    // The view's list shows both scroll bars when its rows or columns do not fit.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Apply();
}

bool GridTheme::FilterListEvent(QObject* watched, QEvent* e) {
    TList* list = &m_host.list();
    if (watched == list && e->type() == QEvent::FontChange && !m_inFontChange) {
        // The list measures its rows by the new font first; the theme's spacing goes on top.
        m_inFontChange = true;
        // A direct call to event() bypasses event filters, and the flag keeps a font change raised
        // inside it from entering this branch again. Returning true afterwards stops Qt from
        // delivering the event a second time.
        static_cast<QObject*>(list)->event(e);
        m_inFontChange = false;
        Apply();
        return true;
    }
    return false;
}

void GridTheme::ImportOverrides() {
    ViewDefinition& def = m_host.definition();
    // Overrides that do not parse are left out; the rest of the view stands.
    auto import = [](XThemeBase& theme, std::string blob) {
        if (blob.empty())
            return;
        try {
            // Mode 0 reads the blob, and mode 1 in ExportOverrides writes it. The blob is a copy,
            // so the definition's text stays as stored.
            theme.ExchangeOverrides(blob, 0);
        } catch (const platform::ArchiveError&) {
        }
    };
    import(*m_host.theme, def.themeOverrides);
    if (XThemeBase* frame = m_host.theme->GetParentTheme())
        import(*frame, def.title.frameOverrides);
    Apply();
}

void GridTheme::ExportOverrides() {
    ViewDefinition& def = m_host.definition();
    def.themeOverrides.clear();
    m_host.theme->ExchangeOverrides(def.themeOverrides, 1);
    if (XThemeBase* frame = m_host.theme->GetParentTheme()) {
        def.title.frameOverrides.clear();
        frame->ExchangeOverrides(def.title.frameOverrides, 1);
    }
}

void GridTheme::OpenEditor() {
    GridActionServices* services = GetGridActionServices();
    if (services == nullptr)
        return;
    m_editorBound = true;
    services->BindThemeEditor(m_host.theme, m_host.editorView);
}

void GridTheme::ReleaseEditor() {
    // Without an earlier OpenEditor nothing is called; otherwise a null view replaces the one
    // bound there.
    if (m_editorBound)
        if (GridActionServices* services = GetGridActionServices())
            services->BindThemeEditor(m_host.theme, nullptr);
}

} // namespace olbem
