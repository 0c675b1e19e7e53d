// The main of every test program. Each test process gets a data root of its own below the
// folder QEB_ROOT names (or the build's test-roots folder): tests run side by side as
// separate processes, and a key store or file that two of them share makes one see the other's
// writes. The root is removed when the process ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* base = std::getenv("QEB_ROOT");
    const fs::path dir = (base != nullptr && *base != '\0') ? fs::path(base) : fs::path(QEB_TEST_ROOT_BASE);
    fs::create_directories(dir, ec);
    std::string pattern = (dir / "run-XXXXXX").string();
    std::string root;
    if (::mkdtemp(pattern.data()) != nullptr) {
        root = pattern;
        ::setenv("QEB_ROOT", root.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!root.empty())
        fs::remove_all(root, ec);
    return result;
}
