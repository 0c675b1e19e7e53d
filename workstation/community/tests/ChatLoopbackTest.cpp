// Two workstations' chat hosts logged on to the loopback market server as two users.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/core/AudioFileOutput.h"
#include "platform/core/AudioWav.h"
#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "tools/market/MarketServer.h"
#include "tools/tests/LoopbackSupport.h"
#include "workstation/community/Chat.h"
#include "workstation/community/core/ChatLine.h"
#include "workstation/community/core/MsAdpcm.h"
#include "workstation/feed/wire/Listsener.h"
#include "workstation/resources/OlbemResources.h"

namespace olbem {
namespace {

// Takes the link's state messages and drops them; the tests learn of the logon from the "Log:OK"
// line instead.
struct Quiet : platform::MessageTarget {
    void OnMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
};

// One user's side: the link, the queue it fills, and the chat host fed from that queue. The link
// is given pointers to members declared after it, which are destroyed before it, so it has to be
// stopped before this object goes.
struct Workstation {
    std::string user;
    Listsener link;
    std::deque<std::string> incoming;
    std::mutex lock;
    Quiet owner;
    std::unique_ptr<ChatHost> host;
    std::filesystem::path out, in;
    int loggedOn = 0;
};

// Runs the server and both workstations in one process. Network traffic takes real time and is
// awaited with WaitFor, while audio follows the manual loop's clock, which Run moves.
class ChatLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        ASSERT_TRUE(InstallProgramResources());
        // The process id keeps test runs at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("chat-loopback-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // A fatal failure inside StartServer returns from that function only; the wrapper ends
        // SetUp as well, before server->Port() is used.
        ASSERT_NO_FATAL_FAILURE(loopbacktest::StartServer(loopbacktest::QuietSettings(), server));
        for (auto* w : {&a, &b}) {
            w->user = w == &a ? "trader" : "sara";
            w->out = dir / (w->user + "-out.wav");
            w->in = dir / (w->user + "-in.wav");
            // Queue, address, login line and owner are all set before Start.
            w->link.SetIncoming(&w->incoming, &w->lock);
            w->link.SetHost("127.0.0.1");
            w->link.SetPort(server->Port());
            w->link.SetLoginLine("Log:_" + w->user + "/pw=tester@box (6.1.2) [0.01]");
            w->link.SetOwner(&loop, &w->owner, WmLinkState);
            ChatHost::Services sv;
            sv.send = [w](const std::string& line) {
                w->link.Post(line);
                return 1;
            };
            // The conversation should raise no error, so any message the host reports fails the
            // test.
            sv.error = [](const std::string& text, const std::string&) { ADD_FAILURE() << text; };
            sv.makeOutput = [this, w]() -> std::unique_ptr<platform::AudioOutput> {
                return std::make_unique<platform::AudioFileOutput>(loop, w->out);
            };
            sv.makeInput = [this, w]() -> std::unique_ptr<AudioInput> {
                return std::make_unique<AudioFileInput>(loop, w->in);
            };
            sv.pushToTalk = [] { return true; };
            w->host = std::make_unique<ChatHost>(std::move(sv));
            w->link.Start();
        }
        ASSERT_TRUE(WaitFor([&] { return a.loggedOn && b.loggedOn; }));
    }
    // The hosts go first because their send service posts to the links, and the links stop before
    // the server they talk to. The current loop is cleared before the member it points to is
    // destroyed.
    void TearDown() override {
        a.host.reset();
        b.host.reset();
        a.link.Stop();
        b.link.Stop();
        server->Stop();
        platform::gui::PumpPending();
        SwitchResourceLanguage(platform::Language::English);
        platform::EventLoop::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }
    // The frame's dispatch: chat lines to the host.
    void Deliver(Workstation& w) {
        std::deque<std::string> got;
        {
            // The queue is emptied under the lock and handled outside it, so the link can go on
            // adding lines meanwhile.
            std::lock_guard g(w.lock);
            got.swap(w.incoming);
        }
        for (const std::string& m : got) {
            if (m.rfind("Log:OK", 0) == 0)
                w.loggedOn = 1;
            // The four characters of the prefix are cut off: "Ums:trader|Hi" reaches the host as
            // "trader|Hi".
            if (m.rfind("Ums:", 0) == 0)
                w.host->OnChatMessage(std::string_view(m).substr(4));
        }
    }
    // Each round runs due loop work, delivers both queues and only then tests the condition. After
    // 20 seconds of real time it returns false, so a lost line fails the test and does not hang
    // it.
    bool WaitFor(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            loop.RunPending();
            Deliver(a);
            Deliver(b);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Advances in steps of 10 ms, so work that one buffer's end sets off can run before the next
    // step. Other values round up: Run(25) advances 30 ms.
    void Run(int ms) {
        for (int t = 0; t < ms; t += 10)
            loop.Advance(10);
    }

    // Declared first, so it is destroyed last, after the hosts whose audio objects refer to it.
    platform::ManualLoop loop;
    std::filesystem::path dir;
    std::unique_ptr<loopback::MarketServer> server;
    Workstation a, b;
};

TEST_F(ChatLoopbackTest, TwoUsersChatInEnglishAndArabicAndTalk) {
    Chat* mine = a.host->OnChat();
    ASSERT_NE(mine, nullptr);
    mine->SetDlgItemText(res::IDC_CHAT_PEER, "sara");
    mine->OnStartChat();
    // Starting the chat sends "Hi", and its arrival makes the other host open a window for the
    // sender.
    ASSERT_TRUE(WaitFor([&] { return b.host->Find("trader") != nullptr; }));
    Chat* hers = b.host->Find("trader");
    EXPECT_EQ(hers->History(), "trader:Hi\r\n");

    const std::string arabic = "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd9\x83";
    hers->SetDlgItemText(res::IDC_CHAT_MESSAGE, arabic);
    hers->OnSend();
    ASSERT_TRUE(WaitFor([&] { return mine->History().find("sara:") != std::string::npos; }));
    // Arabic must come back as the same UTF-8 bytes, although it travels in a one-byte code.
    EXPECT_EQ(mine->History(), "Me:Hi\r\nsara:" + arabic + "\r\n");
    mine->SetDlgItemText(res::IDC_CHAT_MESSAGE, "Good morning");
    mine->OnSend();
    ASSERT_TRUE(WaitFor([&] { return hers->History().find("Good morning") != std::string::npos; }));
    EXPECT_EQ(hers->History(), "trader:Hi\r\nMe:" + arabic + "\r\ntrader:Good morning\r\n");

    // Two seconds spoken into A play on B as our decoding of A's blocks.
    std::vector<std::int16_t> spoken(8000);
    // A 330 Hz tone at 4000 samples a second, so 8000 samples last two seconds.
    for (std::size_t i = 0; i < spoken.size(); ++i)
        spoken[i] = std::int16_t(7000 * std::sin(2 * M_PI * 330 * double(i) / 4000));
    {
        auto header = platform::WavHeader(4000, std::uint32_t(spoken.size() * 2));
        std::FILE* f = std::fopen(a.in.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(header.data(), 1, header.size(), f);
        std::fwrite(spoken.data(), 2, spoken.size(), f);
        std::fclose(f);
    }
    Run(300); // the beeps of the texts received
    // Marks how much B has played so far; the voice is looked for behind it.
    platform::WavSound before;
    ASSERT_EQ(platform::ReadWavFile(b.out, before), "");
    mine->OnPushToTalk();
    // The buffer fills in 2000 ms, and the extra 20 ms let it go out before the second press stops
    // the recording.
    Run(2020);
    mine->OnPushToTalk();
    ASSERT_TRUE(WaitFor([&] { return hers->VoiceKept() >= 1; }));
    // Longer than the two-second buffer, which reaches the output file only once it has played to
    // its end.
    Run(2100);
    platform::WavSound heard;
    ASSERT_EQ(platform::ReadWavFile(b.out, heard), "");
    // ADPCM loses detail, so the expected sound is the tone encoded and decoded again, not the
    // tone itself.
    auto blocks = community::AdpcmEncode(spoken);
    auto want = community::AdpcmDecode(blocks);
    // The exact total also shows that the voice added no beep.
    ASSERT_EQ(heard.samples.size(), before.samples.size() + want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(),
                           heard.samples.begin() + std::ptrdiff_t(before.samples.size())));
    EXPECT_EQ(hers->History(), "trader:Hi\r\nMe:" + arabic + "\r\ntrader:Good morning\r\n");
}

} // namespace
} // namespace olbem
