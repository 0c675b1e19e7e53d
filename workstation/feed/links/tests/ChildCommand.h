#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace olbem::test {

// A program run as a child process with its standard output on a pipe, read without blocking
// while the test's own loop serves it. The child is killed with the object if still running.
struct ChildCommand {
    pid_t pid = -1;
    int out = -1;
    std::string text; // what the child wrote so far

    ChildCommand(std::string tool, std::vector<std::string> args) {
        int p[2];
        if (::pipe(p) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(p[1], 1);
            ::close(p[0]);
            std::vector<char*> argv{tool.data()};
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(tool.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(p[1]);
        out = p[0];
        ::fcntl(out, F_SETFL, O_NONBLOCK);
    }
    ~ChildCommand() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (out >= 0)
            ::close(out);
    }
    ChildCommand(const ChildCommand&) = delete;
    ChildCommand& operator=(const ChildCommand&) = delete;

    void ReadSome() {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(out, buf, sizeof buf)) > 0)
            text.append(buf, std::size_t(n));
    }
    std::size_t LineCount() const {
        return std::size_t(std::count(text.begin(), text.end(), '\n'));
    }
};

} // namespace olbem::test
