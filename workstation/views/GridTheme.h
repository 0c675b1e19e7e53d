#pragma once

#include <functional>

class QEvent;
class QObject;

namespace platform::gui {
class MDIChildWnd;
}

namespace olbem {

class GridView;
class TList;
class ViewDefinition;
class XThemeBase;

// A grid view's theme: its rows' spacing and scroll bars from the theme slots, its own and its
// frame's overrides carried in the view's file, and the theme editor bound to it. The view is
// the theme; this part applies it.
class GridTheme {
public:
    // The grid views' theme slots: the scroll bars' background and the rows' extra height.
    static constexpr int kSlotScrollBg = 18, kSlotListLineExtraPix = 2003;
    // The extra height when the theme gives none (or 0).
    static constexpr int kDefaultLineExtraPix = 4;
    static constexpr int kScrollBarPixels = 10;

    // What the theme needs of its view: the view's own theme, the object that filters the
    // list's events, the list, the definition that carries the overrides, and the frame whose
    // theme the view inherits. `editorView` is only handed to the theme editor.
    struct Host {
        XThemeBase* theme = nullptr;
        QObject* listFilter = nullptr;
        GridView* editorView = nullptr;
        std::function<TList&()> list;
        std::function<ViewDefinition&()> definition;
        std::function<platform::gui::MDIChildWnd*()> frame;
    };

    explicit GridTheme(Host host) : m_host(std::move(host)) {}

    // The view inherits its parent frame's theme.
    XThemeBase* ParentTheme() const;
    // The theme's look on the list: its rows' height and its scroll bars' background.
    void Apply();
    // The rows' extra height over the font's.
    int LineExtraPixels() const;
    // A list made for the view: it hears the theme.
    void AdoptList();
    // The list's font change, measured first and then spaced by the theme; false for any other
    // event.
    bool FilterListEvent(QObject* watched, QEvent* e);
    // The overrides the definition carries, into the view's and its frame's themes; and back.
    void ImportOverrides();
    void ExportOverrides();
    // "List > Theme": the main frame's theme editor on this view.
    void OpenEditor();
    bool EditorBound() const { return m_editorBound; }
    // The editor let the view go.
    void EditorReleased() { m_editorBound = false; }
    // The view is going: the editor forgets it.
    void ReleaseEditor();

private:
    Host m_host;
    bool m_editorBound = false;
    bool m_inFontChange = false;
};

} // namespace olbem
