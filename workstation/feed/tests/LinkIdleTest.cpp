#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "workstation/feed/tests/LinkPeer.h"
#include "workstation/feed/wire/Listsener.h"

namespace {

std::set<int> Threads() {
    std::set<int> ids;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.')
                ids.insert(std::stoi(e->d_name));
        ::closedir(dir);
    }
    return ids;
}

// Times the thread gave up the processor of its own accord: each wake-up from a wait is one.
long VoluntarySwitches(int tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

} // namespace

// A connected link with nothing to do must sleep until the peer sends or the owner posts,
// not wake on a short timeout: a quiet feed otherwise costs the program a share of a core.
TEST(LinkIdle, AQuietLinkSleepsUntilAPostWakesIt) {
    feedtest::LinkPeer peer;
    ASSERT_TRUE(peer.Ok());
    olbem::Listsener link;
    link.SetHost("127.0.0.1");
    link.SetPort(peer.Port());
    link.SetLoginLine("Log:_user/secret=me [0.01]");
    const std::set<int> before = Threads();
    link.Start();
    ASSERT_TRUE(peer.Accept());
    std::string m;
    ASSERT_EQ(peer.Read(m), 1);
    int tid = 0;
    for (int id : Threads())
        if (!before.count(id))
            tid = id;
    ASSERT_NE(tid, 0);

    // Once the login line is out the thread has nothing left to do.
    for (int i = 0; i < 1000 && !link.IsConnected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(link.IsConnected());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long start = VoluntarySwitches(tid);
    ASSERT_GE(start, 0);
    // A measured window, not a wait: a thread on a 1 ms poll wakes about 300 times in it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(VoluntarySwitches(tid) - start, 5);

    link.Post("Update:71");
    ASSERT_EQ(peer.Read(m), 1);
    EXPECT_EQ(m, "Update:71");
    link.Stop();
    ASSERT_EQ(peer.Read(m), 1);
    EXPECT_EQ(m, olbem::kByeMessage);
}
