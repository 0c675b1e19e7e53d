#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/gui/CmdTarget.h"
#include "platform/gui/LiveObjects.h"

// A document: data archived as a whole, shown by views, a command target between its
// views and their frame.
class QWidget;

namespace platform::gui {

class View;

class Document : public CmdTarget {
public:
    Document();
    ~Document() override;

    // The document's data through the archive (both directions).
    virtual void Serialize(platform::Archive& ar) {}
    virtual bool OnNewDocument();
    // Reads the file whole into an archive and loads it; false when the file cannot be
    // read or its bytes do not parse (the document is then left as DeleteContents made it).
    virtual bool OnOpenDocument(const std::string& path);
    // Stores into a new file beside the target and renames it over, so a failed save
    // leaves the old file whole.
    virtual bool OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}
    virtual void OnCloseDocument();

    // Unmodified: true. Modified: asks "Save changes to <title>?"; Yes saves (false when the
    // save fails or is given up), No goes on without saving, Cancel answers false.
    virtual bool SaveModified();
    // Closing `frame`: true while another frame still shows the document, else SaveModified.
    virtual bool CanCloseFrame(QWidget* frame);
    // What Yes runs: the save under the document's path (false without one). Documents with a
    // save dialog of their own replace it.
    virtual bool DoFileSave();
    // The save question's answer (IDYES, IDNO or IDCANCEL): the platform's message box unless
    // one is set (tests answer it); returns the previous one.
    using SaveQuestion = std::function<int(const Document&, const std::string& text)>;
    static SaveQuestion SetSaveQuestion(SaveQuestion ask);

    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& Views() const { return m_views; }
    // Calls OnUpdate of every view but `sender`.
    void UpdateAllViews(View* sender, std::intptr_t hint = 0);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    const std::string& GetPathName() const { return m_path; }
    void SetPathName(const std::string& path) { m_path = path; }
    const std::string& GetTitle() const { return m_title; }
    // Virtual: documents whose frames show the title themselves follow it there.
    virtual void SetTitle(const std::string& title) { m_title = title; }
    // What went wrong in the last open or save, for the caller's message.
    const std::string& LastError() const { return m_error; }
    // The id payloads name this document by (registered as a Document while it lives).
    const LiveId& GetLiveId() const { return m_live.Id(); }

private:
    std::vector<View*> m_views; // not owned; views detach themselves
    std::string m_path;
    std::string m_title;
    std::string m_error;
    bool m_modified = false;
    LiveObject m_live{this};
};

} // namespace platform::gui
