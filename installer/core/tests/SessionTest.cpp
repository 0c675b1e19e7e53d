/*
 * Tests the update dialog's logic: the command line becomes a list of steps, and a Session runs
 * them one after another, polls for their exit codes and reports through hooks. Time comes from a
 * ManualLoop that moves when a test advances it, and FakeRunner supplies exit codes, so most tests
 * need no real process or waiting. A run ends with a restart and a close, or at the first failing
 * step with the old state restored. The last tests use a real lock file and real programs.
 */
#include "installer/core/Session.h"
#include "installer/core/tests/Fixture.h"

#include <sys/wait.h>

#include <map>

namespace ondra::test {
namespace {

TEST(CommandLineTest, FlagsAndVersions) {
    struct Case {
        const char* line;
        bool autoStart;
        const char* remove;
        const char* install;
    } cases[] = {
        {"/a: /u:640 /i:650", true, "640", "650"},
        {"/i:650", false, "", "650"},
        {"/a:", true, "", ""},
        {"", false, "", ""},
        {"/u:640\t/i:650 /a:", true, "640", "650"},
        {"/i:", false, "", ""},
    };
    // A switch that is absent and one without a value, such as /i:, both give an empty string. The
    // order of switches is free, and a tab separates them as a blank does.
    for (const Case& c : cases) {
        const CommandLine l = ParseCommandLine(c.line);
        EXPECT_EQ(l.autoStart, c.autoStart) << c.line;
        EXPECT_EQ(l.versionToRemove, c.remove) << c.line;
        EXPECT_EQ(l.versionToInstall, c.install) << c.line;
    }
    // argv holds pointers to writable characters, so these are arrays and not literals. The joined
    // line leaves out the program's own name.
    char a0[] = "ondra2", a1[] = "/a:", a2[] = "/u:640", a3[] = "/i:650";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    EXPECT_EQ(JoinArguments(4, argv), "/a: /u:640 /i:650");
}

TEST(CommandLineTest, TheWorkingCopyIsOndra2InAnyCase) {
    for (const char* name : {"ondra2", "ONDRA2", "Ondra2"})
        EXPECT_TRUE(IsWorkingCopyName(name)) << name;
    for (const char* name : {"ondra", "ondra2.exe", "ondra22", "xondra2"})
        EXPECT_FALSE(IsWorkingCopyName(name)) << name;
}

// Steps end with the exit codes the test gives them.
struct FakeRunner : ProcessRunner {
    std::optional<int> Start(const std::vector<std::string>& args) override {
        // The call is recorded before the refusal, so an attempt that fails to start is counted in
        // started too.
        started.push_back(args);
        if (refuse)
            return std::nullopt;
        // The process number is the count of starts so far: exits[1] ends the first step and
        // exits[2] the second.
        return int(started.size());
    }
    std::optional<int> ExitCode(int pid) override {
        const auto it = exits.find(pid);
        // No entry means the step is still running, so a test ends a step by adding its code.
        if (it == exits.end())
            return std::nullopt;
        return it->second;
    }
    std::vector<std::vector<std::string>> started;
    std::map<int, int> exits;
    bool refuse = false;
};

class SessionTest : public ::testing::Test {
protected:
    // The hooks write to the fixture's members and hold its address, so a session must end before
    // the fixture does; the tests keep it in a local variable.
    std::unique_ptr<Session> Make(const char* line) {
        Session::Hooks hooks;
        hooks.workstationRunning = [this] { return running; };
        hooks.showStatus = [this](const std::string& s) { shown.push_back(s); };
        hooks.restoreOld = [this] { ++restored; };
        hooks.close = [this] { closed = true; };
        return std::make_unique<Session>(loop, runner, hooks, ParseCommandLine(line),
                                         "/p/ondra-pkg", "/r/Versions",
                                         std::vector<std::string>{"/p/olbem"});
    }
    platform::ManualLoop loop;
    FakeRunner runner;
    bool running = false;
    std::vector<std::string> shown;
    int restored = 0;
    bool closed = false;
};

TEST_F(SessionTest, StepsFromTheCommandLine) {
    struct Case {
        const char* line;
        std::vector<std::string> steps;
        bool starts;
    } cases[] = {
        {"/a: /u:640 /i:650", {"Uninstalling version 640", "Installing version 650"}, true},
        {"/a: /i:650", {"Installing version 650"}, true},
        {"/a:", {}, false},
        {"/u:640 /i:650", {"Uninstalling version 640", "Installing version 650"}, false},
    };
    for (const Case& c : cases) {
        // The runner is shared by all cases, and starts left from the one before would spoil the
        // check below.
        runner.started.clear();
        auto s = Make(c.line);
        s->Init();
        std::vector<std::string> steps;
        for (const Step& st : s->Steps())
            steps.push_back(st.status);
        EXPECT_EQ(steps, c.steps) << c.line;
        // Without /a: the steps are planned but not started, and with /a: alone there is no step
        // to start.
        EXPECT_EQ(!runner.started.empty(), c.starts) << c.line;
        EXPECT_EQ(s->Running(), c.starts) << c.line;
    }
    auto s = Make("/u:640 /i:650");
    s->Init();
    EXPECT_EQ(s->Steps()[0].command,
              (std::vector<std::string>{"/p/ondra-pkg", "/x", "/r/Versions/Zorvan640.msi", "/q"}));
    EXPECT_EQ(s->Steps()[1].command,
              (std::vector<std::string>{"/p/ondra-pkg", "/i", "/r/Versions/Zorvan650.msi", "/q"}));
}

TEST_F(SessionTest, GoodStepsRunInOrderThenRestartAndClose) {
    auto s = Make("/a: /u:640 /i:650");
    s->Init();
    ASSERT_EQ(runner.started.size(), 1u);
    // One poll passes without an exit code. The session must go on waiting and must not start the
    // installation beside the removal.
    loop.Advance(Session::kPollMs);
    EXPECT_EQ(runner.started.size(), 1u) << "the removal still runs";
    runner.exits[1] = 0;
    loop.Advance(Session::kPollMs);
    ASSERT_EQ(runner.started.size(), 2u);
    EXPECT_EQ(runner.started[1][1], "/i");
    runner.exits[2] = 0;
    loop.Advance(Session::kPollMs);
    EXPECT_EQ(s->Status(), "Installtion Complete. Zorvani Starting");
    EXPECT_EQ(runner.started.size(), 2u);
    // The workstation is started again after a pause, not at the moment the last step ends.
    loop.Advance(1000);
    ASSERT_EQ(runner.started.size(), 3u);
    EXPECT_EQ(runner.started[2], std::vector<std::string>{"/p/olbem"});
    // One millisecond short of kCloseMs after that pause the dialog is still open; the next one
    // closes it.
    loop.Advance(Session::kCloseMs - 1);
    EXPECT_FALSE(closed);
    loop.Advance(1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(shown, (std::vector<std::string>{"Uninstalling version 640", "Done",
                                               "Installing version 650", "Done",
                                               "Installtion Complete. Zorvani Starting"}));
    EXPECT_EQ(restored, 0);
}

TEST_F(SessionTest, AFailingStepStopsRestoresAndShowsItsExitCode) {
    auto s = Make("/a: /u:640 /i:650");
    s->Init();
    runner.exits[1] = 0;
    loop.Advance(Session::kPollMs);
    // The removal went well and the installation fails, so the old version is already out of place
    // when restoreOld is called, and it is called once.
    runner.exits[2] = 5;
    loop.Advance(Session::kPollMs);
    EXPECT_EQ(s->Status(), "Installing version 650 failed, exit code 5");
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(s->Running());
    // A long stretch of time shows that no restart or closing timer is left pending after a
    // failure.
    loop.Advance(10000);
    EXPECT_EQ(runner.started.size(), 2u) << "no restart";
    EXPECT_FALSE(closed) << "the dialog stays for the user to read";
}

TEST_F(SessionTest, AStepThatCannotStartSaysSo) {
    runner.refuse = true;
    auto s = Make("/a: /i:650");
    s->Init();
    EXPECT_EQ(s->Status(), "Unable to start");
    EXPECT_FALSE(s->Running());
    EXPECT_EQ(restored, 1);
}

TEST_F(SessionTest, TheRunningWorkstationsLockIsRetriedEvery2000Ms) {
    const fs::path dir = MakeTempDir();
    const std::string lockFile = (dir / "olbem.lock").string();
    auto lock = std::make_unique<RunLock>(lockFile);
    ASSERT_TRUE(lock->Held());
    // The second RunLock is a temporary in the same process. It fails to get the lock, and its end
    // does not release the first one's hold, as the session below still finds the file locked.
    EXPECT_FALSE(RunLock(lockFile).Held()) << "one holder at a time";
    Session::Hooks hooks;
    hooks.workstationRunning = [&] { return IsLockHeld(lockFile); };
    hooks.showStatus = [this](const std::string& t) { shown.push_back(t); };
    Session s(loop, runner, hooks, ParseCommandLine("/a: /i:650"), "/p/ondra-pkg", "/r", {});
    s.Init();
    EXPECT_EQ(s.Status(), "Zorvani still running");
    loop.Advance(Session::kRetryMs - 1);
    EXPECT_TRUE(runner.started.empty());
    loop.Advance(1);
    EXPECT_TRUE(runner.started.empty()) << "still held at the retry";
    // A retry that finds the lock held sets one new timer; the retries do not pile up.
    EXPECT_EQ(loop.LiveTimers(), 1u);
    lock.reset();
    EXPECT_FALSE(IsLockHeld(lockFile));
    // Releasing the lock starts nothing by itself. The session notices at its next retry, up to
    // kRetryMs later.
    loop.Advance(Session::kRetryMs);
    EXPECT_EQ(runner.started.size(), 1u);
    EXPECT_EQ(s.Status(), "Installing version 650");
    // A lock file that was never created counts as not held.
    EXPECT_FALSE(IsLockHeld((dir / "absent.lock").string()));
    fs::remove_all(dir);
}

// Real processes; the exit code is waited for rather than polled.
struct WaitingRunner : PosixRunner {
    // The loop's clock is not real time, so a plain poll could come before the process has ended.
    // Blocking here makes the first poll see the result.
    std::optional<int> ExitCode(int pid) override {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return 255;
        // A process ended by a signal has no exit code, so 128 stands in and counts as a failure.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
};

TEST(PosixRunnerTest, StandInStepsExitWithZeroAndOne) {
    platform::ManualLoop loop;
    WaitingRunner runner;
    for (const auto& [tool, want] :
         {std::pair{"/bin/true", "Installtion Complete. Zorvani Starting"},
          std::pair{"/bin/false", "Installing version 650 failed, exit code 1"}}) {
        // The tool takes the place of the package tool and ignores its arguments, so its own exit
        // code decides the outcome. The hooks are left empty, which the session must cope with.
        Session s(loop, runner, {}, ParseCommandLine("/a: /i:650"), tool, "/r", {});
        s.Init();
        loop.Advance(Session::kPollMs);
        EXPECT_EQ(s.Status().substr(0, std::string(want).size()), want) << tool;
    }
    // A program that cannot be executed must show at the start as no process number, not later as
    // an exit code.
    EXPECT_FALSE(runner.Start({"/nonexistent/ondra-pkg"}));
}

} // namespace
} // namespace ondra::test
