#pragma once

#include "platform/core/EventLoop.h"
#include "platform/core/ProgramOptions.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The installer dialog's work without the dialog: the command line, the steps, the wait for
// the workstation to close, running each step and the restart.
namespace ondra {

struct CommandLine {
    bool autoStart = false;
    std::string versionToRemove;
    std::string versionToInstall;
};
// "/a:" anywhere; the values after "/u:" and "/i:" end at the first blank or tab.
CommandLine ParseCommandLine(std::string_view line);
using platform::JoinArguments;
// The name the working copy runs under, "ondra2", compared without case.
bool IsWorkingCopyName(std::string_view fileName);

// An exit code when the process ended, nothing while it runs.
struct ProcessRunner {
    virtual ~ProcessRunner() = default;
    // The process id, or nothing when it could not be started.
    virtual std::optional<int> Start(const std::vector<std::string>& args) = 0;
    virtual std::optional<int> ExitCode(int pid) = 0;
};

// Processes by their full path with argument vectors, no shell.
struct PosixRunner : ProcessRunner {
    std::optional<int> Start(const std::vector<std::string>& args) override;
    std::optional<int> ExitCode(int pid) override;
};

struct Step {
    std::string status; // shown while it runs; "Exec" for the restart
    std::vector<std::string> command;
};

class Session {
public:
    struct Hooks {
        std::function<bool()> workstationRunning;
        std::function<void(const std::string&)> showStatus;
        std::function<void()> restoreOld; // after a failed step
        std::function<void()> close;      // the dialog ends
    };
    // `tool` is the package tool, `packages` the folder of "Zorvan<n>.msi", `restart` the
    // workstation's command.
    Session(platform::EventLoop& loop, ProcessRunner& runner, Hooks hooks, CommandLine line,
            std::string tool, std::string packages, std::vector<std::string> restart);
    ~Session();

    // Prepares the steps, and with "/a:" starts at once.
    void Init();
    // The (hidden) Install button, the start at once and the retry.
    void OnInstall();

    const std::vector<Step>& Steps() const { return m_steps; }
    const std::string& Status() const { return m_status; }
    bool Running() const { return m_next.has_value(); }

    static constexpr unsigned kRetryMs = 2000;
    static constexpr unsigned kPollMs = 500;
    static constexpr unsigned kCloseMs = 3000;

private:
    void RunStep(std::size_t index);
    void Poll();
    void Finish();
    void SetStatus(std::string text);
    void Kill(platform::TimerId& id);

    platform::EventLoop& m_loop;
    ProcessRunner& m_runner;
    Hooks m_hooks;
    CommandLine m_line;
    std::string m_tool;
    std::string m_packages;
    std::vector<std::string> m_restart;
    std::vector<Step> m_steps;
    std::optional<std::size_t> m_next; // the step after the running one; set while under way
    std::size_t m_current = 0;
    std::optional<int> m_pid;
    std::string m_status;
    platform::TimerId m_retry = 0, m_poll = 0, m_wait = 0, m_close = 0;
};

// A lock the workstation holds on a file in the data root while it runs.
class RunLock {
public:
    explicit RunLock(std::string path);
    ~RunLock();
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
// True when a process holds the lock on that file.
bool IsLockHeld(const std::string& path);

} // namespace ondra
