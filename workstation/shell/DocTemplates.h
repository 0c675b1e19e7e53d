#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Language.h"
#include "platform/gui/DocTemplate.h"
#include "platform/gui/MenuHandle.h"

// The workstation's document templates and the application's ways of opening documents.
// Document strings come from the string of the template's resource id, seven fields split by
// '\n': window title, docName, fileNewName, filter name, filter extension, registry type id,
// registry type name. Paths are logical names ("c:\Qeb\x.sav"), compared without regard to
// case and resolved under the data root only when a document reads them. UI thread only.
namespace olbem {

class COlbemApp;
class GMenu;
class WorkspaceFile;
class ChartOpeners;
class GridOpeners;

// Every view of a template hears res::WmLanguageChanged after a language switch (wParam 1
// Arabic, 0 English); the symbol-search frame hears res::WmSymbolSearch (wParam 0 hide, 1
// show, 2 language asked, 10 close).

class TMultiDocTemplate : public platform::gui::DocTemplate {
public:
    enum DocString {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    // The document, frame and view makers as the base takes them; frames that are themed
    // child frames are told the template's resource id and fileNewName.
    TMultiDocTemplate(int resourceId, MakeDocument makeDocument, MakeFrame makeFrame,
                      MakeView makeView);
    ~TMultiDocTemplate();

    // Reads the document strings, enters the template in the extension map under its
    // upper-cased filter extension (a later template replaces an earlier one there) and
    // sets up the shared menu.
    void LoadTemplate();
    // False without a shared menu; else the menu is made owner-drawn through a fresh GMenu.
    bool SetupMenu();
    // The shared menu of the current language, reloaded; then every view hears
    // WmLanguageChanged.
    void ReloadMenus(platform::Language language);
    // The shared menu reloaded from the current resources (rights changed, items taken off).
    void ReloadMenu();

    std::string GetDocString(DocString index) const;
    platform::gui::HMENU SharedMenu() const { return m_sharedMenu; }
    GMenu* Menu() const { return m_menu.get(); }

    int DocumentCount() const { return int(Documents().size()); }
    // -1: no limit (every template of the workstation keeps -1). A template at its limit
    // refuses new documents by throwing std::runtime_error("Limit").
    void SetLimit(int limit) { m_limit = limit; }
    bool CanCreate() const { return m_limit < 0 || DocumentCount() < m_limit; }

    // Views and frames that other libraries make, by the class names the templates give;
    // a name nothing registered stays a stand-in of that name.
    static void RegisterViewClass(const std::string& name, MakeView make);
    static void RegisterFrameClass(const std::string& name, MakeFrame make);

    // A point is put in front when missing; the text is upper-cased. Null when none.
    static TMultiDocTemplate* FindTemplateByExtension(const std::string& extension);

private:
    void DropSharedMenu();

    std::vector<std::string> m_strings;
    platform::gui::HMENU m_sharedMenu = 0;
    std::unique_ptr<GMenu> m_menu;
    int m_limit = -1;
};

// The application's templates, in registration order, and its opening operations. One per
// application; Install makes it (the start-up step "templates").
class AppDocuments {
public:
    explicit AppDocuments(COlbemApp& app);
    ~AppDocuments();

    static AppDocuments* Install(COlbemApp& app);
    static AppDocuments* Instance();
    static void Uninstall();
    // A view class that lives outside the shell, made by name where a template or a split pane
    // names it; later registrations replace earlier ones.
    static void RegisterViewClass(const std::string& className,
                                  std::function<platform::gui::View*()> make);
    static platform::gui::View* MakeRegisteredView(const std::string& className);

    // The nineteen templates of the workstation.
    void RegisterTemplates();
    TMultiDocTemplate* AddTemplate(std::unique_ptr<TMultiDocTemplate> tmpl);
    const std::vector<std::unique_ptr<TMultiDocTemplate>>& Templates() const { return m_templates; }

    // Where documents open; by default the application's main window when it is an MDI frame.
    void SetMainFrameSource(std::function<platform::gui::MDIFrameWnd*()> source) {
        m_mainFrame = std::move(source);
    }
    platform::gui::MDIFrameWnd* MainFrame() const;
    // Asked for a user object that is not in the store (the main frame fetches it).
    void SetUserObjectRequester(std::function<void(const std::string&)> requester) {
        m_requestUserObject = std::move(requester);
    }

    // File > Open: the data folder's file dialog over every template's filter, then the
    // path opened as OpenDocumentPath opens it. False when cancelled or nothing opened it
    // (then the reporter, a message box by default, is told).
    bool OnFileOpen();
    // File > New Chart: asks for the symbol and the time unit (false when cancelled), then
    // charts it. The prompt is the New Chart dialog unless set.
    using NewChartPrompt = std::function<bool(std::string& symbol, int& unit, int& count)>;
    void SetNewChartPrompt(NewChartPrompt prompt) { m_newChartPrompt = std::move(prompt); }
    void OnNewChart();
    void SetOpenFailureReporter(std::function<void(const std::string&)> reporter) {
        m_openFailure = std::move(reporter);
    }
    // "Name|*.ext|..." of the templates that have both, then every file.
    std::string OpenFileFilter() const;
    // The kinds a file is saved as: the templates with a filter name and an extension.
    std::vector<TMultiDocTemplate*> SavedKinds() const;
    // Whether OpenDocumentPath can tell the path's kind by itself: a user object, a name
    // without a point, or the extension of a kind.
    bool HasKnownKind(const std::string& path) const;
    // File > Open and the recent files: OpenDocumentPath, except that a file whose name tells
    // no kind opens with the kind the user picks of SavedKinds (`cancelled` when none).
    platform::gui::Document* OpenAskingKind(const std::string& path, bool& cancelled);
    // The question "which kind is this file?": a list dialog unless set (tests answer it).
    using KindChooser = std::function<TMultiDocTemplate*(
        const std::string& path, const std::vector<TMultiDocTemplate*>& kinds)>;
    void SetKindChooser(KindChooser chooser) { m_kindChooser = std::move(chooser); }

    TMultiDocTemplate* FindTemplateByDocName(const std::string& name) const;
    platform::gui::Document* OpenByDocName(const std::string& name, bool visible);
    bool CanCreateDocument(const std::string& name) const;
    int GetResourceIdByExtension(const std::string& extension) const;
    // `wasOpen`, when given: 1 when an open document was reused, 0 when one was opened.
    platform::gui::Document* OpenDocumentPath(const std::string& path, int* wasOpen, bool visible);
    static bool IsUserObjectFile(const std::string& path);
    platform::gui::Document* OpenUserObject(const std::string& name, bool visible);
    void RequestUserObject(const std::string& path);
    // Opens the path and posts print preview to its first view; a document opened only for
    // the preview is hidden, keeping its placement. Always 1.
    int PrintPreviewDocument(const std::string& path);
    static bool IsSystemFile(const std::string& path);
    // "Show News": the News Reader, made when there is none, activated and restored.
    platform::gui::Document* ShowNewsReader();
    // The News Reader's document while it is open; null otherwise.
    platform::gui::Document* NewsReader() const;
    int OpenSelectionList(int kind);
    int OpenOrdersAndTotals();
    void ShowSymbolSearch(bool show);
    void ToggleSymbolSearch();
    // Every template's menu from the current resources; views hear WmLanguageChanged.
    void ReloadMenus(platform::Language language);

    // The application's workspaces (made by Install, with their File commands).
    WorkspaceFile* Workspaces() const { return m_workspaces.get(); }
    // The chart openers; also the opener of a chart reply that found no series.
    ChartOpeners* Charts() const { return m_charts.get(); }
    // The grid views' openers (symbol lists, order, quote, history, trades, news page).
    GridOpeners* Grids() const { return m_grids.get(); }

    // Exit: every modified document asks to be saved, template by template; false when the
    // user cancelled one (or its save failed), and everything stays open.
    bool SaveAllModified();

    // The frame of the document's first view; null when it has none.
    static platform::gui::MDIChildWnd* FrameOf(platform::gui::Document* doc);

    // A new document (empty path) or the path, with the template; an invisible one is opened
    // hidden, its placement kept.
    platform::gui::Document*
    Open(TMultiDocTemplate* tmpl, const std::string& path, bool visible,
         const std::function<void(platform::gui::Document&)>& prepare = {});

    TMultiDocTemplate* ChartTemplate() const { return m_chart; }
    TMultiDocTemplate* SplitTemplate() const { return m_split; }
    TMultiDocTemplate* SymbolSearchTemplate() const { return m_symbolSearch; }
    TMultiDocTemplate* SelectionListTemplate() const { return m_selList; }

private:
    void AddCommands();

    COlbemApp& m_app;
    std::vector<std::unique_ptr<TMultiDocTemplate>> m_templates;
    std::function<platform::gui::MDIFrameWnd*()> m_mainFrame;
    std::function<void(const std::string&)> m_requestUserObject;
    std::function<void(const std::string&)> m_openFailure;
    NewChartPrompt m_newChartPrompt;
    KindChooser m_kindChooser;
    TMultiDocTemplate* m_chart = nullptr;
    TMultiDocTemplate* m_split = nullptr;
    TMultiDocTemplate* m_symbolSearch = nullptr;
    TMultiDocTemplate* m_selList = nullptr;
    platform::gui::Document* m_newsDoc = nullptr; // checked against the template's documents
    std::unique_ptr<WorkspaceFile> m_workspaces;
    std::unique_ptr<ChartOpeners> m_charts;
    std::unique_ptr<GridOpeners> m_grids;
};

} // namespace olbem
