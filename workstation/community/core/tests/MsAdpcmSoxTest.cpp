// Our codec against the reference tool (sox, a test dependency).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

#include "workstation/community/core/MsAdpcm.h"
#include "workstation/community/core/tests/SignalToNoise.h"

using namespace community;

namespace {

namespace fs = std::filesystem;

// Low byte first, as RIFF wants it; the masks also give negative values their two's complement
// bytes.
void Put16(std::string& s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}
// Each char goes through uint8_t first: where char is signed, a byte of 0x80 or more would
// otherwise spread ones over the higher bytes. The caller must make sure that four bytes are
// there.
std::uint32_t Get32(const std::string& s, std::size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) | std::uint32_t(std::uint8_t(s[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(s[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(s[at + 3])) << 24;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary).write(s.data(), std::streamsize(s.size()));
}

// The extra argument must be a complete chunk with its own id and size, or empty. No pad bytes are
// written, so all parts need an even length, which the 50-byte format and the 256-byte blocks
// have.
std::string RiffFile(const std::string& fmt, const std::string& extra, const std::string& data) {
    std::string body = "WAVEfmt ";
    Put32(body, std::uint32_t(fmt.size()));
    body += fmt + extra + "data";
    Put32(body, std::uint32_t(data.size()));
    body += data;
    std::string out = "RIFF";
    // The RIFF size counts from "WAVE" on and leaves out the eight bytes of "RIFF" and the size
    // itself.
    Put32(out, std::uint32_t(body.size()));
    return out + body;
}

// The fields in order: PCM, mono, samples a second, bytes a second, bytes a sample, bits a sample.
std::string PcmWav(const std::vector<std::int16_t>& s) {
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, 1);
    Put32(fmt, kVoiceRate);
    Put32(fmt, kVoiceRate * 2);
    Put16(fmt, 2);
    Put16(fmt, 16);
    return RiffFile(fmt, "", std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2));
}

// The fact chunk gives the true sample count, as the blocks alone can't tell padding from sound.
std::string AdpcmWav(const std::vector<std::uint8_t>& blocks, std::size_t samples) {
    auto f = VoiceFormatChunk();
    std::string fact = "fact";
    Put32(fact, 4);
    Put32(fact, std::uint32_t(samples));
    return RiffFile(std::string(f.begin(), f.end()), fact,
                    std::string(blocks.begin(), blocks.end()));
}

// A chunk's body of a RIFF file.
std::string Chunk(const std::string& file, const std::string& id) {
    // Chunks start after the 12 bytes of "RIFF", size and "WAVE". The condition keeps the id and
    // size read within the file, and an absent id gives an empty string.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        std::uint32_t n = Get32(file, at + 4);
        if (file.compare(at, 4, id) == 0)
            return file.substr(at + 8, n);
        // A chunk of odd length is followed by a pad byte: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + n + (n & 1);
    }
    return {};
}

// Copies instead of casting the pointer, so alignment does not matter; an odd last byte is
// dropped.
std::vector<std::int16_t> Raw(const std::string& bytes) {
    std::vector<std::int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

using community::test::SnrDb;

// Tones, a sweep, noise, clipping and silence: six seconds.
std::vector<std::int16_t> Fixture() {
    std::vector<std::int16_t> s;
    // A fixed seed gives the same noise on each run with the same standard library.
    std::mt19937 rng(11);
    std::normal_distribution<double> noise(0, 4000);
    for (int i = 0; i < 4000; ++i)
        s.push_back(std::int16_t(9000 * std::sin(2 * M_PI * 440 * i / 4000.0) +
                                 3000 * std::sin(2 * M_PI * 1200 * i / 4000.0)));
    for (int i = 0; i < 8000; ++i) {
        double t = i / 4000.0;
        // The frequency is the derivative of the phase, 100 + 1600t, not 100 + 800t.
        s.push_back(std::int16_t(12000 * std::sin(2 * M_PI * (100 + 800 * t) * t)));
    }
    // Clamped before the cast, because converting a double outside the range of int16_t is
    // undefined.
    for (int i = 0; i < 4000; ++i)
        s.push_back(std::int16_t(std::clamp(noise(rng), -32768.0, 32767.0)));
    for (int i = 0; i < 4000; ++i)
        s.push_back(std::int16_t(
            std::clamp(60000 * std::sin(2 * M_PI * 300 * i / 4000.0), -32768.0, 32767.0)));
    // The parts add up to 24000 samples, exactly 48 blocks of 500.
    s.insert(s.end(), 4000, 0);
    return s;
}

class SoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves dir empty, and TearDown still runs; its check for an empty path
        // relies on that.
        if (std::system("sox --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "sox, a test dependency, is not installed";
        // Process id and test name keep tests that run at the same time out of each other's files.
        dir = fs::temp_directory_path() /
              ("adpcm-sox-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty())
            fs::remove_all(dir);
    }
    // Runs inside dir, so the arguments can use bare file names. The shell sees them as they
    // stand.
    bool Sox(const std::string& args) {
        return std::system(("cd '" + dir.string() + "' && sox " + args + " 2>/dev/null").c_str()) ==
               0;
    }
    fs::path dir;
};

} // namespace

TEST_F(SoxTest, SoxDecodesOurBlocksToOurSamples) {
    auto in = Fixture();
    auto blocks = AdpcmEncode(in);
    WriteAll(dir / "ours.wav", AdpcmWav(blocks, in.size()));
    ASSERT_TRUE(Sox("ours.wav -t raw -e signed -b 16 ours.raw"));
    auto soxSamples = Raw(ReadAll(dir / "ours.raw"));
    auto mine = AdpcmDecode(blocks);
    // Would cut the padding of a short last block; the present fixture has none.
    mine.resize(in.size());
    EXPECT_EQ(soxSamples, mine);
}

TEST_F(SoxTest, WeDecodeWhatSoxEncodesToSoxsSamples) {
    auto in = Fixture();
    WriteAll(dir / "pcm.wav", PcmWav(in));
    ASSERT_TRUE(Sox("pcm.wav -e ms-adpcm sox.wav"));
    // The reference is sox's own decoding of its file, not the input, since the coding is lossy
    // and only the decoders must agree bit for bit.
    ASSERT_TRUE(Sox("sox.wav -t raw -e signed -b 16 sox.raw"));
    std::string file = ReadAll(dir / "sox.wav");
    std::string fmt = Chunk(file, "fmt "), data = Chunk(file, "data");
    ASSERT_GE(fmt.size(), 20u);
    // Sox chooses its own block size, so it is read from the format chunk and handed to the
    // decoder. The size check above covers these two bytes.
    std::size_t blockAlign = std::uint8_t(fmt[12]) | std::uint8_t(fmt[13]) << 8;
    auto soxSamples = Raw(ReadAll(dir / "sox.raw"));
    auto mine = AdpcmDecode(std::span<const std::uint8_t>(
                                reinterpret_cast<const std::uint8_t*>(data.data()), data.size()),
                            blockAlign);
    // Ours may be longer by the padding of the last block, but never shorter: resize would then
    // fill up with zeros and blur the failure.
    ASSERT_GE(mine.size(), soxSamples.size());
    mine.resize(soxSamples.size());
    EXPECT_EQ(mine, soxSamples) << "block size " << blockAlign;

    // And our encoder is within 1 dB of sox's.
    soxSamples.resize(in.size());
    double theirs = SnrDb(in, soxSamples);
    auto ours = AdpcmDecode(AdpcmEncode(in));
    ours.resize(in.size());
    RecordProperty("snr_sox_db", std::to_string(theirs));
    RecordProperty("snr_ours_db", std::to_string(SnrDb(in, ours)));
    RecordProperty("sox_block_bytes", std::to_string(blockAlign));
    EXPECT_GE(SnrDb(in, ours), theirs - 1.0) << "sox " << theirs << " dB";
}
