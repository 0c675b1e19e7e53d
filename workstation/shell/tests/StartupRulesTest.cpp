/*
 * Checks the rules applied while the workstation starts: reading the command line, choosing the
 * time zone offset, default colours, the version number, starting the installer and registering
 * the local data source. Most are plain functions checked against tables of inputs and results.
 * The installer and data source tests work on real files below the folder named by QEB_ROOT, which
 * must be set beforehand. Tests that change TZ or ODBCINI restore or remove the variable
 * afterwards, because the environment is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>

#include "workstation/shell/StartupRules.h"

namespace olbem {
namespace {

TEST(CommandLineTest, SwitchesQuarnixAndValues) {
    struct Case {
        const char* line;
        bool quarnix;
        const char* server;
        const char* version;
        const char* fixedIp;
    };
    // Switches are recognised in either case, and the server's name is lowered while version and
    // address are kept as given. A blank or a tab ends a value, so "a\tb" gives "a". Each switch
    // is looked for in the whole line on its own: in "/s: abc /v:1" the server swallows the rest,
    // yet the version is still found as 1.
    const Case cases[] = {
        {"", false, "", "", ""},
        {"/s:Host.Example /v:6.51", false, "host.example", "6.51", ""},
        {"/S:HOST /FIP:10.0.0.1", false, "host", "", "10.0.0.1"},
        // A value that starts with a blank is the whole rest of the line.
        {"/s: abc /v:1", false, " abc /v:1", "1", ""},
        {"/s:a\tb", false, "a", "", ""},
        {"/Quarnix /s:x", true, "x", "", ""},
        {"/quarnix", false, "", "", ""},
        {"/QUARNIX", false, "", "", ""},
        {"/v:", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine cl = ParseCommandLine(c.line);
        EXPECT_EQ(cl.quarnix, c.quarnix);
        EXPECT_EQ(cl.server, c.server);
        EXPECT_EQ(cl.version, c.version);
        EXPECT_EQ(cl.fixedIp, c.fixedIp);
    }
}

TEST(CommandLineTest, ArgumentsJoinByBlanks) {
    // argv needs writable characters, so these are arrays and not literals. The program's name is
    // left out of the result, which makes a lone name an empty line.
    char a0[] = "olbem", a1[] = "/s:Host", a2[] = "/v:2";
    char* argv[] = {a0, a1, a2};
    EXPECT_EQ(JoinArguments(3, argv), "/s:Host /v:2");
    EXPECT_EQ(JoinArguments(1, argv), "");
}

// Sets TZ for one scope and puts the old value back.
class ScopedTz {
public:
    explicit ScopedTz(const char* tz) {
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer be valid after setenv.
        if (const char* old = std::getenv("TZ")) {
            m_had = true;
            m_old = old;
        }
        ::setenv("TZ", tz, 1);
        // Makes the C library read TZ again; without it, local time could still follow the former
        // zone.
        tzset();
    }
    ~ScopedTz() {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        tzset();
    }

private:
    // Tells an unset TZ from an empty one, since the two can mean different zones. The destructor
    // must remove the variable in the first case and not set it to an empty text.
    bool m_had = false;
    std::string m_old;
};

TEST(TimeZoneOffsetTest, SettingOrTheClockInForce) {
    struct Case {
        const char* tz; // POSIX form: the sign is west of GMT
        const char* setting;
        int expected;
    };
    // "<+03>-3" is three hours east and "<-0530>5:30" five and a half hours west. A setting that
    // starts with a number from 0 up wins over the clock, after skipped blanks and up to the first
    // other character: "12abc" gives 12. With "-1", "*" or an empty setting the clock decides, and
    // minus five and a half is cut towards zero to -5, not rounded to -6.
    const Case cases[] = {
        {"<+03>-3", "3", 3},       {"<+03>-3", " 3", 3},     {"<+03>-3", "-1", 3},
        {"<+03>-3", "*", 3},       {"<-0530>5:30", "3", 3},  {"<-0530>5:30", " 3", 3},
        {"<-0530>5:30", "-1", -5}, {"<-0530>5:30", "*", -5}, {"<-0530>5:30", "", -5},
        {"<+03>-3", "12abc", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " / '" + c.setting + "'");
        ScopedTz tz(c.tz);
        EXPECT_EQ(TimeZoneOffsetNow(c.setting), c.expected);
    }
    // Daylight time counts: two hours east in summer under a zone of one hour plus daylight.
    EXPECT_EQ(TimeZoneOffsetFrom("*", 7200), 2);
}

TEST(ColorDefaultsTest, ListAndCustomColours) {
    const auto list = DefaultListColors();
    // Whole arrays are compared, so the order of the colours is checked along with their values.
    EXPECT_EQ(list, (std::array<std::uint32_t, 5>{0xC0C0C0, 0x80FFFF, 0x808080, 0xC0C0C0, 0}));
    const std::array<std::uint32_t, 16> custom = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
        0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    EXPECT_EQ(DefaultCustomColors(), custom);
}

TEST(VersionNumberTest, FromTheFourParts) {
    // The parts act as decimal digits: 6 * 100 + 5 * 10 + 0 = 650, and a last part of 1 makes 651.
    // A missing fourth part counts as zero. These are the same numbers the installer's arguments
    // carry.
    EXPECT_EQ(VersionNumberOf("0.6.5.0"), 650);
    EXPECT_EQ(VersionNumberOf("0.6.5"), 650);
    EXPECT_EQ(VersionNumberOf("0.1.0.0"), 100);
    EXPECT_EQ(VersionNumberOf("0.6.5.1"), 651);
}

class InstallerTest : public ::testing::Test {
protected:
    // A program folder of the test's own: an installer another test left in a shared one
    // would change the arguments.
    void SetUp() override {
        std::string pattern =
            (std::filesystem::path(std::getenv("QEB_ROOT")) / "prog-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        // With an error code remove_all reports a failure without throwing, so a failed cleanup
        // does not fail the test. The path is still empty if SetUp could not make the folder.
        std::error_code ec;
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir, ec);
    }
    std::filesystem::path m_dir;
};

TEST_F(InstallerTest, ArgumentVectorWithAndWithoutTheInstaller) {
    // With no ondra file in the folder the choice falls on ondra-pkg, which is handed the package
    // itself. The blank in the path needs no quoting because every argument is its own element.
    EXPECT_EQ(InstallerArguments(m_dir, 650, 651, "/tmp/p q.pkg"),
              (std::vector<std::string>{(m_dir / "ondra-pkg").string(), "/fav", "/tmp/p q.pkg"}));
    // An empty file is enough: its presence alone switches the choice. This form passes the
    // running and the new version and no package path.
    std::ofstream(m_dir / "ondra") << "";
    EXPECT_EQ(InstallerArguments(m_dir, 650, 651, "/tmp/p q.pkg"),
              (std::vector<std::string>{(m_dir / "ondra").string(), "/a:", "/u:650", "/i:651"}));
}

TEST_F(InstallerTest, StartsDetachedWithoutAShell) {
    const auto out = m_dir / "args.txt";
    const auto script = m_dir / "record";
    // The script writes its arguments, one to a line, to a temporary name and then renames it. The
    // final name thus appears only with the complete content, and the wait below cannot read half
    // a file.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << out.string()
                          << ".tmp\"\nmv \"" << out.string() << ".tmp\" \"" << out.string()
                          << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // A shell would expand these.
    ASSERT_TRUE(StartDetached({script.string(), "a b", "$HOME", ";id"}));
    // The detached program gives nothing to wait on, so the test polls for its file, at most 500
    // times 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        struct timespec ts {
            0, 10'000'000
        };
        nanosleep(&ts, nullptr);
    }
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "a b\n$HOME\n;id\n");
    // A program that cannot be started must be reported to the caller and not lost in the detached
    // process. An empty argument list names no program and fails as well.
    EXPECT_FALSE(StartDetached({(m_dir / "missing").string()}));
    EXPECT_FALSE(StartDetached({}));
}

TEST(OdbcTest, AttributeBytesAndTheUserDataSource) {
    using namespace std::string_literals;
    // Entries are separated by null characters and the list ends with two. The s suffix keeps
    // them, where a plain literal would stop at the first. A path that already has its extension
    // keeps it in its own case, and one without gets ".mdb".
    EXPECT_EQ(OdbcAttributes("c:\\qeb\\QebLocal.mdb"),
              "DSN=zorvan\0UID=admin\0DBQ=c:\\qeb\\QebLocal.mdb\0\0"s);
    EXPECT_EQ(OdbcAttributes("c:\\qeb\\Local.MDB"),
              "DSN=zorvan\0UID=admin\0DBQ=c:\\qeb\\Local.MDB\0\0"s);
    EXPECT_EQ(OdbcAttributes("c:\\qeb\\Local"),
              "DSN=zorvan\0UID=admin\0DBQ=c:\\qeb\\Local.mdb\0\0"s);

    // ODBCINI redirects the registration to a file below the test root, so the user's own data
    // sources stay untouched.
    const auto ini = std::filesystem::path(std::getenv("QEB_ROOT")) / "odbc.ini";
    ::setenv("ODBCINI", ini.c_str(), 1);
    ASSERT_TRUE(RegisterLocalDataSource("c:\\qeb\\QebLocal.mdb", "/data/root/QebLocal.mdb"));
    ::unsetenv("ODBCINI");
    std::ifstream in(ini);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    EXPECT_NE(s.find("[zorvan]"), std::string::npos) << s;
    EXPECT_NE(s.find("SQLite3"), std::string::npos) << s;
    EXPECT_NE(s.find("UID"), std::string::npos) << s;
    EXPECT_NE(s.find("c:\\qeb\\QebLocal.mdb"), std::string::npos) << s;
    EXPECT_NE(s.find("/data/root/QebLocal.mdb"), std::string::npos) << s;
}

// Every start registers the same source: a file that already holds it is left as it is, one
// that differs in any entry (a value, one missing, one added by hand) is written again whole.
TEST(OdbcTest, TheSourceIsWrittenOnlyWhenItDiffers) {
    const auto ini = std::filesystem::path(std::getenv("QEB_ROOT")) / "odbc-again.ini";
    const std::string dbq = "c:\\qeb\\QebLocal.mdb";
    const std::string written = "[zorvan]\nDriver=SQLite3\nUID=admin\nDBQ=c:\\qeb\\QebLocal.mdb\n"
                                "Database=/data/root/QebLocal.mdb\n\n";
    auto text = [&] {
        std::ifstream in(ini);
        std::stringstream t;
        t << in.rdbuf();
        return t.str();
    };
    // The text to replace must be in the file: find would otherwise return npos, and replace would
    // throw.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string t = text();
        t.replace(t.find(from), from.size(), to);
        std::ofstream(ini, std::ios::trunc) << t;
    };
    // Each case registers the source once, applies change to the file as an edit by hand, then
    // registers again with resolved as the database's place. The first two cases edit nothing and
    // differ only in that place.
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* resolved;
        bool rewritten;
    } cases[] = {
        {"the same again", [] {}, "/data/root/QebLocal.mdb", false},
        {"another place", [] {}, "/data/other/QebLocal.mdb", true},
        {"a value changed", [&] { replace("UID=admin", "UID=guest"); }, "/data/root/QebLocal.mdb",
         true},
        {"an entry missing", [&] { replace("UID=admin\n", ""); }, "/data/root/QebLocal.mdb", true},
        {"an entry added", [&] { replace("UID=admin\n", "UID=admin\nTimeout=9\n"); },
         "/data/root/QebLocal.mdb", true},
    };
    ::setenv("ODBCINI", ini.c_str(), 1);
    for (const Case& c : cases) {
        // Removing the file gives each case the same fresh start, whatever the case before it
        // wrote.
        std::filesystem::remove(ini);
        ASSERT_TRUE(RegisterLocalDataSource(dbq, "/data/root/QebLocal.mdb")) << c.what;
        ASSERT_EQ(text(), written) << c.what;
        c.change();
        const std::string before = text();
        // The file's time is set back an hour so that a rewrite shows as a changed time, even if
        // it happens at once or produces the same text.
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::filesystem::last_write_time(ini, old);
        EXPECT_TRUE(RegisterLocalDataSource(dbq, c.resolved)) << c.what;
        EXPECT_EQ(std::filesystem::last_write_time(ini) != old, c.rewritten) << c.what;
        std::string expected = written;
        const std::string place = "/data/root/QebLocal.mdb";
        // Only the Database line holds this place, as DBQ keeps the other spelling of the path.
        // The replacement therefore gives the complete file a rewrite should produce, with entries
        // changed or added by hand gone.
        expected.replace(expected.find(place), place.size(), c.resolved);
        EXPECT_EQ(text(), c.rewritten ? expected : before) << c.what;
    }
    ::unsetenv("ODBCINI");
}

} // namespace
} // namespace olbem
