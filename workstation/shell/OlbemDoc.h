#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QWidget>

#include "platform/core/Archive.h"
#include "platform/gui/Document.h"
#include "workstation/views/SplitFrm.h"
#include "workstation/views/SplitPanes.h"

// The documents of the workstation's templates. They hold almost nothing of their own: the
// window that knows what to store (a grid view, a chart, a split frame) archives itself
// through them. They also open from memory paths, "///<handle>:<length>[.ext]", the names the
// virtual file store gives out: the handle is looked up in the store, never taken for an
// address, and an unknown handle or a length that does not match fails like a missing file.
namespace olbem {

// What a view or a split frame implements to archive itself for its document.
class DocArchiver {
public:
    virtual ~DocArchiver() = default;
    virtual void SerializeForDocument(platform::Archive& ar) = 0;
    // A change the window keeps no flag for (a chart's new indicator): the document then
    // counts as modified when it is closed.
    virtual bool ChangedSinceStored() const { return false; }
};

// What the grid, chart and position views implement to take the frame rectangle a workspace
// saved for them.
class SavedFrameTaker {
public:
    virtual ~SavedFrameTaker() = default;
    virtual void SetSavedFrameRect(const QRect& rect) = 0;
};

// What a split frame tells its document beyond archiving: whether its first pane is laid out
// in reverse (its panes then lay out again once the document was read).
class SplitFrameLayout {
public:
    virtual ~SplitFrameLayout() = default;
    virtual bool HasRevPane() const = 0;
};

class COlbemDoc : public platform::gui::Document, public PaneSpecHolder {
public:
    COlbemDoc();
    ~COlbemDoc() override;

    // The first view archives itself (when it is a DocArchiver); without one nothing.
    void Serialize(platform::Archive& ar) override;
    bool OnOpenDocument(const std::string& path) override;
    // A memory path loses its "///"; then the ordinary save (new file, then rename).
    bool OnSaveDocument(const std::string& path) override;

    // File > Save and Save As: the ordinary save, the title kept (views give their documents
    // captions of their own, which a save would replace by the file name).
    bool SaveKeepingTitle(const std::string& path);
    // SaveKeepingTitle, telling a failure.
    bool SaveTelling(const std::string& path);
    // File > Save (57603): under the document's path, or as Save As while it has none.
    // File > Save As (57604): under a name the save dialog gives. False when nothing was
    // written (cancelled or failed; the old file is then whole). A failed save is told once,
    // with the file and the reason.
    bool OnFileSave();
    bool OnFileSaveAs();
    // Yes to the save question: File > Save.
    bool DoFileSave() override { return OnFileSave(); }
    // Also asks when the window holds a change it keeps no flag for.
    bool SaveModified() override;
    // Where a failed save is told: the themed message box unless set (tests read it).
    using SaveFailureReporter = std::function<void(const std::string& text)>;
    static void SetSaveFailureReporter(SaveFailureReporter reporter);
    static bool HasSaveFailureReporter();
    // The save dialog, starting in the data root: the chosen name, empty when cancelled. A
    // Qt file dialog unless set (tests answer it).
    using SaveAsChooser = std::function<std::string(const COlbemDoc&)>;
    static void SetSaveAsChooser(SaveAsChooser chooser);
    static bool HasSaveAsChooser();

    // "///" then digits, ':' and more digits; false for any other text (an ordinary name).
    static bool IsMemoryPath(const std::string& path);

    // Owned; the layout split windows build their panes from. Null by default.
    PaneSpec* GetPaneSpec() const override { return m_paneSpec.get(); }
    void SetPaneSpec(std::unique_ptr<PaneSpec> layout) { m_paneSpec = std::move(layout); }
    // The split frame the next archive goes through (not owned; forgotten when it goes).
    QWidget* ArchiveFrame() const { return m_archiveFrame.data(); }
    void SetArchiveFrame(QWidget* frame) { m_archiveFrame = frame; }

protected:
    QPointer<QWidget> m_archiveFrame;

private:
    std::unique_ptr<PaneSpec> m_paneSpec;
};

// The document of the split selection windows. Its frame is the first DocArchiver above its
// first view (the split frame or the selection-list frame).
class SelDoc : public COlbemDoc {
public:
    // The title, also the frame's caption (redrawn).
    void SetTitle(const std::string& title) override;
    // After a successful open, a split frame with a reverse first pane is made 2 pixels
    // lower and given back its height, so that its panes lay out again.
    bool OnOpenDocument(const std::string& path) override;
    // The archive frame once (then it is cleared), else the first DocArchiver among the
    // first view's ancestors; without one nothing is archived.
    void Serialize(platform::Archive& ar) override;
    // Closes every frame that shows the document (deferred, so the document is deleted once,
    // by its template, when its last view goes).
    void OnCloseDocument() override;

    int ListKind() const { return m_listKind; }
    void SetListKind(int kind) { m_listKind = kind; }

private:
    int m_listKind = -1;
    bool m_closing = false;
};

// The symbol-search window's document: one value kept for its view (closing as the
// other documents do).
class VeskDoc : public COlbemDoc {
public:
    int Value() const { return m_value; }
    void SetValue(int value) { m_value = value; }

private:
    int m_value = 0;
};

} // namespace olbem
