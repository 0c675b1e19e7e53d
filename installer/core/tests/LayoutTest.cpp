/*
 * Exercises installing, removing and repairing version folders under a prefix, through direct
 * calls and through the package tool run as a process. In the usual update RemoveVersion moves the
 * old folder aside while current still reaches its programs, then InstallPackage switches current
 * and clears the old folder, or puts it back when it fails. The exit codes checked are 0 for
 * success, 2 for a bad command line, 3 for a refused package and 5 for work that failed, such as
 * on a full disk. Later tests kill the update midway, damage the layout by hand or fill a disk,
 * and check what is left.
 */
#include "installer/core/tests/Fixture.h"
#include "platform/core/tests/ShellQuote.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cstdio>

namespace ondra::test {
namespace {

// ToolKey changes the environment of the whole test process, so the tests that call it unset
// XDG_DATA_HOME at their end. The tool inherits the variable and puts its desktop entry under dir
// instead of the user's own data folder.
class LayoutTest : public PackageFixture {
protected:
    // The package tool's data folder set and its public key written; the key file's path.
    std::string ToolKey() {
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        const fs::path keyFile = dir / "update.pub";
        WriteFile(keyFile, keys.publicPem);
        return keyFile.string();
    }
};

// Gives the text of the link without resolving it, so a test sees the relative versions/651 even
// if that folder is gone. Without a link the path is empty.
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
    // The full listing also shows that nothing of 650 is left, under its own name or moved aside.
    // The .ondra-manifest file is not part of the source tree; the installation adds it.
    EXPECT_EQ(
        Tree(prefix / "versions"),
        (std::set<std::string>{"651", "651/bin", "651/bin/olbem", "651/share", "651/share/qeb",
                               "651/share/qeb/update.pub", "651/.ondra-manifest"}));
}

TEST_F(LayoutTest, AFailedUpdateRestoresTheOldVersionAndCurrent) {
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    ASSERT_EQ(RemoveVersion(prefix, 650).code, 0);
    const std::string data = "x";
    // The archive holds "y" while the manifest lists the hash of "x". Both are one byte long, so
    // the size agrees and the hash is what fails.
    const fs::path bad = Raw({{"bin/olbem", RawEntry::Type::File, "y"}},
                             {Listed("bin/olbem", data)}, "Zorvan651.msi");
    const StepResult r = InstallPackage(prefix, bad, keys.publicPem);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.message.find("hash"), std::string::npos) << r.message;
    // The old version had already been moved aside, so a failed installation has to undo the
    // removal too: the folder is back under its plain name and current points there again.
    EXPECT_EQ(CurrentTarget(prefix), fs::path("versions/650"));
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "#!/bin/sh\necho 650\n");
    EXPECT_FALSE(fs::exists(prefix / "versions/651"));
    EXPECT_FALSE(fs::exists(prefix / "versions/650.aside"));
}

TEST_F(LayoutTest, ReinstallingTheSameVersionReplacesIt) {
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    // The damage shows that a second installation of 650 really writes the files again and does
    // not stop at finding the version present.
    WriteFile(prefix / "versions/650/bin/olbem", "damaged", fs::perms(0755));
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "#!/bin/sh\necho 650\n");
    EXPECT_FALSE(fs::exists(prefix / "versions/650.aside"));
}

TEST_F(LayoutTest, RemovalDeletesOnlyTheFilesOfItsOwnManifest) {
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    // Neither file is in the manifest, yet they fare differently: the notes end up in
    // versions/650.kept, while the working copy bin/ondra2 goes with the version. The kept tree
    // therefore has no bin folder.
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
    // The prefix found is a resolved path, so the expected one is resolved as well; the temporary
    // folder may itself be reached through a link.
    const fs::path real = fs::canonical(prefix);
    EXPECT_EQ(PrefixOfProgram(prefix / "current/bin/olbem"), real);
    EXPECT_EQ(PrefixOfProgram(prefix / "versions/650/bin/olbem"), real);
    // A program in a plain build folder, outside the versions layout, has no prefix.
    WriteFile(dir / "build/bin/olbem", "x");
    EXPECT_FALSE(PrefixOfProgram(dir / "build/bin/olbem"));
}

// The package tool as the installer runs it: argument vectors, exit codes.
int RunTool(std::vector<std::string> args) {
    // The line goes through a shell, so the program and its arguments are quoted one by one; a
    // path with blanks stays one argument.
    std::string line = qebtest::ShellQuoted(ONDRA_PKG);
    for (const std::string& a : args)
        line += " " + qebtest::ShellQuoted(a);
    line += " 2>/dev/null >/dev/null";
    const int status = std::system(line.c_str());
    // -1 stands for a shell that did not exit normally and cannot be mistaken for an exit code,
    // which lies between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LayoutTest, TheStartItemStartsTheCurrentVersionAndKeepsItsIcon) {
    const fs::path apps = dir / "applications";
    ASSERT_TRUE(WriteDesktopEntry(apps, prefix));
    const std::string first = ReadFile(apps / "zorvan-internet.desktop");
    EXPECT_NE(first.find("Name=Zorvan Internet\n"), std::string::npos);
    EXPECT_NE(first.find("Exec=\"" + (prefix / "current/bin/olbem").string() + "\"\n"),
              std::string::npos);
    // The entry is replaced by one with an icon of its own and no Exec line. Writing it again has
    // to keep the first and supply the second.
    WriteFile(apps / "zorvan-internet.desktop",
              "[Desktop Entry]\nName=Zorvan Internet\nIcon=/root/Temp/DefIcon.ico\n");
    ASSERT_TRUE(WriteDesktopEntry(apps, prefix));
    const std::string second = ReadFile(apps / "zorvan-internet.desktop");
    EXPECT_NE(second.find("Icon=/root/Temp/DefIcon.ico\n"), std::string::npos) << second;
    EXPECT_NE(second.find("Exec="), std::string::npos);
    // The exact listing also rules out a temporary file left beside the entry.
    EXPECT_EQ(Tree(apps), std::set<std::string>{"zorvan-internet.desktop"});
    EXPECT_FALSE(WriteDesktopEntry({}, prefix));
}

TEST_F(LayoutTest, ThePackageToolInstallsRemovesAndRefuses) {
    const std::string p = prefix.string();
    const std::string k = ToolKey();
    const fs::path signKey = dir / "release.key";
    WriteFile(signKey, keys.privatePem, fs::perms(0600));

    EXPECT_EQ(RunTool({"--help"}), 0);
    EXPECT_EQ(RunTool({"--version"}), 0);
    EXPECT_EQ(RunTool({"--bogus"}), 2);
    // An install switch without a package is a usage error, like an unknown option. The build from
    // an absent folder below is well formed and fails in its work, hence 5 and not 2.
    EXPECT_EQ(RunTool({"/i"}), 2);
    EXPECT_EQ(RunTool({"--build", (dir / "nowhere").string(), "--package-version", "650",
                       "--sign-key", signKey.string(), "--output", (dir / "n.msi").string()}),
              5);

    const fs::path source = dir / "src";
    // The program's whole content is the text 650, which the tampering below looks for.
    WriteFile(source / "bin/olbem", "650", fs::perms(0755));
    const std::string pkg650 = (dir / "Zorvan650.msi").string();
    ASSERT_EQ(RunTool({"--build", source.string(), "--package-version", "650", "--sign-key",
                       signKey.string(), "--output", pkg650}),
              0);
    EXPECT_EQ(RunTool({"--key", k, "--verify", pkg650}), 0);
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "/i", pkg650, "/q"}), 0);
    EXPECT_EQ(CurrentVersion(prefix), 650);
    EXPECT_TRUE(fs::exists(dir / "data/applications/zorvan-internet.desktop"));

    // Changing the last 650 to 950 keeps the archive's length and the signed manifest as they
    // were, so the program's hash is what no longer fits.
    std::string tampered = ReadFile(pkg650);
    tampered[tampered.rfind("650")] = '9'; // the program's bytes, after the manifest
    WriteFile(dir / "Zorvan651.msi", tampered);
    // As in a real update the old version is removed first, so the refused installation that
    // follows must also bring 650 back.
    EXPECT_EQ(RunTool({"--prefix", p, "/x", (dir / "Zorvan650.msi").string(), "/q"}), 0);
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "/i", (dir / "Zorvan651.msi").string(), "/q"}),
              3);
    EXPECT_EQ(CurrentVersion(prefix), 650);
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "650");
    // /fav installs the version that is already there once more, and this is not taken for a
    // downgrade.
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "/fav", pkg650}), 0);
    EXPECT_EQ(CurrentVersion(prefix), 650);
    ::unsetenv("XDG_DATA_HOME");
}

TEST_F(LayoutTest, APackageMustHoldTheVersionItIsOfferedAsAndNotAnOlderOne) {
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    const fs::path older = Build(649);
    const fs::path newer = Build(652);
    struct Case {
        const char* what;
        fs::path package;
        // The first rule names the version the package must hold, the second the one older version
        // that may replace a newer one. {651, {}} thus demands 651 and permits no downgrade; {{},
        // 648} demands nothing but would let 648 in.
        InstallRules rules;
        int code;
        const char* said;
    } cases[] = {
        {"an older genuine package under a newer name", older, {651, {}}, 3, "holds version 649"},
        {"a newer package under another name", newer, {651, {}}, 3, "not the version 651"},
        {"an older package nobody asked for", older, {}, 3, "older than"},
        {"an older package allowed for another version", older, {{}, 648}, 3, "older than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StepResult r = InstallPackage(prefix, c.package, keys.publicPem, c.rules);
        EXPECT_EQ(r.code, c.code) << r.message;
        // All four cases end with code 3, so the message is what tells which rule refused the
        // package.
        EXPECT_NE(r.message.find(c.said), std::string::npos) << r.message;
        EXPECT_EQ(CurrentVersion(prefix), 650);
    }
    // Also while the installed version stands aside for the installation.
    ASSERT_EQ(RemoveVersion(prefix, 650).code, 0);
    // The version moved aside still counts as installed. Otherwise a removal followed by an
    // installation would get round the check against older packages.
    EXPECT_EQ(InstalledVersion(prefix), 650);
    EXPECT_EQ(InstallPackage(prefix, older, keys.publicPem).code, 3);
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "#!/bin/sh\necho 650\n");
    EXPECT_EQ(CurrentTarget(prefix), fs::path("versions/650"));
    // Asked for by name, it goes in.
    const StepResult r = InstallPackage(prefix, older, keys.publicPem, {649, 649});
    // Both rules name 649 here: the package holds what was asked for, and the step down from 650
    // is allowed.
    ASSERT_EQ(r.code, 0) << r.message;
    EXPECT_EQ(CurrentVersion(prefix), 649);
}

TEST_F(LayoutTest, ThePackageToolRefusesADowngradeUnlessItIsNamed) {
    const std::string p = prefix.string();
    const std::string k = ToolKey();
    ASSERT_EQ(RunTool({"--prefix", p, "--key", k, "/i", Build(101).string()}), 0);
    // A genuine release-100 package replayed under the name of 102.
    const fs::path replayed = dir / "served/Zorvan102.msi";
    fs::create_directories(replayed.parent_path());
    // Build leaves its package at dir/Zorvan100.msi, which the calls below use under its true
    // name. The copy is called 102 but holds 100, and the tool refuses it for that.
    fs::copy_file(Build(100), replayed);
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "/i", replayed.string(), "/q"}), 3);
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "/i", (dir / "Zorvan100.msi").string()}), 3);
    EXPECT_EQ(CurrentVersion(prefix), 101);
    // Permission is tied to one version: 99 does not cover a package holding 100, so the code is
    // 3. A value that is no number is a usage error with code 2, and 100 lets the package in.
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "--downgrade", "99", "/i",
                       (dir / "Zorvan100.msi").string()}),
              3);
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "--downgrade", "x", "/i",
                       (dir / "Zorvan100.msi").string()}),
              2);
    EXPECT_EQ(RunTool({"--prefix", p, "--key", k, "--downgrade", "100", "/i",
                       (dir / "Zorvan100.msi").string()}),
              0);
    EXPECT_EQ(CurrentVersion(prefix), 100);
    ::unsetenv("XDG_DATA_HOME");
}

// Every version folder complete (its manifest and program), no staging, links or purges.
void ExpectOnlyWholeVersions(const fs::path& prefix) {
    for (const auto& e : fs::directory_iterator(prefix / "versions")) {
        const std::string name = e.path().filename().string();
        // symlink_status looks at the entry itself, so a link to a folder does not pass for a
        // version folder.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(e.path()))) << name;
        // Digits alone make a finished version's name; 650.aside, 650.kept and .652.new all fail
        // here.
        EXPECT_TRUE(!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) << name;
        EXPECT_TRUE(fs::exists(e.path() / kInstalledManifest)) << name;
        EXPECT_TRUE(fs::exists(e.path() / "bin/olbem")) << name;
    }
    // This would be a link, possibly to nowhere. A plain exists follows links and would miss a
    // dangling one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(prefix / ".current.new")));
}

// The checkpoint lambda captures nothing and works on these instead. They are changed in the
// forked child alone, so the parent's g_passed stays 0 and each round counts from the start.
int g_stopAt = 0, g_passed = 0;

// The installer's update (removal, then installation) killed right after each change it makes:
// the copy starts at every point, and the next start finishes or undoes the cut step.
TEST_F(LayoutTest, AKillAfterAnyStepLeavesACopyThatStartsAndIsMendedAtTheNextStart) {
    // The packages are built once, outside prefix, so clearing prefix at the start of each round
    // leaves them in place.
    const fs::path p650 = Build(650), p651 = Build(651);
    const std::string old = "#!/bin/sh\necho 650\n", fresh = "#!/bin/sh\necho 651\n";
    int stopAt = 1;
    // The loop finds the number of checkpoints by itself. If the update passed five, rounds 1 to 5
    // would end in a kill and round 6 would run through and break.
    for (;; ++stopAt) {
        SCOPED_TRACE("killed after change " + std::to_string(stopAt));
        fs::remove_all(prefix);
        fs::create_directories(prefix);
        ASSERT_EQ(InstallPackage(prefix, p650, keys.publicPem).code, 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            g_stopAt = stopAt;
            // SIGKILL cannot be caught, so no destructor or clean-up of the child runs and the
            // disk stays just as that change left it.
            SetCheckpointForTests([] {
                if (++g_passed == g_stopAt)
                    ::raise(SIGKILL);
            });
            const bool done = RemoveVersion(prefix, 650).code == 0 &&
                              InstallPackage(prefix, p651, keys.publicPem).code == 0;
            ::_exit(done ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // No signal means stopAt lies beyond the last checkpoint: the update must then have
        // succeeded in full.
        if (!WIFSIGNALED(status)) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), fresh);
            break;
        }
        // Checked before any recovery: even in the cut state current has to lead to a complete
        // program, the old or the new one.
        const std::string running = ReadFile(prefix / "current/bin/olbem");
        EXPECT_TRUE(running == old || running == fresh) << running;

        std::string why;
        ASSERT_TRUE(RecoverLayout(prefix, true, &why)) << why;
        ExpectOnlyWholeVersions(prefix);
        // Either version is a valid outcome, as the cut step may be undone or finished, but
        // current and the program behind it must agree.
        const auto version = CurrentVersion(prefix);
        ASSERT_TRUE(version == 650 || version == 651);
        EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), *version == 650 ? old : fresh);
        // Mended for good: the same update runs through afterwards.
        if (*version == 650) {
            ASSERT_EQ(RemoveVersion(prefix, 650).code, 0);
            ASSERT_EQ(InstallPackage(prefix, p651, keys.publicPem).code, 0);
        }
        EXPECT_EQ(CurrentTarget(prefix), fs::path("versions/651"));
        EXPECT_FALSE(fs::exists(prefix / "versions/650"));
        ExpectOnlyWholeVersions(prefix);
    }
    // Leaving the loop at 1 would mean that no checkpoint was ever reached and nothing above had
    // been tested.
    EXPECT_GT(stopAt, 1) << "the update has changes to stop at";
}

TEST_F(LayoutTest, TheNextStartRepairsACurrentLeftOnAMovedFolder) {
    // The plain order of a removal, cut between its rename and its switch.
    ASSERT_EQ(InstallPackage(prefix, Build(650), keys.publicPem).code, 0);
    // After the rename current still names versions/650, which is no longer there, so the program
    // cannot be reached.
    fs::rename(prefix / "versions/650", prefix / "versions/650.aside");
    ASSERT_FALSE(fs::exists(prefix / "current/bin/olbem"));
    // The installer's own step keeps a pending removal but mends current.
    ASSERT_TRUE(RecoverLayout(prefix, false));
    EXPECT_EQ(ReadFile(prefix / "current/bin/olbem"), "#!/bin/sh\necho 650\n");
    // A folder still called 650.aside would fail here, so the repair gave it back its plain name.
    ExpectOnlyWholeVersions(prefix);

    // current on nothing at all: the newest version there is.
    ASSERT_EQ(InstallPackage(prefix, Build(651), keys.publicPem).code, 0);
    fs::remove(prefix / "current");
    // The link names a version that was never installed, so its target cannot say which folder to
    // restore.
    fs::create_symlink("versions/700", prefix / "current");
    // A staging folder left by a cut installation. Though 652 is the higher number, it must not be
    // chosen as newest, and the recovery has to clear it away.
    fs::create_directories(prefix / "versions/.652.new/bin");
    ASSERT_TRUE(RecoverLayout(prefix, true));
    EXPECT_EQ(CurrentTarget(prefix), fs::path("versions/651"));
    ExpectOnlyWholeVersions(prefix);
}

// A disk that fills during the installation: a small file system of its own, in a child
// process with its own mount namespace.
TEST_F(LayoutTest, AFullDiskIsAFailedInstallationThatSaysSo) {
    // The extra file is 256 KiB against a file system of 64 KiB, so the installation must run out
    // of room. The package itself lies outside small and takes up none of it.
    const fs::path big = Build(651, std::string(256 * 1024, 'x'));
    const fs::path small = dir / "small";
    fs::create_directories(small);
    // The child reports through this pipe, since test failures recorded in a forked process would
    // not reach the parent.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(out[0]);
        const bool root = ::geteuid() == 0;
        // The ids are read before unshare: in a new user namespace without a mapping yet, the
        // calls would give the overflow id instead.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        // Mounting needs privileges. Root already has them; another user gets them inside a new
        // user namespace. Exit code 77 tells the parent that the system does not allow this, and
        // the test is skipped.
        if (::unshare(CLONE_NEWNS | (root ? 0 : CLONE_NEWUSER)) != 0)
            ::_exit(77);
        if (!root) {
            auto put = [](const char* file, const std::string& text) {
                std::FILE* f = std::fopen(file, "w");
                return f && std::fputs(text.c_str(), f) >= 0 && std::fclose(f) == 0;
            };
            // The kernel lets an unprivileged process write gid_map only after setgroups is
            // denied, so the order matters. The maps keep the ids as they are: for uid 1000 the
            // line is "1000 1000 1".
            if (!put("/proc/self/setgroups", "deny") ||
                !put("/proc/self/uid_map",
                     std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
                !put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                ::_exit(77);
        }
        // Making all mounts private first keeps the tmpfs from spreading to the parent's
        // namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", small.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        const StepResult r = InstallPackage(small / "prefix", big, keys.publicPem);
        const std::string report = std::to_string(r.code) + " " + r.message;
        // The child has to look for leftovers itself, because the small file system is visible in
        // its namespace alone.
        const bool empty = !fs::exists(small / "prefix/versions/651") &&
                           !fs::exists(small / "prefix/versions/.651.new");
        (void)!::write(out[1], report.data(), report.size());
        ::_exit(empty ? 0 : 1);
    }
    ::close(out[1]);
    std::string report;
    char buffer[512];
    // With the parent's write end closed, read returns 0 once the child has ended, so the loop
    // stops there and the wait comes after it.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the partial copy stays behind";
    // The report is the code, a blank and the message, so a failure with code 5 begins with "5 ".
    EXPECT_EQ(report.substr(0, 2), "5 ") << report;
    EXPECT_NE(report.find("the disk is full"), std::string::npos) << report;
}

} // namespace
} // namespace ondra::test
