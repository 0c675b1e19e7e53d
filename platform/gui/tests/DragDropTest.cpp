/*
 * Checks the ids that stand for live objects and windows, and the drags carried out between a
 * source and a DropTarget. The drag tests put their own function in place of the drag loop, so
 * DoDragDrop delivers one drop to the window during the call and its result can be held against
 * what Target answered. That function captures locals of the test by reference, so it is set back
 * to null before they go. Data goes under a format registered by name, which source and target
 * look up separately.
 */
#include <gtest/gtest.h>

#include <QDrag>
#include <QMimeData>
#include <QPixmap>

#include <memory>
#include <string>

#include "platform/gui/Clipboard.h"
#include "platform/gui/DragCursors.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"

using namespace platform::gui;

namespace {

struct Thing {
    int value = 0;
};
// Never registered; asked for only to show that Find compares the type as well as the id.
struct Other {};

TEST(LiveObjects, IdsNameLiveObjectsOfThisRunOnly) {
    Thing a, b;
    const LiveId ida = LiveObjects::Register(&a);
    const LiveId idb = LiveObjects::Register(&b);
    EXPECT_NE(ida.serial, idb.serial);
    EXPECT_EQ(ida.token, LiveObjects::InstanceToken());
    EXPECT_EQ(LiveObjects::Find<Thing>(ida), &a);
    EXPECT_EQ(LiveObjects::Find<Other>(ida), nullptr); // another kind
    LiveId foreign = ida;
    // Flipping one bit gives a token that differs from this run's whatever its value is.
    foreign.token ^= 1; // the same serial from another run
    EXPECT_EQ(LiveObjects::Find<Thing>(foreign), nullptr);
    LiveObjects::Unregister(ida);
    EXPECT_EQ(LiveObjects::Find<Thing>(ida), nullptr); // gone
    // A serial is never given again, so a stale id cannot name a newer object.
    const LiveId idc = LiveObjects::Register(&a);
    EXPECT_NE(idc.serial, ida.serial);
    EXPECT_EQ(LiveObjects::Find<Thing>(ida), nullptr);
    // The registry holds addresses of locals here, so both ids are withdrawn before a and b leave
    // the scope.
    LiveObjects::Unregister(idb);
    LiveObjects::Unregister(idc);
    EXPECT_EQ(LiveObjects::Find<Thing>(LiveId{}), nullptr);
}

TEST(LiveObjects, ByteFormRoundTripsAndRefusesOtherLengths) {
    // Every byte differs, so swapped fields or a wrong byte order show up: the 8 bytes of the
    // first field fill positions 0 to 7, the 4 of the second 8 to 11.
    const LiveId id{0x0102030405060708ull, 0x0A0B0C0D};
    const std::string bytes = LiveObjects::Encode(id);
    // Little-endian: the token's low byte first, then the serial's.
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(std::uint8_t(bytes[0]), 0x08);
    EXPECT_EQ(std::uint8_t(bytes[7]), 0x01);
    EXPECT_EQ(std::uint8_t(bytes[8]), 0x0D);
    EXPECT_EQ(std::uint8_t(bytes[11]), 0x0A);
    EXPECT_EQ(LiveObjects::Decode(bytes), id);
    // Only exactly 12 bytes decode: 11, 13 and 0 bytes give no id instead of a padded or shortened
    // one.
    EXPECT_FALSE(LiveObjects::Decode(bytes.substr(0, 11)));
    EXPECT_FALSE(LiveObjects::Decode(bytes + "x"));
    EXPECT_FALSE(LiveObjects::Decode(""));
}

TEST(LiveObjects, MembersKeepTheirOwnerRegistered) {
    LiveId id;
    {
        // The member is given its owner's address, so Find returns the Doc itself. The id is
        // copied out of the block to be tried again once the Doc is destroyed.
        struct Doc {
            LiveObject live{this};
        } doc;
        id = doc.live.Id();
        EXPECT_EQ(LiveObjects::Find<Doc>(id), &doc);
    }
    EXPECT_EQ(LiveObjects::Find<Thing>(id), nullptr);
}

TEST(LiveObjects, WindowsByHandleUnderTheRunToken) {
    EnsureApplication();
    auto w = std::make_unique<Window>();
    const std::string bytes = LiveObjects::EncodeWindow(*w);
    EXPECT_EQ(LiveObjects::DecodeWindow(bytes), w.get());
    std::string forged = bytes;
    forged[0] = char(forged[0] ^ 0x40);
    EXPECT_EQ(LiveObjects::DecodeWindow(forged), nullptr);
    EXPECT_EQ(LiveObjects::DecodeWindow(bytes.substr(0, 4)), nullptr); // a bare handle
    // The encoded bytes do not keep the window alive: after its destruction they decode to null,
    // not to a dangling pointer.
    w.reset();
    EXPECT_EQ(LiveObjects::DecodeWindow(bytes), nullptr);
}

// Answers each drag-over with `effect` and reports the drop as `perform` says.
class Target : public DropTarget {
public:
    int effect = DROPEFFECT_COPY;
    bool perform = true;
    int drops = 0;
    // What the latest drop carried under the "Probe" format, or "?" when the data had none.
    std::string seen;
    int OnDragOver(Window*, const DataObject& data, std::uint32_t, QPoint) override {
        return effect;
    }
    bool OnDrop(Window*, const DataObject& data, int, QPoint) override {
        ++drops;
        seen = data.GetData(RegisterClipboardFormat("Probe")).value_or("?");
        return perform;
    }
};

TEST(DragDrop, EffectsReachTheSourceAsTheTargetReportedThem) {
    EnsureApplication();
    Window window;
    Target target;
    ASSERT_TRUE(target.Register(&window));
    Target second;
    EXPECT_FALSE(second.Register(&window)); // one target per window
    EXPECT_TRUE(window.acceptDrops());
    const std::uint32_t probe = RegisterClipboardFormat("Probe");
    // SendDrop passes through the drag-over before the drop, which is why the row answering
    // DROPEFFECT_NONE expects no call of OnDrop.
    SetDragLoop([&](QMimeData* data, int allowed, QWidget*) {
        SendDrop(&window, data, QPoint(3, 3), allowed);
    });
    struct Row {
        int offered;
        int answer;
        bool perform;
        // What DoDragDrop must return. In the last row OnDrop runs and succeeds, yet its effect
        // was not offered, so the source gets DROPEFFECT_NONE.
        int result;
        int drops;
    };
    const Row rows[] = {
        {DROPEFFECT_COPY, DROPEFFECT_COPY, true, DROPEFFECT_COPY, 1},
        {9, DROPEFFECT_DELETE, true, DROPEFFECT_DELETE, 1}, // delete inside the process
        {9, DROPEFFECT_COPY, false, DROPEFFECT_NONE, 1},    // refused at the drop
        {9, DROPEFFECT_NONE, true, DROPEFFECT_NONE, 0},     // no drop after a refusing drag-over
        {DROPEFFECT_COPY, DROPEFFECT_DELETE, true, DROPEFFECT_NONE, 1}, // not offered
    };
    for (const Row& r : rows) {
        target.effect = r.answer;
        target.perform = r.perform;
        // The count starts again for each row, while seen is kept, so the check after the loop
        // reads the payload of the last drop that ran.
        target.drops = 0;
        EXPECT_EQ(DoDragDrop(MakeDragData({{probe, "hello"}}), r.offered, &window), r.result)
            << r.offered << " " << r.answer;
        EXPECT_EQ(target.drops, r.drops);
    }
    EXPECT_EQ(target.seen, "hello");
    SetDragLoop(nullptr);
    target.Revoke();
    EXPECT_FALSE(window.acceptDrops());
}

TEST(DragDrop, TheDeleteEffectNeedsADragOfThisProcess) {
    EnsureApplication();
    Window window;
    Target target;
    target.effect = DROPEFFECT_DELETE;
    ASSERT_TRUE(target.Register(&window));
    const std::uint32_t probe = RegisterClipboardFormat("Probe");
    // Both carry the same format and bytes; only the function that made them differs, so the
    // answers below depend on nothing else.
    std::unique_ptr<QMimeData> ours(MakeDragData({{probe, "x"}}));
    std::unique_ptr<QMimeData> foreign(MakeMimeData({{probe, "x"}}));
    EXPECT_TRUE(IsFromThisProcess(ours.get()));
    EXPECT_FALSE(IsFromThisProcess(foreign.get()));
    EXPECT_FALSE(IsFromThisProcess(nullptr));
    EXPECT_EQ(SendDragOver(&window, ours.get(), QPoint(1, 1), 9), DROPEFFECT_DELETE);
    EXPECT_EQ(SendDragOver(&window, foreign.get(), QPoint(1, 1), 9), DROPEFFECT_NONE);
    // The delete answer is turned down at the drag-over, so OnDrop is not reached and the count
    // below stays 0.
    EXPECT_FALSE(SendDrop(&window, foreign.get(), QPoint(1, 1), 9).performed);
    EXPECT_EQ(target.drops, 0);
}

// A cursor per effect: the delete cursor shows for the move action that carries it, only
// where move itself is not offered; null cursors and effects not offered change nothing.
TEST(DragDrop, ADragShowsTheCursorOfEachOfferedEffect) {
    EnsureApplication();
    auto pixmap = [](QRgb colour) {
        QPixmap p(4, 4);
        p.fill(QColor::fromRgb(colour));
        return p;
    };
    // Opaque colours are never 0 as a QRgb, which leaves 0 free to mean that no cursor was set.
    const QRgb red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
    const DragCursors cursors{{DROPEFFECT_DELETE, pixmap(red)},
                              {DROPEFFECT_COPY, pixmap(green)},
                              {DROPEFFECT_LINK, QPixmap()}};
    struct Row {
        int offered;
        DragCursors cursors;
        QRgb copy, move, link; // 0: the default cursor
    };
    // In the third row move is offered but has no cursor in the list; the delete cursor does not
    // fill in for it, so the move action keeps the default. The fourth row offers link with a null
    // pixmap, which counts as none.
    const Row rows[] = {
        {DROPEFFECT_COPY | DROPEFFECT_DELETE, cursors, green, red, 0},
        {DROPEFFECT_DELETE, cursors, 0, red, 0},
        {DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_DELETE, cursors, green, 0, 0},
        {DROPEFFECT_COPY | DROPEFFECT_LINK, cursors, green, 0, 0},
        {DROPEFFECT_MOVE, {{DROPEFFECT_MOVE, pixmap(blue)}}, 0, blue, 0},
        {DROPEFFECT_COPY | DROPEFFECT_DELETE, {}, 0, 0, 0},
    };
    // The pixmaps are of one colour, so a single pixel tells which cursor was set.
    auto shown = [](const QDrag& drag, Qt::DropAction action) -> QRgb {
        const QPixmap p = drag.dragCursor(action);
        return p.isNull() ? 0 : p.toImage().pixel(1, 1);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.offered);
        Window source;
        // Declared after its parent so that it is destroyed first; the other way round the parent
        // would delete a child that lives on the stack. The drag is never started and only holds
        // the cursors.
        QDrag drag(&source);
        ApplyDragCursors(drag, r.offered, r.cursors);
        EXPECT_EQ(shown(drag, Qt::CopyAction), r.copy);
        EXPECT_EQ(shown(drag, Qt::MoveAction), r.move);
        EXPECT_EQ(shown(drag, Qt::LinkAction), r.link);
    }

    // The drag itself ends as it would without cursors.
    Window window;
    Target target;
    ASSERT_TRUE(target.Register(&window));
    target.effect = DROPEFFECT_DELETE;
    target.perform = true;
    SetDragLoop([&](QMimeData* data, int allowed, QWidget*) {
        SendDrop(&window, data, QPoint(3, 3), allowed);
    });
    const std::uint32_t probe = RegisterClipboardFormat("Probe");
    EXPECT_EQ(DoDragDrop(MakeDragData({{probe, "x"}}), 9, &window, cursors), DROPEFFECT_DELETE);
    EXPECT_EQ(target.drops, 1);
    SetDragLoop(nullptr);
}

} // namespace
