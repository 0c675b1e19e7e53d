/*
 * Removes and installs .msi packages as child processes, driven by event loop timers so that
 * nothing blocks. Init turns the parsed command line into steps, OnInstall holds them back while
 * the workstation runs, then RunStep starts a child and Poll watches it, in turn, until the steps
 * are through or one fails. m_next is set while a sequence is under way, m_pid while a child runs.
 * The lock code at the end uses flock to show other processes that the holder is running.
 */
#include "installer/core/Session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

extern char** environ;

namespace ondra {

namespace {

// The first occurrence counts, wherever it stands. With no blank or tab after it both finds give
// npos, the largest value, so the rest of the line is taken: "/u:12 /i:13" gives "12" for "/u:"
// and "13" for "/i:".
std::string ValueAfter(std::string_view line, std::string_view key) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos)
        return {};
    std::string_view rest = line.substr(at + key.size());
    return std::string(rest.substr(0, std::min(rest.find(' '), rest.find('\t'))));
}

const char* const kDone = "Done";
const char* const kComplete = "Installtion Complete. Zorvani Starting";
const char* const kRunning = "Zorvani still running";
const char* const kUnable = "Unable to start";

} // namespace

CommandLine ParseCommandLine(std::string_view line) {
    CommandLine out;
    out.autoStart = line.find("/a:") != std::string_view::npos;
    out.versionToRemove = ValueAfter(line, "/u:");
    out.versionToInstall = ValueAfter(line, "/i:");
    return out;
}

bool IsWorkingCopyName(std::string_view fileName) {
    constexpr std::string_view copy = "ondra2";
    // The sizes are compared first because std::equal with three iterators would read past the end
    // of `copy` for a longer name.
    return fileName.size() == copy.size() &&
           std::equal(fileName.begin(), fileName.end(), copy.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

Session::Session(platform::EventLoop& loop, ProcessRunner& runner, Hooks hooks, CommandLine line,
                 std::string tool, std::string packages, std::vector<std::string> restart)
    : m_loop(loop), m_runner(runner), m_hooks(std::move(hooks)), m_line(std::move(line)),
      m_tool(std::move(tool)), m_packages(std::move(packages)), m_restart(std::move(restart)) {}

Session::~Session() {
    Kill(m_retry);
    Kill(m_poll);
    Kill(m_wait);
    Kill(m_close);
}

void Session::Kill(platform::TimerId& id) {
    if (id)
        m_loop.KillTimer(id);
    // Zero means no timer, so a second call does nothing and OnInstall can set the retry again.
    id = 0;
}

void Session::Init() {
    auto package = [&](const std::string& v) { return m_packages + "/Zorvan" + v + ".msi"; };
    // Removal is queued ahead of installation, and an empty version adds no step.
    if (!m_line.versionToRemove.empty())
        m_steps.push_back({"Uninstalling version " + m_line.versionToRemove,
                           {m_tool, "/x", package(m_line.versionToRemove), "/q"}});
    if (!m_line.versionToInstall.empty())
        m_steps.push_back({"Installing version " + m_line.versionToInstall,
                           {m_tool, "/i", package(m_line.versionToInstall), "/q"}});
    if (m_line.autoStart)
        OnInstall();
}

void Session::SetStatus(std::string text) {
    m_status = std::move(text);
    if (m_hooks.showStatus)
        m_hooks.showStatus(m_status);
}

void Session::OnInstall() {
    if (m_hooks.workstationRunning && m_hooks.workstationRunning()) {
        // Another press during the wait keeps the timer already set.
        if (!m_retry)
            m_retry = m_loop.SetTimer(kRetryMs, [this](platform::TimerId) {
                Kill(m_retry);
                OnInstall();
            });
        SetStatus(kRunning);
        return;
    }
    if (m_next || m_pid || m_steps.empty())
        return;
    m_next = 1;
    RunStep(0);
}

void Session::RunStep(std::size_t index) {
    m_current = index;
    const Step& step = m_steps[index];
    m_pid = m_runner.Start(step.command);
    if (!m_pid) {
        // Ends the sequence, so a later OnInstall begins again at step 0.
        m_next.reset();
        SetStatus(kUnable);
        if (m_hooks.restoreOld)
            m_hooks.restoreOld();
        return;
    }
    SetStatus(step.status);
    m_poll = m_loop.SetTimer(kPollMs, [this](platform::TimerId) { Poll(); });
}

void Session::Poll() {
    const std::optional<int> code = m_runner.ExitCode(*m_pid);
    if (!code)
        return;
    Kill(m_poll);
    m_pid.reset();
    if (*code != 0) {
        // The old version comes back: a failed step must not leave the user without one.
        m_next.reset();
        if (m_hooks.restoreOld)
            m_hooks.restoreOld();
        SetStatus(m_steps[m_current].status + " failed, exit code " + std::to_string(*code));
        return;
    }
    SetStatus(kDone);
    // m_next is already one past the finished step. With two steps it is 1 after the first, which
    // runs step 1 and leaves 2; after the second, 2 < 2 fails and Finish follows.
    if (*m_next < m_steps.size()) {
        const std::size_t index = (*m_next)++;
        RunStep(index);
        return;
    }
    m_next.reset();
    Finish();
}

void Session::Finish() {
    SetStatus(kComplete);
    // The restart comes one second after the last step, and the dialog closes kCloseMs later even
    // if the restart could not be started.
    m_wait = m_loop.SetTimer(1000, [this](platform::TimerId) {
        Kill(m_wait);
        m_close = m_loop.SetTimer(kCloseMs, [this](platform::TimerId) {
            Kill(m_close);
            if (m_hooks.close)
                m_hooks.close();
        });
        if (!m_restart.empty() && !m_runner.Start(m_restart))
            SetStatus(kUnable);
    });
}

std::optional<int> PosixRunner::Start(const std::vector<std::string>& args) {
    if (args.empty())
        return std::nullopt;
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path. The pointers in argv borrow
    // from `args`, which outlives the call.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    return int(pid);
}

// waitpid reaps an ended child, so its code can be had once; asking again gives 255.
std::optional<int> PosixRunner::ExitCode(int pid) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0)
        return std::nullopt;
    if (r < 0)
        return 255;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Death by a signal becomes a non-zero code as in a shell: signal 9 gives 137, which Poll
    // treats as a failed step.
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

RunLock::RunLock(std::string path) {
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after this process ends.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RunLock::~RunLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool IsLockHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // A shared lock is refused while a RunLock holds the exclusive one. Other errors count as not
    // held, and closing drops a lock gained here.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace ondra
