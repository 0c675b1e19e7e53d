/*
 * Keeps a view registered with at most one document through SetDocument and the destructor, and
 * passes on to that document the commands the view does not handle.
 */
#include "platform/gui/View.h"

#include "platform/gui/Document.h"

namespace platform::gui {

View::View(QWidget* parent) : Window(parent) {}

View::~View() {
    if (m_document)
        m_document->RemoveView(this);
}

void View::SetDocument(Document* document) {
    // Attaching the same document again must not remove and re-add the view.
    if (m_document == document)
        return;
    if (m_document)
        m_document->RemoveView(this);
    m_document = document;
    if (m_document)
        m_document->AddView(this);
}

bool View::OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) {
    if (DispatchOwn(id, kind, ui))
        return true;
    return m_document && m_document->OnCmdMsg(id, kind, ui);
}

} // namespace platform::gui
