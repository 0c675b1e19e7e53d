/*
 * Saves the open windows as one binary archive and rebuilds them from it, with their places,
 * contents, links, colours and main-frame bands. The first number selects the reader: a negative
 * marker leads to LoadWorkspaceArchive, a count to ReadOlderFormat. Records carry no length to
 * skip by, so writer and readers must keep the same fields in the same order. The menu commands
 * and LoadUserProfile settle on a name and end in LoadWorkspaceFile or SaveWorkspaceFile. What
 * goes wrong while reading is kept in m_loadError, from which LoadWorkspaceFile makes its error
 * text.
 */
#include "workstation/shell/WorkspaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Resources.h"
#include "platform/gui/View.h"
#include "workstation/feed/session/MemSum.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/ReBarInfo.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/TPalette.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace olbem {

using platform::Archive;
using platform::gui::Document;
using platform::gui::MDIChildWnd;
using platform::gui::MDIFrameWnd;
using platform::gui::View;

namespace {

TMultiDocTemplate* TemplateOf(AppDocuments& docs, Document* doc) {
    for (const auto& t : docs.Templates())
        for (Document* d : t->Documents())
            if (d == doc)
                return t.get();
    return nullptr;
}

// Empty when no template holds the document; the save then leaves that window out.
std::string DocNameOf(AppDocuments& docs, Document* doc) {
    TMultiDocTemplate* t = TemplateOf(docs, doc);
    return t ? t->GetDocString(TMultiDocTemplate::docName) : std::string();
}

// The views that size their frames from the rectangle a workspace saved.
bool TakesSavedFrameRect(const std::string& docName) {
    static const std::set<std::string> takers = {"Olbem",   "PlsView", "OrdersPos",
                                                 "AlvView", "TgrView", "PosView"};
    return takers.count(docName) != 0;
}

// An alias holding one of these would misread every later group of the links text.
bool FitsLinksText(const std::string& alias) {
    return alias.find_first_of(">|^") == std::string::npos;
}

} // namespace

namespace {
// A place laid out for a larger document area is moved, and narrowed when it must be, into
// this one; the mirrored place of an Arabic interface then fits too.
QRect FitIntoArea(QRect r, const QRect& area) {
    // An area without size or a null rectangle gives nothing to fit, so the place stays as it is.
    if (area.isEmpty() || r.isNull())
        return r;
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    // Size comes first, so that moving alone is enough afterwards. In an area 800 wide, a place at
    // left 900 with width 300 ends at 1199; its right edge moves to 799 and its left to 500.
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

// A window record's place: its rectangle, its icon's point and its shown state.
platform::gui::WindowPlacement ReadPlacement(Archive& ar) {
    platform::gui::WindowPlacement wp;
    std::int32_t r[7];
    for (auto& v : r)
        v = ar.ReadLong();
    Archive::CheckScreenRect(r[0], r[1], r[2], r[3], "a window's place");
    Archive::CheckScreenCoordinate(r[4], "a window's icon");
    Archive::CheckScreenCoordinate(r[5], "a window's icon");
    wp.flags = 1; // WPF_SETMINPOSITION
    // The file stores right and bottom one past the last pixel, while QRect's corners are
    // inclusive: 10 and 110 become left 10 and right 109, width 100. The save adds the 1 again.
    wp.normalPosition = QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1));
    wp.minPosition = QPoint(r[4], r[5]);
    wp.showCmd = r[6];
    return wp;
}

// The links text after the windows: link groups "a0>a1>...>|", then membership groups
// "alias>state^", each alias a window the records made.
void ApplyWindowGroups(const std::string& text,
                       const std::map<std::string, QPointer<View>>& windows) {
    std::size_t pos = 0;
    // Keys are lower-cased, so the alias is too. A window deleted since it was noted gives null
    // through its QPointer, the same as an unknown alias.
    auto windowOf = [&](const std::string& alias) -> View* {
        auto it = windows.find(platform::AsciiLower(alias));
        return it == windows.end() ? nullptr : it->second;
    };
    // Link groups: "a0>a1>...>|".
    for (std::size_t bar; (bar = text.find('|', pos)) != std::string::npos; pos = bar + 1) {
        const std::string group = text.substr(pos, bar - pos);
        // A piece without '>' is no link group. pos stays at its start, so the membership loop
        // below begins there.
        if (group.find('>') == std::string::npos)
            break;
        const std::vector<std::string> aliases = platform::SplitKeepingEmpty(group, '>');
        // "a>b>c>" splits into a, b, c and an empty piece; a is the follower, and the loop takes b
        // and c as its masters.
        View* follower = windowOf(aliases[0]);
        if (!follower)
            continue;
        // Every alias but the last piece ends with '>'.
        for (std::size_t k = 1; k + 1 < aliases.size(); ++k)
            if (View* master = windowOf(aliases[k])) {
                // Both sides are told, the follower of its master and the master of its follower;
                // telling one alone would leave the link half made.
                follower->SendMessage(res::MsgLinkMaster, 0,
                                      reinterpret_cast<platform::gui::LPARAM>(master));
                master->SendMessage(res::MsgLinkFollower, 0,
                                    reinterpret_cast<platform::gui::LPARAM>(follower));
            }
    }
    // Membership groups: "alias>state^".
    for (std::size_t caret; (caret = text.find('^', pos)) != std::string::npos; pos = caret + 1) {
        const std::string group = text.substr(pos, caret - pos);
        const std::size_t gt = group.find('>');
        if (gt == std::string::npos)
            continue;
        View* w = windowOf(group.substr(0, gt));
        MDIChildWnd* frame = w ? AppDocuments::FrameOf(w->GetDocument()) : nullptr;
        // Passed by address, which works because SendMessage returns after the frame has handled
        // it. The 1 hands the state over; the save sends 0 to ask for it.
        std::string state = group.substr(gt + 1);
        if (frame)
            frame->SendMessage(res::WmWorkspaceState, 1,
                               reinterpret_cast<platform::gui::LPARAM>(&state));
    }
}
} // namespace

WorkspaceFile::WorkspaceFile(COlbemApp& app, AppDocuments& docs) : m_app(app), m_docs(docs) {}

bool WorkspaceFile::IsExcludedFromWorkspace(const std::string& docName) {
    static const std::set<std::string> excluded = {"CrView", "VeskView", "V2View",
                                                   "VoView", "ConView",  "SFT"};
    return excluded.count(docName) != 0;
}

std::map<const void*, std::string> WorkspaceFile::m_aliases;

// The pointer must have started out as a Document pointer: it is cast straight back when no alias
// is known.
std::string WorkspaceFile::GetDocumentAlias(const void* document) {
    auto it = m_aliases.find(document);
    if (it != m_aliases.end())
        return it->second;
    return document ? static_cast<const Document*>(document)->GetPathName() : std::string();
}

void WorkspaceFile::MainFrameState(Archive& ar) {
    if (m_services.mainFrameState) {
        m_services.mainFrameState(ar);
        return;
    }
    // Without a main frame its band records are read past.
    for (int i = 0; i < 4; ++i) {
        if (ar.IsStoring()) {
            ar.WriteLong(0);
            continue;
        }
        const std::int32_t n = ar.ReadLong();
        // The count is checked before the loop relies on it; a negative one is checked as 0 and
        // the loop then does not run.
        ar.CheckAvailable(std::uint64_t(std::max(n, 0)), 2);
        for (std::int32_t k = 0; k < n; ++k)
            if (!ar.ReadOwnedObjectAs<ReBarInfo>())
                throw platform::ArchiveError("null band record");
    }
}

// Writes marker, language, number of windows, one record for each window, colours and bands, and
// for marker -2 the links text. Returns 0 with nothing written when there is no main frame or it
// has no children, otherwise 1, even if no window qualified.
int WorkspaceFile::SaveWorkspaceArchive(Archive& ar, int marker, bool embed) {
    MDIFrameWnd* main = m_docs.MainFrame();
    if (!main || main->MDIChildren().empty())
        return 0;
    // Bottom-most first: the hidden children under the visible ones.
    std::vector<MDIChildWnd*> order = main->ChildrenInZOrder();
    // Children absent from the z-order go to the end and come first after the reversal. With A
    // over B and H hidden, the order becomes H, B, A; a load activates windows in record order, so
    // A comes up last.
    for (MDIChildWnd* c : main->MDIChildren())
        if (std::find(order.begin(), order.end(), c) == order.end())
            order.push_back(c);
    std::reverse(order.begin(), order.end());
    struct Item {
        Document* doc;
        std::string docName;
    };
    std::vector<Item> items;
    std::set<Document*> seen; // a document in two children is written once
    for (MDIChildWnd* c : order) {
        View* v = c->GetActiveView();
        Document* doc = v ? v->GetDocument() : nullptr;
        if (!doc || !seen.insert(doc).second)
            continue;
        std::string name = DocNameOf(m_docs, doc);
        if (name.empty() || IsExcludedFromWorkspace(name))
            continue;
        items.push_back({doc, name});
    }
    // The windows were gathered beforehand because their number has to stand in front of the
    // records.
    ar.WriteLong(marker);
    ar.WriteLong(m_app.IsArabic() ? 0 : 1);
    ar.WriteLong(std::int32_t(items.size()));
    m_aliases.clear();
    // Names are given before the first record is written, so that the links text of one window can
    // name a later one. Two documents become "__1" and "__2"; the reader knows embedded contents
    // by the two underscores.
    if (embed) {
        int k = 1;
        for (const Item& it : items)
            if (it.docName != "NexView")
                m_aliases[it.doc] = "__" + std::to_string(k++);
    }
    std::string links, members;
    for (const Item& it : items) {
        ar.WriteString(it.docName);
        const std::string alias = GetDocumentAlias(it.doc);
        ar.WriteString(alias);
        MDIChildWnd* frame = AppDocuments::FrameOf(it.doc);
        const platform::gui::WindowPlacement wp =
            frame ? frame->GetWindowPlacement() : platform::gui::WindowPlacement{};
        const QRect& r = wp.normalPosition;
        // The order must match ReadPlacement: four edges, the icon's point, the shown state. A
        // document without a frame writes a default placement, so the seven numbers are there in
        // any case.
        for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1, wp.minPosition.x(),
                      wp.minPosition.y(), wp.showCmd})
            ar.WriteLong(v);
        // The content follows its placement directly and without a length, so the reader must
        // create the right kind of document to get past it.
        if (embed && it.docName != "NexView")
            it.doc->Serialize(ar);
        // A document left out here is still saved and placed; it merely takes no part in the links
        // text.
        if (!FitsLinksText(alias) || it.doc->Views().empty())
            continue;
        // The first view that answers with a text speaks for the document. Its text "a>b>" becomes
        // the group "a>b>|".
        for (View* v : it.doc->Views()) {
            std::string text;
            if (v->SendMessage(res::MsgLinkMaster, 2,
                               reinterpret_cast<platform::gui::LPARAM>(&text)) &&
                !text.empty()) {
                links += text + "|";
                break;
            }
        }
        if (frame && !alias.empty()) {
            std::string state;
            if (frame->SendMessage(res::WmWorkspaceState, 0,
                                   reinterpret_cast<platform::gui::LPARAM>(&state)) == 1)
                members += alias + ">" + state + "^";
        }
    }
    m_aliases.clear();
    auto custom = m_app.CustomColors();
    for (std::uint32_t c : m_app.ListColors())
        ar.WriteDword(c);
    // The theme travels in the unused top byte of the first custom colour: theme 3 with colour
    // 0x0000FF is written as 0x030000FF. ReadColorsAndFrame takes it out again.
    if (const int theme = GetCurrentThemeIndex(); theme >= 0)
        custom[0] = (custom[0] & 0x00FFFFFF) | (std::uint32_t(theme & 0xFF) << 24);
    for (std::uint32_t c : custom)
        ar.WriteDword(c);
    MainFrameState(ar);
    // Link groups have to stand before membership groups, since the reader takes them in that
    // order.
    if (marker == -2)
        ar.WriteString(links + members);
    return 1;
}

void WorkspaceFile::ReadColorsAndFrame(Archive& ar) {
    std::array<std::uint32_t, 5> list{};
    std::array<std::uint32_t, 16> custom{};
    for (auto& c : list)
        c = ar.ReadDword();
    for (auto& c : custom)
        c = ar.ReadDword();
    // Taken before the top byte is cleared, as the colour passed on must not carry it.
    const int theme = int(custom[0] >> 24);
    custom[0] &= 0x00FFFFFF;
    if (m_services.applyColors)
        m_services.applyColors(list, custom);
    else
        m_app.SetWorkspaceColors(list, custom);
    // Merely noted here; LoadWorkspaceArchive selects the theme after it has settled the language.
    m_themeRead = theme;
    MainFrameState(ar);
}

// Reads what follows the marker, which the caller has already taken. The result is 1 in every
// case; trouble shows in m_loadError, and windows finished before it stay open. With fromOutside,
// ordinary paths are opened only under the mapped root.
int WorkspaceFile::LoadWorkspaceArchive(Archive& ar, int marker, bool fromOutside) {
    // Lower-cased alias -> window; a window a later record's content replaces drops out.
    std::map<std::string, QPointer<View>> windows;
    std::vector<MDIChildWnd*> opened;
    Document* pending = nullptr; // opened by the record being read, not yet whole
    platform::gui::DocTemplate* pendingTemplate = nullptr;
    m_loadError.clear();
    // Remembered for the language step near the end, then cleared at once, so a read that fails
    // still counts as the first.
    const bool firstRead = m_firstRead;
    m_firstRead = false;
    m_themeRead = -1;
    int savedLanguage = 1;
    // Before the first windows are made, which take the interface's language.
    if (firstRead && !m_app.IsArabic())
        m_app.ApplyArabicStart();
    // The button of the current language, whatever the file switches to below.
    if (m_app.GetServices().languageButton)
        m_app.GetServices().languageButton();
    try {
        savedLanguage = ar.ReadLong();
        const std::int32_t n = ar.ReadLong();
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string docName = ar.ReadString();
            const std::string path = ar.ReadString();
            View* window = nullptr;
            Document* doc = nullptr;
            pending = nullptr;
            if (docName == "NexView") {
                // The application's own News Reader takes the placement.
                if (Document* news = m_docs.NewsReader(); news && !news->Views().empty())
                    window = news->Views().front();
            } else {
                TMultiDocTemplate* t = m_docs.FindTemplateByDocName(docName);
                // No template: its record cannot be skipped, embedded content may follow.
                if (!t) {
                    m_loadError = "stopped at byte " + std::to_string(ar.Position()) +
                                  ": no kind of window is called \"" + docName + "\"";
                    // The windows of earlier records stay, but the colours, bands and links that
                    // follow in the archive are not reached.
                    return 1;
                }
                const bool embedded = path.compare(0, 2, "__") == 0;
                // Taken before opening, to tell a document made by this record from one that was
                // open already. Damage may close the first kind but not the second.
                const std::vector<Document*> before = t->Documents();
                if (!embedded && AppDocuments::IsUserObjectFile(path))
                    doc = m_docs.OpenUserObject(std::string(platform::FileNamePart(path)), false);
                // An embedded document is opened without a path, and that empty path makes its
                // content be read below. A path that is refused leaves doc null, yet its placement
                // is still read, which keeps the archive in step.
                if (!doc && (embedded || !fromOutside || platform::PathMap::IsUnderRoot(path)))
                    doc = m_docs.Open(t, embedded ? std::string() : path, false);
                if (doc && std::find(before.begin(), before.end(), doc) == before.end()) {
                    pending = doc;
                    pendingTemplate = t;
                }
            }
            platform::gui::WindowPlacement wp = ReadPlacement(ar);
            // Follows the placement, as in the save. A document with a path has its content in its
            // own file and nothing here.
            if (doc && doc->GetPathName().empty())
                doc->Serialize(ar);
            pending = nullptr; // its record is whole
            // Taken only now: a split window's content replaces the view it was made with.
            if (doc && !doc->Views().empty())
                window = doc->Views().front();
            if (!window)
                continue;
            // The stored path or "__" name is the alias the links text uses. If two records share
            // one, the later window takes it.
            windows[platform::AsciiLower(path)] = window;
            MDIChildWnd* frame = AppDocuments::FrameOf(window->GetDocument());
            if (!frame)
                continue;
            if (platform::gui::MDIFrameWnd* mdi = frame->GetMDIFrame())
                wp.normalPosition =
                    FitIntoArea(wp.normalPosition, mdi->MdiArea()->viewport()->rect());
            frame->SetWindowPlacement(wp);
            // The News Reader has no doc here: it is placed and linked, but not activated.
            if (!doc)
                continue;
            // A placement shows the window it is applied to, as a shown state says.
            if (wp.showCmd != platform::gui::SW_HIDE)
                frame->ShowChild(true);
            if (TakesSavedFrameRect(docName)) {
                if (auto* taker = dynamic_cast<SavedFrameTaker*>(window))
                    taker->SetSavedFrameRect(wp.normalPosition);
            } else if (docName != "SelList" && docName != "Sel" && docName != "Trades") {
                continue; // placed, but neither updated again nor activated
            }
            // Activation comes first and minimising after it, so a window saved as an icon ends as
            // one whatever activation did to it.
            frame->MDIActivate();
            if (wp.showCmd == platform::gui::SW_SHOWMINIMIZED)
                frame->ShowWindow(platform::gui::SW_SHOWMINIMIZED);
            opened.push_back(frame);
        }
        ReadColorsAndFrame(ar);
        // Language: the first read follows ArabicStart only; later reads follow the file.
        if (!firstRead && (savedLanguage == 0) != m_app.IsArabic()) {
            // A saved 0 means Arabic: with another language in force the test compares true with
            // false and switches; when both agree nothing happens.
            m_app.SwitchLanguage();
        }
        // An archive without a theme has 0 in that byte, so 0 selects nothing and the present
        // theme stays.
        if (m_themeRead > 0 && m_services.selectTheme)
            m_services.selectTheme(m_themeRead);
        // Archives with another marker carry no links text, and reading one would run past their
        // end.
        if (marker != -2)
            return 1;
        // Done after the last record, since a group may name windows in any order.
        ApplyWindowGroups(ar.ReadString(), windows);
        // Posted, not sent, so the main frame handles it after this load has returned.
        if (MDIFrameWnd* main = m_docs.MainFrame())
            main->PostMessage(res::WmWorkspace, 1, 0);
    } catch (const platform::ArchiveError& e) {
        // Damaged: the windows whose records were whole stay; the one being read goes, or
        // the next save would write it as a hidden empty window.
        if (pending) {
            if (MDIChildWnd* frame = AppDocuments::FrameOf(pending)) {
                // The sub-window is the outer widget when there is one, and deleting it takes the
                // frame inside along.
                QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow())
                                                    : static_cast<QWidget*>(frame);
                delete outer; // its view's end closes the document
            }
            if (pendingTemplate) {
                // The deletion above may have ended the document already, so the pointer is only
                // compared with the template's present list before it is used.
                const std::vector<Document*> docs = pendingTemplate->Documents();
                if (std::find(docs.begin(), docs.end(), pending) != docs.end())
                    pendingTemplate->CloseDocument(pending);
            }
        }
        m_loadError = "damaged at byte " + std::to_string(ar.Position()) + ": " + e.what();
    }
    return 1;
}

// The older layout names no window kinds: for each template in turn it has a count and then that
// many paths with four edges. The order of the templates is therefore part of the format. The
// caller has already read the first count to tell the formats apart and passes it as first.
void WorkspaceFile::ReadOlderFormat(Archive& ar, std::int32_t first) {
    View* firstView = nullptr;
    bool usedFirst = false;
    try {
        for (const auto& t : m_docs.Templates()) {
            const std::string docName = t->GetDocString(TMultiDocTemplate::docName);
            // These kinds have no count in the file either, so they are skipped without reading.
            if (IsExcludedFromWorkspace(docName) || docName == "NexView")
                continue;
            const std::int32_t count = usedFirst ? ar.ReadLong() : first;
            usedFirst = true;
            for (std::int32_t i = 0; i < count; ++i) {
                const std::string path = ar.ReadString();
                std::int32_t r[4];
                for (auto& v : r)
                    v = ar.ReadLong();
                Archive::CheckScreenRect(r[0], r[1], r[2], r[3], "a window's place");
                Document* doc = m_docs.Open(t.get(), path, false);
                // The path and edges are already read, so passing over a file that does not open
                // does not upset the next record.
                if (!doc || doc->Views().empty())
                    continue;
                View* view = doc->Views().front();
                if (!firstView)
                    firstView = view;
                const QRect rect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1));
                static const std::set<std::string> takers = {"Olbem", "PlsView", "TgrView",
                                                             "PosView"};
                if (takers.count(docName))
                    if (auto* taker = dynamic_cast<SavedFrameTaker*>(view))
                        taker->SetSavedFrameRect(rect);
                // This format keeps no show state: every window it names is shown, in place.
                if (MDIChildWnd* frame = AppDocuments::FrameOf(doc)) {
                    platform::gui::WindowPlacement wp;
                    wp.normalPosition = rect;
                    wp.showCmd = platform::gui::SW_SHOWNORMAL;
                    frame->SetWindowPlacement(wp);
                    frame->ShowChild(true);
                }
            }
        }
        ReadColorsAndFrame(ar);
    } catch (const platform::ArchiveError& e) {
        m_loadError = "damaged at byte " + std::to_string(ar.Position()) + ": " + e.what();
    }
    // Outside the try block, so the first window that opened is activated after a damaged file as
    // well.
    if (firstView)
        if (MDIChildWnd* frame = AppDocuments::FrameOf(firstView->GetDocument()))
            frame->MDIActivate();
}

namespace {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& name) {
    auto file = platform::PathMap::Resolve(name);
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    // On Linux a folder can be opened as a stream and fails only when read, so it is ruled out
    // separately.
    if (!in || std::filesystem::is_directory(*file))
        return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
}

} // namespace

// False means the file could not be read at all. A damaged file returns true with the reason in
// error, so callers that need to know must look at the text too.
bool WorkspaceFile::LoadWorkspaceFile(const std::string& name, std::string* error) {
    auto bytes = ReadWholeFile("c:\\Qeb\\" + name);
    if (!bytes) {
        if (error)
            *error = name + ": cannot be read";
        return false;
    }
    Archive ar(std::move(*bytes));
    // Cleared here because ReadOlderFormat does not do it, and an earlier file's error would be
    // reported again.
    m_loadError.clear();
    try {
        const std::int32_t first = ar.ReadLong();
        if (first < 0)
            LoadWorkspaceArchive(ar, first);
        else
            ReadOlderFormat(ar, first);
    } catch (const platform::ArchiveError& e) {
        m_loadError = "damaged at byte " + std::to_string(ar.Position()) + ": " + e.what();
    }
    if (error && !m_loadError.empty())
        *error = name + ": " + m_loadError;
    return true;
}

// Returns 0 when the application has no such object or it is empty, otherwise 1, even for damaged
// data. An object that starts with a count, as the older format does, opens nothing.
int WorkspaceFile::LoadWorkspaceObject(const std::string& name) {
    int length = 0;
    const unsigned char* data = m_app.Get(name, length);
    if (!data || length <= 0)
        return 0;
    Archive ar(data, std::size_t(length));
    try {
        const std::int32_t first = ar.ReadLong();
        // The true marks the content as coming from outside, which limits the files it may open.
        if (first < 0)
            LoadWorkspaceArchive(ar, first, true);
    } catch (const platform::ArchiveError&) {
    }
    return 1;
}

bool WorkspaceFile::SaveWorkspaceFile(const std::string& path, bool embed) {
    auto file = platform::PathMap::ResolveOrHost(path);
    if (!file)
        return false;
    Archive ar;
    // The archive is built in memory first. With no windows to save the function ends here and the
    // file on disk keeps its old content.
    if (!SaveWorkspaceArchive(ar, -2, embed))
        return false;
    return platform::ReplaceFile(*file, ar.Buffer());
}

// Reads marker, language and count, then walks the records without opening anything. It expects
// records without embedded contents, as it steps from one placement straight to the next path. A
// damaged archive keeps the names found so far, and a file named twice is listed twice.
int WorkspaceFile::ListMissingWorkspaceObjects(Archive& ar, std::vector<std::string>& list) {
    try {
        ar.ReadLong();
        ar.ReadLong();
        const std::int32_t n = ar.ReadLong();
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string docName = ar.ReadString();
            const std::string path = ar.ReadString();
            // Steps over the placement: four edges, the icon's point and the shown state.
            for (int k = 0; k < 7; ++k)
                ar.ReadLong();
            const std::string file(platform::FileNamePart(path));
            if (docName != "NexView" && AppDocuments::IsUserObjectFile(file) && !m_app.Exists(file))
                list.push_back(file);
        }
    } catch (const platform::ArchiveError&) {
    }
    return 1;
}

WorkspaceFile::ProfileChoice WorkspaceFile::ChooseProfile(const std::string& defaultProfile,
                                                          const std::string& userName) {
    // With user "ann", an empty setting gives "ann.sto" with fallback, ">1" gives "DEFAULT.sto",
    // ">0" or a bare ">" gives "ann.sto" with fallback, and "Night" gives "Night.sto".
    if (defaultProfile.empty())
        return {userName + ".sto", true};
    if (defaultProfile[0] == '>') {
        if (std::atoi(defaultProfile.c_str() + 1) != 0)
            return {"DEFAULT.sto", false};
        return {userName + ".sto", true};
    }
    return {defaultProfile + ".sto", false};
}

void WorkspaceFile::LoadUserProfile(const std::string& userName) {
    m_userName = userName;
    if (!m_sumsAdded && m_services.sums)
        if (MemSum* sums = m_services.sums()) {
            // Set only once the sums object exists, so a call that comes too early leaves the
            // adding to a later one, and the three sums go in once.
            m_sumsAdded = true;
            sums->AddSum("Select Connections From Constants", "Logged", "Sum");
            sums->AddSum("Select value From Sums where name = 'Logged'", "Highest", "High");
            sums->AddSum("Select value From Sums where name = 'Logged'", "Lowest", "Low");
        }
    std::string ignore;
    m_app.GetSetting("IgnoreClubProfile", ignore);
    // The empty name asks for the club profile. If that opens, the user's own profile is not read
    // at all.
    if (ignore != "1" && m_services.openProfile && m_services.openProfile(std::string()))
        return;
    std::string setting;
    m_app.GetSetting("DefaultProfile", setting);
    const ProfileChoice choice = ChooseProfile(setting, userName);
    // A user-object name: the main frame opens it as a profile object.
    if (choice.file.find('.') + 4 != choice.file.size()) {
        // The test looks at the first dot. "ann.sto" has it at 3, and 3 + 4 is its length 7, so it
        // is a file; "ab.c.sto" has it at 2, and 6 is not 8, so it is an object.
        if (m_services.openProfile)
            m_services.openProfile(choice.file);
        return;
    }
    // The default file steps in only for a profile named after the user, and only when that file
    // cannot be read; a damaged one counts as loaded.
    if (!LoadWorkspaceFile(choice.file) && choice.fallback)
        LoadWorkspaceFile("DEFAULT.STO");
}

namespace {

std::string FileNameOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

} // namespace

void WorkspaceFile::AddCommands() {
    // The commands hold this object's address, so it must live as long as they can be run.
    m_app.AddCommand(res::ID_FILE_LOAD, [this] { OnFileLoad(); });
    m_app.AddCommand(res::ID_FILE_SAVE_ALL, [this] { OnFileSaveAll(); });
    m_app.AddCommand(res::ID_FILE_SAVEGROUP, [this] { OnFileSaveLayout(); });
}

std::string WorkspaceFile::ChooseWithDialog(bool save) const {
    platform::gui::FileDialogRequest request;
    request.open = !save;
    request.filter = "Storage Files (*.STO)|*.STO||";
    request.defaultExtension = "STO";
    request.flags = save ? platform::gui::OFN_HIDEREADONLY | platform::gui::OFN_OVERWRITEPROMPT
                         : platform::gui::OFN_FILEMUSTEXIST | platform::gui::OFN_HIDEREADONLY;
    request.fileName = platform::PathMap::Root().string() + "/";
    // A save proposes the file the next start reads for this user.
    if (save)
        if (const std::string next = NextStartProfile(); !next.empty())
            request.fileName += next;
    return platform::gui::GetFileName(request).value_or(std::string());
}

std::string WorkspaceFile::NextStartProfile() const {
    // No name is known until LoadUserProfile has run, and the dialog then proposes just the
    // folder.
    if (m_userName.empty())
        return {};
    std::string setting;
    m_app.GetSetting("DefaultProfile", setting);
    const ProfileChoice choice = ChooseProfile(setting, m_userName);
    // A user object is not a file of the data folder.
    if (choice.file.find('.') + 4 != choice.file.size())
        return {};
    return choice.file;
}

void WorkspaceFile::OnFileLoad() {
    const std::string chosen =
        m_services.chooseFile ? m_services.chooseFile(false) : ChooseWithDialog(false);
    // Looked for in the data folder whatever folder it was chosen in.
    if (chosen.empty())
        return;
    std::string error;
    // A damaged file may have opened some windows already; the message below then tells where
    // reading stopped.
    LoadWorkspaceFile(FileNameOf(chosen), &error);
    if (!error.empty())
        Tell("Cannot load the workspace " + error, "Load Workspace", platform::gui::MB_ICONHAND);
}

void WorkspaceFile::Tell(const std::string& text, const std::string& caption, std::uint32_t type) {
    if (m_services.message)
        m_services.message(text, caption, type);
    else
        ThemedMessageBoxCaption(text, caption, type);
}

// This save stores paths without contents, so a document that has no path could not be brought
// back. Each such document is named to the user before the save is refused.
bool WorkspaceFile::OnFileSaveAll() {
    auto tell = [this](const std::string& text, const std::string& caption, std::uint32_t type) {
        Tell(text, caption, type);
    };
    bool unsaved = false;
    for (const auto& t : m_docs.Templates()) {
        if (IsExcludedFromWorkspace(t->GetDocString(TMultiDocTemplate::docName)))
            continue;
        for (Document* doc : t->Documents())
            if (doc->GetPathName().empty()) {
                tell("You have to save " + doc->GetTitle(), "Attention",
                     platform::gui::MB_ICONEXCLAMATION);
                unsaved = true;
            }
    }
    if (unsaved) {
        tell("Configuration NOT saved", "Error", platform::gui::MB_ICONHAND);
        return false;
    }
    return SaveChosen(false);
}

bool WorkspaceFile::OnFileSaveLayout() {
    // Contents are embedded here, so documents without a path can be kept and need no check.
    return SaveChosen(true);
}

bool WorkspaceFile::SaveChosen(bool embed) {
    const std::string chosen =
        m_services.chooseFile ? m_services.chooseFile(true) : ChooseWithDialog(true);
    if (chosen.empty())
        return false;
    // Cleared so that an error left from earlier work is not blamed on this save. A failure that
    // sets no errno, such as having no windows to save, then shows the text without a reason.
    errno = 0;
    if (SaveWorkspaceFile(chosen, embed))
        return true;
    // Copied at once, since loading the message text may change errno.
    const int why = errno;
    std::string text =
        platform::gui::Resources::LoadStringOr(res::IDS_CANNOT_SAVE, "Cannot save %s");
    // Filled in by replacement, not as a format, so a percent sign in the file name does no harm
    // and a text without "%s" is shown as it is.
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, chosen);
    Tell(text + (why ? std::string(": ") + std::strerror(why) : std::string()),
         embed ? platform::gui::Resources::LoadStringOr(res::IDS_SAVE_LAYOUT_CAPTION, "Save Layout")
               : platform::gui::Resources::LoadStringOr(res::IDS_SAVE_WORKSPACE_CAPTION,
                                                        "Save Workspace"),
         platform::gui::MB_ICONHAND);
    return false;
}

} // namespace olbem
