#include "installer/core/tests/Fixture.h"
#include "platform/core/tests/ShellQuote.h"

#include <sys/wait.h>

#include <cstdio>

namespace ondra::test {
namespace {

using LayoutTest = PackageFixture;

fs::path CurrentTarget(const fs::path& prefix) {
    std::error_code ec;
    return fs::read_symlink(prefix / "current", ec);
}

TEST_F(LayoutTest, AGoodUpdateSwitchesCurrentAndRemovesTheOldVersion) {
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    EXPECT_EQ(CurrentVersion(prefix), 650);
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "#!/bin/sh\necho 650\n");

    const StepResult removed = RemoveVersion(prefix, 650);
    ASSERT_EQ(removed.code, 0) << removed.message;
    // Moved aside, its programs still reachable through current.
    EXPECT_FALSE(fs::exists(prefix / "versions/650"));
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "#!/bin/sh\necho 650\n");

    const StepResult installed = InstallPackage(prefix, Build(651), keys.publicPem);
    ASSERT_EQ(installed.code, 0) << installed.message;
    EXPECT_EQ(CurrentTarget(prefix), fs::path("versions/651"));
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "#!/bin/sh\necho 651\n");
    EXPECT_EQ(
        Tree(prefix / "versions"),
        (std::set<std::string>{"651", "651/bin", "651/bin/olbem", "651/share", "651/share/qeb",
                               "651/share/qeb/update.pub", "651/.ondra-manifest"}));
}

TEST_F(LayoutTest, AFailedUpdateRestoresTheOldVersionAndCurrent) {
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    ASSERT_EQ(RemoveVersion(prefix, 650).code, 0);
    const std::string data = "x";
    const fs::path bad = Raw({{"bin/olbem", RawEntry::Type::File, "y"}},
                             {Listed("bin/olbem", data)}, "Zorvan651.msi");
    const StepResult r = InstallPackage(prefix, bad, keys.publicPem);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.message.find("hash"), std::string::npos) << r.message;
    EXPECT_EQ(CurrentTarget(prefix), fs::path("versions/650"));
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "#!/bin/sh\necho 650\n");
    EXPECT_FALSE(fs::exists(prefix / "versions/651"));
    EXPECT_FALSE(fs::exists(prefix / "versions/650.aside"));
}

TEST_F(LayoutTest, ReinstallingTheSameVersionReplacesIt) {
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    WriteFile(prefix / "versions/650/bin/olbem", "damaged", fs::perms(0755));
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "#!/bin/sh\necho 650\n");
    EXPECT_FALSE(fs::exists(prefix / "versions/650.aside"));
}

TEST_F(LayoutTest, RemovalDeletesOnlyTheFilesOfItsOwnManifest) {
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    WriteFile(prefix / "versions/650/share/qeb/user-notes.txt", "mine");
    WriteFile(prefix / "versions/650/bin/ondra2", "the installer's working copy");
    ASSERT_EQ(RemoveVersion(prefix, 650).code, 0);
    ASSERT_EQ(InstallPackage(prefix, Build(651), keys.publicPem).code, 0);
    EXPECT_FALSE(fs::exists(prefix / "versions/650.aside"));
    EXPECT_EQ(Tree(prefix / "versions/650.kept"),
              (std::set<std::string>{"share", "share/qeb", "share/qeb/user-notes.txt"}));
    EXPECT_EQ(RemoveVersion(prefix, 640).code, 0) << "a version not installed is nothing to remove";
}

TEST_F(LayoutTest, TheProgramsOfAnInstalledCopyKnowTheirPrefix) {
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    const fs::path real = fs::canonical(prefix);
    EXPECT_EQ(PrefixOfProgram(prefix / "current/bin/olbem"), real);
    EXPECT_EQ(PrefixOfProgram(prefix / "versions/650/bin/olbem"), real);
    WriteFile(dir / "build/bin/olbem", "x");
    EXPECT_FALSE(PrefixOfProgram(dir / "build/bin/olbem"));
}

// The package tool as the installer runs it: argument vectors, exit codes.
int RunTool(std::vector<std::string> args) {
    std::string line = qebtest::ShellQuoted(ONDRA_PKG);
    for (const std::string& a : args)
        line += " " + qebtest::ShellQuoted(a);
    line += " 2>/dev/null >/dev/null";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LayoutTest, TheStartItemStartsTheCurrentVersionAndKeepsItsIcon) {
    const fs::path apps = dir / "applications";
    ASSERT_TRUE(WriteDesktopEntry(apps, prefix));
    const std::string first = ReadFile(apps / "zorvan-internet.desktop");
    EXPECT_NE(first.find("Name=Zorvan Internet\n"), std::string::npos);
    EXPECT_NE(first.find("Exec=\"" + (prefix / "current/bin/olbem").string() + "\"\n"),
              std::string::npos);
    WriteFile(apps / "zorvan-internet.desktop",
              "[Desktop Entry]\nName=Zorvan Internet\nIcon=/root/Temp/DefIcon.ico\n");
    ASSERT_TRUE(WriteDesktopEntry(apps, prefix));
    const std::string second = ReadFile(apps / "zorvan-internet.desktop");
    EXPECT_NE(second.find("Icon=/root/Temp/DefIcon.ico\n"), std::string::npos) << second;
    EXPECT_NE(second.find("Exec="), std::string::npos);
    EXPECT_EQ(Tree(apps), std::set<std::string>{"zorvan-internet.desktop"});
    EXPECT_FALSE(WriteDesktopEntry({}, prefix));
}

TEST_F(LayoutTest, ThePackageToolInstallsRemovesAndRefuses) {
    const std::string p = prefix.string();
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    const fs::path keyFile = dir / "update.pub";
    WriteFile(keyFile, keys.publicPem);
    const std::string k = keyFile.string();
    const fs::path signKey = dir / "release.key";
    WriteFile(signKey, keys.privatePem, fs::perms(0600));

    EXPECT_EQ(RunTool({"--help"}), 0);
    EXPECT_EQ(RunTool({"--version"}), 0);
    EXPECT_EQ(RunTool({"--bogus"}), 2);
    EXPECT_EQ(RunTool({"/i"}), 2);
    EXPECT_EQ(RunTool({"--build", (dir / "nowhere").string(), "--package-version", "650",
                       "--sign-key", signKey.string(), "--output", (dir / "n.msi").string()}),
              5);

    const fs::path source = dir / "src";
    WriteFile(source / "bin/olbem", "650", fs::perms(0755));
    const std::string pkg650 = (dir / "Zorvan650.msi").string();
    ASSERT_EQ(RunTool({"--build", source.string(), "--package-version", "650", "--sign-key",
                       signKey.string(), "--output", pkg650}),
              0);
    EXPECT_EQ(RunTool({"--key", k, "--verify", pkg650}), 0);
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "/i", pkg650, "/q"}), 0);
    EXPECT_EQ(CurrentVersion(prefix), 650);
    EXPECT_TRUE(fs::exists(dir / "data/applications/zorvan-internet.desktop"));

    std::string tampered = ReadFile(pkg650);
    tampered[tampered.rfind("650")] = '9'; // the program's bytes, after the manifest
    WriteFile(dir / "Zorvan651.msi", tampered);
    EXPECT_EQ(RunTool({"--prefix", p, "/x", (dir / "Zorvan650.msi").string(), "/q"}), 0);
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "/i", (dir / "Zorvan651.msi").string(), "/q"}),
              3);
    EXPECT_EQ(CurrentVersion(prefix), 650);
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "650");
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "/fav", pkg650}), 0);
    EXPECT_EQ(CurrentVersion(prefix), 650);
    ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace ondra::test
