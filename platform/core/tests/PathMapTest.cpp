#include "platform/core/PathMap.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/tests/TempFolderTest.h"

namespace {

namespace fs = std::filesystem;
using platform::PathMap;
using Origin = platform::PathMap::Origin;

class PathMapTest : public qebtest::TempFolderTest {
protected:
    PathMapTest() : TempFolderTest("qeb-pathmap-") {}
    void SetUp() override {
        TempFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        m_root = m_base / "Qeb";
        fs::create_directories(m_root / "Data");
        for (const char* f :
             {"config.con", "Data/Quotes.txt", "Multi.txt", "MULTI.txt", "\xC5\x93uvre.txt"})
            std::ofstream(m_root / f) << "x";
        PathMap::SetRoot(m_root);
    }
    fs::path m_root;
};

TEST_F(PathMapTest, ResolvesLogicalNames) {
    using namespace std::literals;
    struct Case {
        std::string_view logical;
        Origin origin;
        std::optional<std::string> underRoot; // expected, relative to the root; none: refused
    };
    const Case cases[] = {
        {"c:\\qeb\\Config.con", Origin::Outside, "config.con"}, // case-blind match
        {"C:\\QEB\\CONFIG.CON", Origin::Own, "config.con"},
        {"c:\\Qeb\\data\\quotes.TXT", Origin::Own, "Data/Quotes.txt"},
        {"Config.con", Origin::Outside, "config.con"}, // relative: in the root
        {"c:/qeb//Data/./quotes.txt", Origin::Own, "Data/Quotes.txt"},
        {"c:\\qeb", Origin::Own, ""},
        {"c:\\qeb\\", Origin::Outside, ""},
        {"", Origin::Own, ""},
        {"c:\\qeb\\data\\New File.TXT", Origin::Own, "Data/New File.TXT"}, // new: as spelled
        {"c:\\qeb\\NewDir\\Sub\\f.sav", Origin::Own, "NewDir/Sub/f.sav"},
        {"Multi.txt", Origin::Own, "Multi.txt"},                 // exact match first
        {"multi.TXT", Origin::Own, "MULTI.txt"},                 // else first in byte order
        {"\xC5\x92UVRE.TXT", Origin::Own, "\xC5\x93uvre.txt"},   // the page's one case pair
        {"data\\..\\config.con", Origin::Outside, "config.con"}, // stays inside
        {"..\\..\\etc\\passwd", Origin::Outside, std::nullopt},  // leaves the root
        {"data\\..\\..\\x", Origin::Outside, std::nullopt},
        {"c:\\qeb\\..\\Qeb_ms", Origin::Outside, std::nullopt},
        {"c:\\Qeb_ms\\a.txt", Origin::Outside, std::nullopt}, // another folder of c:
        {"d:\\x", Origin::Outside, std::nullopt},
        {"/etc/passwd", Origin::Outside, std::nullopt},
        {"\\etc\\passwd", Origin::Outside, std::nullopt},
        {"c:\\qeb\\a\0b"sv, Origin::Own, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.logical));
        auto got = PathMap::Resolve(c.logical, c.origin);
        if (!c.underRoot) {
            EXPECT_FALSE(got.has_value()) << *got;
            continue;
        }
        ASSERT_TRUE(got.has_value());
        fs::path expected = c.underRoot->empty() ? m_root : m_root / *c.underRoot;
        EXPECT_EQ(*got, expected);
    }
}

// Drive paths of our own that are not under the root map beside it.
TEST_F(PathMapTest, OwnDrivePathsMapBesideTheRoot) {
    struct Case {
        const char* logical;
        const char* besideRoot;
    };
    const Case cases[] = {
        {"c:\\Qeb_ms\\a.txt", "Qeb_ms/a.txt"}, // "c:\Qeb" only at a component boundary
        {"c:\\qebx", "qebx"},
        {"d:\\Other\\x", "Other/x"},
        {"c:\\qeb\\..\\Qeb_ms", "Qeb_ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logical);
        EXPECT_EQ(PathMap::Resolve(c.logical), m_base / c.besideRoot);
        EXPECT_FALSE(PathMap::IsUnderRoot(c.logical));
    }
    EXPECT_EQ(PathMap::Resolve("/etc/passwd", Origin::Own), fs::path("/etc/passwd"));
}

// A host path is taken as spelled; a logical name is matched as Resolve matches it.
TEST_F(PathMapTest, HostPathsStandAsTheyAre) {
    const std::string host = (m_root / "CONFIG.CON").string();
    EXPECT_EQ(PathMap::ResolveOrHost(host), fs::path(host));
    EXPECT_EQ(PathMap::Resolve(host), m_root / "config.con");
    EXPECT_EQ(PathMap::ResolveOrHost("c:\\qeb\\CONFIG.CON"), m_root / "config.con");
    EXPECT_EQ(PathMap::ResolveOrHost("data\\quotes.txt"), m_root / "Data" / "Quotes.txt");
    EXPECT_EQ(PathMap::ResolveOrHost(std::string("a\0b", 3)), std::nullopt);
}

// Links planted inside the root: a name from outside that reaches through one to a place
// outside the root is refused however it is spelled; a link that stays inside is fine, and
// our own names follow links as the system does.
TEST_F(PathMapTest, NameFromOutsideMayNotLeaveThroughALink) {
    fs::create_directories(m_base / "elsewhere");
    std::ofstream(m_base / "elsewhere" / "secret.txt") << "x";
    fs::create_directory_symlink(m_base / "elsewhere", m_root / "Out");
    fs::create_symlink(m_base / "elsewhere" / "secret.txt", m_root / "Secret.txt");
    fs::create_symlink(m_base / "elsewhere" / "new.txt", m_root / "Dangling.txt");
    fs::create_directory_symlink("../..", m_root / "Data" / "Up");
    fs::create_directory_symlink("Data", m_root / "Alias");
    struct Case {
        const char* logical;
        bool fromOutside; // accepted from outside
    };
    const Case cases[] = {
        {"Out\\secret.txt", false},
        {"c:\\qeb\\OUT\\Secret.TXT", false}, // matched without regard to case
        {"Out\\sub\\new.sav", false},        // not there yet: where it would be created
        {"Out", false},
        {"secret.txt", false},
        {"Dangling.txt", false}, // writing it would create the file outside
        {"data\\up\\elsewhere\\secret.txt", false},
        {"Out\\..\\config.con", true}, // the spelling's ".." stays in the root
        {"Alias\\Quotes.txt", true},
        {"Alias\\New.sav", true},
        {"Data\\Up\\..\\config.con", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logical);
        EXPECT_EQ(PathMap::Resolve(c.logical, Origin::Outside).has_value(), c.fromOutside);
        EXPECT_EQ(PathMap::IsUnderRoot(c.logical), c.fromOutside);
        EXPECT_TRUE(PathMap::Resolve(c.logical, Origin::Own).has_value());
    }
    EXPECT_EQ(PathMap::Resolve("out\\secret.txt", Origin::Own), m_root / "Out" / "secret.txt");

    // A root reached through a link of its own is still the root.
    fs::create_directory_symlink(m_root, m_base / "RootLink");
    PathMap::SetRoot(m_base / "RootLink");
    EXPECT_EQ(PathMap::Resolve("config.con", Origin::Outside), m_base / "RootLink" / "config.con");
    EXPECT_FALSE(PathMap::Resolve("Out\\secret.txt", Origin::Outside));
}

TEST_F(PathMapTest, IsUnderRoot) {
    for (const char* yes : {"c:\\qeb\\x.sav", "C:\\QEB", "x.sav", "a\\..\\b", "c:\\qeb\\a\\..\\b"})
        EXPECT_TRUE(PathMap::IsUnderRoot(yes)) << yes;
    for (const char* no : {"..\\x", "c:\\qeb\\..\\x", "c:\\Qeb_ms", "d:\\qeb\\x", "/tmp/x"})
        EXPECT_FALSE(PathMap::IsUnderRoot(no)) << no;
}

TEST_F(PathMapTest, IsOneFileName) {
    for (const char* yes : {"x.sav", "Zorv.Q1: report.sav", "...x", ".hidden"})
        EXPECT_TRUE(PathMap::IsOneFileName(yes)) << yes;
    for (const char* no : {"", ".", "..", "..\\x.sav", "../x.sav", "a/b", "/x", "c:x.sav", "d:\\x"})
        EXPECT_FALSE(PathMap::IsOneFileName(no)) << no;
}

TEST_F(PathMapTest, RootFromArgumentsOrEnvironment) {
    const std::string chosen = (m_base / "fromargs").string();
    std::string a0 = "prog", a1 = "--root", a3 = "-x";
    std::vector<char*> argv = {a0.data(), a1.data(), const_cast<char*>(chosen.c_str()), a3.data(),
                               nullptr};
    int argc = 4;
    PathMap::InitFromArgs(argc, argv.data());
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "-x");
    EXPECT_EQ(argv[2], nullptr);
    EXPECT_EQ(PathMap::Root(), fs::path(chosen));
    EXPECT_TRUE(fs::is_directory(chosen)); // created

    const std::string env = (m_base / "fromenv").string();
    const char* old = std::getenv("QEB_ROOT");
    std::string saved = old ? old : "";
    ::setenv("QEB_ROOT", env.c_str(), 1);
    std::vector<char*> plain = {a0.data(), nullptr};
    argc = 1;
    PathMap::InitFromArgs(argc, plain.data());
    EXPECT_EQ(PathMap::Root(), fs::path(env));
    EXPECT_TRUE(fs::is_directory(env));
    if (old)
        ::setenv("QEB_ROOT", saved.c_str(), 1);
    else
        ::unsetenv("QEB_ROOT");
}

} // namespace
