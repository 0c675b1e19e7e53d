/*
 * Connects the navigator views to the application's documents: opening a path, asking for a user
 * object, finding the icon of a file extension and listing the open documents by type.
 * InstallTreeServices fills one set of callbacks and hands it to TView as a whole. Three of them
 * keep a reference to the AppDocuments object, which must outlive their use.
 */
#include "workstation/shell/TreeDocument.h"

#include <QPixmap>

#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/shell/DocTemplates.h"

namespace olbem {
namespace pg = platform::gui;

namespace {

QIcon TemplateIcon(int resourceId) {
    const QImage image = pg::Resources::LoadImage("icon", resourceId);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// The file's name without its folder and without what follows its last '.'.
std::string TitleOf(const std::string& path) {
    // Both kinds of slash end a folder: "c:\a/north.old.sto" gives "north.old". A name without a
    // dot is kept whole, since rfind then returns npos.
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.rfind('.'));
}

} // namespace

void InstallTreeServices(AppDocuments& docs) {
    TView::Services s;
    s.openPath = [&docs](const std::string& path, bool minimise) {
        pg::Document* doc = docs.OpenDocumentPath(path, nullptr, true);
        pg::MDIChildWnd* frame = doc ? AppDocuments::FrameOf(doc) : nullptr;
        // A document that opened without a frame still counts as opened; there is just no window
        // to show.
        if (!frame)
            return doc != nullptr;
        frame->ShowWindow(minimise ? pg::SW_MINIMIZE : pg::SW_RESTORE);
        if (!minimise)
            frame->MDIActivate();
        return true;
    };
    s.requestUserObject = [&docs](const std::string& name) { docs.RequestUserObject(name); };
    s.iconForExtension = [](const std::string& extension) {
        const TMultiDocTemplate* t = TMultiDocTemplate::FindTemplateByExtension(extension);
        return t ? TemplateIcon(t->ResourceId()) : QIcon();
    };
    s.documentTypes = [&docs](const TView& asking) {
        std::vector<TView::Services::DocumentType> types;
        for (const auto& t : docs.Templates()) {
            if (t->ResourceId() <= 0)
                continue;
            TView::Services::DocumentType type;
            type.newName = t->GetDocString(TMultiDocTemplate::fileNewName);
            type.icon = TemplateIcon(t->ResourceId());
            for (pg::Document* doc : t->Documents()) {
                // Leaves out the navigator that is asking, and documents without a path, which
                // could not be opened again by it.
                if (doc->Views().empty() || doc->Views().front() == &asking ||
                    doc->GetPathName().empty())
                    continue;
                pg::MDIChildWnd* frame = AppDocuments::FrameOf(doc);
                if (!frame || !frame->IsChildVisible())
                    continue;
                type.documents.emplace_back(TitleOf(doc->GetPathName()), doc->GetPathName());
            }
            // A type without listed documents is kept, so its name and icon still reach the
            // navigator.
            types.push_back(std::move(type));
        }
        return types;
    };
    TView::SetServices(std::move(s));
}

} // namespace olbem
