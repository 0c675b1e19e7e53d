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
    // Kept within 1..255, the range the archive holds.
    void SetHRez(int hRez);
    int NewGraphID() { return m_NextGraphId++; }
    int SizeInds(unsigned type, int cx, int cy);
    int MakeLinks();
    int CreateShapes(int phase);
    // Rings are not stored: after a load, each vertical line of the price pane is joined
    // with the lines of the same id in the other panes.
    void LinkVertLines();
    void Scroll();
    void AddPoint();
    void Reset();
    double Liquidity(const platform::OleDate& date) const;
    // The chart database manager a host supplies (not owned; it must outlive the view). The
    // Chart Params dialog takes it and lists its databases. Without one, as the program
    // runs, database requests build no query and database sources stay idle.
    void SetDBsMan(DBsMan* man);
    DBsMan* GetDBsMan() const { return m_Databases.Manager(); }
    // A definition's open database; the view holds one use of it until it ends, so that the
    // sources reading it keep it. Null without a manager or when it does not open.
    kelmora::XDb* GetDB(const std::string& name);

    // ---- series the view builds itself ----
    // A series from a delimited file or text read by the source (which takes the file); the
    // first one also feeds the volume pane, a later one overlays the main graph.
    // Pasted or read text: its columns mapped from its header line (date, time, open, high,
    // low, close, volume, in English or Arabic) or, without one, by the usual order
    // (date, open, high, low, close, volume). The text to read, its header first; nothing
    // when no date and price column maps.
    static std::optional<std::string> MapTextColumns(plintar::Source& source, std::string text);
    // Charts the text as Paste does; false, after saying so, when nothing maps.
    bool DrawText(std::string text, const std::string& name, const std::string& title);
    int DrawFile(plintar::Source* source, plintar::SourceFile* file, const std::string& name,
                 const std::string& title);
    // The best bid or ask of a stock as a level; its source waits for a database.
    int BestPriceGraph(const std::string& stockId, int bid);
    // A chart database request from a parameter set: history (kind 0), or real-time rows
    // (kind 1) for an intraday one. Without a manager or database no query is built and the
    // source stays idle; the panes still show the titled series.
    int Request(const CompanyParams& params);
    // A series from a chart database's history, for the caller (a pane or the Excel command);
    // its source joins the view and, without a manager or database, stays idle.
    plintar::PGraph* MakePGraph(const std::string& database, int timeUnit, const std::string& title,
                                const std::string& stockId, const std::string& start,
                                const std::string& end, int bar);
    plintar::PGraph* MakePGraph(const CompanyParams& params);
    // The parameter set of a series, one zoom step finer.
    int MakeCompany(plintar::PGraph* series, CompanyParams& params);
    // A Ctrl-drag rectangle over the price pane (flag 2): the zoomed request for the dates
    // under its edges, or nothing without a main series.
    std::optional<CompanyParams> ZoomRequest(unsigned flags, const PaneRect& rect);
    void OnNewGraph(unsigned flags, const PaneRect* rect);
    // A row of the dialog's company list was confirmed: its series goes to the pane waiting
    // for a comparison, else the view requests it. A row the list does not hold does nothing.
    void OnCompanyOk(int row);
    // Prefills and shows the Chart Params dialog.
    void Init(const std::string& stockId, int intraday);
    // A prepared parameter set into the dialog, then its request.
    void Init(const CompanyParams& params);
    // One step to a finer resolution.
    static int Zoom(CompanyParams& params);

    // ---- tools and commands ----
    void SetToolID(int id) { m_ToolId = id; }
    // The drawing-object kind of a tool command (0 for none) and its cursor resource (flag 0
    // while placing, else while dragging; 0 for none).
    static int GetToolType(int id);
    static int GetCursorID(int id, int flag);
    // The tool's cursor as 0x60C answers it: a pointer to a cursor the view keeps for its life,
    // null without a tool.
    const QCursor* ToolCursor(int flag);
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
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomReset();
    // The view's menu at a screen point (sub-menu "View" of the library's menu
    // res::IDR_CHART_CONTEXT).
    void OnContext(const QPoint& screen);
    platform::gui::Menu ContextMenu() const;
    // The pane under the last context-menu point, null when none.
    XWnd* ContextPane() const;
    const std::vector<QPointer<platform::gui::Window>>& Selection() const { return m_Selection; }

    // A colour dropped on a child: a pane takes it as its main graph's colour (Shift) or
    // background, an axis as its colour (Shift) or background. False, changing nothing, for
    // data without a colour block of at least 4 bytes.
    bool DropColor(const platform::gui::DataObject& data, std::uint32_t keyState, QPoint point);
    // What a drag over the view shows: copy for a colour, else nothing.
    static int ColorDragEffect(const platform::gui::DataObject& data);

    // ---- printing ----
    // The scale h of the chart on the page: its window extent is 100 x 100 and its viewport
    // extent h x h, so that the chart's width fills the paper's.
    double PrintScale(const platform::gui::DeviceMode& mode) const;
    // The chart width in screen pixels that printing covers.
    int PrintWidth() const;
    // Draws the panes, axes, bottom line and title on a page.
    void OnPrint(platform::gui::DC& dc, const platform::gui::DeviceMode& mode);
    platform::gui::PrintJob MakePrintJob(const platform::gui::DeviceMode& mode);
    // One page into a PDF file (A4, the printer's resolution of 300 dots per inch).
    bool PrintToPdf(const std::string& path);
    // Direct printing on the default printer, without a dialog; false without one.
    bool PrintDirect();
    void OnFilePrintPreview();

    virtual void OnHScroll(unsigned code, unsigned pos);
    void OnSize(unsigned type, int cx, int cy);
    XInd* OnNewInd();
    void OnXWndClose(XWnd* pane);
    platform::gui::LRESULT OnSetHrez(int hRez, const int* firstUnit);
    // Widens the bars until they fill the price pane (never past a readable width) and puts
    // the newest at the right edge, while the view shows the newest and the user chose no
    // resolution of his own.
    void FitToPane();
    // The price pane's width for bars, right of its price axis.
    int PlotWidth() const;
    // Did the last fit leave the newest bar in sight?
    bool ShowsNewest() const;
    bool UserZoomed() const { return m_Zoom.UserZoomed(); }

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
    int StartDbSource(plintar::DbSource* source, const std::string& database, int kind,
                      int timeUnit, const std::string& start, const std::string& end, int bar,
                      const std::string& stockId, int refresh);
    void WatchSource(plintar::Source* source);
    // A loaded or pasted source: a database source runs its stored query only when a manager
    // is set and each part of the query is one SELECT; otherwise it stays idle.
    void StartSource(plintar::Source* source);
    XWnd* m_CompareTarget = nullptr;
    std::unique_ptr<plintar::PGraph> m_ExcelGraph; // made by From Excel; no pane shows it

protected:
    // One pane's share of the crosshair relay.
    virtual void RelayToPane(XWnd& pane, std::uint32_t msg, platform::gui::WPARAM wParam,
                             platform::gui::LPARAM lParam);
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void OnTimer(std::uint32_t id) override;
    void ApplyHRez();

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
    void ScheduleFit();

private:
    static int OnSourceEvent(long a, unsigned long event, void* context, void* sender, void* item,
                             void* extra);
    plintar::PGraph* MakeVolume(plintar::PGraph* series);
    void ReadRecord(platform::Archive& ar, bool apply);
    void ReplaceInds(std::vector<std::unique_ptr<XInd>> inds);
    void AttachInds();
    void ReleaseDbs();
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
