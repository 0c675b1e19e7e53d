// The chart view's record and its template files.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "charting/ArchiveLists.h"
#include "charting/GraphView.h"
#include "platform/core/FileReplace.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MessageBox.h"
#include "series/Source.h"

namespace vantrel {

using namespace platform::gui;

namespace {

// Field 1 keeps the resolution in its low 8 bits and the offset above them.
constexpr int kMinStoredShift = std::numeric_limits<std::int32_t>::min() / 256;
// 64 MiB; LoadTemplate compares the file's size with it before reading any bytes.
constexpr std::uintmax_t kMaxTemplateBytes = 64u << 20;
constexpr char kTemplateFilter[] = "Template Files (*.tlt)|*.tlt||";

// LoadTemplate uses the price pane's Y axis as the sign that the view is already running.
bool HasWindow(const XWnd& pane) {
    return pane.GetYAxis() != nullptr;
}

// Asks for a template file to load (open) or save and hands it to act; what act reports
// failing is shown under the caption. Cancelling does nothing.
void RunTemplateFile(QWidget* parent, bool open, const char* caption,
                     const std::function<bool(const std::string&, std::string*)>& act) {
    FileDialogRequest request;
    request.open = open;
    request.filter = kTemplateFilter;
    request.defaultExtension = "tlt";
    request.flags = (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT) | OFN_HIDEREADONLY;
    request.parent = parent;
    const std::optional<std::string> path = GetFileName(request);
    if (!path)
        return;
    // act has to fill this before returning false; SaveTemplate and LoadTemplate do so whenever
    // they are given a pointer.
    std::string error;
    if (!act(*path, &error))
        MessageBox(parent, error, caption, MB_OK | MB_ICONHAND);
}

// The nearest MDI child frame above w. The search starts at the parent, so w itself is never the
// result; null for a null w or when no such frame encloses it.
MDIChildWnd* ParentFrame(QWidget* w) {
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* frame = qobject_cast<MDIChildWnd*>(p))
            return frame;
    return nullptr;
}

} // namespace

// Writes or reads the whole record; the order of the writes here has to match the reads in
// ReadRecord. m_TemplateMode must be the same for both, since a template carries no source list
// and nothing in the record says so.
void GraphView::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        // The remembered rectangle serves when the view has no MDI frame around it; otherwise the
        // frame's normal position replaces it, with right and bottom as x + width and y + height.
        FrameRect r = m_FrameRect;
        QPoint minPosition(-1, -1);
        if (MDIChildWnd* frame = ParentFrame(this)) {
            const WindowPlacement wp = frame->GetWindowPlacement();
            const QRect n = wp.normalPosition;
            r = FrameRect{n.x(), n.y(), n.x() + n.width(), n.y() + n.height()};
            minPosition = wp.minPosition;
        }
        // A bottom at 0 or above the top of the screen cannot carry the negative marker:
        // the rectangle moves down to bottom 1, keeping its size.
        if (r.bottom <= 0) {
            // A frame from top -50 to bottom -10 moves by 11, to -39 and 1.
            const int by = 1 - r.bottom;
            r.top += by;
            r.bottom += by;
        }
        // A top already at the screen's far edge stays there, or the record would not read.
        r.top = std::min(r.top, platform::Archive::kMaxScreenExtent);
        const int shift = std::clamp(m_XShift, kMinStoredShift, 0);
        const int hRez = std::clamp(m_HRez, 1, 255);
        // Shift -5 and resolution 3 are stored as -5 * 256 + 3 = -1277. Reading takes -1277 >> 8 =
        // -5 and -1277 & 0xFF = 3. The clamps above keep the product within 32 bits and the
        // resolution within its 8 bits.
        ar.WriteLong(shift * 256 + hRez);
        ar.WriteLong(m_NextGraphId);
        ar.WriteLong(r.left);
        ar.WriteLong(r.top);
        ar.WriteLong(r.right);
        // The negative sign tells the reader that two more numbers, the icon's position, follow.
        ar.WriteLong(-r.bottom);
        ar.WriteLong(minPosition.x());
        ar.WriteLong(minPosition.y());
        m_Price.Serialize(ar);
        m_Volume.Serialize(ar);
        ar.WriteCount(static_cast<std::uint32_t>(m_Inds.size()));
        for (XInd* ind : m_Inds)
            ar.WriteObject(ind);
        if (!m_TemplateMode) {
            ar.WriteCount(static_cast<std::uint32_t>(m_Sources.size()));
            for (plintar::Source* s : m_Sources)
                ar.WriteObject(s);
        }
        return;
    }
    {
        // A dry run into scratch panes on a copy: nothing changes unless all of it reads.
        platform::Archive probe = ar;
        ReadRecord(probe, false);
    }
    // The second pass reads the same bytes from the real archive, which also moves its position
    // past the record.
    ReadRecord(ar, true);
}

// Reads one record, into the view when apply is set and otherwise into scratch objects. Both
// passes take the same reads and checks, so the dry run meets a malformed record before the view
// is touched. Panes and sources stay in unique_ptrs until the very end, so an exception on the way
// frees them.
void GraphView::ReadRecord(platform::Archive& ar, bool apply) {
    const std::int32_t v = ar.ReadLong();
    const int nextGid = ar.ReadLong();
    FrameRect r;
    r.left = ar.ReadLong();
    r.top = ar.ReadLong();
    r.right = ar.ReadLong();
    r.bottom = ar.ReadLong();
    bool hasMin = false;
    QPoint minPosition;
    platform::Archive::CheckScreenCoordinate(r.bottom, "the chart's frame");
    // A bottom of 0 or more marks a record without an icon position, and the price pane follows
    // directly. The check above comes before the negation because the lowest 32-bit value has no
    // positive counterpart.
    if (r.bottom < 0) {
        r.bottom = -r.bottom;
        const int x = platform::Archive::CheckScreenCoordinate(ar.ReadLong(), "the chart's icon");
        const int y = platform::Archive::CheckScreenCoordinate(ar.ReadLong(), "the chart's icon");
        minPosition = QPoint(x, y);
        hasMin = true;
    }
    platform::Archive::CheckScreenRect(r.left, r.top, r.right, r.bottom, "the chart's frame");
    XWnd scratchPrice;
    XVolume scratchVolume;
    XWnd& price = apply ? m_Price : scratchPrice;
    XWnd& volume = apply ? static_cast<XWnd&>(m_Volume) : scratchVolume;
    price.Serialize(ar);
    volume.Serialize(ar);
    const std::uint32_t indCount = ar.ReadCount();
    ar.CheckAvailable(indCount, 2);
    std::vector<std::unique_ptr<XInd>> inds =
        ReadOwnedList<XInd>(ar, indCount, "the chart's pane list holds a null object");
    std::vector<std::unique_ptr<plintar::Source>> sources;
    if (!m_TemplateMode) {
        const std::uint32_t sourceCount = ar.ReadCount();
        ar.CheckAvailable(sourceCount, 2);
        sources = ReadOwnedList<plintar::Source>(ar, sourceCount,
                                                 "the chart's source list holds a null object");
    }
    // The dry run ends here, and the objects it read are deleted with the local lists.
    if (!apply)
        return;

    // 256 and up wrapped to 0 in older writers; an offset is never positive.
    m_XShift = std::min(v >> 8, 0);
    // A stored resolution of 0 becomes 1, so m_HRez lies in 1..255 after loading.
    m_HRez = std::max(v & 0xFF, 1);
    m_NextGraphId = nextGid;
    m_FrameRect = r;
    if (hasMin) {
        if (MDIChildWnd* frame = ParentFrame(this)) {
            WindowPlacement wp = frame->GetWindowPlacement();
            wp.minPosition = minPosition;
            // Without this flag the placement call ignores minPosition. The rest of the placement
            // goes back as it was read, so the frame itself does not move.
            wp.flags |= WPF_SETMINPOSITION;
            frame->SetWindowPlacement(wp);
        }
    }
    ReplaceInds(std::move(inds));
    if (!m_TemplateMode) {
        // The watches go first, so that none is left on a source while it is being deleted.
        m_SourceWatches.RemoveAll();
        for (plintar::Source* s : m_Sources)
            delete s;
        m_Sources.clear();
        // From here the view's raw pointer list owns the sources, and the loop above is what frees
        // them at the next load.
        for (auto& s : sources)
            m_Sources.push_back(s.release());
    }
    m_Loaded = 1;
}

// Takes over the new panes and deletes the old ones. Axes belonging to an old pane leave m_Axes
// before that pane is deleted, because the list would otherwise keep entries whose owner is gone.
// The price pane's cover is reset for the same change of panes.
void GraphView::ReplaceInds(std::vector<std::unique_ptr<XInd>> inds) {
    for (XInd* old : m_Inds) {
        std::erase_if(m_Axes, [old](GAxis* a) { return a->GetOwner() == old; });
        delete old;
    }
    m_Inds.clear();
    m_Price.SetCover(nullptr);
    for (auto& ind : inds)
        m_Inds.push_back(ind.release());
}

// The record is built completely in memory before the file is touched. Template mode is on only
// around Serialize, so an ordinary save afterwards includes the sources again.
bool GraphView::SaveTemplate(const std::filesystem::path& path, std::string* error) {
    platform::Archive ar;
    m_TemplateMode = 1;
    Serialize(ar);
    m_TemplateMode = 0;
    // Cleared so that an error left from an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    if (platform::ReplaceFile(path, ar.Buffer()))
        return true;
    // Saved at once, since building the message may itself change errno.
    const int why = errno;
    if (error)
        *error = "Cannot write " + path.string() +
                 (why ? std::string(": ") + std::strerror(why) : std::string());
    return false;
}

// Reads the template into the members and, if the view is already running, brings its windows into
// line. A file that cannot be read, is too large or is malformed gives false and a message, with
// the view's panes left as they were.
bool GraphView::LoadTemplate(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in || size > kMaxTemplateBytes) {
        if (error)
            *error = "Cannot read " + path.string();
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    platform::Archive ar(std::move(bytes));
    m_TemplateMode = 1;
    try {
        Serialize(ar);
    } catch (const platform::ArchiveError& e) {
        // Template mode has to end on this path too, or the next ordinary record would be handled
        // without its source list.
        m_TemplateMode = 0;
        if (error)
            *error = path.string() + ": " + e.what();
        return false;
    }
    m_TemplateMode = 0;
    // The loaded panes into the running view: windows, links and places.
    if (HasWindow(m_Price)) {
        // A record read into a live pane leaves its caption as it was.
        m_Price.SetTitle(m_Price.m_Title);
        m_Volume.SetTitle(m_Volume.m_Title);
        // The new panes are attached first, then the zoom takes over the loaded resolution and
        // scrolls, and the layout comes last, when both are in place.
        AttachInds();
        m_Zoom.SetHRez(m_HRez);
        m_Zoom.Scroll();
        LayOut();
    }
    return true;
}

void GraphView::OnFileSavetemplate() {
    RunTemplateFile(this, false, "Save Template", [this](const std::string& path, std::string* e) {
        return SaveTemplate(path, e);
    });
}

void GraphView::OnFileLoadtemplate() {
    RunTemplateFile(this, true, "Load Template", [this](const std::string& path, std::string* e) {
        return LoadTemplate(path, e);
    });
}

} // namespace vantrel
