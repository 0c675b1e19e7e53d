/*
 * Checks tone synthesis, the WAV reader and writer, and the output that plays into a WAV file.
 * Tones are judged by length, sign changes and peak; WAV parsing is fed byte vectors built by
 * hand, so each field can be bent on its own. The file output runs on a manual clock: a test
 * queues buffers, advances the loop, then compares the recorded done events with the samples
 * parsed back from the file. Expected times follow from samples divided by rate, so 800 samples at
 * 8000 Hz end after 100 ms.
 */
#include "platform/core/AudioFileOutput.h"
#include "platform/core/AudioOutput.h"
#include "platform/core/AudioWav.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::AudioBufferDone;
using platform::AudioFileOutput;
using platform::MakeTone;
using platform::ManualLoop;
using platform::ParseWav;
using platform::ToneShape;
using platform::WavSound;

// Sign changes between samples that are not zero (the tone's edges are zero).
int ZeroCrossings(const std::vector<std::int16_t>& s) {
    // last keeps the sign of the latest nonzero sample, so zeros neither count nor break a run: 5,
    // 0, -3 is one crossing and 5, 0, 4 is none.
    int crossings = 0, last = 0;
    for (std::int16_t v : s) {
        const int sign = v > 0 ? 1 : v < 0 ? -1 : 0;
        if (sign != 0 && last != 0 && sign != last)
            ++crossings;
        if (sign != 0)
            last = sign;
    }
    return crossings;
}

// A file that cannot be opened comes back as an empty vector, which ParseWav refuses as not a WAVE
// file, so callers need no check of their own.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Removes any leftover of that name first, so a test never starts from the output of an earlier
// run. Nothing is created: the caller gets a path where no file exists.
fs::path TestFile(const std::string& name) {
    const char* root = std::getenv("QEB_ROOT");
    const fs::path dir = root ? fs::path(root) : fs::temp_directory_path();
    fs::remove(dir / name);
    return dir / name;
}

TEST(AudioTone, LengthAndPitchFollowTheRequest) {
    struct Case {
        int rate, hertz, ms;
        ToneShape shape;
    } cases[] = {
        {22050, 1200, 200, ToneShape::Sine},   {22050, 800, 200, ToneShape::Sine},
        {22050, 1600, 600, ToneShape::Sine},   {8000, 400, 300, ToneShape::Square},
        {44100, 440, 1000, ToneShape::Square}, {11025, 37, 500, ToneShape::Sine},
        {8000, 3000, 10, ToneShape::Sine}, // under three samples a period
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " " + std::to_string(c.hertz));
        const auto tone = MakeTone(c.rate, c.hertz, c.ms, c.shape, 0.5);
        // The product is taken in 64 bits and the division rounds down: 11025 Hz for 500 ms is
        // 5512 samples, not 5512.5.
        ASSERT_EQ(tone.size(), std::size_t(std::int64_t(c.rate) * c.ms / 1000));
        // Two crossings a period; one may fall on a zero edge at either end.
        const int expected = 2 * c.hertz * c.ms / 1000;
        // For 1200 Hz over 200 ms the expected count is 2 * 1200 * 200 / 1000 = 480, and 478 to
        // 482 pass.
        EXPECT_NEAR(ZeroCrossings(tone), expected, 2);
        int peak = 0;
        for (std::int16_t v : tone)
            peak = std::max(peak, std::abs(int(v)));
        // With few samples a period the highest one can lie well below the crest. The 3000 Hz tone
        // at 8000 Hz fails this test (24000 > 8000) and its peak goes unchecked; the others must
        // come near 16384, half of full scale for the volume of 0.5.
        if (c.hertz * 8 <= c.rate) { // enough samples a period to come near the crest
            EXPECT_NEAR(peak, 16384, 500);
        }
        EXPECT_EQ(tone.front(), 0); // starts and stops without a click
        EXPECT_EQ(tone.back(), 0);
    }
}

// A pitch that is zero, negative, or at least half the sample rate still yields the full length,
// filled with zeros, so timing holds even when nothing can be heard. A length or rate of zero or
// less yields no samples, and a huge length is capped at 60 seconds: 8000 * 60 = 480000 samples.
TEST(AudioTone, UnplayablePitchesGiveSilenceAndBadLengthsNothing) {
    struct Case {
        int rate, hertz, ms;
        std::size_t samples;
    } cases[] = {
        {8000, 0, 100, 800},    {8000, -5, 100, 800},
        {8000, 4000, 100, 800}, {8000, 9000, 100, 800},
        {8000, 400, 0, 0},      {8000, 400, -1, 0},
        {0, 400, 100, 0},       {8000, 400, 1 << 30, 8000u * 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hertz) + " " + std::to_string(c.ms));
        const auto tone = MakeTone(c.rate, c.hertz, c.ms);
        ASSERT_EQ(tone.size(), c.samples);
        // The case with rate 0 enters here too, since 800 >= 0; its tone is empty, and zero zeros
        // out of zero samples passes.
        if (c.hertz <= 0 || 2 * c.hertz >= c.rate) {
            EXPECT_EQ(std::count(tone.begin(), tone.end(), 0), std::ptrdiff_t(tone.size()));
        }
    }
}

TEST(AudioWav, TheHeaderIsTheCanonicalSixteenBitMonoForm) {
    const std::vector<std::uint8_t> expected = {
        'R',  'I',  'F', 'F', 42,  0,   0,   0,                // size of the rest: 36 + 6
        'W',  'A',  'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, // format chunk length
        1,    0,                                               // PCM
        1,    0,                                               // mono
        0x40, 0x1F, 0,   0,                                    // 8000 frames a second
        0x80, 0x3E, 0,   0,                                    // 16000 bytes a second
        2,    0,                                               // bytes a frame
        16,   0,                                               // bits a sample
        'd',  'a',  't', 'a', 6,   0,   0,   0,                // data length
    };
    // The second argument is the data length in bytes, not samples: 6 bytes stand for three 16-bit
    // samples.
    const auto header = platform::WavHeader(8000, 6);
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin(), header.end()), expected);
}

// A hand-written file: RIFF, a LIST chunk of odd length (padded), fmt, data.
std::vector<std::uint8_t> Fixture(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                  std::uint16_t bits, const std::vector<std::uint8_t>& data,
                                  bool withFormat = true, bool withData = true) {
    // The four zeros after RIFF hold the place of the size, which is known only once all chunks
    // are in and is filled in at the end.
    std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    auto u16 = [&](unsigned v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    // Low half first, and u16 puts the low byte first, so the bytes come out little-endian as WAV
    // needs: 8000 becomes 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    auto id = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(t[i]));
    };
    id("LIST");
    // The length says 3 although four bytes follow, because a pad byte is not counted. A reader
    // that forgets the pad looks for the next chunk one byte early and misses fmt.
    u32(3);
    b.insert(b.end(), {'a', 'b', 'c', 0}); // three bytes and the pad
    if (withFormat) {
        id("fmt ");
        u32(16);
        u16(tag);
        u16(channels);
        u32(rate);
        u32(rate * channels * bits / 8);
        u16(channels * bits / 8);
        u16(bits);
    }
    if (withData) {
        id("data");
        u32(std::uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
    }
    // The RIFF size leaves out its own eight bytes of id and length. With six data bytes the file
    // is 12 + 12 + 24 + 14 = 62 bytes long, and the field holds 54.
    const auto rest = std::uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = std::uint8_t(rest >> (8 * i));
    return b;
}

// In the 8-bit stereo case the frame 255, 1 is +127 and -127 and averages to 0, while 0, 0 is -128
// scaled by 256, or -32768. In the 16-bit one 0x1000 and 0x3000 average to 0x2000.
TEST(AudioWav, PcmFilesReadAsMonoSixteenBit) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int rate;
        std::vector<std::int16_t> samples;
    } cases[] = {
        {"16-bit mono",
         Fixture(1, 1, 8000, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80}),
         8000,
         {1, -1, -32768}},
        // 8-bit is unsigned around 128; stereo frames are averaged.
        {"8-bit stereo",
         Fixture(1, 2, 11025, 8, {128, 128, 255, 1, 0, 0, 200, 200}),
         11025,
         {0, 0, -32768, 72 * 256}},
        {"16-bit stereo", Fixture(1, 2, 44100, 16, {0x00, 0x10, 0x00, 0x30}), 44100, {0x2000}},
        // A data chunk cut short by the end of the file gives its whole frames.
        {"cut short",
         [] {
             auto b = Fixture(1, 1, 8000, 16, {0x05, 0x00, 0x06, 0x00, 0x07});
             // The data chunk comes last, with five bytes after its four-byte length, so the low
             // byte of that length sits nine from the end. Two whole samples remain and the odd
             // fifth byte is dropped.
             b[b.size() - 9] = 200; // the data length says 200 bytes
             return b;
         }(),
         8000,
         {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavSound sound;
        ASSERT_EQ(ParseWav(c.bytes, sound), "");
        EXPECT_EQ(sound.format.sampleRate, c.rate);
        EXPECT_EQ(sound.samples, c.samples);
    }
}

TEST(AudioWav, OtherFormatsAreRefusedWithTheirReason) {
    const std::vector<std::uint8_t> two = {0, 0, 0, 0};
    auto extensible = [&](std::uint16_t sub) {
        auto b = Fixture(0xFFFE, 1, 8000, 16, two);
        // Widen fmt to 40 bytes with the sub-format's tag at offset 24 of the chunk.
        const std::size_t fmt = 12 + 12 + 8; // after RIFF header and the LIST chunk
        // The four bytes before the chunk body are its length; only the low one needs changing to
        // turn 16 into 40.
        b[fmt - 4] = 40;
        std::vector<std::uint8_t> extra(24, 0);
        // The extra bytes go in at offset 16 of the chunk, so index 8 here lands at offset 24.
        extra[8] = std::uint8_t(sub);
        extra[9] = std::uint8_t(sub >> 8);
        b.insert(b.begin() + std::ptrdiff_t(fmt + 16), extra.begin(), extra.end());
        return b;
    };
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {Fixture(2, 1, 8000, 4, two), "MS ADPCM, not PCM"},
        {Fixture(3, 1, 8000, 32, two), "floating point, not PCM"},
        {Fixture(7, 1, 8000, 8, two), "mu-law, not PCM"},
        {Fixture(0x55, 1, 8000, 0, two), "MP3, not PCM"},
        {extensible(3), "floating point, not PCM"},
        {Fixture(1, 1, 8000, 24, {0, 0, 0}), "24 bits a sample"},
        {Fixture(1, 0, 8000, 16, two), "no channels"},
        {Fixture(1, 1, 0, 16, two), "rate of 0 Hz"},
        {Fixture(1, 1, 8000, 16, two, false), "no format chunk"},
        {Fixture(1, 1, 8000, 16, two, true, false), "no data chunk"},
        {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAVE file"},
        {{}, "not a WAVE file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        WavSound sound;
        // A marker sample tells an untouched result from one that was cleared: after a refusal the
        // 7 must still be there.
        sound.samples = {7};
        const std::string why = ParseWav(c.bytes, sound);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(sound.samples, std::vector<std::int16_t>{7}); // left as it was
    }
    WavSound sound;
    // The same widened header with the PCM tag must read, which shows that extensible(3) was
    // refused for its sub-format and not for its layout. Four data bytes make two samples.
    ASSERT_EQ(ParseWav(extensible(1), sound), "");
    EXPECT_EQ(sound.samples.size(), 2u);
}

TEST(AudioWav, ALargeOrMissingFileIsRefusedBeforeItIsRead) {
    WavSound sound;
    const fs::path missing = TestFile("none.wav");
    EXPECT_NE(platform::ReadWavFile(missing, sound).find(missing.string()), std::string::npos);
    const fs::path big = TestFile("big.wav");
    {
        std::ofstream out(big, std::ios::binary);
        // Seeking to the limit and writing one byte makes a file one byte too long without writing
        // all the bytes before it.
        out.seekp(std::streamoff(platform::kMaxWavBytes));
        out.put('x');
    }
    EXPECT_NE(platform::ReadWavFile(big, sound).find("larger than 64 MiB"), std::string::npos);
    fs::remove(big);
}

// The file backend on the manual clock: what it writes, when, and the done events.
class AudioFileOutputTest : public ::testing::Test {
protected:
    // The handler only appends, so done keeps the events in the order they were delivered.
    void SetUp() override {
        platform::EventLoop::SetCurrent(&loop);
        out.SetDoneHandler([this](const AudioBufferDone& d) { done.push_back(d); });
    }
    void TearDown() override { platform::EventLoop::SetCurrent(nullptr); }
    // Reads the file afresh at each call and also checks that it parses and that its rate matches
    // the open format, so every use tests the header as well as the samples.
    std::vector<std::int16_t> Written() {
        WavSound sound;
        EXPECT_EQ(ParseWav(ReadBytes(path), sound), "");
        EXPECT_EQ(sound.format.sampleRate, out.Format().sampleRate);
        return sound.samples;
    }
    static std::vector<std::int16_t> Run(int n, std::int16_t value) {
        return std::vector<std::int16_t>(std::size_t(n), value);
    }
    // The order of these members matters: out is built from loop and path, so both must be
    // declared before it, and it is destroyed before them.
    ManualLoop loop;
    fs::path path = TestFile("out.wav");
    AudioFileOutput out{loop, path};
    std::vector<AudioBufferDone> done;
};

TEST_F(AudioFileOutputTest, BuffersAreWrittenAndDoneInOrderAsTheClockPasses) {
    ASSERT_EQ(out.Open({8000}), "");
    EXPECT_TRUE(Written().empty()); // a valid empty file from the start
    // 100 ms, 50 ms and 200 ms back to back.
    const auto a = out.Queue(Run(800, 1)), b = out.Queue(Run(400, 2)), c = out.Queue(Run(1600, 3));
    ASSERT_TRUE(a && b && c);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(out.Pending(), 3u);
    struct Step {
        int advance;
        std::size_t doneCount, samples;
    } steps[] = {{99, 0, 0}, {1, 1, 800}, {49, 1, 800}, {1, 2, 1200}, {199, 2, 1200}, {1, 3, 2800}};
    // The buffers end at 100, 150 and 350 ms, and each step stops either 1 ms before an end or
    // right on it. Samples reach the file only when their buffer ends, never in part: at 149 ms
    // there are still 800.
    for (const Step& s : steps) {
        loop.Advance(s.advance);
        SCOPED_TRACE(loop.NowMs());
        EXPECT_EQ(done.size(), s.doneCount);
        EXPECT_EQ(Written().size(), s.samples); // the header is valid after every buffer
    }
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].id, a);
    EXPECT_EQ(done[1].id, b);
    EXPECT_EQ(done[2].id, c);
    for (const auto& d : done)
        EXPECT_TRUE(d.played);
    std::vector<std::int16_t> expected = Run(800, 1);
    for (auto part : {Run(400, 2), Run(1600, 3)})
        expected.insert(expected.end(), part.begin(), part.end());
    EXPECT_EQ(Written(), expected);
    EXPECT_EQ(out.Pending(), 0u);
    EXPECT_EQ(loop.LiveTimers(), 0u);
}

// Ends add up from the first start: 10, 20, 30 and 40 ms. At 35 ms three are due, and the fourth
// follows 5 ms later.
TEST_F(AudioFileOutputTest, ALateLoopFinishesEveryDueBufferAtOnceInOrder) {
    ASSERT_EQ(out.Open({8000}), "");
    std::vector<platform::AudioBufferId> ids;
    for (std::int16_t v = 1; v <= 4; ++v)
        ids.push_back(out.Queue(Run(80, v))); // 10 ms each
    loop.Advance(35);
    ASSERT_EQ(done.size(), 3u);
    loop.Advance(5);
    ASSERT_EQ(done.size(), 4u);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(done[i].id, ids[i]);
    // Idle now: the next buffer starts at the present, not where the last one ended.
    loop.Advance(1000);
    // The clock stands at 1040 ms, so this buffer ends at 1050. Had it been timed from the last
    // end at 40 ms, it would already be overdue.
    out.Queue(Run(80, 5));
    loop.Advance(9);
    EXPECT_EQ(done.size(), 4u);
    loop.Advance(1);
    EXPECT_EQ(done.size(), 5u);
}

TEST_F(AudioFileOutputTest, ResetAndCloseDropWhatWasNotHeard) {
    ASSERT_EQ(out.Open({8000}), "");
    const auto a = out.Queue(Run(800, 1)), b = out.Queue(Run(800, 2)), c = out.Queue(Run(800, 3));
    loop.Advance(150);
    // At 150 ms a has ended and b is halfway through. Pending falls to 0 at once, while the events
    // of the dropped buffers are looked for only after the loop has run.
    out.Reset();
    EXPECT_EQ(out.Pending(), 0u);
    EXPECT_TRUE(out.IsOpen());
    loop.RunPending();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].id, a);
    EXPECT_TRUE(done[0].played);
    EXPECT_EQ(done[1].id, b);
    EXPECT_FALSE(done[1].played); // half heard: not written
    EXPECT_EQ(done[2].id, c);
    EXPECT_FALSE(done[2].played);
    EXPECT_EQ(Written(), Run(800, 1));
    // Passes the times at which b and c would have ended, to show that a dropped buffer gets no
    // second event.
    loop.Advance(1000);
    EXPECT_EQ(done.size(), 3u);

    const auto d = out.Queue(Run(800, 4));
    out.Close();
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(out.Queue(Run(800, 5)), 0u); // closed: refused, no event
    loop.Advance(1000);
    ASSERT_EQ(done.size(), 4u);
    EXPECT_EQ(done[3].id, d);
    EXPECT_FALSE(done[3].played);
    EXPECT_EQ(out.Queue({}), 0u);
}

TEST_F(AudioFileOutputTest, AFileOfTheSameRateIsAppendedToAndAnyOtherReplaced) {
    ASSERT_EQ(out.Open({8000}), "");
    out.Queue(Run(80, 1));
    loop.Advance(10);
    out.Close();
    ASSERT_EQ(out.Open({8000}), "");
    out.Queue(Run(80, 2));
    loop.Advance(10);
    std::vector<std::int16_t> both = Run(80, 1);
    // Keeps the 80 ones and fills the new places with twos, the content expected after appending.
    both.resize(160, 2);
    EXPECT_EQ(Written(), both);

    ASSERT_EQ(out.Open({22050}), ""); // another rate: a new file
    EXPECT_TRUE(Written().empty());
    out.Close();
    { // a file someone cut mid-sample is not ours to extend
        std::ofstream cut(path, std::ios::binary | std::ios::app);
        cut.put('x');
    }
    ASSERT_EQ(out.Open({22050}), "");
    EXPECT_TRUE(Written().empty());
    // The byte count is what proves the file was replaced: a stray byte left past an empty data
    // chunk would not show up as a sample.
    EXPECT_EQ(ReadBytes(path).size(), platform::kWavHeaderBytes);
}

TEST_F(AudioFileOutputTest, OpenRefusesBadRatesAndPathsAndEventsStopWithTheOutput) {
    for (int rate : {0, 999, 192001}) {
        EXPECT_NE(out.Open({rate}).find("outside"), std::string::npos);
        EXPECT_FALSE(out.IsOpen());
    }
    // The parent folder does not exist, so the file cannot be created; Open must return a reason
    // and leave the output closed.
    AudioFileOutput nowhere(loop, TestFile("no-such-folder") / "x.wav");
    EXPECT_NE(nowhere.Open({8000}), "");
    EXPECT_FALSE(nowhere.IsOpen());

    int late = 0;
    {
        AudioFileOutput gone(loop, TestFile("gone.wav"));
        gone.SetDoneHandler([&](const AudioBufferDone&) { ++late; });
        ASSERT_EQ(gone.Open({8000}), "");
        gone.Queue(Run(8, 1));
    } // closed by its destructor: the dropped buffer's event is never delivered
    // The buffer was only 1 ms long, so this covers its end and anything still posted. Unlike
    // Close, which reports dropped buffers, destruction must leave nothing that calls the handler.
    loop.Advance(100);
    EXPECT_EQ(late, 0);
}

} // namespace
