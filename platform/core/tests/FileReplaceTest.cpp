#include "platform/core/FileReplace.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::ReplaceFile;

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/qeb-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Every name in the folder, to see that no temporary stays.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        return names;
    }
    fs::path m_dir;
};

TEST_F(FileReplaceTest, WritesNewAndReplacesOldContents) {
    const fs::path file = m_dir / "a.sav";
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
    EXPECT_FALSE(ReplaceFile(m_dir / "missing" / "a.sav", bytes)); // no such folder
    EXPECT_TRUE(Names().empty());

    // A non-empty folder cannot be renamed over: the write succeeds, the rename fails.
    const fs::path busy = m_dir / "busy";
    fs::create_directories(busy / "inside");
    EXPECT_FALSE(ReplaceFile(busy, bytes));
    EXPECT_TRUE(fs::is_directory(busy / "inside"));
    EXPECT_EQ(Names(), std::vector<std::string>{"busy"});
}

} // namespace
