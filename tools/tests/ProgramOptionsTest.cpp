// The programs of the tree as a user starts them from a shell: --help, --version and an
// option they do not know, each answered without a file written; and the seed tool, which
// writes a new data root's missing files once and never replaces what is there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/PathMap.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/ViewFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program with HOME and QEB_ROOT pointing into `sandbox`, so that any file it
// writes by default lands there.
Outcome Start(const fs::path& sandbox, const std::vector<std::string>& args) {
    const fs::path out = sandbox.parent_path() / (sandbox.filename().string() + ".out");
    const fs::path err = sandbox.parent_path() / (sandbox.filename().string() + ".err");
    std::vector<std::string> env = {
        "HOME=" + (sandbox / "home").string(), "QEB_ROOT=" + (sandbox / "root").string(),
        "XDG_RUNTIME_DIR=" + (sandbox / "run").string(), "QT_QPA_PLATFORM=offscreen"};
    if (const char* path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.code = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&files);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

// Every file below the folder, relative.
std::vector<std::string> FilesUnder(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::exists(dir, ec))
        return names;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        names.push_back(fs::relative(e.path(), dir).string());
    return names;
}

class ProgramOptions : public ::testing::Test {
protected:
    void SetUp() override {
        m_sandbox = platform::PathMap::Root() /
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_sandbox / "home");
        fs::create_directories(m_sandbox / "run");
    }
    fs::path m_sandbox;
};

TEST_F(ProgramOptions, EveryProgramAnswersHelpAndVersionAndRefusesUnknownOptionsWritingNothing) {
    const struct {
        const char* path;
        const char* name;
        const char* option; // one of its own, with a value
    } programs[] = {{QEB_SEED_TOOL, "olbem-seed-root", "--root"},
                    {QEB_PALETTE_TOOL, "olbem-default-palette", "--root"},
                    {QEB_PROGRAM, "olbem", "--root"},
                    {QEB_DDE_TOOL, "olbem-dde", "--service"},
                    {QEB_MARKET_TOOL, "loopback-market", "--port"}};
    for (const auto& p : programs) {
        SCOPED_TRACE(p.name);
        Outcome help = Start(m_sandbox, {p.path, "--help"});
        EXPECT_EQ(help.code, 0) << help.err;
        EXPECT_NE(help.out.find("usage: " + std::string(p.name)), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos);

        Outcome version = Start(m_sandbox, {p.path, "--version"});
        EXPECT_EQ(version.code, 0) << version.err;
        EXPECT_EQ(version.out, std::string(p.name) + " " + QEB_VERSION + "\n");

        // After an option of its own, too: the answer comes before anything is done.
        Outcome late =
            Start(m_sandbox, {p.path, p.option, (m_sandbox / "root").string(), "--help"});
        EXPECT_EQ(late.code, 0) << late.err;

        Outcome bogus = Start(m_sandbox, {p.path, "--bogus"});
        EXPECT_EQ(bogus.code, 2);
        EXPECT_NE(bogus.err.find("unknown option --bogus"), std::string::npos) << bogus.err;
        EXPECT_EQ(bogus.out, "");

        EXPECT_FALSE(fs::exists(m_sandbox / "root"));
        EXPECT_EQ(FilesUnder(m_sandbox / "home"), std::vector<std::string>{});
    }
    // A second path for the palette is refused rather than taken over the first.
    Outcome two = Start(m_sandbox, {QEB_PALETTE_TOOL, "a.thm", "b.thm"});
    EXPECT_EQ(two.code, 2);
    EXPECT_FALSE(fs::exists(m_sandbox / "root"));
}

// The workstation lists what its parts wire and ends: every slot, those nothing fills among
// them each with its reason, and no file written.
TEST_F(ProgramOptions, WorkstationListsItsServicesAndEnds) {
    const Outcome list = Start(m_sandbox, {QEB_PROGRAM, "--list-services"});
    EXPECT_EQ(list.code, 0) << list.err;
    for (const char* line : {"application  disclaimer           set          COlbemApp\n",
                             "unset        nothing: ", "grid window  upload"})
        EXPECT_NE(list.out.find(line), std::string::npos) << line << "\n" << list.out;
    EXPECT_EQ(list.out.find("nothing\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(" slots: "), std::string::npos) << list.out;
    for (const char* dir : {"root", "home"}) {
        std::error_code ec;
        if (fs::exists(m_sandbox / dir, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(m_sandbox / dir, ec))
                EXPECT_FALSE(e.is_regular_file()) << e.path();
        }
    }
}

TEST_F(ProgramOptions, TheSeedToolWritesEachMissingFileOnceAndKeepsWhatIsThere) {
    const fs::path root = m_sandbox / "root";
    Outcome first = Start(m_sandbox, {QEB_SEED_TOOL});
    ASSERT_EQ(first.code, 0) << first.err;
    for (const std::string& name : seed::SeedRootFiles())
        EXPECT_TRUE(fs::exists(root / name)) << name;
    EXPECT_TRUE(fs::exists(root / "qeblocal.udl"));
    EXPECT_EQ(fs::file_size(root / "ZorvColors.clr"), 128u);
    // The help pages beside the program, both languages and the map.
    for (const char* page : {"Contents.htm", "ar/Contents.htm", "Clubs Main View.htm",
                             "ar/Clubs Main View.htm", "help.map"})
        EXPECT_TRUE(fs::is_regular_file(root / "zorvani600" / page)) << page;

    // The files read back as the program reads them.
    olbem::ColumnLibrary library;
    EXPECT_GE(olbem::LoadColumnLibrary(root / olbem::kColumnLibraryFile, library), 11);
    EXPECT_TRUE(library.count(olbem::ColumnLibraryKey("SymbolMarketStats", "LastTradePrice")));
    const std::string layout = ReadAll(root / "Symbol Trades.sav");
    olbem::ViewDefinition trades;
    std::string error;
    ASSERT_EQ(olbem::LoadViewFile({layout.begin(), layout.end()}, {}, trades, &error), 1) << error;
    EXPECT_EQ(trades.table, "SymbolTrade");
    EXPECT_EQ(ReadAll(root / "Main Market.lst").find("EGS48031C016"), std::string::npos);
    EXPECT_NE(ReadAll(root / "Over the Counter.lst").find("EGS48031C016"), std::string::npos);

    // A user's own files stay; a missing one comes back alone.
    { std::ofstream(root / "DEFAULT.STO", std::ios::binary) << "mine"; }
    { std::ofstream(root / "zorvani600" / "Contents.htm", std::ios::binary) << "mine"; }
    fs::remove(root / "ZorvColors.clr");
    Outcome again = Start(m_sandbox, {QEB_SEED_TOOL});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(ReadAll(root / "DEFAULT.STO"), "mine");
    EXPECT_EQ(ReadAll(root / "zorvani600" / "Contents.htm"), "mine");
    EXPECT_EQ(again.out, "wrote " + (root / "ZorvColors.clr").string() + "\n");
    Outcome nothing = Start(m_sandbox, {QEB_SEED_TOOL});
    EXPECT_NE(nothing.out.find("left as it is"), std::string::npos) << nothing.out;

    // --force writes the seed's own again.
    Outcome forced = Start(m_sandbox, {QEB_SEED_TOOL, "--force"});
    ASSERT_EQ(forced.code, 0) << forced.err;
    EXPECT_NE(ReadAll(root / "DEFAULT.STO"), "mine");
}

} // namespace
