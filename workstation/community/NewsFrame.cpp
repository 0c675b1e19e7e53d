/*
 * Hosts the news reader in an MDI child frame that minimises when the user closes it. The reader's
 * own close guard is lifted, leaving the decision to the frame.
 */
#include "workstation/community/NewsFrame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "workstation/community/NewsReader.h"

namespace olbem {

NewsReaderView::NewsReaderView(QWidget* parent) : View(parent) {
    setObjectName(QStringLiteral("NTreeView"));
    m_reader = new NewsReader(this);
    m_reader->AllowClose(); // the frame decides
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_reader);
}

NewsReaderView::~NewsReaderView() = default;

NChildFrame::NChildFrame(QWidget* parent) : TMDIChildWnd(parent) {
    setObjectName(QStringLiteral("NChildFrame"));
    SetHelpTopic("News View.htm", 0);
}

// A real close goes through when the application is shutting down or the main frame is missing or
// hidden; otherwise the event is refused and the window minimised.
void NChildFrame::closeEvent(QCloseEvent* e) {
    platform::gui::MDIFrameWnd* main = GetMDIFrame();
    if (QCoreApplication::closingDown() || !main || !main->isVisible()) {
        TMDIChildWnd::closeEvent(e);
        return;
    }
    e->ignore();
    ShowWindow(platform::gui::SW_MINIMIZE);
}

} // namespace olbem
