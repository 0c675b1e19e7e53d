#include "platform/core/FileReplace.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/tests/TempFolderTest.h"

namespace {

namespace fs = std::filesystem;
using platform::ReadWholeFile;
using platform::ReplaceFile;

class FileReplaceTest : public qebtest::TempFolderTest {
protected:
    FileReplaceTest() : TempFolderTest("qeb-replace-") {}
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every name in the folder, to see that no temporary stays.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_base))
            names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(FileReplaceTest, WritesNewAndReplacesOldContents) {
    const fs::path file = m_base / "a.sav";
    const std::vector<std::uint8_t> first = {'o', 'l', 'd', 0, 'x', 'y'};
    ASSERT_TRUE(ReplaceFile(file, first));
    EXPECT_EQ(Read(file), std::string("old\0xy", 6)); // NULs kept, binary
    const std::vector<std::uint8_t> second = {'n'};
    ASSERT_TRUE(ReplaceFile(file, second));
    EXPECT_EQ(Read(file), "n"); // shorter: nothing of the old tail stays
    ASSERT_TRUE(ReplaceFile(file, {}));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(Names(), std::vector<std::string>{"a.sav"});
}

TEST_F(FileReplaceTest, FailureLeavesTheTargetAndNoTemporary) {
    const std::vector<std::uint8_t> bytes = {'x'};
    EXPECT_FALSE(ReplaceFile(m_base / "missing" / "a.sav", bytes)); // no such folder
    EXPECT_TRUE(Names().empty());

    // A non-empty folder cannot be renamed over: the write succeeds, the rename fails.
    const fs::path busy = m_base / "busy";
    fs::create_directories(busy / "inside");
    EXPECT_FALSE(ReplaceFile(busy, bytes));
    EXPECT_TRUE(fs::is_directory(busy / "inside"));
    EXPECT_EQ(Names(), std::vector<std::string>{"busy"});
}

// A name the temporary might take, left as a link to a file elsewhere: the save neither
// writes through it nor renames it into place.
TEST_F(FileReplaceTest, PlantedTemporaryLinkIsNotFollowed) {
    const fs::path outsideDir = m_base.string() + "-outside";
    fs::create_directories(outsideDir);
    const fs::path outside = outsideDir / "target.txt";
    { std::ofstream(outside) << "precious"; }
    const fs::path file = m_base / "_Main.thm";
    fs::create_symlink(outside, file.string() + ".new");
    const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
    EXPECT_TRUE(ReplaceFile(file, bytes));
    EXPECT_TRUE(ReplaceFile(file, bytes)); // and over an existing file
    EXPECT_EQ(Read(outside), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(Names().size(), 2u); // the file and the planted link, no temporary of ours
    fs::remove_all(outsideDir);
}

TEST_F(FileReplaceTest, KeepsTheReplacedFilesPermissions) {
    auto modeOf = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        return st.st_mode & 07777;
    };
    const std::vector<std::uint8_t> bytes = {'x'};
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const fs::path file = m_base / "a.sav";
    ASSERT_TRUE(ReplaceFile(file, bytes));
    EXPECT_EQ(modeOf(file), 0666u & ~mask); // new: as any file the program creates
    for (mode_t mode : {0640u, 0600u, 0444u}) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_TRUE(ReplaceFile(file, bytes));
        EXPECT_EQ(modeOf(file), mode);
    }
    ASSERT_TRUE(platform::ReplaceFileWithMode(file, bytes, 0600));
    EXPECT_EQ(modeOf(file), 0600u);
    ASSERT_TRUE(platform::ReplaceFileWithMode(m_base / "b.keys", bytes, 0600));
    EXPECT_EQ(modeOf(m_base / "b.keys"), 0600u);
}

// A file written in pieces: it appears whole or not at all, a link planted under its name is
// replaced rather than written through, and a dropped writer leaves the old file alone.
TEST_F(FileReplaceTest, AFileWrittenInPiecesAppearsOnlyWhenWhole) {
    const fs::path outside = m_base.string() + "-outside.txt";
    { std::ofstream(outside) << "precious"; }
    const fs::path file = m_base / "Zorvan651.msi";
    fs::create_symlink(outside, file);
    const std::vector<std::uint8_t> a = {'a', 'b'}, b = {'c'};
    {
        platform::FileReplacement w(file);
        ASSERT_TRUE(w.Open());
        ASSERT_TRUE(w.Write(a));
        ASSERT_TRUE(w.Restart()); // the sender starts again
        ASSERT_TRUE(w.Write(b));
        ASSERT_TRUE(w.Write(a));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file))) << "nothing shows before the end";
        ASSERT_TRUE(w.Commit());
    }
    EXPECT_EQ(Read(outside), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(Read(file), "cab");
    {
        platform::FileReplacement dropped(file);
        ASSERT_TRUE(dropped.Open());
        ASSERT_TRUE(dropped.Write(b));
    }
    EXPECT_EQ(Read(file), "cab");
    EXPECT_EQ(Names(), std::vector<std::string>{"Zorvan651.msi"});
    platform::FileReplacement nowhere(m_base / "missing" / "x");
    EXPECT_FALSE(nowhere.Open());
    EXPECT_FALSE(nowhere.Commit());
    fs::remove(outside);
}

TEST_F(FileReplaceTest, TheNextSaveRemovesWhatStoppedSavesLeftAndNothingElse) {
    const fs::path file = m_base / "a.sav";
    auto plant = [&](const std::string& name) {
        std::ofstream(m_base / name) << "half";
        return m_base / name;
    };
    plant("a.sav.new-0badf00d");
    plant("a.sav.new-12345678");
    plant("a.sav.new-xyz");      // not a name we make
    plant("b.sav.new-0badf00d"); // another file's
    const fs::path live = plant("a.sav.new-cafe0001");
    fs::create_symlink(m_base / "b.sav.new-0badf00d", m_base / "a.sav.new-aaaaaaaa");
    // A save under way elsewhere holds its temporary locked.
    const int fd = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
    ASSERT_TRUE(ReplaceFile(file, bytes));
    ::close(fd);
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.sav", "a.sav.new-aaaaaaaa", "a.sav.new-cafe0001",
                                               "a.sav.new-xyz", "b.sav.new-0badf00d"}));
    EXPECT_EQ(Read(file), "new");
}

TEST_F(FileReplaceTest, ReadsAWholeFileOrSaysWhichCannotBeOpened) {
    const fs::path file = m_base / "a.rsc";
    const std::vector<std::uint8_t> bytes = {'a', 0, '\r', '\n', 'b'};
    ASSERT_TRUE(ReplaceFile(file, bytes));
    std::string error = "untouched";
    EXPECT_EQ(ReadWholeFile(file, &error), std::string("a\0\r\nb", 5)); // binary, NULs kept
    EXPECT_EQ(error, "untouched");
    ASSERT_TRUE(ReplaceFile(file, {}));
    EXPECT_EQ(ReadWholeFile(file, nullptr), "");

    const fs::path missing = m_base / "missing.rsc";
    EXPECT_EQ(ReadWholeFile(missing, &error), std::nullopt);
    EXPECT_EQ(error, "cannot open " + missing.string());
    EXPECT_EQ(ReadWholeFile(missing, nullptr), std::nullopt);
}

} // namespace
