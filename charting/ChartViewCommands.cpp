/*
 * Binds the chart view's command ids to handlers, with update handlers that enable or check some
 * of the items, and supplies the context menu. Register adds the commands group by group; the
 * handlers then work on the view's live state each time they run. Pane commands find their target
 * through m_ContextPoint, which OnContext stores before it shows the menu. Import and database
 * commands are passed on to the view's text import and requests.
 */
#include "charting/ChartViewCommands.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/ChartTools.h"
#include "charting/GPropertySheet.h"
#include "charting/GraphView.h"
#include "charting/MenuTrack.h"
#include "charting/PaneIndicators.h"
#include "charting/ResSwitch.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Resources.h"
#include "series/PGraph.h"
#include "series/Source.h"

namespace vantrel {

using namespace platform::gui;

namespace {

constexpr int kMaxHRez = 255;

// Commands the view keeps without doing anything.
constexpr int kEmptyCommands[] = {res::ID_PORTFOLIO_VIEW,
                                  res::ID_TEST,
                                  res::ID_TITLE,
                                  res::ID_LEGEND,
                                  res::ID_OBJECTS_PANE,
                                  res::ID_OBJECTS_VIEW,
                                  res::ID_VIEW_XWND_TESTFUNCTION};

} // namespace

void ChartViewCommands::Register() {
    AddToolCommands();
    AddZoomCommands();
    AddIndicatorCommands();
    AddSeriesCommands();
    AddPaneCommands();
    AddFileCommands();
}

void ChartViewCommands::AddToolCommands() {
    // The name v stands for the view itself, so lambdas that capture it by reference still work
    // after this function returns, for as long as the view lives.
    GraphView& v = m_view;
    // 0 stands for no tool; ToolIds supplies the ids that the handlers below set.
    v.AddCommand(res::ID_NORMAL_CURSOR, [&v] { v.SetToolID(0); });
    for (const int id : ChartTools::ToolIds()) {
        // The id is captured by value, since the loop variable is gone by the time the command
        // runs.
        v.AddCommand(static_cast<std::uint32_t>(id), [&v, id] { v.SetToolID(id); });
        v.AddUpdate(static_cast<std::uint32_t>(id),
                    [&v, id](CmdUI& ui) { ui.SetCheck(v.m_ToolId == id ? 1 : 0); });
    }
    v.AddCommand(res::ID_CROSS_HAIR, [&v] { v.m_CrossHair = !v.m_CrossHair; });
    v.AddUpdate(res::ID_CROSS_HAIR, [&v](CmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(v.m_CrossHair ? 1 : 0);
    });
    v.AddCommand(res::ID_RED, [&v] { v.OnRed(); });
}

void ChartViewCommands::AddZoomCommands() {
    GraphView& v = m_view;
    v.AddCommand(res::ID_ZOOM_IN, [&v] { v.Zoom().OnZoomIn(); });
    v.AddUpdate(res::ID_ZOOM_IN, [&v](CmdUI& ui) {
        // 255 is the most the archive keeps.
        ui.Enable(v.m_Price.GraphCount() > 0 && v.m_HRez < kMaxHRez);
    });
    v.AddCommand(res::ID_ZOOM_OUT, [&v] { v.Zoom().OnZoomOut(); });
    // A resolution of 1 is the lower end, so zooming out stops there; reset is enabled at any
    // other value.
    v.AddUpdate(res::ID_ZOOM_OUT, [&v](CmdUI& ui) { ui.Enable(v.m_HRez > 1); });
    v.AddCommand(res::ID_ZOOM_RESET, [&v] { v.Zoom().OnZoomReset(); });
    v.AddUpdate(res::ID_ZOOM_RESET, [&v](CmdUI& ui) { ui.Enable(v.m_HRez != 1); });
}

void ChartViewCommands::AddIndicatorCommands() {
    GraphView& v = m_view;
    // The frame's indicator items work on the price pane's current (or main) graph. They have
    // ids of their own, where the frame has commands on the pane's.
    for (const auto& [frameId, id] : PaneIndicators::FrameIds()) {
        v.AddUpdate(frameId, [&v](CmdUI& ui) { ui.Enable(v.m_Price.GraphCount() > 0); });
        // The init-capture copies the pane's id: a structured binding cannot be captured by name
        // before C++20, and the handler outlives the loop.
        v.AddCommand(frameId, [&v, id = id] {
            // The indicator needs a graph to work on, so with none selected the main one becomes
            // current, and it stays current afterwards.
            if (!v.m_Price.GetCurrGraph())
                v.m_Price.SetCurrGraph(v.m_Price.GetMainGGraph());
            v.m_Price.Indicators().Run(id);
        });
    }
}

void ChartViewCommands::AddSeriesCommands() {
    GraphView& v = m_view;
    v.AddCommand(res::ID_PICK_FROMDATABASE, [&v] { v.ShowChartParams(); });
    v.AddCommand(res::ID_SELECT_STOCK, [&v] { v.ShowChartParams(); });
    // Offered only while the price pane is empty.
    v.AddUpdate(res::ID_SELECT_STOCK, [&v](CmdUI& ui) { ui.Enable(v.m_Price.GraphCount() == 0); });
    v.AddCommand(res::ID_EDIT_PASTE, [this] { PasteText(); });
    v.AddCommand(res::ID_PICK_FROMFILE, [this] { PickFromFile(); });
    v.AddCommand(res::ID_PICK_FROMEXCEL, [this] { PickFromExcel(); });
}

void ChartViewCommands::AddPaneCommands() {
    GraphView& v = m_view;
    v.AddCommand(res::ID_SHOW, [] {}); // the panes' Show: kept, does nothing
    v.AddCommand(res::ID_VIEW_WINDOWS_INFO,
                 [&v] { v.GetInfo().setVisible(!v.GetInfo().isVisible()); });
    v.AddCommand(res::ID_VIEW_XWND_COLOR, [&v] {
        if (XWnd* pane = v.Commands().ContextPane())
            pane->ExecuteCommand(res::ID_VIEW_XWND_COLOR);
    });
    v.AddCommand(res::ID_VIEW_XWND_SETREFDATE, [this, &v] {
        // The pane is looked up when the command runs, from the point of the last context menu. It
        // is null when no pane lies there, and then nothing happens.
        if (XWnd* pane = v.Commands().ContextPane())
            pane->SetRefDate(m_ContextPoint);
    });
    v.AddCommand(res::ID_VIEW_XWND_PROPERTIES, [this] { ShowPaneProperties(); });
    v.AddCommand(res::ID_VIEW_XWND_PASTE, [this] { PasteIntoPane(); });
    v.AddCommand(res::ID_VIEW_XWND_COMPAREALL, [this] { CompareAll(); });
    v.AddCommand(res::ID_VIEW_XWND_ANALYSE, [&v] {
        if (XWnd* pane = v.Commands().ContextPane())
            pane->Indicators().OnAnalyse();
    });
    for (std::uint32_t id : kEmptyCommands)
        v.AddCommand(id, [] {});
}

void ChartViewCommands::AddFileCommands() {
    GraphView& v = m_view;
    v.AddCommand(res::ID_FILE_LOADTEMPLATE, [&v] { v.OnFileLoadtemplate(); });
    v.AddCommand(res::ID_FILE_SAVETEMPLATE, [&v] { v.OnFileSavetemplate(); });
    v.AddCommand(res::ID_FILE_PRINT, [&v] { v.Printer().PrintDirect(); });
    v.AddCommand(res::ID_FILE_PRINT_DIRECT, [&v] { v.Printer().PrintDirect(); });
    v.AddCommand(res::ID_FILE_PRINT_PREVIEW, [&v] { v.Printer().OnFilePrintPreview(); });
}

void ChartViewCommands::PasteText() {
    const std::optional<std::string> text = GetClipboardData(CF_TEXT);
    if (!text)
        return;
    m_view.TextImport().Draw(*text, "", "Clipboard");
}

void ChartViewCommands::PickFromFile() {
    FileDialogRequest request;
    request.filter = "All Files (*.*)|*.*|Excel Files (*.xls)|*.xls||";
    request.flags = OFN_FILEMUSTEXIST;
    request.parent = &m_view;
    const std::optional<std::string> path = GetFileName(request);
    if (!path)
        return;
    const std::string ext = std::filesystem::path(*path).extension().string();
    if (platform::CompareNoCase(ext, ".xls") == 0)
        return;
    // Binary mode keeps the bytes as they are in the file, carriage returns included;
    // ChartTextImport strips the one on the first line.
    std::ifstream in(*path, std::ios::binary);
    if (!in)
        return;
    // The braces matter: with parentheses this line would declare a function instead of reading
    // the file.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    m_view.TextImport().Draw(std::move(text), *path, *path);
}

void ChartViewCommands::PickFromExcel() {
    // MakePGraph leaves the series to its caller, so m_ExcelGraph owns it and running the command
    // again deletes the previous one. The series is in no pane at this point.
    m_view.m_ExcelGraph.reset(
        m_view.Requests().MakePGraph("yahoo", 5, "S&P 500", "13404", "1/1/2002", "", 0));
    m_view.SetTimer(1000, 1000);
}

void ChartViewCommands::ShowPaneProperties() {
    if (XWnd* pane = m_view.Commands().ContextPane()) {
        ResSwitch rs;
        rs.Switch();
        GPropertySheet sheet("XWnd Properties", pane);
        sheet.DoModal();
    }
}

void ChartViewCommands::PasteIntoPane() {
    if (XWnd* pane = m_view.Commands().ContextPane())
        if (plintar::Source* s = pane->Paste()) {
            m_view.WatchSource(s);
            m_view.Databases().StartSource(s);
        }
}

void ChartViewCommands::CompareAll() {
    // Must be set before the dialog is confirmed, because OnCompanyOk reads it to choose between a
    // comparison and a plain request. With no pane under the point it is null, and the confirmed
    // row is requested as usual.
    m_view.m_CompareTarget = m_view.Commands().ContextPane();
    m_view.ShowChartParams();
}

// ---- the context menu ----

Menu ChartViewCommands::ContextMenu() const {
    // The loaded menu lives only as long as this call, so the submenu at index 2 is cloned before
    // it is returned. If the menu or that submenu is missing, the result is an empty menu.
    std::optional<Menu> all = LoadChartMenu();
    Menu* view = all ? all->GetSubMenu(2) : nullptr;
    if (!view)
        return Menu();
    Menu menu = view->Clone();
    // The check mark is set on the clone each time the menu is built, so it shows whether the info
    // window is visible at that moment.
    if (Menu* windows = FindSubMenuHolding(&menu, res::ID_VIEW_WINDOWS_INFO))
        windows->CheckMenuItem(res::ID_VIEW_WINDOWS_INFO,
                               m_view.GetInfo().isVisible() ? MF_CHECKED : 0);
    return menu;
}

void ChartViewCommands::OnContext(const QPoint& screen) {
    // Stored first, because the command chosen below finds its pane through ContextPane, which
    // reads this point.
    m_ContextPoint = screen;
    // An id of 0 runs no command.
    if (const std::uint32_t id = TrackMenu(ContextMenu(), screen, &m_view))
        m_view.ExecuteCommand(id);
}

XWnd* ChartViewCommands::ContextPane() const {
    // childAt gives the innermost widget, which may lie deep inside a pane, so the loop climbs
    // until it reaches a direct child of the view.
    QWidget* w = m_view.childAt(m_view.mapFromGlobal(m_ContextPoint));
    // The view's own child: its panes are direct children.
    while (w && w->parentWidget() != &m_view)
        w = w->parentWidget();
    // Gives null both when nothing lies under the point and when the child found is not an XWnd,
    // so callers have to test the result.
    return qobject_cast<XWnd*>(w);
}

} // namespace vantrel
