/*
 * Reports which replaceable callbacks and process-wide settings of the program are filled at the
 * moment of asking, who fills them and, where nothing does, what happens instead. The knowledge
 * sits in constant tables, one row to a slot. ListServices holds the member tables against the
 * live registries and ListProcessSetters walks the tables of setters; both go through Append,
 * which runs a row's test and stores the answer in a ServiceSlot. FormatServices turns such a list
 * into text with a tally. A list is a snapshot, so one taken before start-up and one taken after
 * it can differ.
 */
#include "workstation/app/ServiceInventory.h"

#include <cstdio>

#include "charting/DBs.h"
#include "charting/GraphView.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "dbdriver/gui/SchemaWindows.h"
#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Document.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/ProcessHooks.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ViewPrinting.h"
#include "recordsets/database/DbLog.h"
#include "recordsets/database/Logon.h"
#include "recordsets/logon-window/LogonWindow.h"
#include "recordsets/records/WRset.h"
#include "series/PGraph.h"
#include "series/PObj.h"
#include "workstation/feed/gui/Elink.h"
#include "workstation/feed/gui/EquisMan.h"
#include "workstation/feed/links/EquisWorker.h"
#include "workstation/feed/links/Msfl.h"
#include "workstation/feed/requests/ObjectSend.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/wire/FieldCodec.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/SoundModule.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/Mover.h"
#include "workstation/toolkit/PopupMenus.h"
#include "workstation/toolkit/PopupTracker.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/Title.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/trading/BrokerViews.h"
#include "workstation/trading/OrderForm.h"
#include "workstation/trading/TradingHost.h"
#include "workstation/views/ColumnAttribDlg.h"
#include "workstation/views/Designer.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridAlarm.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridListCommands.h"
#include "workstation/views/GridView.h"
#include "workstation/views/GridVisualsBinding.h"
#include "workstation/views/PosView.h"
#include "workstation/views/Reports.h"
#include "workstation/views/SelListView.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/SymbolFind.h"
#include "workstation/views/TDaoDatabase.h"
#include "workstation/views/TView.h"
#include "workstation/views/TickerQueue.h"
#include "workstation/views/ZObj.h"
#include "workstation/views/ZorvView.h"

#ifdef QEB_CHAT
#include "workstation/community/ObjView.h"
#include "workstation/community/UploadDlgs.h"
#include "workstation/community/WebWindows.h"
#include "workstation/community/clubs/ClubPort.h"
#endif

namespace olbem {
namespace {

// Who fills a slot is not knowable from a std::function, so each registry's row names it.
template <class Registry> struct Row {
    // Append copies this pointer and the other texts' pointers, not the characters, so they must
    // outlive the lists; the literals in the tables do.
    const char* name;
    // Free text that nothing checks against the code. When a slot changes hands the row has to be
    // changed by hand, or the list names the former filler.
    const char* filledBy;
    // Marks a slot that a start-up step fills, so that an empty one can be told as waiting and not
    // as unset. The frame's indexBar has it, as the main frame step fills it; findBanner has not,
    // as InstallDesignerAndDialogs fills that one before start-up.
    bool atStartUp;
    // A plain function pointer, so a row is constant data. The member tables give an instance of
    // IsSet, the setter tables a lambda without captures that ignores its argument. It runs anew
    // at each listing, so the answer is never stale when the list is made.
    bool (*isSet)(const Registry&);
    // Null for a slot that has a filler; the rows marked kNothing all give a text. FormatServices
    // prints it only beside an unset slot, so it drops out of the line once a host or a test fills
    // that slot.
    const char* emptyBecause = nullptr;
};

// The member pointer is a template argument, so each member gets a function of its own with the
// one signature a row can hold. Registry is deduced from the type of Row::isSet: in an App row
// &IsSet<&App::help> becomes a bool(const App&), and a member of an unrelated registry does not
// compile there.
template <auto Member, class Registry> bool IsSet(const Registry& r) {
    // The conversion is spelled out because std::function's own is explicit and does not apply in
    // a return statement.
    return bool(r.*Member);
}

using App = COlbemApp::Services;
using Frame = CMainFrame::FrameServices;
using Grid = GridWindowServices;
using Trading = TradingHost;
using Chart = GraphView2::Services;

constexpr const char* kApp = "COlbemApp";
constexpr const char* kBroker = "InstallBrokerWindows";
constexpr const char* kViews = "InstallDesignerAndDialogs";
// InstallProgramServices calls this function and the three named below it only in a QEB_CHAT
// build. The member tables keep their rows in either build, so without QEB_CHAT a list still names
// these fillers although that function did not call them.
constexpr const char* kChat = "InstallChat";
constexpr const char* kBrowser = "InstallBrowserWindows";
constexpr const char* kClubs = "InstallClubs";
constexpr const char* kHelp = "InstallHelpMonitor";
constexpr const char* kNothing = "nothing";

// Each member stands here twice, as text and as member pointer, and the compiler checks only the
// pointer; a renamed member needs both changed. A member added to the registry appears in no list
// until it gets a row. The rows are listed in this order.
const Row<App> kAppRows[] = {
    {"communityTypes", kClubs, false, &IsSet<&App::communityTypes>},
    {"templates", kNothing, false, &IsSet<&App::templates>,
     "the step registers the nineteen templates itself; a host may add its own after them"},
    {"disclaimer", kApp, false, &IsSet<&App::disclaimer>},
    {"mainFrame", "COlbemApp, wrapped by InstallBrowserWindows", false, &IsSet<&App::mainFrame>},
    {"mainFrameWindow", kApp, false, &IsSet<&App::mainFrameWindow>},
    {"ddeServer", kApp, false, &IsSet<&App::ddeServer>},
    {"maximise", kApp, false, &IsSet<&App::maximise>},
    {"configurationView", kViews, false, &IsSet<&App::configurationView>},
    {"newsReader", kBrowser, false, &IsSet<&App::newsReader>},
    {"languageButton", kApp, false, &IsSet<&App::languageButton>},
    {"marketSession", kApp, false, &IsSet<&App::marketSession>},
    {"serverDate", kApp, false, &IsSet<&App::serverDate>},
    {"holidaysChanged", kApp, false, &IsSet<&App::holidaysChanged>},
    {"brokerList", kBroker, false, &IsSet<&App::brokerList>},
    {"idleAdvises", kApp, false, &IsSet<&App::idleAdvises>},
    {"help", kHelp, false, &IsSet<&App::help>},
    {"stopMetaStock", kApp, false, &IsSet<&App::stopMetaStock>},
    {"deleteButtonInfos", kApp, false, &IsSet<&App::deleteButtonInfos>},
    {"closeBrokerDialog", kBroker, false, &IsSet<&App::closeBrokerDialog>},
    {"showBrokerDialog", kBroker, false, &IsSet<&App::showBrokerDialog>},
    {"brokerLinkUp", kBroker, false, &IsSet<&App::brokerLinkUp>},
    {"disconnectBroker", kBroker, false, &IsSet<&App::disconnectBroker>},
    {"showOrderDialog", kBroker, false, &IsSet<&App::showOrderDialog>},
    {"showReports", kViews, false, &IsSet<&App::showReports>},
    {"applyMenuVisibility", kApp, false, &IsSet<&App::applyMenuVisibility>},
    {"message", kNothing, false, &IsSet<&App::message>,
     "unset, errors go to the themed message box; a host without windows catches them"},
    {"userMessage", kChat, false, &IsSet<&App::userMessage>},
    {"stateRequest", kClubs, false, &IsSet<&App::stateRequest>},
    {"recentHeadlines", kBrowser, false, &IsSet<&App::recentHeadlines>},
};

// The four rows marked for start-up, metaStock, indexBar, columnVisuals and listVisuals, are
// filled by steps of COlbemApp and not by an Install function. The five rows of
// InstallDesignerAndDialogs are emptied again by UninstallDesignerAndDialogs, so a list taken
// after that call finds them unset.
const Row<Frame> kFrameRows[] = {
    {"openWebPage", kBrowser, false, &IsSet<&Frame::openWebPage>},
    {"helpCapture", kHelp, false, &IsSet<&Frame::helpCapture>},
    {"columnDialog", kViews, false, &IsSet<&Frame::columnDialog>},
    {"metaStock", "COlbemApp, main frame window step", true, &IsSet<&Frame::metaStock>},
    {"findBanner", kViews, false, &IsSet<&Frame::findBanner>},
    {"tickerTape", kNothing, false, &IsSet<&Frame::tickerTape>,
     "unset, the frame's own ticker thread gives its tapes"},
    {"tickerFont", kNothing, false, &IsSet<&Frame::tickerFont>, "unset, a tape's font is its own"},
    {"openPrivatePage", kBrowser, false, &IsSet<&Frame::openPrivatePage>},
    {"indexBar", "COlbemApp, main frame step", true, &IsSet<&Frame::indexBar>},
    {"designerButton", kViews, false, &IsSet<&Frame::designerButton>},
    {"viewFile", kViews, false, &IsSet<&Frame::viewFile>},
    {"columnVisuals", "COlbemApp, main frame window step", true, &IsSet<&Frame::columnVisuals>},
    {"listVisuals", "COlbemApp, main frame window step", true, &IsSet<&Frame::listVisuals>},
    {"chat", kChat, false, &IsSet<&Frame::chat>},
    {"configurationFrame", kViews, false, &IsSet<&Frame::configurationFrame>},
    {"openChat", kChat, false, &IsSet<&Frame::openChat>},
    {"clubs", kClubs, false, &IsSet<&Frame::clubs>},
    {"openDocument", kNothing, false, &IsSet<&Frame::openDocument>,
     "unset, the application's documents open the file"},
    {"diagnostics", kBrowser, false, &IsSet<&Frame::diagnostics>},
};

const Row<Grid> kGridRows[] = {
    {"upload", kClubs, false, &IsSet<&Grid::upload>},
};

// writeMetaStock and sendObject are expected to be empty: a chart then takes the way their texts
// give. The other two come with the clubs.
const Row<Chart> kChartRows[] = {
    {"writeMetaStock", kNothing, false, &IsSet<&Chart::writeMetaStock>,
     "unset, a chart writes through the program's MetaStock writer"},
    {"uploadDialog", kClubs, false, &IsSet<&Chart::uploadDialog>},
    {"sendObject", kNothing, false, &IsSet<&Chart::sendObject>,
     "unset, a chart's upload goes out as an object send"},
    {"mayUpload", kClubs, false, &IsSet<&Chart::mayUpload>},
};

// All four come from InstallBrokerWindows, which InstallProgramServices calls with or without
// QEB_CHAT, so these rows do not depend on the build as the clubs' rows do.
const Row<Trading> kTradingRows[] = {
    {"interfaceLanguage", kBroker, false, &IsSet<&Trading::interfaceLanguage>},
    {"serverDate", kBroker, false, &IsSet<&Trading::serverDate>},
    {"setting", kBroker, false, &IsSet<&Trading::setting>},
    {"symbolName", kBroker, false, &IsSet<&Trading::symbolName>},
};

// The process-wide setters of the libraries below the application, one slot each.
struct Process {};
// Rows that share a step's text are filled together, so one empty slot among filled ones points at
// that slot, while a whole group empty points at the step.
constexpr const char* kTemplatesStep = "COlbemApp, document templates step";
constexpr const char* kFrameStep = "COlbemApp, main frame step";
// The text carries a condition. The two rows with this filler, the grid alarm's player and the
// main frame's, are marked for start-up but can stay empty for a whole run when neither source of
// sound is there.
constexpr const char* kAudio =
    "ProgramAudio, where the sound module was built or QEB_AUDIO_FILE opens";
constexpr const char* kDriverStep = "COlbemApp, driver step";

// No registry object stands behind these rows, so a test asks the setter's own class. A setting
// with a default counts as set once it differs from it: the object limit set to exactly
// kDefaultMaxObjectBytes still reads as unset. The base year counts as set above 2015, so 2015
// gives false and 2016 true. The PObj and PGraph limit rows read the same value and therefore
// always agree. Two rows, for the web module and the database driver, answer false without asking,
// since the copy in that module cannot be seen from here.
const Row<Process> kProcessRows[] = {
    {"TView::SetServices", kTemplatesStep, true,
     [](const Process&) { return bool(TView::GetServices().documentTypes); }},
    {"ZorvView::SetServices", kTemplatesStep, true,
     [](const Process&) { return ZorvView::GetServices().tables != nullptr; }},
    {"GraphData::SetGraphOpener", kTemplatesStep, true,
     [](const Process&) { return GraphData::HasGraphOpener(); }},
    {"GraphData::SetExporter", kApp, false,
     [](const Process&) { return GraphData::HasExporter(); }},
    {"SetToolkitServices", kFrameStep, true,
     [](const Process&) { return GetToolkitServices() != nullptr; }},
    {"SetGridActionServices", kFrameStep, true,
     [](const Process&) { return GetGridActionServices() != nullptr; }},
    {"GridAlarm::SetPlayer", kAudio, true,
     [](const Process&) { return GridAlarm::Player() != nullptr; }},
    {"GridVisualsBinding::SetRelay", kNothing, false,
     [](const Process&) { return GridVisualsBinding::HasRelay(); },
     "unset, a view asks the main window itself to bind its tool windows"},
    {"SelListView::SetNameAsker", kViews, false,
     [](const Process&) { return SelListView::HasNameAsker(); }},
    {"WRset::SetFormulaMaker", "the formula columns, as the program loads", false,
     [](const Process&) { return kelmora::WRset::GetFormulaMaker() != nullptr; }},
    {"GridOpenerPort::Set", kTemplatesStep, true,
     [](const Process&) { return GridOpenerPort::Get() != nullptr; }},
    {"TView::SetUploadPrompt", kClubs, false,
     [](const Process&) { return TView::HasUploadPrompt(); }},
    {"SelListView::SetRowSource", kNothing, false,
     [](const Process&) { return SelListView::HasRowSource(); },
     "unset, a list runs its query on the memory tables itself"},
    {"SelListView::SetReporter", kNothing, false,
     [](const Process&) { return SelListView::HasReporter(); },
     "unset, a list tells its notices in a themed message box"},
    {"GridView::SetErrorReporter", kNothing, false,
     [](const Process&) { return HasGridViewErrorReporter(); },
     "unset, a definition that cannot be taken is told in a message box"},
    {"PosView::SetUploader", kClubs, false, [](const Process&) { return PosView::HasUploader(); }},
    {"ZDoc::SetReporter", kNothing, false,
     [](const Process&) { return designer::ZDoc::HasReporter(); },
     "unset, a damaged file is told in a themed message box"},
#ifdef QEB_CHAT
    {"ObjView::SetDocumentExtension", kNothing, false,
     [](const Process&) { return ObjView::HasDocumentExtension(); },
     "unset, a document's extension is its path's"},
    // The web module keeps its own copy, out of the program's reach until it loads; the program
    // gives it none.
    {"Surfer::SetRefusalReporter", kNothing, false, [](const Process&) { return false; },
     "unset, a refused address is told in a themed message box"},
#endif
    {"SplitChildFrm::SetMenuRunner", kNothing, false,
     [](const Process&) { return SplitChildFrm::HasMenuRunner(); },
     "unset, the pane menu is the themed popup menu"},
    {"TickerQueue::SetUiPoster", kNothing, false,
     [](const Process&) { return TickerQueue::HasUiPoster(); },
     "unset, work reaches the UI thread as a queued call on the application"},
    {"COlbemDoc::SetSaveFailureReporter", kNothing, false,
     [](const Process&) { return COlbemDoc::HasSaveFailureReporter(); },
     "unset, a failed save is told in a themed message box"},
    {"COlbemDoc::SetSaveAsChooser", kNothing, false,
     [](const Process&) { return COlbemDoc::HasSaveAsChooser(); },
     "unset, the save dialog is a Qt file dialog"},
    {"Panel::SetRunner", kNothing, false, [](const Process&) { return Panel::HasRunner(); },
     "unset, the disclaimer runs modally"},
    {"CMainFrame::SetLoginRunner", kNothing, false,
     [](const Process&) { return HasMainFrameLoginRunner(); }, "unset, the login runs modally"},
    {"CMainFrame::SetModalRunner", kNothing, false,
     [](const Process&) { return HasMainFrameModalRunner(); },
     "unset, a command's dialog runs with DoModal"},
    {"CMainFrame::SetSheetRunner", kNothing, false,
     [](const Process&) { return HasMainFrameSheetRunner(); },
     "unset, a command's property sheet runs modally"},
    {"CMainFrame::SetAudioPlayer", kAudio, true,
     [](const Process&) { return HasMainFrameAudioPlayer(); }},
    {"SetSoundModulePath", kNothing, false, [](const Process&) { return HasSoundModulePath(); },
     "unset, the sound module is looked up beside the program"},
    {"Mover::SetSink", kNothing, false, [](const Process&) { return Mover::HasSink(); },
     "unset, the shimmer draws on the windows' frames"},
    {"EquisMan::SetFolderChooser", kNothing, false,
     [](const Process&) { return EquisMan::HasFolderChooser(); },
     "unset, the desktop's folder dialog asks"},
    {"Elink::SetOpener", kNothing, false, [](const Process&) { return Elink::HasOpener(); },
     "unset, the desktop opens a written workbook"},
    {"GraphData::SetTimeZoneOffset", "COlbemApp, after the main frame step", true,
     [](const Process&) { return GraphData::HasTimeZoneOffset(); }},
    {"FileImg::SetMaxObjectBytes", kNothing, false,
     [](const Process&) { return FileImg::GetMaxObjectBytes() != FileImg::kDefaultMaxObjectBytes; },
     "unset, an object is at most 64 MiB"},
    // The server may raise it at any time; until then packed dates count from 2015.
    {"FieldCodec::SetBaseYear", "the feed, from the server's field definitions", false,
     [](const Process&) { return FieldCodec::GetBaseYear() > 2015; }},
    {"ZObj::SetDialogRunner", kNothing, false,
     [](const Process&) { return designer::ZObj::HasDialogRunner(); },
     "unset, the properties dialogs run with DoModal"},
    {"Logon::SetRunner", kDriverStep, true,
     [](const Process&) { return kelmora::Logon::HasRunner(); }},
    {"Logon::SetStopBox", kDriverStep, true,
     [](const Process&) { return kelmora::Logon::HasStopBox(); }},
    {"ResSwitch::SetLang", kApp, false,
     [](const Process&) { return vantrel::ResSwitch::HasLang(); }},
    {"ResSwitch::SetResa", "COlbemApp, at a language switch, when the library's Arabic file exists",
     false, [](const Process&) { return vantrel::ResSwitch::GetResa() != nullptr; }},
    {"PObj::Set3DecLim", kNothing, false,
     [](const Process&) { return plintar::PObj::Get3DecLim() != plintar::PObj::kDefault3DecLim; },
     "unset, a close above 2.1 is written with two decimals"},
    {"PGraph::Set3DecLim", kNothing, false,
     [](const Process&) { return plintar::PObj::Get3DecLim() != plintar::PObj::kDefault3DecLim; },
     "unset, it sets the points' limit, as PObj::Set3DecLim"},
    {"ResSwitch::SetRese", "the chart library, as it loads", false,
     [](const Process&) { return vantrel::ResSwitch::GetRese() != nullptr; }},
    {"EventLoop::SetCurrent", "main, then COlbemApp's own loop", false,
     [](const Process&) { return platform::EventLoop::Current() != nullptr; }},
    // Never empty: without --root or QEB_ROOT the default root is taken on first use.
    {"PathMap::SetRoot", "main, from --root or QEB_ROOT", false,
     [](const Process&) { return !platform::PathMap::Root().empty(); }},
    {"Resources::SetProgramModule", "COlbemApp, resources step", true,
     [](const Process&) { return platform::gui::Resources::ProgramModule() != nullptr; }},
    // The layer gives no getter; the question is put back at once.
    {"Document::SetSaveQuestion", kNothing, false,
     [](const Process&) {
         // The setter hands back the question it replaces, so setting null takes the present one
         // out to be looked at.
         auto ask = platform::gui::Document::SetSaveQuestion(nullptr);
         // Has to be read before the move below, after which the content of ask is not to be
         // relied on.
         const bool set = bool(ask);
         // Nothing that returns or throws may come between the two calls, or the listing would
         // leave the documents without their question.
         platform::gui::Document::SetSaveQuestion(std::move(ask));
         return set;
     },
     "unset, the platform's message box asks whether to save"},
    // The database driver is a module of its own, with its own copy; the program gives none.
    {"OledbDb::SetDataLinkEditor", kNothing, false, [](const Process&) { return false; },
     "unset, the driver offers no editing of a data link file"},
};

// Whether a setter that hands back the one it replaces holds one now; it is put back at once.
template <class Fn> bool HoldsOne(Fn (*set)(Fn)) {
    // Fn is deduced from a setter whose parameter and result are one type; a setter that returns
    // nothing does not fit, and its row needs a getter or a Has function. Until the second call
    // the slot is empty, so a listing must not run while other code may call through it.
    Fn held = set(nullptr);
    // Taken before held is moved away, for the same reason as in the save question's row.
    const bool any = bool(held);
    set(std::move(held));
    return any;
}

// The program's own free setters, one slot each.
constexpr const char* kFrameWindowStep = "COlbemApp, main frame window step";
// The only filler whose work also ends during a run: SetListDefaultColors, SetProgLink and
// SetSinkMainWindow can read set while the frame is there and unset once it is gone.
constexpr const char* kWhileFrameLives = "the main frame, while it lives";

// Some tests here do not look at the setter's own slot. SetDerivedTitleForm asks whether ResSwitch
// has a language, because setting that language is what fills it. SetCursorWarpAllowed turns its
// getter round: warping is allowed by default, so the slot counts as set when warping is
// forbidden. The rows that use HoldsOne write to their slots for a moment, while the others only
// read. A QEB_CHAT build has four rows more, which Append takes up by the array's size.
const Row<Process> kFreeRows[] = {
#ifdef QEB_CHAT
    {"SetClubDialogPort", kClubs, false,
     [](const Process&) { return clubs::GetClubDialogPort() != nullptr; }},
    {"SetDialogRefusal", kNothing, false, [](const Process&) { return HasDialogRefusal(); },
     "unset, a refused entry is told in a stop-icon message box"},
    {"SetWebModulePath", kNothing, false, [](const Process&) { return HasWebModulePath(); },
     "unset, the web module is the one beside the program"},
    {"SetWebFailureReporter", kNothing, false,
     [](const Process&) { return HasWebFailureReporter(); },
     "unset, a web module that fails to load is told in a themed message box"},
#endif
    {"SetGridDialogRunner", kNothing, false,
     [](const Process&) { return HoldsOne(&SetGridDialogRunner); },
     "unset, the grid's dialogs run with DoModal"},
    // Filled from the start with the themed message box; empty, a refusal is told nowhere.
    {"SetGridDialogReporter", "the grid dialogs themselves, a themed message box", false,
     [](const Process&) { return HoldsOne(&SetGridDialogReporter); }},
    {"SetReportTeller", kNothing, false, [](const Process&) { return HoldsOne(&SetReportTeller); },
     "unset, the report dialogs tell in a themed message box"},
    {"SetColumnLibraryReporter", kNothing, false,
     [](const Process&) { return HoldsOne(&SetColumnLibraryReporter); },
     "unset, a column library that cannot be read is told in a themed message box"},
    {"SetSymbolQueryRunner", kNothing, false,
     [](const Process&) { return HoldsOne(&SetSymbolQueryRunner); },
     "unset, the symbol search reads the program's record sets"},
    // The libraries' own free setters.
    {"SetScreenCaps", kNothing, false,
     [](const Process&) { return platform::gui::HasScreenCaps(); },
     "unset, the screen's own sizes are used"},
    {"SetMainWnd", kFrameWindowStep, true,
     [](const Process&) { return platform::gui::GetMainWnd() != nullptr; }},
    {"SetDragLoop", kNothing, false, [](const Process&) { return platform::gui::HasDragLoop(); },
     "unset, a drag runs Qt's own loop"},
    {"SetCommandErrorReporter", "COlbemApp, themes step", true,
     [](const Process&) { return platform::gui::HasCommandErrorReporter(); }},
    {"SetCursorWarpAllowed", kNothing, false,
     [](const Process&) { return !platform::gui::CursorWarpAllowed(); },
     "unset, the pointer is moved wherever the platform lets it"},
    {"SetFileChooser", kNothing, false,
     [](const Process&) { return HoldsOne(&platform::gui::SetFileChooser); },
     "unset, the desktop's file dialog asks"},
    {"SetFontChooser", kNothing, false,
     [](const Process&) { return HoldsOne(&platform::gui::SetFontChooser); },
     "unset, the desktop's font dialog asks"},
    {"SetPrinterSetup", kNothing, false,
     [](const Process&) { return HoldsOne(&platform::gui::SetPrinterSetup); },
     "unset, Qt's printer dialog asks"},
    {"SetMainWindow", kFrameWindowStep, true,
     [](const Process&) { return vantrel::MainWindow() != nullptr; }},
    {"SetMenuTracker", kNothing, false,
     [](const Process&) { return HoldsOne(&vantrel::SetMenuTracker); },
     "unset, a chart menu is tracked by the layer's own popup"},
    {"SetPasswordKeyStore", kNothing, false,
     [](const Process&) { return vantrel::HasPasswordKeyStore(); },
     "unset, the chart databases' passwords are in the program's key store"},
    {"SetDerivedTitleForm", "ResSwitch::SetLang, from the chart library's strings", false,
     [](const Process&) { return vantrel::ResSwitch::HasLang(); }},
    {"SetDbLogSink", kNothing, false, [](const Process&) { return kelmora::HasDbLogSink(); },
     "unset, the record sets keep no log of their statements"},
    {"SetLogonWindowLanguage", "COlbemApp, at a language switch", true,
     [](const Process&) { return kelmora::LogonWindowLanguage() == platform::Language::Arabic; }},
    {"SetSchemaWindowsLanguage", "COlbemApp, at a language switch", true,
     [](const Process&) {
         // Only Arabic counts as set, here and in the logon window's row. English reads as unset
         // even after it was set explicitly, so a run that stays in English shows both rows
         // unfilled.
         return sorbix::gui::SchemaWindowsLanguage() == platform::Language::Arabic;
     }},
    {"SetDllMan", kDriverStep, true, [](const Process&) { return GetDllMan() != nullptr; }},
    {"SetAccountSearchRunner", kNothing, false,
     [](const Process&) { return HasAccountSearchRunner(); },
     "unset, the account search runs its dialog modally"},
    {"SetBrokerBoxFunction", kNothing, false, [](const Process&) { return HasBrokerBoxFunction(); },
     "unset, the broker windows tell in a themed message box"},
    {"SetOrderViaRunner", kNothing, false, [](const Process&) { return HasOrderViaRunner(); },
     "unset, the channel dialog runs modally"},
    {"SetListDefaultColors", kWhileFrameLives, true,
     [](const Process&) { return HasListDefaultColors(); }},
    {"SetPopupPresenter", kFrameWindowStep, true,
     [](const Process&) { return HasPopupPresenter(); }},
    {"SetPopupTracker", kFrameWindowStep, true, [](const Process&) { return HasPopupTracker(); }},
    {"SetColorPicker", kNothing, false, [](const Process&) { return HasColorPicker(); },
     "unset, the colour dialog asks"},
    {"SetMenuTheme", kNothing, false, [](const Process&) { return GetMenuTheme() != nullptr; },
     "unset, a menu binds no theme of the program's"},
    {"SetMenuSmallFont", kNothing, false, [](const Process&) { return HasMenuSmallFont(); },
     "unset, menus use the 11-point font"},
    {"SetCurrentPalette", "COlbemApp, themes step", true,
     [](const Process&) { return GetCurrentPalette() != nullptr; }},
    {"SetProgLink", kWhileFrameLives, true,
     [](const Process&) { return GetProgLink() != nullptr; }},
    {"SetUploadFunction", "the main frame, once its main link starts", false,
     [](const Process&) { return GetUploadFunction() != nullptr; }},
    {"SetObjectSendMessageBox", kClubs, false,
     [](const Process&) { return HasObjectSendMessageBox(); }},
    {"SetSinkMainWindow", kWhileFrameLives, true,
     [](const Process&) { return GetSinkMainWindow() != nullptr; }},
    {"SetMetaStockWorkerMaker", kFrameWindowStep, true,
     [](const Process&) { return HasMetaStockWorkerMaker(); }},
    {"SetWriteStepHook", kNothing, false, [](const Process&) { return msfl::HasWriteStepHook(); },
     "unset, a test's hook to fail a folder's write step"},
};

// N is deduced from the array, so a row added to a table is walked without a count to keep in
// step. Registry occurs in the rows and in r alike, so a table can be paired only with an object
// of its own registry; the setter tables get an empty Process to meet this. Rows are added behind
// what out already holds, so the order of the calls is the order of the sections.
template <class Registry, std::size_t N>
void Append(std::vector<ServiceSlot>& out, const char* registry, const Row<Registry> (&rows)[N],
            const Registry& r) {
    // The braces fill the slot by position, so the order must match ServiceSlot's: emptyBecause
    // stands fourth there, although it comes last in Row. The test runs here, once for each row.
    for (const Row<Registry>& row : rows)
        out.push_back(
            {registry, row.name, row.filledBy, row.emptyBecause, row.atStartUp, row.isSet(r)});
}

const char* StateWord(ServiceSlot::Filled state) {
    switch (state) {
    case ServiceSlot::Filled::Yes:
        return "set";
    case ServiceSlot::Filled::AtStartUp:
        return "at start-up";
    case ServiceSlot::Filled::No:
        // Leaves the switch so that an unset slot and a value outside the enumeration share the
        // return below, and no path ends without a word.
        break;
    }
    return "unset";
}

} // namespace

// Only the application's services depend on app; the other four registries come from accessors
// that take no argument. The list is built anew at each call, so two lists taken around
// InstallProgramServices show by their difference what it filled.
std::vector<ServiceSlot> ListServices(COlbemApp& app) {
    std::vector<ServiceSlot> out;
    Append(out, "application", kAppRows, app.GetServices());
    Append(out, "frame", kFrameRows, CMainFrame::GetFrameServices());
    Append(out, "grid window", kGridRows, GetGridWindowServices());
    Append(out, "chart window", kChartRows, GraphView2::GetServices());
    Append(out, "trading", kTradingRows, GetTradingHost());
    return out;
}

// Works without an application object. Both tables go under the one name "process", the class
// setters first and the free ones after them. It is not a pure read: the save question and the
// slots tested with HoldsOne are taken out and put back on the way.
std::vector<ServiceSlot> ListProcessSetters() {
    std::vector<ServiceSlot> out;
    Append(out, "process", kProcessRows, Process{});
    Append(out, "process", kFreeRows, Process{});
    return out;
}

// Writes one line for each slot in the order given, then the tally. A set findBanner gives "frame"
// filled up to 12 characters, "findBanner" filled up to 20, "set" filled up to 12 and then the
// filler's name. An empty inventory gives only "0 slots: 0 set, 0 at start-up, 0 unset".
std::string FormatServices(const std::vector<ServiceSlot>& inventory) {
    std::string text;
    // Indexed by the enumeration's own numbers. The tally takes 0 as set, 1 as at start-up and 2
    // as unset, so Filled must keep that order, and a fourth value would need a larger array.
    int counts[3] = {};
    // Room for 255 characters and the closing zero. The padded columns take at least 12 + 20 + 12
    // and three spaces, 47 in all, which leaves up to 208 for the filler; snprintf cuts what is
    // longer.
    char line[256];
    for (const ServiceSlot& s : inventory) {
        // Asked once, so the count, the word and the reason on a line rest on the same answer.
        const ServiceSlot::Filled state = s.State();
        ++counts[int(state)];
        std::snprintf(line, sizeof line, "%-12s %-20s %-12s %s", s.registry, s.name,
                      StateWord(state), s.filledBy);
        text += line;
        // The reason goes straight into text and not through the buffer, so its length is not
        // limited. The test for null matters because a std::string cannot be made from a null
        // pointer.
        if (state == ServiceSlot::Filled::No && s.emptyBecause)
            text += std::string(": ") + s.emptyBecause;
        // Added outside the buffer, so a line that was cut still ends properly.
        text += '\n';
    }
    // The buffer is free again, as the last row is already in text. Each pass raised exactly one
    // counter, so the three numbers add up to the number of slots.
    std::snprintf(line, sizeof line, "%zu slots: %d set, %d at start-up, %d unset\n",
                  inventory.size(), counts[0], counts[1], counts[2]);
    return text + line;
}

} // namespace olbem
