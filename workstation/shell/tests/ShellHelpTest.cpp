// Shortcuts as .desktop files: found by name or by program, given an icon only when it
// differs, the rest of the file kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "workstation/shell/ShellHelp.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so comparisons are byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the caller goes on. An existing file is replaced.
void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class ShellHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep parallel runs and neighbouring tests apart. A
        // leftover folder from an earlier process with the same id is removed first.
        m_dir = fs::temp_directory_path() /
                ("shellhelp-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "Desktop");
        // Two launchers and a file that is no shortcut.
        Write(m_dir / "Desktop" / "a-trader.desktop",
              "[Desktop Entry]\nType=Application\nName=Zorvan Internet\nName[ar]=زورفان\n"
              "Exec=\"/opt/zorvani/bin/olbem\" --profile x\nIcon=/opt/zorvani/old.png\n"
              "\n[Desktop Action New]\nName=New\nIcon=other\n");
        // This launcher has no Icon line on purpose: the icon test uses it to see one being added.
        Write(m_dir / "Desktop" / "b-editor.desktop",
              "[Desktop Entry]\nName=Editor\nExec=/usr/bin/editor %F\n");
        // Its content would match a search for the first launcher's name, so only the file
        // extension keeps it out of the results.
        Write(m_dir / "Desktop" / "notes.txt", "[Desktop Entry]\nName=Zorvan Internet\n");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path Desktop() const { return m_dir / "Desktop"; }
    fs::path m_dir;
};

TEST_F(ShellHelpTest, FindsByNameInAnyCaseAndByTarget) {
    struct Case {
        bool byName;
        const char* text;
        // A bare program name is compared with the last part of the target in any case, so "OLBEM"
        // finds /opt/zorvani/bin/olbem. Text with a slash must equal the whole target, so
        // "bin/editor" does not find /usr/bin/editor.
        const char* file; // "" for none
    } const cases[] = {
        {true, "zorvan INTERNET", "a-trader.desktop"},
        {true, "Zorvan", ""},
        {true, "New", ""}, // an action's name is not the shortcut's
        {false, "OLBEM", "a-trader.desktop"},
        {false, "/opt/zorvani/bin/olbem", "a-trader.desktop"},
        {false, "/usr/bin/olbem", ""},
        {false, "editor", "b-editor.desktop"},
        {false, "bin/editor", ""}, // a path must be the whole target
    };
    for (const Case& c : cases) {
        auto link = c.byName ? ShellHelp::FindLinkByName(c.text, Desktop())
                             : ShellHelp::FindLinkByTarget(c.text, Desktop());
        if (std::string(c.file).empty()) {
            EXPECT_FALSE(link) << c.text;
            continue;
        }
        ASSERT_TRUE(link) << c.text;
        EXPECT_EQ(link->file.filename(), c.file) << c.text;
    }
    auto link = ShellHelp::FindLinkByName("Zorvan Internet", Desktop());
    ASSERT_TRUE(link);
    // The target is the program alone: the quotes around it and the arguments after it in the Exec
    // line are gone.
    EXPECT_EQ(link->target, "/opt/zorvani/bin/olbem");
    EXPECT_EQ(link->icon, "/opt/zorvani/old.png");
}

TEST_F(ShellHelpTest, TheIconChangesOnlyWhenItDiffers) {
    ShellHelp help;
    const fs::path file = Desktop() / "a-trader.desktop";
    // A freshly written file normally has no execute bit. It is set here so the check further down
    // can tell that the update carries the permissions over.
    fs::permissions(file, fs::perms::owner_all);
    // The result is false although the icon is replaced, as the next check shows, so it must not
    // be read as "nothing changed".
    EXPECT_FALSE(help.UpdateShortcutIn(Desktop(), "ZORVAN internet", "/tmp/DefIcon.ico", true));
    // The whole text is compared because only the Icon line of the main entry may change. The
    // action's own "Icon=other" has to stay.
    EXPECT_EQ(Read(file),
              "[Desktop Entry]\nType=Application\nName=Zorvan Internet\nName[ar]=زورفان\n"
              "Exec=\"/opt/zorvani/bin/olbem\" --profile x\nIcon=/tmp/DefIcon.ico\n"
              "\n[Desktop Action New]\nName=New\nIcon=other\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // The same icon in another case: the file is not written again.
    const auto written = fs::last_write_time(file);
    // The time is moved back an hour so that a rewrite would show even on a file system with
    // coarse time stamps.
    fs::last_write_time(file, written - std::chrono::hours(1));
    const auto before = fs::last_write_time(file);
    help.UpdateShortcutIn(Desktop(), "Zorvan Internet", "/TMP/deficon.ICO", true);
    EXPECT_EQ(fs::last_write_time(file), before);
    // A shortcut without an icon line gets one in its entry.
    help.UpdateShortcutIn(Desktop(), "editor", "/tmp/DefIcon.ico", false);
    EXPECT_EQ(Read(Desktop() / "b-editor.desktop"),
              "[Desktop Entry]\nName=Editor\nExec=/usr/bin/editor %F\nIcon=/tmp/DefIcon.ico\n");
    // Nothing found: nothing written, no stray file.
    help.UpdateShortcutIn(Desktop(), "Nobody", "/tmp/DefIcon.ico", true);
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(Desktop()))
        ++files;
    // The three are the two launchers and notes.txt; a temporary file left over by any of the
    // updates would make it four.
    EXPECT_EQ(files, 3);
}

TEST_F(ShellHelpTest, TheIconIsNeverWrittenThroughAPlantedLink) {
    const fs::path outside = m_dir / "outside.txt";
    Write(outside, "precious");
    // The link occupies the shortcut's name with ".new" added. Writing through it would overwrite
    // outside.txt, so the test wants that file unchanged and the shortcut updated all the same.
    fs::create_symlink(outside, Desktop() / "a-trader.desktop.new");
    ShellHelp help;
    help.UpdateShortcutIn(Desktop(), "Zorvan Internet", "/tmp/DefIcon.ico", true);
    EXPECT_EQ(Read(outside), "precious");
    EXPECT_NE(Read(Desktop() / "a-trader.desktop").find("Icon=/tmp/DefIcon.ico\n"),
              std::string::npos);
}

TEST_F(ShellHelpTest, FoldersFollowTheDesktopsSettings) {
    const std::string home = m_dir.string();
    const char* oldHome = std::getenv("HOME");
    // The text is copied at once because a later setenv may invalidate the pointer that getenv
    // returned.
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
    // Without a user-dirs.dirs file the desktop is the Desktop folder under HOME. Number 0 asks
    // for the desktop and 11 for the applications folder, while 5 has no folder here and gives an
    // empty path.
    EXPECT_EQ(ShellHelp::FolderPath(0), m_dir / "Desktop");
    EXPECT_EQ(ShellHelp::FolderPath(11), m_dir / ".local/share/applications");
    EXPECT_EQ(ShellHelp::FolderPath(5), fs::path());
    fs::create_directories(m_dir / ".config");
    Write(m_dir / ".config" / "user-dirs.dirs",
          "# set by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    // The same call now answers differently within one process, so the file is read after the
    // first answer was given, and $HOME in it is expanded.
    EXPECT_EQ(ShellHelp::FolderPath(0), m_dir / "Schreibtisch");
    ::setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    EXPECT_EQ(ShellHelp::FolderPath(11), m_dir / "data/applications");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
}

} // namespace
} // namespace olbem
