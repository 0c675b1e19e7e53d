/*
 * Tries the sound output on whatever the machine has. With a usable device it plays two short
 * tones and resets a long one, collecting the events while PumpUntil runs the loop; otherwise it
 * expects a reason from Open and a refusal from Queue, and skips the rest.
 */
#include "platform/audio-qt/QtAudioOutput.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"

namespace {

using platform::AudioBufferDone;
using platform::QtAudioOutput;

class QtAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        loop = std::make_unique<platform::gui::QtEventLoop>();
        platform::EventLoop::SetCurrent(loop.get());
    }
    void TearDown() override {
        // Cleared before the loop is destroyed, so the current loop never points at a dead object.
        platform::EventLoop::SetCurrent(nullptr);
        loop.reset();
    }
    std::unique_ptr<platform::gui::QtEventLoop> loop;
};

// Either the machine has a device and a short tone comes back done, or Open says why not at
// once; neither way waits.
TEST_F(QtAudioOutputTest, OpensTheDefaultDeviceOrFailsAtOnceWithAReason) {
    QtAudioOutput out(*loop);
    std::vector<AudioBufferDone> done;
    out.SetDoneHandler([&](const AudioBufferDone& d) { done.push_back(d); });
    // A rate of 100 Hz fails the format check, which comes before the device is looked up, so this
    // holds on a machine without sound too.
    EXPECT_NE(out.Open({100}).find("outside"), std::string::npos);
    QElapsedTimer clock;
    clock.start();
    const std::string why = out.Open({22050});
    EXPECT_LT(clock.elapsed(), 3000);
    // A device can exist and still refuse to open, so the exact text is expected only where there
    // is none.
    if (!QtAudioOutput::HasDevice()) {
        EXPECT_EQ(why, "no audio output device");
    }
    if (!why.empty()) {
        EXPECT_FALSE(out.IsOpen());
        EXPECT_EQ(out.Queue(platform::MakeTone(22050, 440, 50)), 0u);
        EXPECT_EQ(out.Pending(), 0u);
        GTEST_SKIP() << why;
    }
    const auto a = out.Queue(platform::MakeTone(22050, 440, 50, platform::ToneShape::Sine, 0.05));
    const auto b = out.Queue(platform::MakeTone(22050, 660, 50, platform::ToneShape::Sine, 0.05));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return done.size() == 2; }, 5000));
    EXPECT_EQ(done[0].id, a);
    EXPECT_EQ(done[1].id, b);
    // A reset drops what is queued, not played, and the output stays open.
    const auto c = out.Queue(platform::MakeTone(22050, 440, 2000, platform::ToneShape::Sine, 0.05));
    // Two seconds of sound cannot have been heard by now, so the event must say not played.
    out.Reset();
    ASSERT_TRUE(platform::gui::PumpUntil([&] { return done.size() == 3; }, 1000));
    EXPECT_EQ(done[2].id, c);
    EXPECT_FALSE(done[2].played);
    EXPECT_TRUE(out.IsOpen());
    out.Close();
    EXPECT_FALSE(out.IsOpen());
}

} // namespace
