/*
 * Keeps a grid definition read from a file until a view collects it. Serialize checks the bytes
 * and parks them in m_pending with m_hasPending set; TakeDefinition hands them over once and
 * clears both. The view constructors take the interface language from the application when there
 * is one.
 */
#include "workstation/shell/GridDocument.h"

#include "workstation/shell/OlbemApp.h"

namespace olbem {

void GridDocument::Serialize(platform::Archive& ar) {
    // Saving, and loading once a view exists, go to the base class.
    if (ar.IsStoring() || !Views().empty()) {
        COlbemDoc::Serialize(ar);
        return;
    }
    std::vector<std::uint8_t> bytes = ar.ReadRawBytes(ar.Remaining());
    // An empty file holds no definition: the view opens as a new one.
    if (bytes.empty())
        return;
    std::string error;
    // Checked before anything is kept, so a bad definition throws and leaves the pending state
    // unchanged.
    if (!GridView::CheckDefinition(bytes, &error))
        throw platform::ArchiveError(error);
    m_pending = std::move(bytes);
    m_hasPending = true;
}

bool GridDocument::TakeDefinition(std::vector<std::uint8_t>& bytes) {
    if (!m_hasPending)
        return false;
    bytes = std::move(m_pending);
    // A moved-from vector has no guaranteed content, hence the explicit clear.
    m_pending.clear();
    m_hasPending = false;
    return true;
}

GridDocView::GridDocView() {
    if (COlbemApp* app = COlbemApp::Instance())
        SetLanguage(app->InterfaceLanguage());
}

FullQuoteDocView::FullQuoteDocView() {
    setObjectName("AllView");
    if (COlbemApp* app = COlbemApp::Instance())
        SetLanguage(app->InterfaceLanguage());
}

HistDocView::HistDocView() {
    if (COlbemApp* app = COlbemApp::Instance())
        SetLanguage(app->InterfaceLanguage());
}

AllOrdersDocView::AllOrdersDocView() {
    if (COlbemApp* app = COlbemApp::Instance())
        SetLanguage(app->InterfaceLanguage());
}

DepthDocView::DepthDocView() {
    if (COlbemApp* app = COlbemApp::Instance())
        SetLanguage(app->InterfaceLanguage());
    SetDepthMode(kByPrice);
}

TradesDocView::TradesDocView() {
    if (COlbemApp* app = COlbemApp::Instance())
        SetLanguage(app->InterfaceLanguage());
}

void PosDocView::SetSavedFrameRect(const QRect& rect) {
    SetFrameRect(rect);
    InitialUpdate();
}

} // namespace olbem
