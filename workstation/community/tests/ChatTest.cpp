#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <QPlainTextEdit>
#include <QPointer>

#include "platform/core/AudioFileOutput.h"
#include "platform/core/AudioWav.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/community/Chat.h"
#include "workstation/community/core/ChatLine.h"
#include "workstation/community/core/MsAdpcm.h"
#include "workstation/community/tests/ResourcesLoopTest.h"
#include "workstation/resources/OlbemResources.h"

namespace olbem {
namespace {

using namespace platform::gui;

std::string Arabic(int letters) {
    std::string s;
    for (int i = 0; i < letters; ++i)
        s += "\xd8\xb9"; // one byte on the wire
    return s;
}

std::string VoiceBuffer(double hz) {
    std::vector<std::int16_t> pcm(8000);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = std::int16_t(9000 * std::sin(2 * M_PI * hz * double(i) / 4000));
    auto bytes = community::AdpcmEncode(pcm);
    return std::string(bytes.begin(), bytes.end());
}

// A device that plays 8000 Hz only.
class EightKilohertzOutput : public platform::AudioFileOutput {
public:
    using AudioFileOutput::AudioFileOutput;
    std::string Open(const platform::AudioFormat& f) override {
        return f.sampleRate == 8000 ? AudioFileOutput::Open(f) : "not at this rate";
    }
};

class ChatTest : public test::ResourcesLoopTest {
protected:
    void SetUp() override {
        ResourcesLoopTest::SetUp();
        if (HasFatalFailure())
            return;
        dir = std::filesystem::temp_directory_path() /
              ("chat-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        ChatHost::Services s;
        s.send = [this](const std::string& line) {
            if (!connected)
                return 0;
            sent.push_back(line);
            return 1;
        };
        s.error = [this](const std::string& text, const std::string& caption) {
            errors.push_back(caption + ": " + text);
        };
        s.chatMarker = [this](int m) { marker = m; };
        s.makeOutput = [this]() -> std::unique_ptr<platform::AudioOutput> {
            if (eightKilohertz)
                return std::make_unique<EightKilohertzOutput>(loop, dir / "out.wav");
            return std::make_unique<platform::AudioFileOutput>(loop, dir / "out.wav");
        };
        s.pushToTalk = [this] { return parameter2; };
        s.makeInput = [this]() -> std::unique_ptr<AudioInput> {
            return std::make_unique<AudioFileInput>(loop, dir / "in.wav");
        };
        host = std::make_unique<ChatHost>(std::move(s));
    }
    void TearDown() override {
        host.reset();
        PumpPending();
        SwitchResourceLanguage(platform::Language::English);
        ResourcesLoopTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    static bool Shown(Chat* w, int id) {
        return w->GetDlgItem(id) && !w->GetDlgItem(id)->isHidden();
    }

    Chat* Started(const std::string& peer) {
        Chat* w = host->OnChat();
        EXPECT_NE(w, nullptr);
        w->SetDlgItemText(res::IDC_CHAT_PEER, peer);
        w->OnStartChat();
        return w;
    }

    std::vector<std::int16_t> Heard() {
        platform::WavSound sound;
        EXPECT_EQ(platform::ReadWavFile(dir / "out.wav", sound), "");
        return sound.samples;
    }

    // In steps, so that every buffer's end is seen on time.
    void Run(int ms) {
        for (int t = 0; t < ms; t += 10)
            loop.Advance(10);
    }

    std::filesystem::path dir;
    std::unique_ptr<ChatHost> host;
    std::vector<std::string> sent, errors;
    int marker = 0;
    bool connected = true;
    bool parameter2 = false;
    bool eightKilohertz = false;
};

TEST_F(ChatTest, StartsAChatAndSendsText) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchResourceLanguage(language));
        sent.clear();
        errors.clear();
        parameter2 = IsArabic(language);
        Chat* w = host->OnChat();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(marker, 1);
        EXPECT_EQ(host->OnChat(), nullptr) << "one pending window at a time";
        EXPECT_FALSE(host->CanChat());
        EXPECT_EQ(Shown(w, res::IDC_CHAT_PUSH_TO_TALK), parameter2);
        w->SetDlgItemText(res::IDC_CHAT_PEER, "ali");
        w->OnStartChat();
        ASSERT_EQ(sent, std::vector<std::string>{"Ums:ali|Hi"});
        EXPECT_EQ(host->Find("ali"), w);
        EXPECT_EQ(w->History(), "Me:Hi\r\n");
        EXPECT_FALSE(Shown(w, Chat::kStart));
        EXPECT_FALSE(w->GetDlgItem(res::IDC_CHAT_PEER)->isEnabled());
        EXPECT_TRUE(Shown(w, res::IDC_CHAT_SEND));
        EXPECT_TRUE(Shown(w, Chat::kEnd));
        PumpPending();
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        GrabToPng(w, std::string(QEB_SHOTS_DIR) +
                         (IsArabic(language) ? "/chat-started-ar.png" : "/chat-started-en.png"));

        // 400 bytes go out, 401 do not; an Arabic letter is one byte.
        w->SetDlgItemText(res::IDC_CHAT_MESSAGE, Arabic(400));
        w->OnSend();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1], "Ums:ali|" + platform::ToCp1256(Arabic(400)));
        EXPECT_EQ(w->GetDlgItemText(res::IDC_CHAT_MESSAGE), "");
        w->SetDlgItemText(res::IDC_CHAT_MESSAGE, Arabic(401));
        w->OnSend();
        EXPECT_EQ(sent.size(), 2u);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0],
                  IsArabic(language)
                      ? "\xd8\xae\xd8\xb7\xd8\xa3: "
                        "\xd8\xa7\xd9\x84\xd8\xa8\xd9\x8a\xd8\xa7\xd9\x86\xd8\xa7\xd8\xaa "
                        "\xd8\xb7\xd9\x88\xd9\x8a\xd9\x84\xd8\xa9 \xd8\xac\xd8\xaf\xd8\xa7\xd9\x8b"
                      : "Error: Data too long");
        EXPECT_EQ(w->GetDlgItemText(res::IDC_CHAT_MESSAGE), Arabic(401)) << "the text stays";

        // Without a connection nothing reads as sent.
        connected = false;
        std::string before = w->History();
        w->SetDlgItemText(res::IDC_CHAT_MESSAGE, "hello");
        w->OnSend();
        connected = true;
        EXPECT_EQ(errors.size(), 2u);
        EXPECT_EQ(w->History(), before);
        EXPECT_EQ(w->GetDlgItemText(res::IDC_CHAT_MESSAGE), "hello");
        w->OnSend();
        EXPECT_EQ(sent.back(), "Ums:ali|hello");
        EXPECT_EQ(w->History(), before + "Me:hello\r\n");

        // Arabic-Indic digits typed in the message reach the peer as digits, not '?'.
        const std::string typed = "\xd8\xb3\xd9\xa1\xd9\xa2 \xdb\xb3"; // sin, 1, 2, 3
        w->SetDlgItemText(res::IDC_CHAT_MESSAGE, typed);
        w->OnSend();
        EXPECT_EQ(sent.back(), "Ums:ali|\xd3"
                               "12 3");
        EXPECT_EQ(w->History(), before + "Me:hello\r\nMe:" + typed + "\r\n");

        w->OnEndChat();
        EXPECT_EQ(host->Find("ali"), nullptr);
        EXPECT_EQ(marker, 0);
        EXPECT_TRUE(host->CanChat());
        PumpPending(); // the window goes
    }
}

TEST_F(ChatTest, RefusesASecondWindowForOnePeer) {
    Chat* first = Started("ali");
    // While the first is pending an open request does nothing, without a word.
    host->OnOpenChat(1, "sara");
    EXPECT_EQ(host->Find("sara"), nullptr);
    EXPECT_TRUE(errors.empty());
    // The pending slot frees once the first window is closed... so close another way: a
    // received line makes a non-pending window.
    host->OnChatMessage("sara|hi there");
    Chat* sara = host->Find("sara");
    ASSERT_NE(sara, nullptr);
    EXPECT_EQ(sara->History(), "sara:hi there\r\n");
    EXPECT_TRUE(sent.size() == 1) << "a window the dispatcher opened sends nothing";
    first->OnEndChat();
    PumpPending();
    // Now open for sara: refused, she has a window.
    host->OnOpenChat(1, "sara");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Error: There is a chat open with the same user");
    EXPECT_EQ(host->Pending(), nullptr);
    // Any other wParam is ignored.
    host->OnOpenChat(2, "omar");
    EXPECT_EQ(host->Find("omar"), nullptr);
    // The Chat command with the same peer typed is refused at Start Chat.
    Chat* again = Started("sara");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "Error: There is a chat open with the same user");
    EXPECT_EQ(host->Find("sara"), sara);
    EXPECT_TRUE(Shown(again, Chat::kStart));
    // End Chat of a never registered window leaves the map and frees the pending slot.
    again->OnEndChat();
    EXPECT_EQ(host->Find("sara"), sara);
    EXPECT_EQ(host->Pending(), nullptr);
    EXPECT_EQ(marker, 0);
    // The close box ends a chat as End Chat does.
    QPointer<Chat> closing = sara;
    sara->close();
    EXPECT_EQ(host->Find("sara"), nullptr);
    PumpPending();
    EXPECT_TRUE(closing.isNull());
    // WmOpenChat for a new peer starts at once.
    host->OnOpenChat(1, "omar");
    ASSERT_NE(host->Find("omar"), nullptr);
    EXPECT_EQ(sent.back(), "Ums:omar|Hi");
    EXPECT_FALSE(Shown(host->Find("omar"), Chat::kStart));
}

TEST_F(ChatTest, ShowsTextAndPlaysVoice) {
    host->OnChatMessage("ab|hello");
    Chat* w = host->Find("ab");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Shown(w, res::IDC_CHAT_SEND));
    // The beep: 400 Hz for 100 ms.
    Run(200);
    auto beep = Heard();
    ASSERT_EQ(beep.size(), 400u);
    int crossings = 0;
    for (std::size_t i = 1; i < beep.size(); ++i)
        crossings += (beep[i - 1] < 0) != (beep[i] < 0);
    EXPECT_NEAR(crossings, 80, 2);

    // Long Arabic and CR LF texts are text; short control bytes too.
    std::string arabic = platform::ToCp1256(Arabic(150) + "\r\nok");
    host->OnChatMessage("ab|" + arabic);
    host->OnChatMessage(std::string("ab|\x01\x02", 5));
    EXPECT_EQ(w->History(), "ab:hello\r\nab:" + Arabic(150) + "\r\nok\r\nab:\x01\x02\r\n");
    Run(1000);
    std::size_t beeps = Heard().size();
    EXPECT_EQ(beeps, 3 * 400u);

    // A recorded buffer plays as our decoding of it and does not enter the history.
    std::string voice = VoiceBuffer(300);
    std::string before = w->History();
    host->OnChatMessage("ab|" + voice);
    EXPECT_EQ(w->History(), before);
    Run(2100);
    auto heard = Heard();
    auto want = community::AdpcmDecode(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(voice.data()), voice.size()));
    ASSERT_EQ(heard.size(), beeps + want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), heard.begin() + std::ptrdiff_t(beeps)));

    // More than one buffer in a line: only the first 4096 bytes play.
    host->OnChatMessage("ab|" + voice + voice);
    Run(2100);
    EXPECT_EQ(Heard().size(), beeps + 2 * want.size());
}

TEST_F(ChatTest, ADeviceThatRefusesTheVoiceRatePlaysItConverted) {
    eightKilohertz = true;
    host->OnChatMessage("ab|hello");
    Run(300);
    platform::WavSound sound;
    ASSERT_EQ(platform::ReadWavFile(dir / "out.wav", sound), "");
    EXPECT_EQ(sound.format.sampleRate, 8000);
    // 100 ms of 400 Hz, less the converter's delay.
    ASSERT_GT(sound.samples.size(), 600u);
    int crossings = 0;
    for (std::size_t i = 41; i < sound.samples.size(); ++i)
        crossings += (sound.samples[i - 1] < 0) != (sound.samples[i] < 0);
    EXPECT_NEAR(crossings, 800.0 * double(sound.samples.size() - 41) / 8000, 4); // 400 Hz
}

TEST_F(ChatTest, KeepsAtMostFiveVoiceBuffers) {
    host->OnChatMessage("ab|x");
    Chat* w = host->Find("ab");
    ASSERT_NE(w, nullptr);
    Run(200);
    std::size_t start = Heard().size();
    std::vector<std::string> buffers;
    for (int i = 0; i < 6; ++i)
        buffers.push_back(VoiceBuffer(200 + 100 * i));
    for (int i = 0; i < 5; ++i)
        w->OnReceive(buffers[std::size_t(i)]);
    EXPECT_EQ(w->VoiceKept(), 5u);
    Run(500); // a quarter into the first
    w->OnReceive(buffers[5]);
    EXPECT_EQ(w->VoiceKept(), 5u);
    Run(5 * 2000 + 100);
    auto heard = Heard();
    // The first was cut (the file output keeps whole buffers only, so none of it is there);
    // the other five play whole, in order.
    ASSERT_EQ(heard.size(), start + 5 * 8000);
    std::size_t cut = 0;
    for (int i = 1; i < 6; ++i) {
        auto want = community::AdpcmDecode(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(buffers[std::size_t(i)].data()), 4096));
        EXPECT_TRUE(
            std::equal(want.begin(), want.end(),
                       heard.begin() + std::ptrdiff_t(start + cut + std::size_t(i - 1) * 8000)))
            << i;
    }
}

TEST_F(ChatTest, PushToTalkSendsWhatWasRecorded) {
    // Five seconds of a tone, spoken into the input.
    std::vector<std::int16_t> spoken(20000);
    for (std::size_t i = 0; i < spoken.size(); ++i)
        spoken[i] = std::int16_t(8000 * std::sin(2 * M_PI * 250 * double(i) / 4000));
    {
        auto header = platform::WavHeader(4000, std::uint32_t(spoken.size() * 2));
        std::FILE* f = std::fopen((dir / "in.wav").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(header.data(), 1, header.size(), f);
        std::fwrite(spoken.data(), 2, spoken.size(), f);
        std::fclose(f);
    }
    parameter2 = true;
    Chat* w = Started("ali");
    sent.clear();
    ASSERT_TRUE(Shown(w, res::IDC_CHAT_PUSH_TO_TALK));
    w->OnPushToTalk();
    EXPECT_TRUE(w->Talking());
    EXPECT_EQ(w->GetDlgItemText(res::IDC_CHAT_PUSH_TO_TALK), "Push To Stop");
    // The first buffer comes back after 2 s and goes out 10 ms later.
    Run(2000);
    EXPECT_TRUE(sent.empty());
    Run(20);
    ASSERT_EQ(sent.size(), 1u);
    std::string head = "Ums:ali|";
    ASSERT_EQ(sent[0].size(), head.size() + 4096);
    EXPECT_EQ(sent[0].substr(0, head.size()), head);
    std::string voice = sent[0].substr(head.size());
    EXPECT_TRUE(community::IsVoicePayload(voice));
    auto ours = community::AdpcmEncode(std::span<const std::int16_t>(spoken.data(), 8000));
    EXPECT_EQ(voice, std::string(ours.begin(), ours.end()));
    // A stop a second later sends that second: 8 blocks.
    Run(1000 - 20);
    w->OnPushToTalk();
    EXPECT_FALSE(w->Talking());
    Run(20);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].size(), head.size() + 8 * 256);
    EXPECT_EQ(w->GetDlgItemText(res::IDC_CHAT_PUSH_TO_TALK), "Push To Talk");
    // Pressed and stopped at once: nothing recorded, nothing sent.
    w->OnPushToTalk();
    w->OnPushToTalk();
    Run(100);
    EXPECT_EQ(sent.size(), 2u);
    // Without parameter 2 the button stays hidden.
    parameter2 = false;
    w->OnEndChat();
    PumpPending();
    Chat* plain = host->OnChat();
    EXPECT_FALSE(Shown(plain, res::IDC_CHAT_PUSH_TO_TALK));
}

} // namespace
} // namespace olbem
