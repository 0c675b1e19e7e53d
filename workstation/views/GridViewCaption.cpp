#include "workstation/views/GridView.h"

#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridListCommands.h"
#include "workstation/views/ViewFile.h"

// The view's title from its caption, in the interface's language.
namespace olbem {

void GridView::SetCaptionText(const std::string& caption) {
    m_core.Definition().title.caption = caption;
    ApplyCaption();
}

void GridView::ApplyCaption() {
    // The application's language, not the view's.
    GridActionServices* s = GetGridActionServices();
    SetCaptionText(m_core.Definition().title.caption,
                   s ? s->InterfaceLanguage() : platform::Language::English);
}

void GridView::SetCaptionText(const std::string& text, platform::Language interfaceLanguage) {
    m_core.Definition().title.caption = text;
    const std::optional<std::string> title = CaptionTitle(text, interfaceLanguage);
    if (!title)
        return;
    // The frame's command states and title then speak of this view.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* frame = dynamic_cast<platform::gui::FrameWnd*>(w)) {
            frame->SetActiveView(this);
            break;
        }
    if (platform::gui::Document* doc = GetDocument())
        doc->SetTitle(*title);
    if (platform::gui::MDIChildWnd* frame = ParentFrame())
        frame->SetWindowText(*title);
}

void GridView::CaptionFollowsLanguage() {
    ViewDefinition& def = m_core.Definition();
    GridActionServices* s = GetGridActionServices();
    if (s && !def.followedSymbol.empty() && def.title.caption.find('|') == std::string::npos)
        for (platform::Language was : {platform::Language::English, platform::Language::Arabic})
            if (was != m_language && def.title.caption == s->SymbolName(def.followedSymbol, was)) {
                def.title.caption = s->SymbolName(def.followedSymbol, m_language);
                break;
            }
    const std::optional<std::string> title = CaptionTitle(def.title.caption, m_language);
    if (!title)
        return;
    // Unlike a new caption this makes no view the frame's active one: a split frame keeps its own.
    if (platform::gui::Document* doc = GetDocument())
        doc->SetTitle(*title);
    if (platform::gui::MDIChildWnd* frame = ParentFrame())
        if (frame->GetActiveView() == nullptr || frame->GetActiveView() == this)
            frame->SetWindowText(*title);
}

} // namespace olbem
