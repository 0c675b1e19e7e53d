#pragma once

class QEvent;
class QObject;

namespace olbem {

class GridView;
class XThemeBase;

// A grid view's theme: its rows' spacing and scroll bars from the theme slots, its own and its
// frame's overrides carried in the view's file, and the theme editor bound to it. The view is
// the theme; this part applies it.
class GridTheme {
public:
    explicit GridTheme(GridView& view) : m_view(view) {}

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
    GridView& m_view;
    bool m_editorBound = false;
    bool m_inFontChange = false;
};

} // namespace olbem
