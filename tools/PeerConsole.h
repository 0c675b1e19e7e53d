#pragma once

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

#include <poll.h>
#include <unistd.h>

// A loopback peer's console: each line typed on standard input goes to `onLine`, until "quit",
// SIGINT or SIGTERM. With standard input closed (the peer started in the background) it serves
// until a signal.
namespace loopback {

namespace detail {
inline volatile std::sig_atomic_t g_quit = 0;
inline void OnQuitSignal(int) {
    g_quit = 1;
}
} // namespace detail

// Starts the server and says on standard error where it listens, or why it does not.
template <class Server> bool StartListening(Server& server, const char* program) {
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    std::fprintf(stderr, "%s: listening on 127.0.0.1:%d\n", program, server.Port());
    return true;
}

inline void ServeConsole(const std::function<void(const std::string& line)>& onLine) {
    std::signal(SIGINT, detail::OnQuitSignal);
    std::signal(SIGTERM, detail::OnQuitSignal);
    std::string pending;
    bool stdinOpen = true;
    while (!detail::g_quit) {
        pollfd pfd{0, POLLIN, 0};
        if (!stdinOpen || ::poll(&pfd, 1, 200) <= 0) {
            if (!stdinOpen)
                ::poll(nullptr, 0, 200);
            continue;
        }
        char buf[512];
        const ssize_t n = ::read(0, buf, sizeof buf);
        if (n <= 0) {
            stdinOpen = false;
            continue;
        }
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t nl;
        while (!detail::g_quit && (nl = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (line == "quit")
                detail::g_quit = 1;
            else
                onLine(line);
        }
    }
}

} // namespace loopback
