/*
 * Checks the caption glyphs and button texts, and the shimmer that a background thread draws on
 * title text. Mover owns the thread and goes through its items in numbered passes, and an item
 * draws on those passes its speed allows. Finished frames go to a sink, here one that records the
 * pass number per item, so the tests can compare pass numbers instead of measuring time. A sink
 * has to be set before a shimmer starts and must stay alive until Mover is shut down.
 */
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/tests/Restore.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/Mover.h"
#include "workstation/toolkit/Shapes.h"

using olbem::Mover;
using olbem::MoverBit;

namespace {

TEST(CaptionShapes, CrossScalesToTheGlyphAndNamesAreUnique) {
    auto shape = olbem::MakeStandardGlyph(0);
    ASSERT_NE(shape, nullptr);
    olbem::ShapeSeg* lines = shape->Find("Lines");
    ASSERT_NE(lines, nullptr);
    // At a size of 10 by 10 the cross runs from 2.0 to 8.2 in both directions. The bounds are
    // compared as floats because scaling leaves rounding errors.
    lines->SetSize(QSize(10, 10));
    const QRectF b = lines->DrawnPath().GetBounds();
    EXPECT_FLOAT_EQ(float(b.left()), 2.0f);
    EXPECT_FLOAT_EQ(float(b.top()), 2.0f);
    EXPECT_FLOAT_EQ(float(b.right()), 8.2f);
    EXPECT_FLOAT_EQ(float(b.bottom()), 8.2f);

    olbem::gdip::GraphicsPath path;
    path.AddLine(0, 0, 1, 1);
    auto second = std::make_unique<olbem::ShapeSeg>("Lines", 1, path);
    EXPECT_FALSE(shape->Add(second));
    EXPECT_NE(second, nullptr); // the caller keeps it
    EXPECT_EQ(shape->Count(), 1u);
}

TEST(CaptionShapes, StandardButtonTextsByVariantAndIndex) {
    std::string error;
    ASSERT_TRUE(olbem::InstallProgramResources(&error)) << error;
    struct Case {
        int variant, index;
        const char* text;
    };
    // The variant changes only the text at index 2, from Minimize to Restore.
    const Case cases[] = {
        {0, 0, "Close"}, {0, 1, "Maximize"}, {0, 2, "Minimize"}, {0, 3, "Ribbon"},
        {1, 0, "Close"}, {1, 1, "Maximize"}, {1, 2, "Restore"},  {1, 3, "Ribbon"},
    };
    for (const Case& c : cases) {
        olbem::TShapeButton b;
        b.SetVariant(c.variant);
        b.SetIndex(c.index);
        EXPECT_EQ(b.GetText(), c.text) << c.variant << "," << c.index;
    }
    olbem::TShapeButton custom;
    custom.SetCustom(1);
    custom.SetText("But #4");
    EXPECT_EQ(custom.GetText(), "But #4");
}

// Frames per item, with the pass each came in.
class RecordingSink : public olbem::ShimmerSink {
public:
    // Called from the Mover thread while the test thread reads the counts, so the map is used only
    // under the lock.
    void Frame(MoverBit* item, std::uint32_t, const QRect&, const QImage& frame) override {
        std::lock_guard<std::mutex> guard(lock);
        frames[item].push_back(Mover::Instance() ? Mover::Instance()->Passes() : 0);
        lastSize = frame.size();
    }
    // Indexing the map adds an empty entry for an item not seen before, so even this read changes
    // the map and needs the lock.
    std::size_t Count(MoverBit* item) {
        std::lock_guard<std::mutex> guard(lock);
        return frames[item].size();
    }
    // Returns a copy, which the caller can walk while new frames keep coming in.
    std::vector<std::uint64_t> Passes(MoverBit* item) {
        std::lock_guard<std::mutex> guard(lock);
        return frames[item];
    }
    std::mutex lock;
    std::map<MoverBit*, std::vector<std::uint64_t>> frames;
    QSize lastSize;
};

// Polls every 2 ms and returns as soon as the condition holds, so the limit costs time only on
// failure. The condition is tried once more after the deadline, in case it came true during the
// last sleep.
template <class F> bool WaitFor(F done, int ms = 3000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A black image with one yellow line as its text, on row 6 from x = 10 to x = 29.
QImage Title() {
    QImage image(40, 12, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int x = 10; x < 30; ++x)
        image.setPixel(x, 6, qRgb(255, 255, 0));
    return image;
}

class Shimmer : public ::testing::Test {
protected:
    void SetUp() override { Mover::SetSink(&sink); }
    // The thread must end before the sink is taken away, because the sink is a member and is
    // destroyed with the fixture.
    void TearDown() override {
        Mover::Shutdown();
        Mover::SetSink(nullptr);
    }
    RecordingSink sink;
};

TEST_F(Shimmer, FramesFollowTheSpeedAndStopWithTheItem) {
    MoverBit* fast = olbem::StartShimmer(1, QRect(0, 0, 40, 12), Title(), 50);
    MoverBit* half = olbem::StartShimmer(1, QRect(0, 20, 40, 12), Title(), 25);
    // Four frames give at least three distances between passes to compare.
    ASSERT_TRUE(WaitFor([&] { return sink.Count(half) >= 4; }));
    EXPECT_EQ(sink.lastSize, QSize(40, 12));
    auto passes = sink.Passes(half);
    for (std::size_t i = 1; i < passes.size(); ++i)
        EXPECT_EQ(passes[i] - passes[i - 1], 2u) << "speed 25 draws every second pass";
    passes = sink.Passes(fast);
    for (std::size_t i = 1; i < passes.size(); ++i)
        EXPECT_EQ(passes[i] - passes[i - 1], 1u);

    olbem::StopShimmer(fast);
    // The count can be taken at once, since no frame for the item may arrive after StopShimmer has
    // returned.
    const std::size_t fastFrames = sink.Count(fast);
    // By now passes holds those of the fast item. The half-speed item has about half as many, so
    // four frames beyond that show the thread going on for several passes in which the stopped
    // item would have drawn.
    ASSERT_TRUE(WaitFor([&] { return sink.Count(half) >= passes.size() / 2 + 4; }));
    EXPECT_EQ(sink.Count(fast), fastFrames) << "nothing after StopShimmer";

    // Only stopped items left: the thread waits instead of passing.
    olbem::StopShimmer(half);
    ASSERT_TRUE(WaitFor([] { return Mover::Instance()->Waiting(); }));
    const std::uint64_t waitingAt = Mover::Instance()->Passes();
    // Long enough for a thread that was still running to raise the pass count.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(Mover::Instance()->Passes(), waitingAt);
    EXPECT_EQ(Mover::Instance()->ItemCount(), 2u) << "stopped items stay listed";

    // An item added while it waits is drawn on the next pass.
    MoverBit* late = olbem::StartShimmer(1, QRect(0, 40, 40, 12), Title(), 50);
    ASSERT_TRUE(WaitFor([&] { return sink.Count(late) >= 1; }));
    EXPECT_LE(sink.Passes(late).front(), waitingAt + 2);
}

TEST_F(Shimmer, SpeedOutsideItsRangeIsClamped) {
    struct Case {
        int speed, interval;
    };
    // Speeds are first brought into the range 1 to 50, and the interval is then 50 divided by the
    // speed: 25 gives 2, while 0 and -3 count as 1 and give 50.
    const Case cases[] = {{0, 50}, {-3, 50}, {1, 50}, {25, 2}, {50, 1}, {51, 1}, {500, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(MoverBit(1, QRect(0, 0, 10, 10), QImage(), c.speed).Interval(), c.interval)
            << c.speed;
}

TEST_F(Shimmer, FrameGlowsOnlyInTheText) {
    // Built directly and not through StartShimmer, so the frame is rendered on the test's own
    // thread.
    MoverBit item(1, QRect(0, 0, 40, 12), Title(), 50);
    QImage frame = item.RenderFrame();
    EXPECT_EQ(qAlpha(frame.pixel(5, 6)), 0) << "background stays the window's";
    EXPECT_EQ(qAlpha(frame.pixel(5, 2)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(12, 6)), 255);
    // Near the glow's centre (position 0) the text is yellower than far from it.
    QRgb nearPixel = frame.pixel(10, 6), farPixel = frame.pixel(29, 6);
    // Red plus green minus twice the blue measures how yellow a pixel is: pure yellow gives 510
    // and a grey gives 0.
    EXPECT_GT(qRed(nearPixel) + qGreen(nearPixel) - 2 * qBlue(nearPixel),
              qRed(farPixel) + qGreen(farPixel) - 2 * qBlue(farPixel));
}

TEST(ShimmerShutdown, WithAndWithoutAThread) {
    Mover::Shutdown(); // none started: nothing happens
    EXPECT_EQ(Mover::Instance(), nullptr);
    RecordingSink sink;
    Mover::SetSink(&sink);
    // Declared after the sink, so it runs before the sink is destroyed and the static pointer
    // never outlives it.
    const qebtest::AtScopeEnd undoSetSink([&] { Mover::SetSink(nullptr); });
    MoverBit* item = olbem::StartShimmer(1, QRect(0, 0, 40, 12), Title(), 50);
    ASSERT_TRUE(WaitFor([&] { return sink.Count(item) >= 1; }));
    Mover::Shutdown();
    EXPECT_EQ(Mover::Instance(), nullptr);
    const std::size_t frames = sink.Count(item);
    // A thread that had survived the shutdown would add frames during this pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(sink.Count(item), frames);
    olbem::StopShimmer(item); // after shutdown: harmless
}

} // namespace
