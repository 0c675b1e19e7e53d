/*
 * Moves a document's data between a file and memory through Serialize, and decides whether closing
 * may go on. Both directions pass through an in-memory archive: a load has all the bytes before
 * the old contents are dropped, and a save has its whole buffer before the target is touched. A
 * successful load or save sets the path and clears the modified flag, and SaveModified later reads
 * both. Views are held as plain pointers that each side clears when it goes.
 */
#include "platform/gui/Document.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include <QApplication>

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/View.h"

namespace platform::gui {

Document::Document() = default;

// A view can outlive its document, so its back pointer is cleared here rather than left dangling.
Document::~Document() {
    for (View* v : m_views)
        v->m_document = nullptr;
}

bool Document::OnNewDocument() {
    DeleteContents();
    m_modified = false;
    m_path.clear();
    return true;
}

bool Document::OnOpenDocument(const std::string& path) {
    m_error.clear();
    std::filesystem::path file =
        platform::PathMap::ResolveOrHost(path).value_or(std::filesystem::path());
    // Only a plain file: reading a folder throws, a device or a pipe never ends.
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        m_error = "cannot open " + path + ": not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        m_error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure& e) {
        m_error = "cannot read " + path + ": " + e.what();
        return false;
    }
    // Up to here a failure leaves the present contents, path and modified flag as they were; from
    // here on the old data is gone, even if Serialize throws.
    DeleteContents();
    try {
        platform::Archive ar(std::move(bytes));
        Serialize(ar);
    } catch (const platform::ArchiveError& e) {
        m_error = path + ": " + e.what();
        DeleteContents();
        return false;
    }
    m_path = path;
    // Cleared after Serialize, so an override that marks the document modified while loading does
    // not leave it so.
    m_modified = false;
    return true;
}

bool Document::OnSaveDocument(const std::string& path) {
    m_error.clear();
    std::filesystem::path file =
        platform::PathMap::ResolveOrHost(path).value_or(std::filesystem::path());
    if (file.empty()) {
        m_error = "cannot write " + path;
        return false;
    }
    platform::Archive ar;
    try {
        Serialize(ar);
    } catch (const platform::ArchiveError& e) {
        m_error = e.what();
        return false;
    }
    // The path and flag change only once the replacement has succeeded, so after a failed save the
    // document still counts as modified under its old path.
    if (!platform::ReplaceFile(file, ar.Buffer())) {
        m_error = "cannot write " + path;
        return false;
    }
    m_path = path;
    m_modified = false;
    return true;
}

void Document::OnCloseDocument() {
    DeleteContents();
}

namespace {

// Made on first use and never destroyed, so it can be called during static initialisation and at
// exit.
Document::SaveQuestion& TheSaveQuestion() {
    static auto* ask = new Document::SaveQuestion;
    return *ask;
}

// The class library's prompt string, so that the language library can carry its own.
constexpr int kAskToSaveString = 0xF107;

QWidget* PromptOwner() {
    QWidget* active = QApplication::activeWindow();
    return active ? active->window() : nullptr;
}

} // namespace

// Passing an empty function brings the message box back.
Document::SaveQuestion Document::SetSaveQuestion(SaveQuestion ask) {
    return std::exchange(TheSaveQuestion(), std::move(ask));
}

bool Document::SaveModified() {
    if (!IsModified())
        return true;
    std::string name = m_title;
    if (name.empty()) {
        const std::size_t slash = m_path.find_last_of("\\/");
        name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    }
    if (name.empty())
        name = "Untitled";
    std::string text = Resources::LoadStringOr(kAskToSaveString, "Save changes to %1?");
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, name);
    const int answer =
        TheSaveQuestion()
            ? TheSaveQuestion()(*this, text)
            : MessageBox(PromptOwner(), text, QApplication::applicationDisplayName().toStdString(),
                         3 | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    // Any answer other than IDCANCEL or IDYES counts as No: closing goes on and the modified flag
    // stays set.
    if (answer == IDYES)
        return DoFileSave();
    return true;
}

// For each view, finds the nearest FrameWnd above it, then climbs on to see whether that frame
// lies inside the closing one. With A closing, a view in a pane frame within A reaches A and is
// passed over, while a view in frame B runs out of parents and answers true without a question.
// Views under no frame do not count.
bool Document::CanCloseFrame(QWidget* frame) {
    for (View* v : m_views) {
        QWidget* w = v;
        while (w && !qobject_cast<FrameWnd*>(w))
            w = w->parentWidget();
        // A view inside the closing frame's own split panes does not count.
        QWidget* own = w;
        while (own && own != frame)
            own = own->parentWidget();
        if (w && own != frame)
            return true;
    }
    return SaveModified();
}

bool Document::DoFileSave() {
    return !m_path.empty() && OnSaveDocument(m_path);
}

void Document::AddView(View* view) {
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void Document::RemoveView(View* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

// Walks a copy of the list, so a view added or removed during OnUpdate does not invalidate the
// loop. A null sender updates every view.
void Document::UpdateAllViews(View* sender, std::intptr_t hint) {
    for (View* v : std::vector<View*>(m_views))
        if (v != sender)
            v->OnUpdate(sender, hint);
}

} // namespace platform::gui
