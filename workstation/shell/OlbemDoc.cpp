/*
 * Saves, opens and closes the workstation's documents, whose content is read and written by a view
 * or frame that implements DocArchiver. File > Save and Save As both end in SaveTelling, which
 * saves through SaveKeepingTitle and reports a failure. Opening takes an ordinary path or a memory
 * path; the bytes of the latter are copied from the virtual file store and go through the same
 * Serialize. SelDoc looks for its archiver above its first view, or uses a frame set beforehand
 * for one archive, and it closes by queuing the close of its frames.
 */
#include "workstation/shell/OlbemDoc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include <QMdiSubWindow>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Resources.h"
#include "platform/gui/View.h"
#include "workstation/feed/requests/VFileMan.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/toolkit/TMessage.h"

namespace olbem {

namespace {

// The widget passed in is tested too, so callers that want to skip a view pass its parent.
DocArchiver* FirstArchiverFrom(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* a = dynamic_cast<DocArchiver*>(w))
            return a;
    return nullptr;
}

COlbemDoc::SaveAsChooser& Chooser() {
    // Allocated once and not deleted, so the reference stays good even while other statics are
    // destroyed at exit. An empty function means that the dialog is used.
    static auto* chooser = new COlbemDoc::SaveAsChooser;
    return *chooser;
}

std::string ChooseWithDialog(const COlbemDoc& doc) {
    platform::gui::FileDialogRequest request;
    request.open = false;
    request.flags = platform::gui::OFN_HIDEREADONLY | platform::gui::OFN_OVERWRITEPROMPT;
    std::string ext;
    if (AppDocuments* docs = AppDocuments::Instance())
        for (const auto& t : docs->Templates()) {
            // The template that lists this document supplies the name and extension of the filter.
            // A document no template lists is offered "All Files" alone.
            const auto open = t->Documents();
            if (std::find(open.begin(), open.end(), &doc) == open.end())
                continue;
            const std::string name = t->GetDocString(TMultiDocTemplate::filterName);
            ext = t->GetDocString(TMultiDocTemplate::filterExt);
            // With the name "Charts" and the extension ".cht" the whole filter becomes
            // "Charts|*.cht|All Files (*.*)|*.*||".
            if (!name.empty() && ext.size() > 1)
                request.filter = name + "|*" + ext + "|";
            break;
        }
    request.filter += "All Files (*.*)|*.*||";
    // Saved under its kind's extension, File > Open knows it again by the name.
    if (ext.size() > 1 && ext[0] == '.')
        request.defaultExtension = ext.substr(1);
    // The caption may hold characters a file name cannot.
    std::string title = doc.GetTitle();
    // Without this a title such as "A/B" would point to a file B in a directory A; it becomes
    // "A_B".
    std::replace_if(
        title.begin(), title.end(), [](char c) { return c == '/' || c == '\\' || c == ':'; }, '_');
    request.fileName = (platform::PathMap::Root() / title).string();
    if (!title.empty() && !request.defaultExtension.empty())
        request.fileName += ext;
    // A cancelled dialog becomes an empty name, which OnFileSaveAs takes as nothing to save.
    return platform::gui::GetFileName(request).value_or(std::string());
}

COlbemDoc::SaveFailureReporter& FailureReporter() {
    static auto* reporter = new COlbemDoc::SaveFailureReporter;
    return *reporter;
}

} // namespace

COlbemDoc::COlbemDoc() {
    AddCommand(res::ID_FILE_SAVE, [this] { OnFileSave(); });
    AddCommand(res::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

void COlbemDoc::SetSaveAsChooser(SaveAsChooser chooser) {
    // Setting an empty function brings the file dialog back.
    Chooser() = std::move(chooser);
}
bool COlbemDoc::HasSaveAsChooser() {
    return bool(Chooser());
}

void COlbemDoc::SetSaveFailureReporter(SaveFailureReporter reporter) {
    FailureReporter() = std::move(reporter);
}
bool COlbemDoc::HasSaveFailureReporter() {
    return bool(FailureReporter());
}

bool COlbemDoc::OnFileSave() {
    // A memory path names no file of its own to write back to.
    if (GetPathName().empty() || IsMemoryPath(GetPathName()))
        return OnFileSaveAs();
    return SaveTelling(GetPathName());
}

bool COlbemDoc::OnFileSaveAs() {
    const std::string chosen = Chooser() ? Chooser()(*this) : ChooseWithDialog(*this);
    // Cancelling returns false without a message; a failure is told inside SaveTelling.
    return !chosen.empty() && SaveTelling(chosen);
}

namespace {
// A message of the current interface language with `what` in place of its "%s".
std::string SaveFailureText(int id, const char* english, const std::string& what) {
    std::string text = platform::gui::Resources::LoadStringOr(id, english);
    // Just the first "%s" is replaced, and as plain text, so percent signs in a path do no harm. A
    // translation without "%s" is shown as it is.
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, what);
    return text;
}
} // namespace

bool COlbemDoc::SaveTelling(const std::string& path) {
    // Cleared so that an error left by some earlier call is not given as the reason for this
    // failure.
    errno = 0;
    if (SaveKeepingTitle(path))
        return true;
    // Read before the message is built, since loading strings may change errno.
    const int why = errno;
    std::string text = SaveFailureText(res::IDS_CANNOT_SAVE, "Cannot save %s", path);
    // The document's own error is added unless it already names the path, which would then appear
    // twice. The system's reason follows when there is one, as in "Cannot save a.cht: Permission
    // denied".
    if (!LastError().empty() && LastError().find(path) == std::string::npos)
        text += ": " + LastError();
    if (why != 0)
        text += std::string(": ") + std::strerror(why);
    if (FailureReporter())
        FailureReporter()(text);
    else
        ThemedMessageBoxCaption(
            text, platform::gui::Resources::LoadStringOr(res::IDS_SAVE_CAPTION, "Save"),
            platform::gui::MB_ICONHAND);
    return false;
}
COlbemDoc::~COlbemDoc() = default;

// "///12:345.cht" passes: digits from offset 3, ':' at 5 and a digit at 6. "///:5" has no handle
// and "///12:" no length, so both fail. What follows the first digit of the length is not looked
// at.
bool COlbemDoc::IsMemoryPath(const std::string& path) {
    if (path.size() < 5 || path.compare(0, 3, "///") != 0)
        return false;
    std::size_t i = 3;
    while (i < path.size() && platform::IsDigit(path[i]))
        ++i;
    // The ':' right after the address, which has at least one digit.
    if (i == 3 || i >= path.size() || path[i] != ':')
        return false;
    return i + 1 < path.size() && platform::IsDigit(path[i + 1]);
}

bool COlbemDoc::SaveModified() {
    // The flag is raised before the base class runs, so that its check sees the change. Only the
    // first view is asked.
    if (!IsModified() && !Views().empty())
        if (auto* a = dynamic_cast<DocArchiver*>(Views().front()); a && a->ChangedSinceStored())
            SetModifiedFlag(true);
    return Document::SaveModified();
}

void COlbemDoc::Serialize(platform::Archive& ar) {
    if (Views().empty())
        return;
    if (auto* a = dynamic_cast<DocArchiver*>(Views().front()))
        a->SerializeForDocument(ar);
}

bool COlbemDoc::OnOpenDocument(const std::string& path) {
    if (!IsMemoryPath(path))
        return Document::OnOpenDocument(path);
    // The address and the length up to the first character that is not a digit; the store
    // checks both.
    const std::size_t colon = path.find(':', 3);
    std::size_t end = colon + 1;
    while (end < path.size() && platform::IsDigit(path[end]))
        ++end;
    // Whatever follows the length is cut off and a bare "." put there: "///12:345.cht" is looked
    // up as "///12:345.".
    const VFile* file = ResolveVFileUrl(path.substr(0, end) + ".");
    if (!file)
        return false; // as a file that cannot be opened: nothing read, nothing kept
    // A copy: whatever the document does to its bytes stays out of the store.
    std::vector<std::uint8_t> bytes(file->GetBuffer(), file->GetBuffer() + file->GetLength());
    // Done after the lookup, so an unknown handle leaves the document's present content alone.
    DeleteContents();
    try {
        platform::Archive ar(std::move(bytes));
        Serialize(ar);
    } catch (const platform::ArchiveError&) {
        // Drops what was read before the archive broke off, so that no half-filled document
        // remains.
        DeleteContents();
        return false;
    }
    // Keeping the memory path as the name is what makes a later File > Save turn into Save As.
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool COlbemDoc::OnSaveDocument(const std::string& path) {
    if (path.compare(0, 3, "///") == 0)
        return Document::OnSaveDocument(path.substr(3));
    return Document::OnSaveDocument(path);
}

bool COlbemDoc::SaveKeepingTitle(const std::string& path) {
    const std::string title = GetTitle();
    const bool ok = OnSaveDocument(path);
    const int why = errno; // a failed save's reason, past the window updates
    // Runs after a failed save too. The call is virtual, so for a SelDoc the frame's caption is
    // set again as well.
    SetTitle(title);
    // SaveTelling reads errno once this returns.
    errno = why;
    return ok;
}

void SelDoc::SetTitle(const std::string& title) {
    COlbemDoc::SetTitle(title);
    if (Views().empty())
        return;
    // The search stops at the nearest DocArchiver above the view. One that is not a gui Window
    // gets no caption but is still repainted.
    for (QWidget* w = Views().front()->parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<DocArchiver*>(w)) {
            if (auto* window = dynamic_cast<platform::gui::Window*>(w))
                window->SetWindowText(title);
            w->update();
            return;
        }
}

bool SelDoc::OnOpenDocument(const std::string& path) {
    if (!COlbemDoc::OnOpenDocument(path))
        return false;
    if (Views().empty())
        return true;
    QWidget* frame = Views().front()->parentWidget();
    while (frame && !dynamic_cast<platform::gui::MDIChildWnd*>(frame))
        frame = frame->parentWidget();
    // With no MDI child above the view, frame is null here and the cast gives null as well, so
    // nothing is resized.
    if (auto* split = dynamic_cast<SplitFrameLayout*>(frame); split && split->HasRevPane()) {
        const QSize size = frame->size();
        // Qt does nothing when a widget is resized to the size it already has, so the height must
        // really change before it is given back.
        frame->resize(size.width(), size.height() - 2);
        frame->resize(size);
    }
    return true;
}

void SelDoc::Serialize(platform::Archive& ar) {
    if (auto* frame = ArchiveFrame()) {
        if (auto* a = dynamic_cast<DocArchiver*>(frame)) {
            // Cleared before the call, so that an archive started from within it, or any later
            // one, goes by the view's ancestors.
            m_archiveFrame = nullptr; // serves once
            a->SerializeForDocument(ar);
            return;
        }
    }
    if (Views().empty())
        return;
    // Starts at the parent: the view itself is not used even if it is a DocArchiver, unlike in
    // COlbemDoc.
    if (DocArchiver* a = FirstArchiverFrom(Views().front()->parentWidget()))
        a->SerializeForDocument(ar);
}

void SelDoc::OnCloseDocument() {
    // Stops a second entry while the frames are gathered and the contents deleted.
    if (m_closing)
        return;
    m_closing = true;
    std::set<QWidget*> frames;
    for (platform::gui::View* v : Views()) {
        QWidget* w = v->parentWidget();
        while (w && !dynamic_cast<platform::gui::MDIChildWnd*>(w))
            w = w->parentWidget();
        // Several views may share one frame, as the panes of a split do; the set makes sure that
        // each frame is closed once.
        if (w && frames.insert(w).second) {
            auto* frame = static_cast<platform::gui::MDIChildWnd*>(w);
            // The sub-window deletes itself and the frame once closed.
            QWidget* closing = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : w;
            // Queued, so the frames close after this method has returned and the list of views
            // does not change under the loop. With the widget as context, Qt drops the call if the
            // widget is destroyed first, so the captured pointer is not used after that.
            QMetaObject::invokeMethod(
                closing,
                [closing] {
                    // In Qt close() merely hides a widget that lacks WA_DeleteOnClose, so deletion
                    // is requested as well.
                    closing->close();
                    closing->deleteLater();
                },
                Qt::QueuedConnection);
        }
    }
    // The contents go at once, while the frames stand until the event loop runs the queued calls.
    DeleteContents();
    m_closing = false;
}

} // namespace olbem
