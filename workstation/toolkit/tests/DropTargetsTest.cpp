/*
 * Feeds prepared drag data to the four drop target classes and checks what their owner window is
 * told. A table pairs each target with a format, a payload shape and a phase, and lists the
 * messages, effect and deletes expected. PayloadBytes makes the bytes, MakeTarget the target, and
 * Owner and GridView record what arrives. Two further tests cover a colour target without a format
 * and a delete request whose view is foreign or gone. Queued messages are pumped before results
 * are read.
 */
#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/DropTargets.h"

using namespace olbem;
using namespace platform::gui;

namespace {

// Records the drop messages it receives and answers drag-overs with `answer`.
class Owner : public Window {
public:
    // Entries have the form message number, wParam, then the payload if there is one, such as
    // "4061 1 '12@34@'".
    std::vector<std::string> log;
    // Handed back for each recorded message; for a drag-over it is the owner's consent, here a
    // copy, whose value is 1.
    LRESULT answer = DROPEFFECT_COPY;

    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg != res::WmColorDropped && msg != res::WmSymbolsDropped &&
            msg != res::WmSymbolsDropped2)
            return Window::WindowProc(msg, w, l);
        std::string entry = std::to_string(msg) + " " + std::to_string(w);
        // Only wParam 1 brings a colour. It is logged in hexadecimal without leading zeros, so
        // 0x00332211 appears as 332211.
        if (msg == res::WmColorDropped && w == 1)
            entry += " " + QString::number(qulonglong(l), 16).toStdString();
        // lParam may be read as a string pointer only in these cases. WmSymbolsDropped has text
        // for wParam 0 and 1 alike, but WmSymbolsDropped2 with 0 is just the question before a
        // drop and brings none. The log takes a copy of the text, so it does not depend on the
        // sender's string afterwards.
        const bool hasText =
            msg == res::WmSymbolsDropped || (msg == res::WmSymbolsDropped2 && w == 1);
        if (hasText)
            entry += " '" + *reinterpret_cast<const std::string*>(l) + "'";
        log.push_back(entry);
        return answer;
    }
};

// A grid view that started a symbol drag: it counts the deletes it is told to make.
class GridView : public View {
public:
    int deletes = 0;
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == res::WmDeleteSymbols) {
            ++deletes;
            return 0;
        }
        return View::WindowProc(msg, w, l);
    }
};

// Selects the target class of a row; MakeTarget turns it into an object.
enum class Cls { G, T, Del, X };
// The shape of the data, whose actual bytes depend on the format: well formed, empty, without a
// zero byte to end it, or very short.
enum class Payload { Normal, Empty, NoNul, Short2 };

// `view` matters only to a normal _DelSymbols payload, which identifies that view. The s suffix is
// needed wherever a zero byte is embedded: without it the first colour literal would end after
// three bytes instead of eight.
std::string PayloadBytes(const std::string& format, Payload p, const Window& view) {
    using namespace std::string_literals;
    if (format == "KovColor") {
        switch (p) {
        case Payload::Normal: // COLORREF 0x00332211, then a second value that is ignored
            return "\x11\x22\x33\x00\x44\x55\x66\x00"s;
        case Payload::Empty:
            return "";
        case Payload::NoNul:
            // The first four bytes, lowest first, make 0x44332211. The table expects that value
            // whole, so the top byte is passed on and not masked.
            return "\x11\x22\x33\x44\x55\x66\x77\x08"s;
        case Payload::Short2:
            // Too short for a four-byte colour, so the target refuses before asking its owner.
            return "\x11\x22"s;
        }
    }
    if (format == "_DelSymbols") {
        switch (p) {
        case Payload::Normal:
            return DelSymbolsPayload(view);
        case Payload::Empty:
            return "";
        case Payload::NoNul: // twelve bytes of another run: a token that is not ours
            return "\x01\x02\x03\x04\x05\x06\x07\x08\x01\x00\x00\x00"s;
        case Payload::Short2:
            return "\x01\x00"s;
        }
    }
    switch (p) {
    case Payload::Normal:
        // The text ends at the zero byte; "junk" must not turn up in a message.
        return "12@34@\0junk"s;
    case Payload::Empty:
        return "";
    case Payload::NoNul:
        return "12@34@";
    case Payload::Short2:
        return "7@";
    }
    return {};
}

// One row of the table: what is dragged onto which target, and what must come of it.
struct Case {
    Cls cls;
    const char* format;
    bool drop; // false: drag-over only
    Payload payload;
    std::vector<std::string> messages;
    // A DROPEFFECT value: 0 is none, 1 is copy, 8 is delete.
    int effect;
    // Compared for drops only; a drag-over row just holds false here.
    bool performed;
    int deletes;
};

// clang-format off
const Case kCases[] = {
    // The colour target: asked only when the format is there; a drop passes the first value
    // and is never reported as performed.
    {Cls::G, "KovColor", false, Payload::Normal, {"4064 0"}, 1, false, 0},
    {Cls::G, "KovColor", false, Payload::Empty, {}, 0, false, 0},
    {Cls::G, "KovColor", false, Payload::Short2, {}, 0, false, 0},
    {Cls::G, "KovColor", true, Payload::Normal, {"4064 0", "4064 1 332211"}, 1, false, 0},
    {Cls::G, "KovColor", true, Payload::NoNul, {"4064 0", "4064 1 44332211"}, 1, false, 0},
    {Cls::G, "KovColor", true, Payload::Short2, {}, 0, false, 0},
    {Cls::G, "CnumCucode", true, Payload::Normal, {}, 0, false, 0},
    // The order entry: a holding is passed on untouched, symbols copy; '@' becomes ';'.
    {Cls::T, "_VeskStock", false, Payload::Normal, {"4061 1 '12@34@'"}, 1, false, 0},
    {Cls::T, "_VeskStock", false, Payload::NoNul, {"4061 1 '12@34@'"}, 1, false, 0},
    {Cls::T, "_VeskStock", true, Payload::Normal, {"4061 1 '12@34@'", "4061 0 '12;34;'"}, 1, true, 0},
    {Cls::T, "CnumCucode", false, Payload::Normal, {}, 1, false, 0},
    {Cls::T, "CnumCucode", true, Payload::Normal, {"4061 0 '12;34;'"}, 1, true, 0},
    {Cls::T, "CnumCucode", true, Payload::NoNul, {"4061 0 '12;34;'"}, 1, true, 0},
    {Cls::T, "CnumCucode", true, Payload::Short2, {"4061 0 '7;'"}, 1, true, 0},
    {Cls::T, "CnumCucode", true, Payload::Empty, {}, 1, true, 0},
    {Cls::T, "KovColor", true, Payload::Normal, {}, 0, false, 0},
    // The main frame: only a live view of this process is told to delete.
    {Cls::Del, "_DelSymbols", false, Payload::Normal, {}, 8, false, 0},
    {Cls::Del, "_DelSymbols", true, Payload::Normal, {}, 8, true, 1},
    {Cls::Del, "_DelSymbols", true, Payload::Empty, {}, 0, false, 0},
    {Cls::Del, "_DelSymbols", true, Payload::NoNul, {}, 0, false, 0},
    {Cls::Del, "_DelSymbols", true, Payload::Short2, {}, 0, false, 0},
    {Cls::Del, "CnumCucode", true, Payload::Normal, {}, 0, false, 0},
    // The MetaStock pages: the owner's consent, then '@' becomes ','.
    {Cls::X, "CnumCucode", false, Payload::Normal, {"4074 0"}, 1, false, 0},
    {Cls::X, "CnumCucode", true, Payload::Normal, {"4074 0", "4074 1 '12,34,'"}, 1, true, 0},
    {Cls::X, "CnumCucode", true, Payload::Short2, {"4074 0", "4074 1 '7,'"}, 1, true, 0},
    {Cls::X, "CnumCucode", true, Payload::Empty, {"4074 0"}, 1, true, 0},
    {Cls::X, "_VeskStock", true, Payload::Normal, {}, 0, false, 0},
};
// clang-format on

std::unique_ptr<DropTarget> MakeTarget(Cls c) {
    switch (c) {
    case Cls::G: {
        auto t = std::make_unique<GOleDropTarget>();
        // This class has to be told its format and its message, while the other three are used as
        // constructed.
        t->SetFormat("KovColor", res::WmColorDropped);
        return t;
    }
    case Cls::T:
        return std::make_unique<TOleDropTarget>();
    case Cls::Del:
        return std::make_unique<TDelDropTarget>();
    case Cls::X:
        return std::make_unique<XOleDropTarget>();
    }
    return nullptr;
}

TEST(DropTargets, ClassFormatPhaseAndPayload) {
    EnsureApplication();
    int row = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        Owner owner;
        // The owner and the view are new for each row, so logs and counts start empty. The target
        // is declared after them and is therefore destroyed first.
        GridView view;
        std::unique_ptr<DropTarget> target = MakeTarget(c.cls);
        ASSERT_TRUE(target->Register(&owner));
        std::unique_ptr<QMimeData> data(MakeDragData(
            {{RegisterClipboardFormat(c.format), PayloadBytes(c.format, c.payload, view)}}));
        if (!c.drop) {
            // The allowed effects 9 are copy (1) and delete (8) together, so either kind of target
            // can choose its own.
            EXPECT_EQ(SendDragOver(&owner, data.get(), QPoint(5, 5), 9), c.effect);
        } else {
            const DropOutcome out = SendDrop(&owner, data.get(), QPoint(5, 5), 9);
            EXPECT_EQ(out.effect, c.effect);
            EXPECT_EQ(out.performed, c.performed);
        }
        PumpPending();
        EXPECT_EQ(owner.log, c.messages);
        EXPECT_EQ(view.deletes, c.deletes);
    }
}

TEST(DropTargets, ColourTargetNeverSetAnswersNothing) {
    EnsureApplication();
    Owner owner;
    GOleDropTarget target;
    ASSERT_TRUE(target.Register(&owner));
    std::unique_ptr<QMimeData> data(
        MakeDragData({{RegisterClipboardFormat("KovColor"), std::string(8, '\x01')}}));
    // Without SetFormat there is no format to match, so even eight good colour bytes give effect 0
    // and the owner is not asked.
    EXPECT_EQ(SendDrop(&owner, data.get(), QPoint(1, 1), 1).effect, 0);
    EXPECT_TRUE(owner.log.empty());
}

TEST(DropTargets, DeleteReachesOnlyTheLiveViewOfThisProcess) {
    EnsureApplication();
    Owner mainFrame;
    TDelDropTarget target;
    ASSERT_TRUE(target.Register(&mainFrame));
    // Held by pointer so that the view can be destroyed midway while the payload that names it
    // lives on.
    auto view = std::make_unique<GridView>();
    const std::string payload = DelSymbolsPayload(*view);
    const std::uint32_t format = RegisterClipboardFormat("_DelSymbols");

    // The same bytes offered by another program are refused.
    std::unique_ptr<QMimeData> foreign(MakeMimeData({{format, payload}}));
    // The payload is the very one accepted below, so the refusal rests on how the data object was
    // built: MakeMimeData here, MakeDragData there.
    EXPECT_FALSE(SendDrop(&mainFrame, foreign.get(), QPoint(1, 1), 9).performed);

    // The view's own drag: the source sees the delete effect and gets 4066.
    int effect = -1;
    // Replaces the interactive drag with an immediate drop on the main frame, so DoDragDrop
    // returns without real mouse input.
    SetDragLoop([&](QMimeData* data, int allowed, QWidget*) {
        SendDrop(&mainFrame, data, QPoint(2, 2), allowed);
    });
    effect = DoDragDrop(MakeDragData({{format, payload}}), 9, view.get());
    EXPECT_EQ(effect, DROPEFFECT_DELETE);
    PumpPending();
    EXPECT_EQ(view->deletes, 1);

    // Once the view is gone its id names nothing.
    view.reset();
    // Same bytes as the successful drag; only the life of the view has changed, and now the effect
    // is none.
    effect = DoDragDrop(MakeDragData({{format, payload}}), 9, nullptr);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    // The loop refers to `mainFrame`, a local of this test, so it must be taken out before the
    // test ends.
    SetDragLoop(nullptr);
}

} // namespace
