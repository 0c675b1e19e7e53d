/*
 * Checks that the program's alarm tones end up in a WAV file named by an environment variable,
 * with the right length and pitch. One test makes the player directly, with a usable path and a
 * bad one; the other starts the application against the fixture's market server in each language,
 * broadcasts a panic message and measures the tones in the file. The variable must be set before
 * the player is made, as the output is chosen then. Sound runs on a hand-advanced clock while
 * windows and feed use the real event loop, so waiting for the dialog adds no samples.
 */
#include "workstation/shell/ProgramAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/AudioFileOutput.h"
#include "platform/core/AudioWav.h"
#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/shell/tests/TraderMarketTest.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;

// Sign changes between samples that are not zero.
int ZeroCrossings(const std::int16_t* s, std::size_t n) {
    int crossings = 0, last = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int sign = s[i] > 0 ? 1 : s[i] < 0 ? -1 : 0;
        crossings += sign != 0 && last != 0 && sign != last;
        // A zero sample leaves the last sign alone: 5, 0, -5 counts one crossing and 5, 0, 5 none.
        last = sign != 0 ? sign : last;
    }
    return crossings;
}

// Holds the variable for one scope. It is unset at the end whatever it held before, so two of
// these must not overlap.
struct AudioFileSetting {
    explicit AudioFileSetting(const fs::path& file) {
        ::setenv(kAudioFileVariable, file.c_str(), 1);
    }
    ~AudioFileSetting() { ::unsetenv(kAudioFileVariable); }
};

TEST(ProgramAudio, TheFileSettingChoosesTheFileOutputAndABadOneInstallsNothing) {
    platform::ManualLoop loop;
    const fs::path file = platform::PathMap::Root() / "program.wav";
    {
        AudioFileSetting setting(file);
        std::string why;
        auto player = MakeProgramPlayer(loop, &why);
        ASSERT_NE(player, nullptr) << why;
        EXPECT_NE(dynamic_cast<platform::AudioFileOutput*>(&player->Output()), nullptr);
        player->Tone(1000, 100);
        // The tone's samples are in the file only once the clock has passed its 100 ms.
        loop.Advance(100);
        platform::WavSound sound;
        ASSERT_EQ(platform::ReadWavFile(file, sound), "");
        // A tenth of a second: 2205 samples at 22050 a second.
        EXPECT_EQ(sound.samples.size(), std::size_t(AudioAlarmPlayer::kToneRate) / 10);
    }
    {
        // The folder does not exist, so the file cannot be created. The reason must name the path,
        // and ProgramAudio must then be left without a player.
        AudioFileSetting setting(platform::PathMap::Root() / "no-folder" / "x.wav");
        std::string why;
        EXPECT_EQ(MakeProgramPlayer(loop, &why), nullptr);
        EXPECT_NE(why.find("no-folder"), std::string::npos);
        ProgramAudio audio(loop);
        EXPECT_EQ(audio.Player(), nullptr);
    }
}

// The program against the loopback server, its sound going to a file on a clock of its own.
class ProgramAudioFrameTest : public test::TraderMarketTest {
protected:
    void SetUp() override {
        TraderMarketTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it is tested here
        // before the rest relies on the server.
        if (HasFatalFailure())
            return;
        CMainFrame::SetLoginRunner([this](Logon& logon, CMainFrame& frame) {
            // The session needs this server's port before the logon is submitted.
            frame.Session().SetServerPort(m_server->Port());
            return test::SubmitLogon(logon, "trader", "secret1");
        });
    }
    void QuietHooks(COlbemApp& app, platform::Language language) {
        test::QuietStartUp(app, language, [](const std::string&) {});
    }
    // Built before SetUp runs, so its list of existing profiles is taken before the application
    // can save one.
    test::RootProfiles m_profiles; // those the application saves go with the test
};

TEST_F(ProgramAudioFrameTest, APanicMessageOpensMessagesWithItsFourTonesInTheFile) {
    // A failed assertion leaves the test at once, perhaps in the Arabic round; this still puts
    // English back.
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    struct Case {
        platform::Language language;
        const char* shot;
    } cases[] = {{platform::Language::English, "messages-panic-en.png"},
                 {platform::Language::Arabic, "messages-panic-ar.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        const fs::path file = platform::PathMap::Root() / "tones.wav";
        fs::remove(file);
        // The declaration order matters: the application is destroyed before the audio, and the
        // audio before the clock it was given.
        platform::ManualLoop soundClock;
        AudioFileSetting setting(file);
        ProgramAudio audio(soundClock);
        ASSERT_NE(audio.Player(), nullptr);
        COlbemApp app({}, m_prog);
        QuietHooks(app, c.language);
        ASSERT_TRUE(app.InitInstance());
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(
            platform::gui::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
        // What an operator's panic message to this user looks like when it arrives.
        m_server->Broadcast("Msg:0=0|1=operator|2=10:41:00|3=Halt|4=Trading stops now|");
        // The dialog pointer is null until the message makes the window, so it is tested first.
        ASSERT_TRUE(platform::gui::PumpUntil(
            [&] {
                Messages* d = frame->GetMessagesDialog();
                return d != nullptr && d->isVisible() && d->RowCount() == 1;
            },
            20000));
        Messages* dialog = frame->GetMessagesDialog();
        EXPECT_EQ(dialog->GetDlgItemText(res::IDC_MESSAGES_SHOWN), "Trading stops now");
        EXPECT_TRUE(platform::gui::GrabToPng(dialog, std::string(QEB_SHOTS_DIR) + "/" + c.shot));

        // 1200, 800 and 1200 Hz for 200 ms each, then 1600 Hz for 600 ms, back to back.
        soundClock.Advance(1199);
        platform::WavSound sound;
        ASSERT_EQ(platform::ReadWavFile(file, sound), "");
        // A tone is written when it ends. At 1199 ms the three 200 ms tones have, 4410 samples
        // each, 13230 in all.
        EXPECT_EQ(sound.samples.size(), 3u * 4410); // the last tone is still playing
        soundClock.Advance(1);
        ASSERT_EQ(platform::ReadWavFile(file, sound), "");
        EXPECT_EQ(sound.format.sampleRate, AudioAlarmPlayer::kToneRate);
        const struct {
            int hertz, ms;
        } tones[] = {{1200, 200}, {800, 200}, {1200, 200}, {1600, 600}};
        std::size_t at = 0;
        for (const auto& t : tones) {
            SCOPED_TRACE(t.hertz);
            const std::size_t n = std::size_t(AudioAlarmPlayer::kToneRate) * t.ms / 1000;
            ASSERT_LE(at + n, sound.samples.size());
            // A tone crosses zero twice a cycle: 1200 Hz for 200 ms is 240 cycles, so 480
            // crossings. The tolerance of 2 allows for where a tone starts and stops in its cycle.
            EXPECT_NEAR(ZeroCrossings(&sound.samples[at], n), 2 * t.hertz * t.ms / 1000, 2);
            at += n;
        }
        // Nothing may follow the last tone: 13230 samples and another 13230 for its 600 ms make
        // 26460.
        EXPECT_EQ(at, sound.samples.size());
        frame->SendMessage(platform::gui::WM_CLOSE);
        app.ExitInstance();
        SwitchResourceLanguage(platform::Language::English);
    }
}

} // namespace
} // namespace olbem
