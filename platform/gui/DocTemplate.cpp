#include "platform/gui/DocTemplate.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "platform/gui/Resources.h"

namespace platform::gui {

DocTemplate::DocTemplate(int resourceId, MakeDocument makeDocument, MakeFrame makeFrame,
                         MakeView makeView)
    : m_resourceId(resourceId), m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)), m_makeView(std::move(makeView)) {}

DocTemplate::~DocTemplate() = default;

Document* DocTemplate::OpenDocumentFile(const std::string& path, MDIFrameWnd* mainFrame,
                                        std::string* error,
                                        const std::function<void(Document&)>& prepare) {
    std::unique_ptr<Document> doc =
        m_makeDocument ? m_makeDocument() : std::make_unique<Document>();
    if (prepare)
        prepare(*doc);
    // Frame and view first: most documents read through their first view.
    MDIChildWnd* frame = nullptr;
    View* view = nullptr;
    if (mainFrame) {
        frame = m_makeFrame ? m_makeFrame() : new MDIChildWnd;
        CreateContext context{m_makeView, doc.get(), this, nullptr, frame};
        if (!frame->OnCreateClient(context) || !(view = frame->GetActiveView())) {
            if (error)
                *error = "The window could not be made.";
            delete frame;
            return nullptr;
        }
    }
    bool ok = path.empty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
    if (!ok) {
        if (error)
            *error = doc->LastError();
        delete frame; // and its view, which leaves the document
        return nullptr;
    }
    if (path.empty()) {
        // The document string of the template's resource names new documents.
        std::string name = Resources::LoadStringOr(m_resourceId, "Untitled");
        doc->SetTitle(name.substr(0, name.find('\n')));
    } else {
        std::size_t slash = path.find_last_of("\\/");
        doc->SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    Document* raw = doc.get();
    m_documents.push_back(std::move(doc));
    if (frame) {
        frame->SetWindowText(raw->GetTitle());
        mainFrame->AddChild(frame);
        mainFrame->MDIActivate(frame);
        // The document lives while one of its views does. No context object: the frame
        // going first (a closed child) would take the connection with it.
        std::weak_ptr<bool> alive = m_alive;
        auto closeWhenViewless = [this, raw, alive] {
            if (alive.expired())
                return;
            for (auto& d : m_documents)
                if (d.get() == raw && d->Views().empty()) {
                    CloseDocument(raw);
                    break;
                }
        };
        // Reading may have replaced the first view (a split frame places its saved panes).
        for (View* v : raw->Views())
            QObject::connect(v, &QObject::destroyed, closeWhenViewless);
        // A frame of several panes may lose its first view before the others.
        QObject::connect(frame, &QObject::destroyed, closeWhenViewless);
    }
    return raw;
}

void DocTemplate::CloseDocument(Document* document) {
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it)
        if (it->get() == document) {
            document->OnCloseDocument();
            m_documents.erase(it);
            return;
        }
}

std::vector<Document*> DocTemplate::Documents() const {
    std::vector<Document*> out;
    for (auto& d : m_documents)
        out.push_back(d.get());
    return out;
}

} // namespace platform::gui
