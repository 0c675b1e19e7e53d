#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/View.h"

// A document template: how a kind of document is made, framed and shown. It owns the
// documents it opened; a document goes when its last frame closes.
namespace platform::gui {

class DocTemplate {
public:
    using MakeDocument = std::function<std::unique_ptr<Document>()>;
    using MakeFrame = std::function<MDIChildWnd*()>;
    using MakeView = std::function<View*()>;

    DocTemplate(int resourceId, MakeDocument makeDocument, MakeFrame makeFrame, MakeView makeView);
    ~DocTemplate();

    int ResourceId() const { return m_resourceId; }
    // A new document (empty path) or one read from the file, in a new child frame of the
    // main frame with a new view. The frame and view exist before the document reads, so
    // documents that views archive read into them. Null when the file cannot be read
    // (nothing is left open; `error`, when given, says why).
    // `prepare`, when given, sees the new document before its frame is made (a split window's
    // pane layout goes in there).
    Document* OpenDocumentFile(const std::string& path, MDIFrameWnd* mainFrame,
                               std::string* error = nullptr,
                               const std::function<void(Document&)>& prepare = {});
    void CloseDocument(Document* document);
    std::vector<Document*> Documents() const;

private:
    int m_resourceId;
    MakeDocument m_makeDocument;
    MakeFrame m_makeFrame;
    MakeView m_makeView;
    std::vector<std::unique_ptr<Document>> m_documents;
    std::shared_ptr<bool> m_alive =
        std::make_shared<bool>(true); // frames outliving the template check it
};

} // namespace platform::gui
