#include "workstation/shell/DocTemplates.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/View.h"
#include "recordsets/queries/ARset.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/GridDocument.h"
#include "workstation/shell/GridOpeners.h"
#include "workstation/shell/NewChartDlg.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/TreeDocument.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/Designer.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/SelChild.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/SymbolFilters.h"
#include "workstation/views/SymbolFind.h"
#include "workstation/views/ViewPrinting.h"

namespace olbem {

using platform::gui::Document;
using platform::gui::MDIChildWnd;
using platform::gui::MDIFrameWnd;
using platform::gui::View;

namespace {

// Upper-cased extension with its point -> template. Never destroyed, so templates that go
// at the end of the process can still take themselves out.
std::map<std::string, TMultiDocTemplate*>& ExtensionTemplateMap() {
    static auto* map = new std::map<std::string, TMultiDocTemplate*>;
    return *map;
}

// The holder itself is never deleted, so the instance in it does not end by itself at process
// exit. Uninstall ends it, or another Install replaces it.
std::unique_ptr<AppDocuments>& TheDocuments() {
    static auto* holder = new std::unique_ptr<AppDocuments>;
    return *holder;
}

// The split documents' frame, archiving itself for its document.
class SplitDocFrame : public SplitChildFrm, public DocArchiver, public SplitFrameLayout {
public:
    void SerializeForDocument(platform::Archive& ar) override { Serialize(ar); }
    // Answers SplitFrameLayout's question with the state of the SplitChildFrm base.
    bool HasRevPane() const override { return SplitChildFrm::HasRevPane(); }
};

// The selection windows' frame, archiving itself for its document, which keeps the kind.
class SelDocFrame : public SelChild, public DocArchiver {
public:
    void SerializeForDocument(platform::Archive& ar) override { Serialize(ar); }

protected:
    int DocumentKind() const override {
        // The document's kind comes first. The base class answers only while the frame has no
        // SelDoc to ask.
        auto* doc = dynamic_cast<SelDoc*>(ContextDocument());
        return doc ? doc->ListKind() : SelChild::DocumentKind();
    }
    void SetDocumentKind(int kind) override {
        if (auto* doc = dynamic_cast<SelDoc*>(ContextDocument()))
            doc->SetListKind(kind);
        // The base is told as well, also when the document has already taken the kind.
        SelChild::SetDocumentKind(kind);
    }
};

// A view whose class arrives with a later part of the program; it carries that class's name.
class PlaceholderView : public View {
public:
    explicit PlaceholderView(const char* className) { setObjectName(className); }
};

std::map<std::string, TMultiDocTemplate::MakeView>& ViewClasses() {
    static auto* map = new std::map<std::string, TMultiDocTemplate::MakeView>;
    return *map;
}

std::map<std::string, TMultiDocTemplate::MakeFrame>& FrameClasses() {
    static auto* map = new std::map<std::string, TMultiDocTemplate::MakeFrame>;
    return *map;
}

TMultiDocTemplate::MakeView ViewNamed(const char* className) {
    // The registry is searched when a view is made, not when the template is set up, so a class
    // registered later is used from the next window on. The lambda keeps the bare pointer, so
    // className must outlive it; the callers here pass string literals.
    return [className]() -> View* {
        if (auto it = ViewClasses().find(className); it != ViewClasses().end() && it->second)
            return it->second();
        return new PlaceholderView(className);
    };
}

TMultiDocTemplate::MakeFrame FrameNamed(const char* className) {
    // These two names are settled before the registry is consulted, so registering a frame class
    // under either of them changes nothing here.
    if (std::string_view(className) == "SplitChildFrm")
        return [] { return static_cast<MDIChildWnd*>(new SplitDocFrame); };
    if (std::string_view(className) == "SelChild")
        return [] { return static_cast<MDIChildWnd*>(new SelDocFrame); };
    return [className]() -> MDIChildWnd* {
        if (auto it = FrameClasses().find(className); it != FrameClasses().end() && it->second)
            return it->second();
        auto* frame = new CChildFrame;
        frame->setObjectName(className);
        // The navigator's frame has no tool-bar toggle: close, maximise and minimise.
        if (std::string_view(className) == "TreeFrm")
            frame->SetStandardButtonCount(3);
        return frame;
    };
}

// The grid template's own view; also the history template's until its class exists.
TMultiDocTemplate::MakeView GridViewMaker(const char* className = "ZorvView") {
    return [className] {
        auto* view = new GridDocView;
        view->setObjectName(className);
        return view;
    };
}

template <class Doc> TMultiDocTemplate::MakeDocument DocOf() {
    return [] { return std::make_unique<Doc>(); };
}

template <class V> TMultiDocTemplate::MakeView NewView() {
    return [] { return static_cast<View*>(new V); };
}

template <class F> TMultiDocTemplate::MakeFrame NewFrame() {
    return [] { return static_cast<MDIChildWnd*>(new F); };
}

// The position window's frame: a child frame with its help page and three standard buttons.
TMultiDocTemplate::MakeFrame PositionFrame() {
    return [] {
        auto* f = new CChildFrame;
        f->setObjectName("PositionFrm");
        f->SetHelpTopic("PositionDisplay.htm", 0);
        f->SetStandardButtonCount(3); // close, maximise, minimise
        return static_cast<MDIChildWnd*>(f);
    };
}

} // namespace

// --- TMultiDocTemplate ---

void TMultiDocTemplate::RegisterViewClass(const std::string& name, MakeView make) {
    // A second registration under the same name replaces the first. An empty function counts as
    // not registered, and the placeholder view is used.
    ViewClasses()[name] = std::move(make);
}

void TMultiDocTemplate::RegisterFrameClass(const std::string& name, MakeFrame make) {
    FrameClasses()[name] = std::move(make);
}

TMultiDocTemplate::TMultiDocTemplate(int resourceId, MakeDocument makeDocument, MakeFrame makeFrame,
                                     MakeView makeView)
    : DocTemplate(
          resourceId,
          [this, make = std::move(makeDocument)]() -> std::unique_ptr<Document> {
              // Checked each time a document is about to be made, not once at set-up. The
              // exception leaves before any document exists.
              if (!CanCreate())
                  throw std::runtime_error("Limit");
              return make ? make() : std::make_unique<COlbemDoc>();
          },
          [this, make = std::move(makeFrame)]() -> MDIChildWnd* {
              MDIChildWnd* frame = make ? make() : new CChildFrame;
              // Only themed frames take the template's id and title text; others are returned
              // unchanged. Both values are read when the frame is made, by which time LoadTemplate
              // has filled the strings.
              if (auto* themed = dynamic_cast<TMDIChildWnd*>(frame))
                  themed->SetTemplateInfo(ResourceId(), GetDocString(fileNewName));
              return frame;
          },
          std::move(makeView)),
      m_menu(std::make_unique<GMenu>()) {
    m_menu->SetBar(true);
}

TMultiDocTemplate::~TMultiDocTemplate() {
    // Takes out only the entries that still point to this template. An extension that a later
    // template has taken over stays with that one.
    auto& map = ExtensionTemplateMap();
    for (auto it = map.begin(); it != map.end();)
        it = it->second == this ? map.erase(it) : std::next(it);
    // The GMenu attached to the shared menu goes first. DropSharedMenu then asks IsMenu, so a
    // handle that is already gone is not destroyed a second time.
    m_menu.reset();
    DropSharedMenu();
}

// An index past the loaded fields gives an empty string, and so does any index before LoadTemplate
// has run.
std::string TMultiDocTemplate::GetDocString(DocString index) const {
    return std::size_t(index) < m_strings.size() ? m_strings[index] : std::string();
}

void TMultiDocTemplate::LoadTemplate() {
    // Empty fields must be kept, because the DocString values are positions: dropping one would
    // shift every field after it.
    m_strings =
        platform::SplitKeepingEmpty(platform::gui::Resources::LoadStringOr(ResourceId()), '\n');
    // The map holds one template per extension, and the last one loaded wins. A template without
    // an extension lands under the empty key, which FindTemplateByExtension cannot reach because
    // its keys start with a point.
    ExtensionTemplateMap()[platform::AsciiUpper(GetDocString(filterExt))] = this;
    // Without a menu resource m_sharedMenu stays 0 and SetupMenu returns false at once.
    if (auto menu = platform::gui::Resources::LoadMenu(ResourceId()))
        m_sharedMenu = platform::gui::CreateMenuFrom(std::move(*menu));
    SetupMenu();
}

void TMultiDocTemplate::DropSharedMenu() {
    if (m_sharedMenu && platform::gui::IsMenu(m_sharedMenu))
        platform::gui::DestroyMenu(m_sharedMenu);
    m_sharedMenu = 0;
}

bool TMultiDocTemplate::SetupMenu() {
    if (!m_sharedMenu)
        return false;
    // The shared menu is the template's; the GMenu only draws it.
    if (m_menu && m_menu->GetSafeHmenu())
        m_menu->Detach();
    // The old GMenu had to be detached above, so that replacing it leaves the shared menu it was
    // attached to.
    m_menu = std::make_unique<GMenu>();
    m_menu->SetBar(true);
    m_menu->Attach(m_sharedMenu);
    GMenu::MakeOwnerDraw(m_menu.get());
    return true;
}

// The order matters: the GMenu lets go of the old handle, then the handle is destroyed, then the
// new menu is loaded and attached. If the resource has no menu, the template is left without a
// shared one.
void TMultiDocTemplate::ReloadMenu() {
    if (m_menu && m_menu->GetSafeHmenu())
        m_menu->Detach();
    DropSharedMenu();
    if (ResourceId())
        if (auto menu = platform::gui::Resources::LoadMenu(ResourceId())) {
            m_sharedMenu = platform::gui::CreateMenuFrom(std::move(*menu));
            SetupMenu();
        }
}

void TMultiDocTemplate::ReloadMenus(platform::Language language) {
    ReloadMenu();
    // Each document's view list is copied before the messages go out, so a view that is added or
    // removed while one is handled cannot upset the loop.
    for (Document* doc : Documents())
        for (View* view : std::vector<View*>(doc->Views()))
            view->SendMessage(res::WmLanguageChanged, platform::StoredLanguage(language), 0);
}

TMultiDocTemplate* TMultiDocTemplate::FindTemplateByExtension(const std::string& extension) {
    // The point may be given or left out: "alt" and ".alt" both look up ".ALT".
    std::string key = extension.empty() || extension[0] != '.' ? "." + extension : extension;
    auto& map = ExtensionTemplateMap();
    auto it = map.find(platform::AsciiUpper(key));
    return it == map.end() ? nullptr : it->second;
}

// --- AppDocuments ---

AppDocuments::AppDocuments(COlbemApp& app) : m_app(app) {}

AppDocuments::~AppDocuments() {
    m_workspaces.reset(); // before the templates they read
    m_charts.reset();
    m_grids.reset();
}

AppDocuments* AppDocuments::Install(COlbemApp& app) {
    // An earlier instance is destroyed by this assignment, before RegisterTemplates runs. Its
    // templates have therefore left the extension map when the new ones enter it.
    TheDocuments() = std::make_unique<AppDocuments>(app);
    TheDocuments()->RegisterTemplates();
    TheDocuments()->AddCommands();
    // The helpers are built once the templates are registered, as they are handed this object to
    // work with.
    TheDocuments()->m_workspaces = std::make_unique<WorkspaceFile>(app, *TheDocuments());
    TheDocuments()->m_workspaces->AddCommands();
    TheDocuments()->m_charts = std::make_unique<ChartOpeners>(app, *TheDocuments());
    TheDocuments()->m_grids = std::make_unique<GridOpeners>(app, *TheDocuments());
    InstallTreeServices(*TheDocuments());
    // The instance is asked for on each call instead of being captured, so after Uninstall the
    // opener does nothing.
    GraphData::SetGraphOpener([](plintar::PGraph* graph) {
        if (AppDocuments* docs = Instance())
            docs->Charts()->OpenGraphView(graph);
    });
    return TheDocuments().get();
}

void AppDocuments::RegisterViewClass(const std::string& className, std::function<View*()> make) {
    ViewClasses()[className] = std::move(make);
}

// Returns null for an unknown name, unlike ViewNamed, which makes a placeholder.
View* AppDocuments::MakeRegisteredView(const std::string& className) {
    auto it = ViewClasses().find(className);
    return it != ViewClasses().end() && it->second ? it->second() : nullptr;
}

AppDocuments* AppDocuments::Instance() {
    // Only while the application it was made for lives.
    auto& held = TheDocuments();
    return held && &held->m_app == COlbemApp::Instance() ? held.get() : nullptr;
}

void AppDocuments::Uninstall() {
    TheDocuments().reset();
}

TMultiDocTemplate* AppDocuments::AddTemplate(std::unique_ptr<TMultiDocTemplate> tmpl) {
    // Loaded before it is stored, so the docName and extension look-ups never meet a template
    // without its strings. The returned pointer stays valid as the list grows, because the vector
    // moves the owning pointers and not the templates.
    tmpl->LoadTemplate();
    m_templates.push_back(std::move(tmpl));
    return m_templates.back().get();
}

void AppDocuments::RegisterTemplates() {
    using MakeView = TMultiDocTemplate::MakeView;
    using MakeFrame = TMultiDocTemplate::MakeFrame;
    struct Entry {
        int id;
        TMultiDocTemplate::MakeDocument doc;
        MakeFrame frame;
        MakeView view;
        TMultiDocTemplate** kept = nullptr; // where the documents keep the template
    };
    // The interface language is read each time a window is made, so a window opened after a
    // language change gets the new one.
    const MakeView symbolFindView = [this] {
        return static_cast<View*>(new SymbolFindView(m_app.InterfaceLanguage()));
    };
    const MakeFrame symbolFindFrame = [this] {
        return static_cast<MDIChildWnd*>(new SymbolFindChild(m_app.InterfaceLanguage()));
    };
    // Registration order is the look-up order of docNames and extensions. Frames other than
    // the document frame, and the views without a class of their own, are stand-ins under
    // their class names until their own classes exist.
    const Entry entries[] = {
        {res::IDR_OLBEMTYPE, DocOf<GridDocument>(), FrameNamed("CChildFrame"), GridViewMaker()},
        {res::IDR_TGRTYPE, DocOf<COlbemDoc>(), NewFrame<GraphFrm>(), NewView<GraphView2>(),
         &m_chart},
        {res::IDR_PVIEWTYPE, DocOf<COlbemDoc>(), FrameNamed("CChildFrame"),
         NewView<DepthDocView>()},
        {res::IDR_CRTYPE, DocOf<COlbemDoc>(), FrameNamed("CChildFrame"), ViewNamed("CrView")},
        {res::IDR_POSVIEWTYPE, DocOf<COlbemDoc>(), PositionFrame(), NewView<PosDocView>()},
        {res::IDR_TVIEWTYPE, DocOf<COlbemDoc>(), FrameNamed("TreeFrm"), NewView<TreeDocView>()},
        {res::IDR_CONTYPE, DocOf<designer::ZDoc>(), NewFrame<designer::ZChild>(),
         NewView<designer::ZTreeView>()},
        {res::IDR_TREERITYPE, DocOf<COlbemDoc>(), FrameNamed("NChildFrame"),
         ViewNamed("NTreeView")},
        {res::IDR_VESKTYPE2, DocOf<COlbemDoc>(), FrameNamed("CChildFrame"), ViewNamed("VeskView")},
        {res::IDR_VESKORDERS, DocOf<COlbemDoc>(), FrameNamed("CChildFrame"),
         ViewNamed("VeskOrders")},
        {res::IDR_HISTTYPE, DocOf<GridDocument>(), FrameNamed("CChildFrame"),
         NewView<HistDocView>()},
        {res::IDR_TRADESALLTYPE, DocOf<COlbemDoc>(), FrameNamed("CChildFrame"),
         NewView<TradesDocView>()},
        {res::IDR_SURFERTYPE, DocOf<COlbemDoc>(), FrameNamed("SurferFrm"), ViewNamed("Surfer")},
        {res::IDR_ORDERSPOSTYPE, DocOf<GridDocument>(), FrameNamed("CChildFrame"),
         NewView<AllOrdersDocView>()},
        {res::IDR_VESKACC, DocOf<COlbemDoc>(), FrameNamed("CChildFrame"), ViewNamed("VeskAcc")},
        {res::IDR_SELTYPE, DocOf<SelDoc>(), FrameNamed("SplitChildFrm"), GridViewMaker(), &m_split},
        {res::IDR_ALLTYPE, DocOf<GridDocument>(), FrameNamed("CChildFrame"),
         NewView<FullQuoteDocView>()},
        {res::IDR_SYMBOLFINDTYPE, DocOf<VeskDoc>(), symbolFindFrame, symbolFindView,
         &m_symbolSearch},
        {res::IDR_SELLISTTYPE, DocOf<SelDoc>(), FrameNamed("SelChild"), ViewNamed("ZorvView"),
         &m_selList},
    };
    for (const Entry& e : entries) {
        TMultiDocTemplate* t =
            AddTemplate(std::make_unique<TMultiDocTemplate>(e.id, e.doc, e.frame, e.view));
        if (e.kept)
            *e.kept = t;
    }
}

void AppDocuments::AddCommands() {
    // Makes a command that opens a new, empty document of the template with that docName. The name
    // is kept as a bare pointer, so it must be a literal.
    auto openNew = [this](const char* name) { return [this, name] { OpenByDocName(name, true); }; };
    m_app.AddCommand(res::ID_FILE_NEW_DATA, openNew("Olbem"));
    m_app.AddCommand(res::ID_FILE_NEW, openNew("Olbem"));
    m_app.AddCommand(res::ID_FILE_NEW_POSITION, openNew("PosView"));
    m_app.AddCommand(res::ID_FILE_NEW_TREE, openNew("TView"));
    m_app.AddCommand(res::ID_FILE_NEW_GRAPH, [this] { OnNewChart(); });
    // No template has this docName: nothing opens, as before.
    m_app.AddCommand(res::ID_FILE_LOADTEMPLATE, openNew("Mask"));
    m_app.AddCommand(res::ID_FILE_OPEN, [this] { OnFileOpen(); });
    // The File menu's recent files, in the order the list keeps them.
    m_app.AddCommandRange(res::ID_FILE_MRU_FILE1,
                          res::ID_FILE_MRU_FILE1 + COlbemApp::kRecentFileCount - 1,
                          [this](std::uint32_t id) {
                              const auto& files = m_app.RecentFiles();
                              // The position in the list is the distance from the first id:
                              // ID_FILE_MRU_FILE1 + 2 means files[2]. The range covers the longest
                              // possible list, so the position is checked against the present one.
                              const std::size_t at = id - res::ID_FILE_MRU_FILE1;
                              if (at >= files.size())
                                  return;
                              // Copied because opening can add to the recent files, which would
                              // change the list that files refers to while the path is still
                              // needed for the message.
                              const std::string path = files[at];
                              bool cancelled = false;
                              // Null alone does not mean failure: when the user closed the
                              // question about the kind, cancelled is true and no message appears.
                              if (!OpenAskingKind(path, cancelled) && !cancelled) {
                                  const std::string text = "Failed to open document " + path + ".";
                                  if (m_openFailure)
                                      m_openFailure(text);
                                  else
                                      ThemedMessageBox(text, platform::gui::MB_OK |
                                                                 platform::gui::MB_ICONEXCLAMATION);
                              }
                          });
    // Each entry looks at the list whenever its state is asked for, so the menu follows the list
    // without being registered again.
    for (std::uint32_t i = 0; i < COlbemApp::kRecentFileCount; ++i)
        m_app.AddUpdate(res::ID_FILE_MRU_FILE1 + i, [this, i](platform::gui::CmdUI& ui) {
            ui.Enable(i < m_app.RecentFiles().size());
        });
    // The template "Tmp Order" would use is never set up: the command stays disabled.
    for (std::uint32_t id : {res::ID_FILE_NEW_NEWS, res::ID_ADMINISTRATOR_INSTALLATION,
                             res::ID_ADMINISTRATOR_DDEWINDOW, res::ID_MAIN_TMPORDER})
        m_app.AddUpdate(id, [](platform::gui::CmdUI& ui) { ui.Enable(false); });
}

void AppDocuments::OnNewChart() {
    std::string symbol;
    // Starting values for the prompt function. The dialog branch overwrites both with the unit the
    // user chose.
    int unit = 5, count = 1;
    bool chosen = false;
    if (m_newChartPrompt) {
        chosen = m_newChartPrompt(symbol, unit, count);
    } else {
        std::vector<std::pair<std::string, std::string>> symbols;
        kelmora::ARset rs;
        // If the query fails, the list stays empty and the dialog opens all the same.
        if (rs.Open("Select SymbolID From SymbolInfo Order By SymbolID"))
            for (int row = 0; row < rs.GetCount(); ++row) {
                std::string id, name;
                if (rs.GetFieldValue(row, 0, id) && !id.empty()) {
                    // The result is not checked, so a symbol whose name is not found is still
                    // offered under its id.
                    m_app.Tables().LookupSymbolName(id, name, m_app.InterfaceLanguage());
                    symbols.emplace_back(id, name);
                }
            }
        NewChartDlg dlg(std::move(symbols), MainFrame());
        chosen = dlg.DoModal() == platform::gui::IDOK;
        symbol = dlg.Symbol();
        unit = dlg.ChosenUnit().unit;
        count = dlg.ChosenUnit().count;
    }
    if (chosen && !symbol.empty() && m_charts)
        m_charts->OpenSymbolGraph(symbol, unit, count, nullptr);
}

std::vector<TMultiDocTemplate*> AppDocuments::SavedKinds() const {
    std::vector<TMultiDocTemplate*> kinds;
    // A kind needs both a filter name and an extension longer than the bare point, so "." does not
    // count.
    for (const auto& t : m_templates)
        if (!t->GetDocString(TMultiDocTemplate::filterName).empty() &&
            t->GetDocString(TMultiDocTemplate::filterExt).size() > 1)
            kinds.push_back(t.get());
    return kinds;
}

// Tells whether OpenDocumentPath can settle the kind from the name alone. The two must keep the
// same rules for user objects, the news reader and extensions, or OpenAskingKind takes the wrong
// branch.
bool AppDocuments::HasKnownKind(const std::string& path) const {
    if (IsUserObjectFile(path) || platform::EqualsAsciiNoCase(path, "Show News"))
        return true;
    // Takes the last four characters, point included: "report.alt" gives ".alt". A shorter name is
    // compared whole.
    const std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    const auto kinds = SavedKinds();
    return std::any_of(kinds.begin(), kinds.end(), [&](const TMultiDocTemplate* t) {
        return platform::EqualsAsciiNoCase(t->GetDocString(TMultiDocTemplate::filterExt), ext);
    });
}

namespace {

TMultiDocTemplate* AskKindWithDialog(const std::string& path,
                                     const std::vector<TMultiDocTemplate*>& kinds) {
    QStringList names;
    for (const TMultiDocTemplate* t : kinds)
        names << QString::fromStdString(t->GetDocString(TMultiDocTemplate::filterName));
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setLayoutDirection(platform::gui::Resources::CurrentLayoutDirection());
    dialog.setWindowTitle(
        QString::fromStdString(platform::gui::Resources::LoadStringOr(res::IDS_OPEN_KIND, "Open")));
    const std::string question = platform::gui::Resources::LoadStringOr(
        res::IDS_OPEN_WHICH_KIND, "What kind of document is %s?");
    // The name is put in by cutting the text at "%s", not by a format call, so percent signs in a
    // file name or in the translated text have no effect. A text without the mark is shown as it
    // is.
    const std::size_t at = question.find("%s");
    dialog.setLabelText(QString::fromStdString(at == std::string::npos
                                                   ? question
                                                   : question.substr(0, at) +
                                                         std::string(platform::FileNamePart(path)) +
                                                         question.substr(at + 2)));
    // The file's name is shown as written, never read as markup.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    dialog.setComboBoxItems(names);
    dialog.setComboBoxEditable(false);
    const bool arabic = dialog.layoutDirection() == Qt::RightToLeft;
    dialog.setOkButtonText(QString::fromUtf8(arabic ? "موافق" : "OK"));
    dialog.setCancelButtonText(QString::fromUtf8(arabic ? "إلغاء" : "Cancel"));
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    // names was filled in the order of kinds, so a position in one serves for the other. If two
    // kinds share a name, the first is taken.
    const int chosen = int(names.indexOf(dialog.textValue()));
    return chosen >= 0 ? kinds[std::size_t(chosen)] : nullptr;
}

} // namespace

// A null result has two meanings, which cancelled tells apart: true when the user chose no kind,
// false when opening failed.
Document* AppDocuments::OpenAskingKind(const std::string& path, bool& cancelled) {
    cancelled = false;
    if (HasKnownKind(path))
        return OpenDocumentPath(path, nullptr, true);
    // A name that tells no kind: the user says which kind it is.
    for (const auto& t : m_templates)
        for (Document* doc : t->Documents())
            if (platform::EqualsAsciiNoCase(doc->GetPathName(), path)) {
                // The file is already open, whichever template holds it, so its window comes
                // forward and the user is not asked for the kind again.
                if (MDIChildWnd* frame = FrameOf(doc))
                    frame->MDIActivate();
                return doc;
            }
    const std::vector<TMultiDocTemplate*> kinds = SavedKinds();
    TMultiDocTemplate* kind =
        m_kindChooser ? m_kindChooser(path, kinds) : AskKindWithDialog(path, kinds);
    if (!kind) {
        cancelled = true;
        return nullptr;
    }
    // May give null. FrameOf accepts that, and the caller then sees null with cancelled still
    // false, which means a failure.
    Document* doc = Open(kind, path, true);
    if (MDIChildWnd* frame = FrameOf(doc))
        frame->MDIActivate();
    return doc;
}

std::string AppDocuments::OpenFileFilter() const {
    std::string filter;
    for (const auto& t : m_templates) {
        const std::string name = t->GetDocString(TMultiDocTemplate::filterName);
        const std::string ext = t->GetDocString(TMultiDocTemplate::filterExt);
        // Each kind adds a pair of name and pattern: a name "Lists" with ".alt" becomes
        // "Lists|*.alt|". The closing double bar ends the whole filter.
        if (!name.empty() && !ext.empty())
            filter += name + "|*" + ext + "|";
    }
    return filter + "All Files (*.*)|*.*||";
}

bool AppDocuments::OnFileOpen() {
    platform::gui::FileDialogRequest request;
    request.open = true;
    request.filter = OpenFileFilter();
    request.flags = platform::gui::OFN_FILEMUSTEXIST | platform::gui::OFN_HIDEREADONLY;
    // The dialog starts in the data folder, where documents are saved.
    request.fileName = platform::PathMap::Root().string() + "/";
    const std::optional<std::string> chosen = platform::gui::GetFileName(request);
    if (!chosen)
        return false;
    bool cancelled = false;
    if (OpenAskingKind(*chosen, cancelled)) {
        // Reached only after the document has opened, so a failed or cancelled choice is not
        // entered here.
        m_app.AddToRecentFileList(*chosen);
        return true;
    }
    if (cancelled)
        return false;
    const std::string text = "Failed to open document.";
    if (m_openFailure)
        m_openFailure(text);
    else
        ThemedMessageBox(text, platform::gui::MB_OK | platform::gui::MB_ICONEXCLAMATION);
    return false;
}

// A function set in m_mainFrame takes precedence. Otherwise the result is null if the
// application's main window is not an MDI frame.
MDIFrameWnd* AppDocuments::MainFrame() const {
    if (m_mainFrame)
        return m_mainFrame();
    return dynamic_cast<MDIFrameWnd*>(m_app.MainWindow());
}

MDIChildWnd* AppDocuments::FrameOf(Document* doc) {
    // Null, or a document that has no view yet, gives null, so callers may pass the result of an
    // open without testing it first.
    if (!doc || doc->Views().empty())
        return nullptr;
    // Climbs from the first view, because panes or other widgets may lie between the view and its
    // frame.
    for (QWidget* w = doc->Views().front()->parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<MDIChildWnd*>(w))
            return frame;
    return nullptr;
}

namespace {

constexpr int kSmallestWindow = 40;

// A new window whose view asks for no size of its own opens at the size new windows get,
// not as a sliver nobody can see; a workspace's placement replaces it.
void GiveDefaultSize(MDIChildWnd& frame) {
    QMdiSubWindow* sub = frame.SubWindow();
    MDIFrameWnd* main = frame.GetMDIFrame();
    // A window is left alone only if both sides reach the smallest size. One that is 300 wide but
    // 10 high is still given the default.
    if (!sub || !main || (sub->width() >= kSmallestWindow && sub->height() >= kSmallestWindow))
        return;
    const QSize area = main->MdiArea()->viewport()->size();
    // Three quarters of the area on each side: 1000 by 600 gives 750 by 450. The position is then
    // held inside the area, so an x of 1200 there becomes 250.
    const QSize size(std::max(kSmallestWindow, area.width() * 3 / 4),
                     std::max(kSmallestWindow, area.height() * 3 / 4));
    // Placed while it had no size, a right-to-left area puts it past its right edge.
    const QPoint at(std::clamp(sub->x(), 0, std::max(0, area.width() - size.width())),
                    std::clamp(sub->y(), 0, std::max(0, area.height() - size.height())));
    sub->setGeometry(QRect(at, size));
}

} // namespace

// tmpl must not be null. An empty path asks for a new document, and prepare is handed on to the
// template.
Document* AppDocuments::Open(TMultiDocTemplate* tmpl, const std::string& path, bool visible,
                             const std::function<void(Document&)>& prepare) {
    Document* doc = tmpl->OpenDocumentFile(path, MainFrame(), nullptr, prepare);
    if (MDIChildWnd* frame = doc ? FrameOf(doc) : nullptr) {
        // Only a window that is to be seen gets the default size; a hidden one just has its frame
        // put out of sight.
        if (visible)
            GiveDefaultSize(*frame);
        else
            frame->ShowChild(false);
    }
    return doc;
}

TMultiDocTemplate* AppDocuments::FindTemplateByDocName(const std::string& name) const {
    // The comparison is exact, including case, and the first template registered under the name is
    // taken.
    for (const auto& t : m_templates)
        if (t->GetDocString(TMultiDocTemplate::docName) == name)
            return t.get();
    return nullptr;
}

Document* AppDocuments::OpenByDocName(const std::string& name, bool visible) {
    TMultiDocTemplate* t = FindTemplateByDocName(name);
    // Null covers both an unknown docName and a document that could not be opened.
    return t ? Open(t, std::string(), visible) : nullptr;
}

bool AppDocuments::CanCreateDocument(const std::string& name) const {
    TMultiDocTemplate* t = FindTemplateByDocName(name);
    return t && t->CanCreate();
}

int AppDocuments::GetResourceIdByExtension(const std::string& extension) const {
    TMultiDocTemplate* t = TMultiDocTemplate::FindTemplateByExtension(extension);
    return t ? t->ResourceId() : 0;
}

bool AppDocuments::IsUserObjectFile(const std::string& path) {
    const std::string_view name = platform::FileNamePart(path);
    // More than one point in the file name marks a user object: "my.list.alt" is one, "list.alt"
    // is not. Points in folder names do not count, since only the last part of the path is looked
    // at.
    return std::count(name.begin(), name.end(), '.') > 1;
}

// Stops at the first document whose SaveModified returns false. Documents asked before it have
// already been dealt with.
bool AppDocuments::SaveAllModified() {
    for (const auto& t : m_templates)
        for (Document* doc : t->Documents())
            if (!doc->SaveModified())
                return false;
    return true;
}

bool AppDocuments::IsSystemFile(const std::string& path) {
    // Only the file name counts, in any case and in any folder.
    const std::string name = platform::AsciiUpper(platform::FileNamePart(path));
    return name == "DEFAULT.ALT" || name == "DDESYS.SAV";
}

// The name is tested in a fixed order: user object, then a name without a point, then the
// extension. wasOpen is written only on the extension path, 1 for a document already open and 0
// for one just opened. The other paths leave it untouched, so the caller must set it beforehand.
Document* AppDocuments::OpenDocumentPath(const std::string& path, int* wasOpen, bool visible) {
    if (IsUserObjectFile(path))
        return OpenUserObject(std::string(platform::FileNamePart(path)), visible);
    if (path.find('.') == std::string::npos)
        return platform::EqualsAsciiNoCase(path, "Show News") ? ShowNewsReader() : nullptr;
    // Extensions have three letters: the last four characters, point included.
    const std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    for (const auto& t : m_templates) {
        const std::string own = t->GetDocString(TMultiDocTemplate::filterExt);
        if (own.empty() || !platform::EqualsAsciiNoCase(own, ext))
            continue;
        for (Document* doc : t->Documents())
            if (platform::EqualsAsciiNoCase(doc->GetPathName(), path)) {
                if (MDIChildWnd* frame = FrameOf(doc))
                    frame->MDIActivate();
                if (wasOpen)
                    *wasOpen = 1;
                return doc;
            }
        // If this template cannot open the file, the loop goes on to the next one with the same
        // extension.
        if (Document* doc = Open(t.get(), path, visible)) {
            if (MDIChildWnd* frame = FrameOf(doc); frame && visible)
                frame->MDIActivate();
            if (wasOpen)
                *wasOpen = 0;
            return doc;
        }
    }
    return nullptr;
}

Document* AppDocuments::OpenUserObject(const std::string& name, bool visible) {
    std::string url;
    // The name becomes the document's path: one file name, never a path or a drive.
    if (!platform::PathMap::IsOneFileName(name) || !m_app.GetUrl(name, url))
        return nullptr;
    Document* doc = OpenDocumentPath(url, nullptr, visible);
    if (doc) {
        // Replaces the location just opened with the object's own name, so the document and the
        // recent files list both carry the name the user knows.
        doc->SetPathName(name);
        m_app.AddToRecentFileList(name);
    }
    return doc;
}

void AppDocuments::RequestUserObject(const std::string& path) {
    if (IsUserObjectFile(path) && m_requestUserObject)
        m_requestUserObject(path);
}

// The result is 1 even when nothing could be opened, so it does not tell success from failure.
int AppDocuments::PrintPreviewDocument(const std::string& path) {
    int wasOpen = 0;
    Document* doc = OpenDocumentPath(path, &wasOpen, true);
    if (!doc || doc->Views().empty())
        return 1;
    // A document opened only for this preview is marked print-only; one the user already had open
    // is not.
    if (auto* grid = dynamic_cast<GridView*>(doc->Views().front()))
        grid->Printing().SetPrintOnly(!wasOpen);
    // Posted, not sent, so the preview starts after this method has returned and the frame of a
    // newly opened document has been hidden.
    doc->Views().front()->PostMessage(platform::gui::WM_COMMAND, res::ID_FILE_PRINT_PREVIEW, 0);
    if (!wasOpen)
        if (MDIChildWnd* frame = FrameOf(doc))
            frame->ShowChild(false); // out of sight, its placement kept
    return 1;
}

Document* AppDocuments::NewsReader() const {
    TMultiDocTemplate* t = FindTemplateByDocName("NexView");
    if (!t || !m_newsDoc)
        return nullptr;
    // m_newsDoc may point to a document closed in the meantime. It is therefore only compared with
    // the template's present documents and returned if it is among them.
    const auto docs = t->Documents();
    return std::find(docs.begin(), docs.end(), m_newsDoc) == docs.end() ? nullptr : m_newsDoc;
}

Document* AppDocuments::ShowNewsReader() {
    TMultiDocTemplate* t = FindTemplateByDocName("NexView");
    if (!t)
        return nullptr;
    // The same test as in NewsReader, but here a stale pointer is cleared so that a new reader is
    // opened below.
    const auto docs = t->Documents();
    if (std::find(docs.begin(), docs.end(), m_newsDoc) == docs.end())
        m_newsDoc = nullptr;
    if (!m_newsDoc) {
        m_newsDoc = Open(t, std::string(), true);
        if (!m_newsDoc)
            return nullptr;
        m_newsDoc->SetTitle("News Reader");
        m_newsDoc->SetPathName("c:\\Qeb\\NewsView.nex");
    }
    if (MDIChildWnd* frame = FrameOf(m_newsDoc)) {
        // Restored as well as activated, which brings back a minimised window.
        frame->MDIActivate();
        frame->ShowWindow(platform::gui::SW_RESTORE);
    }
    return m_newsDoc;
}

int AppDocuments::OpenSelectionList(int kind) {
    if (!m_selList)
        return 0;
    // Kinds 2 and 1 have a stored window each. Any other kind, or a stored window that does not
    // open, continues below.
    if ((kind == 2 || kind == 1) && Open(m_selList, kind == 2 ? "mbs.sll" : "markets.sll", true))
        return 1;
    // Without its stored window a kind still opens, its filter columns over an empty list.
    Document* doc = Open(m_selList, std::string(), true);
    if (auto* sel = dynamic_cast<SelDoc*>(doc))
        sel->SetListKind(kind);
    // 0 is returned only when the template is missing. The result does not show whether the window
    // opened.
    return 1;
}

int AppDocuments::OpenOrdersAndTotals() {
    if (!m_split)
        return 0;
    // Static because the layout is given their addresses, which must remain valid after this
    // method returns.
    static const ViewClass orders{"PView", [] { return static_cast<View*>(new PView); }};
    static const ViewClass totals{"GroupView", [] { return static_cast<View*>(new GroupView); }};
    // The layout is the document's before its frame builds the panes from it.
    Open(m_split, std::string(), true, [](Document& doc) {
        // Built inside the prepare function, so each window gets a layout of its own, which the
        // document then owns.
        auto layout = std::make_unique<PaneSpec>(2, 1);
        layout->SetSlot(0, &orders, "Orders");
        layout->SetSlot(1, &totals, "Totals");
        if (auto* own = dynamic_cast<COlbemDoc*>(&doc))
            own->SetPaneSpec(std::move(layout));
    });
    // The same value as when the template is missing, so callers learn nothing from it.
    return 0;
}

// The window is steered by the WPARAM of WmSymbolSearch: 0 is posted to hide it and 1 to show it,
// 2 asks whether it is in Arabic, and 10 goes to a window in the wrong language before a new one
// is opened.
void AppDocuments::ShowSymbolSearch(bool show) {
    if (!m_symbolSearch)
        return;
    // At most one search window is worked with, the template's first document. If there is none,
    // hiding does nothing.
    const auto docs = m_symbolSearch->Documents();
    MDIChildWnd* frame = docs.empty() ? nullptr : FrameOf(docs.front());
    if (!show) {
        if (frame)
            frame->PostMessage(res::WmSymbolSearch, 0, 0);
        return;
    }
    if (frame) {
        // Sent, not posted, because the answer is needed at once to decide whether the window can
        // be kept.
        const bool arabic = frame->SendMessage(res::WmSymbolSearch, 2, 0) != 0;
        if (arabic == m_app.IsArabic()) {
            frame->PostMessage(res::WmSymbolSearch, 1, 0);
            return;
        }
        // Sent so that the old window has handled it before the new one opens below in the current
        // language.
        frame->SendMessage(res::WmSymbolSearch, 10, 0);
    }
    Open(m_symbolSearch, std::string(), true);
}

void AppDocuments::ToggleSymbolSearch() {
    const auto docs = m_symbolSearch ? m_symbolSearch->Documents() : std::vector<Document*>();
    MDIChildWnd* frame = docs.empty() ? nullptr : FrameOf(docs.front());
    // Shows the window when there is none or when it is hidden, and hides it otherwise.
    ShowSymbolSearch(!frame || !frame->IsChildVisible());
}

void AppDocuments::ReloadMenus(platform::Language language) {
    // Each template reloads its own menu and then tells the views of its documents about the new
    // language.
    for (const auto& t : m_templates)
        t->ReloadMenus(language);
}

} // namespace olbem
