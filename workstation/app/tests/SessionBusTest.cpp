// Where the session bus can be found, as the D-Bus library looks for it, and the address that
// keeps its first client from searching for the launcher where none can be found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "workstation/app/SessionBus.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;

// Checks which places make a session bus count as reachable, and that the environment is changed
// only where none of them does. The fixture builds a temporary tree for each test, holding a bound
// socket, look-alike files and an empty folder, and removes it afterwards. The first test hands
// the places over directly as plain values. The second goes through the process environment, where
// ScopedEnv objects set the variables for one block and put them back at its end.
class SessionBus : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("session-bus-" + std::to_string(::getpid()));
        // A run that died may have left a tree under the same process number, and bind fails when
        // the socket's file already exists.
        fs::remove_all(m_dir);
        for (const char* sub : {"run", "file", "bin", "other", "empty"})
            fs::create_directories(m_dir / sub);
        // A bus socket in one runtime folder, a plain file of that name in another.
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string bus = (m_dir / "run" / "bus").string();
        // The path must fit sun_path with a byte to spare: the strict comparison leaves room for
        // the closing zero that the cleared addr supplies. A long temporary folder stops the test
        // here instead of being cut.
        ASSERT_LT(bus.size(), sizeof addr.sun_path);
        bus.copy(addr.sun_path, bus.size());
        // Binding is what creates the socket file. Nothing listens on it, yet its case expects a
        // reachable bus, so the kind of file decides and not an answered connection.
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        std::ofstream(m_dir / "file" / "bus") << "";
        // A launcher, and a file of its name that cannot run.
        std::ofstream(m_dir / "bin" / "dbus-launch") << "#!/bin/sh\n";
        fs::permissions(m_dir / "bin" / "dbus-launch", fs::perms::owner_all);
        std::ofstream(m_dir / "other" / "dbus-launch") << "#!/bin/sh\n";
    }
    void TearDown() override {
        if (m_socket >= 0)
            ::close(m_socket);
        fs::remove_all(m_dir);
    }
    std::string Dir(const char* sub) const { return (m_dir / sub).string(); }

    fs::path m_dir;
    int m_socket = -1;
};

TEST_F(SessionBus, FoundByAddressRuntimeSocketOrLauncher) {
    const std::string run = Dir("run"), file = Dir("file"), bin = Dir("bin"), other = Dir("other"),
                      empty = Dir("empty");
    // The first folder holds a launcher without execute permission, so the search has to go on
    // past it to the second.
    const std::string twoDirs = other + ":" + bin;
    struct Case {
        const char* what;
        // Null stands for an unset variable, as getenv reports it, and differs from an empty
        // string: with nothing else to find, a null address is unreachable and an empty one is
        // reachable.
        const char* address;
        const char* runtimeDir;
        const char* path;
        std::string launcherDir;
        bool reachable;
    } cases[] = {
        {"nothing anywhere", nullptr, nullptr, empty.c_str(), empty, false},
        {"an address", "unix:path=/run/user/1000/bus", nullptr, empty.c_str(), empty, true},
        {"an empty address is the library's own error", "", nullptr, empty.c_str(), empty, true},
        {"the runtime folder's socket", nullptr, run.c_str(), empty.c_str(), empty, true},
        {"a plain file is no socket", nullptr, file.c_str(), empty.c_str(), empty, false},
        {"an empty runtime folder", nullptr, "", empty.c_str(), empty, false},
        {"the launcher in the library's folder", nullptr, nullptr, empty.c_str(), bin, true},
        {"the launcher later on the search path", nullptr, nullptr, twoDirs.c_str(), empty, true},
        {"a launcher that cannot run", nullptr, nullptr, other.c_str(), empty, false},
    };
    for (const Case& c : cases) {
        SessionBusPlaces places;
        places.address = c.address;
        places.runtimeDir = c.runtimeDir;
        places.path = c.path;
        places.launcherDir = c.launcherDir;
        // EXPECT lets the remaining cases run after a failure, and the text tells which one
        // failed.
        EXPECT_EQ(SessionBusReachable(places), c.reachable) << c.what;
    }
}

// The environment is the program's: each case sets it and restores it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied because the pointer getenv returns may not survive the setenv
        // below.
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means the variable was not set before, so it is removed again and not left
    // as an empty string.
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST_F(SessionBus, OnlyAnUnreachableBusIsMarked) {
    const std::string empty = Dir("empty"), run = Dir("run");
    {
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
        ScopedEnv runtime("XDG_RUNTIME_DIR", run.c_str());
        ScopedEnv path("PATH", empty.c_str());
        MarkUnreachableSessionBus();
        // The socket in the runtime folder is enough, so the address stays unset.
        EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    }
    {
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        ScopedEnv path("PATH", empty.c_str());
        MarkUnreachableSessionBus();
        EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/run/user/1000/bus");
    }
    // With no launcher in the library's own folder on this machine, nothing can answer.
    if (::access("/usr/bin/dbus-launch", X_OK) != 0) {
        // This guard also undoes what MarkUnreachableSessionBus writes, as it restores the
        // variable whatever its value has become.
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
        ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
        ScopedEnv path("PATH", empty.c_str());
        MarkUnreachableSessionBus();
        EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    }
}

} // namespace
} // namespace olbem
