#include "installer/core/tests/Fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace ondra::test {
namespace {

using OndraEndToEndTest = PackageFixture;

std::string Program(const char* path) {
    return ReadSmallFile(path, std::size_t(1) << 30).value();
}

// An installed 650 updated to 651 by the dialog program as the workstation starts it: the
// copy works, the old version goes, and 651's workstation is started on the same root.
TEST_F(OndraEndToEndTest, UpdatesAnInstalledCopyAndStartsTheNewWorkstation) {
    const fs::path root = dir / "root";
    const fs::path fifo = root / "started.fifo";
    fs::create_directories(root / "Versions");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (int version : {650, 651}) {
        const fs::path source = dir / ("tree" + std::to_string(version));
        WriteFile(source / "bin/ondra", Program(ONDRA), fs::perms(0755));
        WriteFile(source / "bin/ondra-pkg", Program(ONDRA_PKG), fs::perms(0755));
        WriteFile(source / "bin/olbem",
                  "#!/bin/sh\necho \"" + std::to_string(version) + " $*\" > '" + fifo.string() +
                      "'\n",
                  fs::perms(0755));
        WriteFile(source / "share/qeb/update.pub", keys.publicPem);
        const fs::path package = root / "Versions" / ("Zorvan" + std::to_string(version) + ".msi");
        std::string why;
        ASSERT_TRUE(BuildPackage(source, version, keys.privatePem, package, &why)) << why;
    }
    ASSERT_EQ(InstallPackage(prefix, root / "Versions/Zorvan650.msi", keys.publicPem).code, 0);

    // The copied programs find the build's libraries; the dialog runs offscreen.
    ::setenv("LD_LIBRARY_PATH", fs::path(ONDRA).parent_path().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    const std::string command = "'" + (prefix / "current/bin/ondra").string() + "' --root '" +
                                root.string() + "' /a: /u:650 /i:651";
    ASSERT_EQ(std::system(command.c_str()), 0);

    // Blocks until the new workstation says it started.
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string line;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        line.append(buffer, std::size_t(n));
    ::close(fd);
    EXPECT_EQ(line, "651 --root " + root.string() + "\n");
    EXPECT_EQ(CurrentVersion(prefix), 651);
    EXPECT_FALSE(fs::exists(prefix / "versions/650"));
    EXPECT_FALSE(fs::exists(prefix / "versions/650.aside"));
    EXPECT_FALSE(fs::exists(prefix / "versions/650.kept"));
    EXPECT_TRUE(fs::exists(dir / "data/applications/zorvan-internet.desktop"));
}

} // namespace
} // namespace ondra::test
