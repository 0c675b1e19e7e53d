// The main of every test program. Each test process gets a data root of its own below the
// folder QEB_ROOT names (or the build's test-roots folder): tests run side by side as
// separate processes, and a key store or file that two of them share makes one see the other's
// writes. The runtime folder (XDG_RUNTIME_DIR) is the process's own too: the DDE services of
// started applications live there, and a client takes the first server that answers, so one
// shared with other tests or a running workstation hands a test someone else's data. So is
// the temporary folder (TMPDIR): a file a test names there cannot meet another process's.
// Both sit in the starting temporary folder (a socket's address has room for about 100
// characters) under names made for this process. All are removed when the process ends,
// but for the temporary folder after a failure: the pictures tests leave there are kept for
// a look. Children inherit them. A window test's application ends before main returns.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

// Defined by the window tests' support library, in the programs that link it.
namespace platform::gui {
[[gnu::weak]] void EndApplication();
}

namespace {

std::string MakeUnique(const std::filesystem::path& dir, const char* prefix) {
    std::string pattern = (dir / (std::string(prefix) + "XXXXXX")).string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// As the program's main does: as root the browser engine starts only without its sandbox and
// GPU process, so the browser tests pass under a plain ctest too.
void AllowBrowserAsRoot() {
    if (::geteuid() != 0)
        return;
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags == nullptr || std::strstr(flags, "--disable-gpu") == nullptr) {
        const std::string joined =
            std::string(flags ? flags : "") + (flags && *flags ? " " : "") + "--disable-gpu";
        ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", joined.c_str(), 1);
    }
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* base = std::getenv("QEB_ROOT");
    const fs::path dir =
        (base != nullptr && *base != '\0') ? fs::path(base) : fs::path(QEB_TEST_ROOT_BASE);
    fs::create_directories(dir, ec);
    // Points and blanks in the root's own name: every path a test builds holds both, as a
    // clone's or a user's folder may (~/.local/share/qeb).
    const std::string root = MakeUnique(dir, "run 1.d-");
    if (!root.empty())
        ::setenv("QEB_ROOT", root.c_str(), 1);
    const char* tmp = std::getenv("TMPDIR");
    const fs::path tmpDir = (tmp != nullptr && tmp[0] == '/') ? fs::path(tmp) : fs::path("/tmp");
    const std::string runtime = MakeUnique(tmpDir, "qeb-rt-"); // mkdtemp makes it 0700
    if (runtime.empty()) {
        std::fprintf(stderr, "no private runtime folder in %s\n", tmpDir.c_str());
        return 2;
    }
    const std::string temporary = MakeUnique(tmpDir, "qeb-tmp-");
    if (temporary.empty()) {
        std::fprintf(stderr, "no private temporary folder in %s\n", tmpDir.c_str());
        fs::remove_all(runtime, ec);
        return 2;
    }
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    AllowBrowserAsRoot();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (platform::gui::EndApplication)
        platform::gui::EndApplication();
    if (!root.empty())
        fs::remove_all(root, ec);
    fs::remove_all(runtime, ec);
    if (result == 0 || fs::is_empty(temporary, ec))
        fs::remove_all(temporary, ec);
    else
        std::fprintf(stderr, "the test files are kept in %s\n", temporary.c_str());
    return result;
}
