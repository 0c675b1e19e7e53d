#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCursor>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "charting/BotLine.h"
#include "charting/ChartColorDrop.h"
#include "charting/ChartDatabases.h"
#include "charting/ChartPrinter.h"
#include "charting/ChartRequests.h"
#include "charting/ChartTextImport.h"
#include "charting/ChartTools.h"
#include "charting/ChartViewCommands.h"
#include "charting/ChartZoom.h"
#include "charting/Company.h"
#include "charting/Info.h"
#include "charting/XWnd.h"
#include "charting/resources/ResourceIds.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Printing.h"
#include "platform/gui/View.h"
#include "recordsets/records/Watcher.h"

namespace kelmora {
class XDb;
}
namespace plintar {
class DbSource;
class GFunc;
class PGraph;
class Source;
class SourceFile;
} // namespace plintar

namespace vantrel {

class GAxis;
class GGraph;

// What a pane sends with its context-menu request and the mouse messages of drawing objects.
struct ContextRequest {
    int code = 0;
    QPoint* point = nullptr; // screen coordinates
    platform::gui::Window* sender = nullptr;
};

// The drag format of a colour: its block starts with a 32-bit COLORREF.
constexpr char kColorFormat[] = "KovColor";

enum ViewMessage : std::uint32_t {
    CM_COMPANYOK = 0x5F7, // row of the Chart Params dialog's company list, 0
    CM_NEWGRAPH = 0x616,  // flags, PaneRect* (a Ctrl-drag over the price pane)
};

// Messages to the main window: res::WmChartRegister (-1, QRect* saved frame: the slot; slot,
// view; slot, 0) and res::WmChartShowInfo (non-zero shows the view's read-out box).

// The window that gets the view's registration, read-out query and status texts; null until
// the host sets it (then nothing is sent and every answer is 0).
void SetMainWindow(platform::gui::Window* window);
platform::gui::Window* MainWindow();

class DBs;
class DBsMan;

// A pane title the library made (its close or volume pane's, or an indicator's "<name> Of
// <source>" over such a title), in whichever of its languages, in its current language;
// nothing for any other title, one the user gave say.
std::optional<std::string> LibraryTitleNow(const std::string& title);

// A rectangle as the frame placement and the archive keep it: edges, right and bottom
// outside. A left edge of -1000 means none was saved.
struct FrameRect {
    int left = -1000, top = 0, right = 0, bottom = 0;
    bool operator==(const FrameRect&) const = default;
};

// A chart: the price pane over the volume pane with indicator panes stacked above them, all
// on one time axis, and the bottom bar's scroll bar beneath. It keeps the panes' horizontal
// resolution and scroll offset in step and answers their messages. Owns its indicator panes
// and data sources. User-interface thread only.
class GraphView : public platform::gui::View {
    Q_OBJECT
public:
    explicit GraphView(QWidget* parent = nullptr);
    ~GraphView() override;

    // Makes the view a child of parent at rect with the read-out box and both panes.
    bool Create(platform::gui::Window* parent, const QRect& rect, int id);
    // Registration with the main window, the bottom bar and, after a load, the links.
    virtual void OnInitialUpdate();
    // The part of the first update that follows a load: links and started sources, drawing
    // objects, resolution and the saved frame rectangle. A document read after its view was
    // made runs it again once the read is done.
    void UpdateAfterLoad();
    // After a language switch: the panes' titles and the bottom bar's tips the library made,
    // in its current language. Titles the user gave are kept.
    virtual void LanguageChanged();

    // ---- the three operations a derived view may replace, in this order ----
    virtual void Redisplay(unsigned type, int cx, int cy);
    virtual platform::gui::LRESULT OnVSize(platform::gui::WPARAM, platform::gui::LPARAM pane);
    virtual int AfterNewPoint(platform::gui::WPARAM, platform::gui::LPARAM graph);

    // The view's record: scroll and resolution, graph ids, frame placement, the panes and,
    // outside template mode, the data sources. Loading parses the whole record first: a
    // record that does not read throws ArchiveError and leaves the view as it was.
    virtual void Serialize(platform::Archive& ar);
    // A chart template file: the record in template mode. Saving writes a new file and puts
    // it in place of the old one only once it is whole; loading changes the view only when
    // the whole file reads. False with the reason otherwise.
    bool SaveTemplate(const std::filesystem::path& path, std::string* error = nullptr);
    bool LoadTemplate(const std::filesystem::path& path, std::string* error = nullptr);
    // The Save Template and Load Template commands: the file through the file dialog, a
    // failure in a message box.
    void OnFileSavetemplate();
    void OnFileLoadtemplate();

    int ShowPGraph(plintar::PGraph* series);
    int ShowPGraph(plintar::PGraph* series, const plintar::GFunc* func);
    GGraph* NewGraph(plintar::PGraph* series, int lag);
    plintar::PGraph* GetMainPGraph() const;
    int NewGraphID() { return m_NextGraphId++; }
    int SizeInds(unsigned type, int cx, int cy);
    int MakeLinks();
    int CreateShapes(int phase);
    // Rings are not stored: after a load, each vertical line of the price pane is joined
    // with the lines of the same id in the other panes.
    void LinkVertLines();
    void AddPoint();
    void Reset();
    double Liquidity(const platform::OleDate& date) const;

    // ---- the view's parts ----
    // The series the view requests, reads or builds itself.
    ChartRequests& Requests() { return m_Requests; }
    // Pasted or read text mapped to columns and charted.
    ChartTextImport& TextImport() { return m_TextImport; }
    // Resolution, scrolling, zoom, fitting new bars to the pane.
    ChartZoom& Zoom() { return m_Zoom; }
    const ChartZoom& Zoom() const { return m_Zoom; }
    // The host's chart database manager and the databases and sources the view holds.
    ChartDatabases& Databases() { return m_Databases; }
    const ChartDatabases& Databases() const { return m_Databases; }
    // The tools' object kinds and cursors.
    ChartTools& Tools() { return m_Tools; }
    // The view's commands and its context menu.
    ChartViewCommands& Commands() { return m_Commands; }
    const ChartViewCommands& Commands() const { return m_Commands; }
    // Colours dropped on a pane or an axis.
    ChartColorDrop& ColorDrop() { return m_DropTarget; }
    ChartPrinter& Printer() { return m_Printer; }
    const ChartPrinter& Printer() const { return m_Printer; }

    // ---- tools and commands ----
    void SetToolID(int id) { m_ToolId = id; }
    // Every selected window gets 0x60E with the colour.
    void SetColor(platform::gui::COLORREF c);
    void OnRed() { SetColor(0x0000FF); }
    void OnBlue() { SetColor(0xFF0000); }
    void OnBlack() { SetColor(0x000000); }
    void OnBrown() { SetColor(0x404080); }
    void OnDarkBlue() { SetColor(0x800000); }
    void OnDarkGray() { SetColor(0x404040); }
    void OnDarkGreen() { SetColor(0x008000); }
    void OnDarkPink() { SetColor(0xFF00FF); }
    void OnDarkYellow() { SetColor(0x00FFFF); }
    void OnGreen() { SetColor(0x00FF00); }
    void OnLightBlue() { SetColor(0xFFFF00); }
    void OnLightGray() { SetColor(0xC0C0C0); }
    void OnPink() { SetColor(0xFFC0FF); }
    void OnWhile() { SetColor(0xFFFFFF); }
    void OnYellow() { SetColor(0xC0FFFF); }
    const std::vector<QPointer<platform::gui::Window>>& Selection() const { return m_Selection; }

    virtual void OnHScroll(unsigned code, unsigned pos);
    void OnSize(unsigned type, int cx, int cy);
    XInd* OnNewInd();
    void OnXWndClose(XWnd* pane);

    const std::list<XInd*>& Inds() const { return m_Inds; }
    const std::vector<GAxis*>& Axes() const { return m_Axes; }
    const std::vector<plintar::Source*>& Sources() const { return m_Sources; }
    Info& GetInfo() { return m_Info; }
    Company& GetChartParams() { return m_ChartParams; }
    // Opens the "Chart Params" dialog with the stock of the last request.
    void ShowChartParams();
    BotLine& GetBotLine() { return m_BotLine; }
    int RegSlot() const { return m_RegSlot; }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

    // Members the host writes.
    int m_PointCount = 0;
    int m_XShift = 0;
    int m_HRez = 1;
    FrameRect m_FrameRect;
    XVolume m_Volume;
    XWnd m_Price;

    std::string m_StockId;
    int m_Portfolio = 0;
    int m_TemplateMode = 0;
    int m_Loaded = 0;
    int m_CrossHair = 0;
    int m_ToolId = 0;

    // For the view's parts.
    void LayOut();
    std::vector<plintar::Source*> m_Sources;
    void WatchSource(plintar::Source* source);
    XWnd* m_CompareTarget = nullptr;
    std::unique_ptr<plintar::PGraph> m_ExcelGraph; // made by From Excel; no pane shows it

protected:
    // One pane's share of the crosshair relay.
    virtual void RelayToPane(XWnd& pane, std::uint32_t msg, platform::gui::WPARAM wParam,
                             platform::gui::LPARAM lParam);
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void OnTimer(std::uint32_t id) override;

    Info m_Info;
    BotLine m_BotLine;
    Company m_ChartParams;
    int m_NextChildId = 0;
    std::vector<GAxis*> m_Axes;
    std::list<XInd*> m_Inds;                                  // front = topmost
    std::vector<QPointer<platform::gui::Window>> m_Selection; // not owned
    int m_LastAddX = 0;
    int m_NextGraphId = 1;
    int m_RegSlot = -1;
    int m_ShapesPending = 0;

private:
    static int OnSourceEvent(long a, unsigned long event, void* context, void* sender, void* item,
                             void* extra);
    plintar::PGraph* MakeVolume(plintar::PGraph* series);
    void ReadRecord(platform::Archive& ar, bool apply);
    void ReplaceInds(std::vector<std::unique_ptr<XInd>> inds);
    void AttachInds();
    kelmora::WatchList m_SourceWatches;
    ChartColorDrop m_DropTarget{*this};
    ChartTools m_Tools;
    ChartPrinter m_Printer{*this};
    ChartTextImport m_TextImport{*this};
    ChartZoom m_Zoom{*this};
    ChartDatabases m_Databases{*this};
    ChartRequests m_Requests{*this};
    ChartViewCommands m_Commands{*this};
};

} // namespace vantrel
