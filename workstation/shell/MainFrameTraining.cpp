// The main frame's part in guided help: the training actions the help capture's cards ask
// for and the guided pointer's next step.
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>

#include "platform/gui/Messages.h"
#include "platform/gui/ToolBar.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/GridOpeners.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/XToolbar.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

constexpr int kGuideClick = 1, kGuideToMenu = 10, kGuideDown = 11;
constexpr std::uintptr_t kGuideInterrupted = 100;

// Only the X server lets a program move the real pointer; elsewhere it stays where the user
// left it and the guide works from where it would have been.
void MovePointer(const QPoint& to) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QCursor::setPos(to);
}

} // namespace

HelpGuide* HelpGuideOf(CMainFrame& frame) {
    auto& make = CMainFrame::GetFrameServices().helpCapture;
    return make ? dynamic_cast<HelpGuide*>(make(frame)) : nullptr;
}

void RunTrainingAction(CMainFrame& frame, std::uint32_t command, std::intptr_t action) {
    if (action >= 2 && action <= 4) {
        QWidget* bar = action == 2   ? static_cast<QWidget*>(frame.GetMainToolBar())
                       : action == 3 ? frame.GetLeftToolBar()
                                     : frame.GetBottomToolBar();
        auto* tools = dynamic_cast<pg::ToolBarCtrl*>(bar);
        HelpGuide* guide = HelpGuideOf(frame);
        QRect button;
        if (tools && guide && tools->GetRect(command, button))
            guide->GlideTo(tools->mapToGlobal(button.center()), kGuideClick, nullptr);
        return;
    }
    const std::string symbol = CMainFrame::kSampleSymbol;
    const platform::Language language = frame.App().InterfaceLanguage();
    AppDocuments* docs = AppDocuments::Instance();
    GridOpeners* grids = docs ? docs->Grids() : nullptr;
    switch (command) {
    case 1:
        if (grids)
            grids->OpenFullQuoteView(symbol, language);
        break;
    case 5:
        if (docs && docs->Charts())
            docs->Charts()->OpenSymbolGraph(symbol, 3, 10, nullptr);
        break;
    case 6:
        if (grids)
            grids->OpenHistoryView(symbol, language);
        break;
    case 7:
        if (grids)
            grids->OpenCompanyNewsPage(symbol);
        break;
    case 12:
        if (grids)
            grids->OpenTradesView(symbol, language);
        break;
    case 8:
        // From the top of the z-order until a view takes it.
        for (pg::MDIChildWnd* child : frame.ChildrenInZOrder())
            if (child->SendMessage(res::WmForwardToView, 8, 0) != 0)
                break;
        break;
    case 9:
        if (docs)
            if (pg::Document* doc = docs->OpenByDocName("Olbem", true);
                doc && !doc->Views().empty())
                doc->Views().front()->PostMessage(pg::WM_COMMAND, res::ID_DATABASE_OPEN, 0);
        break;
    case 10:
    case 11:
        frame.App().ShowOrderDialog(int(command) - 10);
        break;
    case 13:
        frame.OnContextMenu(QCursor::pos(),
                            (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0);
        break;
    default:
        break;
    }
}

void OnGuidedPointer(CMainFrame& frame, std::uintptr_t stop, std::intptr_t mode) {
    if (stop == kGuideInterrupted || mode != kGuideToMenu)
        return;
    const QPoint at = QCursor::pos() + QPoint(50, 0);
    MovePointer(at);
    if (HelpGuide* guide = HelpGuideOf(frame)) {
        guide->GlideTo(at + QPoint(0, 500), kGuideDown, nullptr);
        if (auto* capture = dynamic_cast<pg::Window*>(guide))
            WatchMenuHighlight(capture, res::ID_MAIN_CHANGE_THEME);
    }
    // A right-button release over one of our windows; as on a desktop that ends a right
    // click with the window's context menu, the menu is asked for too.
    QWidget* target = QApplication::widgetAt(at);
    if (!target)
        return;
    const QPoint local = target->mapFromGlobal(at);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(local),
                                                        QPointF(at), Qt::RightButton, Qt::NoButton,
                                                        Qt::NoModifier));
    QCoreApplication::postEvent(target, new QContextMenuEvent(QContextMenuEvent::Mouse, local, at));
}

} // namespace olbem
