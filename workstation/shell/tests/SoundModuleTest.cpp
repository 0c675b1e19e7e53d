/*
 * Checks that the sound module is loaded on demand and that its device output behaves like a
 * directly owned one. A path and an entry name select a shared library; DeferredDeviceOutput
 * fetches the entry at its first Open and then passes buffers and done events through. The tests
 * use a probe library whose output writes a WAV file, so what was played can be counted in
 * samples. Time comes from a manual loop, so buffers finish only when a test advances it. The
 * module path and the probe's environment variable are process-wide, so they are set before the
 * first Open and undone after each test.
 */
#include "workstation/shell/SoundModule.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/AudioWav.h"
#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/gui/TestSupport.h"
#include "workstation/shell/ProgramAudio.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;

class SoundModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        // The probe library is expected beside the test program itself, so the tests do not depend
        // on the working directory.
        m_probe =
            (QCoreApplication::applicationDirPath() + "/libolbem-sound-probe.so").toStdString();
        m_wav = platform::PathMap::Root() / "sound-probe.wav";
        // A file left by an earlier test would satisfy the reads at the end, so each test starts
        // without one.
        fs::remove(m_wav);
        ::setenv("OLBEM_SOUND_PROBE_FILE", m_wav.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("OLBEM_SOUND_PROBE_FILE");
        SetSoundModulePath("");
    }
    std::string m_probe;
    fs::path m_wav;
    platform::ManualLoop m_loop;
};

// A module that cannot be had leaves the output closed, with the reason, and is not tried at
// every sound.
TEST_F(SoundModuleTest, AModuleThatCannotBeHadLeavesTheOutputClosedWithTheReason) {
    const fs::path notALibrary = platform::PathMap::Root() / "libolbem-sound-text.so";
    std::ofstream(notALibrary) << "not a library";
    struct Case {
        std::string path;
        const char* entry;
        std::string reason; // a part of it
    };
    // The three ways to fail, in the order they are met: no file, a file the loader rejects, and a
    // library that loads but lacks the entry. Each has its own wording; for the second only the
    // file's name is expected in the reason.
    const Case cases[] = {
        {(platform::PathMap::Root() / "no-such-folder/libolbem-sound.so").string(),
         "olbem_sound_output", "is missing."},
        {notALibrary.string(), "olbem_sound_output", notALibrary.filename().string()},
        {m_probe, "olbem_no_such_entry", "is not the sound module of this program."},
    };
    for (const Case& c : cases) {
        SetSoundModulePath(c.path);
        std::string why;
        EXPECT_EQ(SoundModuleEntry(c.entry, &why), nullptr) << c.path;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // The loop left the path at the probe, which would load. The missing path is set again so that
    // Open has something to fail on.
    SetSoundModulePath(cases[0].path);
    DeferredDeviceOutput out(m_loop);
    std::vector<platform::AudioBufferDone> done;
    out.SetDoneHandler([&](const platform::AudioBufferDone& d) { done.push_back(d); });
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_NE(out.Open({22050}).find("is missing."), std::string::npos);
        EXPECT_FALSE(out.IsOpen());
        EXPECT_FALSE(out.HasDevice());
        // An id of 0 means the buffer was not taken, so it neither counts as pending nor produces
        // a done event later.
        EXPECT_EQ(out.Queue(platform::MakeTone(22050, 440, 50)), 0u);
        EXPECT_EQ(out.Pending(), 0u);
    }
    // Made afterwards, the file would be there for a second try: the failure is kept.
    fs::create_directories(platform::PathMap::Root() / "no-such-folder");
    fs::copy_file(m_probe, cases[0].path, fs::copy_options::overwrite_existing);
    EXPECT_NE(out.Open({22050}).find("is missing."), std::string::npos);
    m_loop.Advance(100);
    EXPECT_TRUE(done.empty());
    // The first case needs this folder to be absent, so leaving it would break the next run over
    // the same root.
    fs::remove_all(platform::PathMap::Root() / "no-such-folder");
}

// The device output is made at the first Open, not before; its buffers' done events reach the
// owner in order, a reset's too.
TEST_F(SoundModuleTest, TheDeviceOutputIsMadeAtTheFirstOpenAndItsEventsComeThrough) {
    SetSoundModulePath(m_probe);
    DeferredDeviceOutput out(m_loop);
    std::vector<platform::AudioBufferDone> done;
    out.SetDoneHandler([&](const platform::AudioBufferDone& d) { done.push_back(d); });
    EXPECT_FALSE(out.HasDevice());
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(out.Queue(platform::MakeTone(8000, 440, 50)), 0u);
    ASSERT_EQ(out.Open({8000}), "");
    EXPECT_TRUE(out.HasDevice());
    EXPECT_TRUE(out.IsOpen());
    EXPECT_EQ(out.Format().sampleRate, 8000);
    const auto a = out.Queue(platform::MakeTone(8000, 440, 50));
    const auto b = out.Queue(platform::MakeTone(8000, 660, 50));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(out.Pending(), 2u);
    // Two tones of 50 ms play one after the other, so 100 ms is just enough for both. RunPending
    // then delivers events still waiting in the loop.
    m_loop.Advance(100);
    m_loop.RunPending();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].id, a);
    EXPECT_EQ(done[1].id, b);
    EXPECT_TRUE(done[0].played && done[1].played);
    const auto c = out.Queue(platform::MakeTone(8000, 440, 1000));
    // The clock has not moved since this one-second tone was queued. The reset therefore ends it
    // unplayed, and its owner still gets an event, with played false.
    out.Reset();
    m_loop.RunPending();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[2].id, c);
    EXPECT_FALSE(done[2].played);
    out.Close();
    EXPECT_FALSE(out.IsOpen());
    platform::WavSound sound;
    ASSERT_EQ(platform::ReadWavFile(m_wav, sound), "");
    // 50 ms at 8000 samples a second is 400 samples, so the two finished tones make 800. The reset
    // tone adds nothing.
    EXPECT_EQ(sound.samples.size(), 800u);
}

#ifdef QEB_SOUND_MODULE
// The program's player waits for its first sound to load the module and open the device.
TEST_F(SoundModuleTest, TheProgramPlayerOpensTheDeviceAtItsFirstSound) {
    SetSoundModulePath(m_probe);
    ::unsetenv(kAudioFileVariable);
    std::string why;
    auto player = MakeProgramPlayer(m_loop, &why);
    ASSERT_NE(player, nullptr) << why;
    // The cast gives null if the player was built on another kind of output, and HasDevice can be
    // asked only of this one.
    auto* output = dynamic_cast<DeferredDeviceOutput*>(&player->Output());
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->HasDevice());
    player->Tone(1000, 100);
    EXPECT_TRUE(output->HasDevice());
    m_loop.Advance(150);
    platform::WavSound sound;
    ASSERT_EQ(platform::ReadWavFile(m_wav, sound), "");
    // The tone lasts 100 ms, a tenth of a second, hence a tenth of the rate. The loop ran 150 ms,
    // so the count also shows that no silence is written after the tone.
    EXPECT_EQ(sound.samples.size(), std::size_t(AudioAlarmPlayer::kToneRate) / 10);
}
#endif

} // namespace
} // namespace olbem
