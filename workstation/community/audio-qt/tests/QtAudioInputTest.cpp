#include <gtest/gtest.h>

#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "workstation/community/audio-qt/QtAudioInput.h"

namespace olbem {

// Machines without a microphone (the test machines) get a clear refusal, nothing more.
TEST(QtAudioInput, OpensTheDefaultMicrophoneOrSaysWhyNot) {
    platform::gui::EnsureApplication();
    platform::ManualLoop loop;
    QtAudioInput in(loop);
    std::string why = in.Open({4000});
    if (!QtAudioInput::HasDevice()) {
        EXPECT_EQ(why, "no audio input device");
        EXPECT_FALSE(in.IsOpen());
        in.Start(); // harmless when closed
        in.Stop();
        return;
    }
    EXPECT_EQ(why, "");
    EXPECT_TRUE(in.IsOpen());
    in.Close();
    EXPECT_FALSE(in.IsOpen());
}

} // namespace olbem
