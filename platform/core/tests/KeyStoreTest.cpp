/*
 * Checks a registry-like store of string and 32-bit values, kept in one file per hive under a
 * folder, by going through its public calls and by planting or damaging files behind its back. The
 * fixture supplies a folder path, and a test builds one or more stores on it. State passes between
 * stores only through that folder, so a second store on the same path shows what reached the disk.
 * The concurrency tests do this from threads and from forked processes. The later tests write the
 * hive file directly, then check what the store reads from it and whether it agrees to write over
 * it.
 */
#include "platform/core/KeyStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/tests/TempFolderTest.h"

namespace {

namespace fs = std::filesystem;
using platform::Hive;
using platform::KeyStore;

constexpr const char* kProps = "SOFTWARE\\Brenlow\\Zorvani\\Props";

class KeyStoreTest : public qebtest::TempFolderTest {
protected:
    KeyStoreTest() : TempFolderTest("qeb-keystore-") {}
    void SetUp() override {
        TempFolderTest::SetUp();
        // Only the path is set here. Some tests put files beside the hive before their first
        // SetString, so the folder has to exist as soon as a store has been built on it.
        m_folder = m_base / "registry";
    }
    fs::path m_folder;
};

TEST_F(KeyStoreTest, ValuesReadBackAfterReopening) {
    const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"; // "marhaba"
    struct Case {
        const char* name;
        std::string value;
    };
    // The same list drives the writes and the reads. "Nul" passes its length, since a plain
    // literal would end at the NUL and test only "a". The text "%41" has to come back as those
    // three characters, not decoded to "A". The empty name is a value like the others and must not
    // be refused.
    const std::vector<Case> cases = {
        {"Short", "x"},
        {"Empty", ""},
        {"Long", std::string(200, 'L')}, // far past the old 60-byte buffer
        {"Arabic", arabic + " " + arabic},
        {"Tricky", "a=b%41\n[K x]\r\tS y=z\\ \x01\x7F"}, // what the file format must escape
        {"Nul", std::string("a\0b", 3)},
        {"Name=With=Eq%41", "x=y"}, // the name must escape them as the value does
        {"", "default value"},
    };
    {
        // The inner block destroys this store before the next one is built, so the values read
        // below can't come from its memory.
        KeyStore store(m_folder);
        for (const auto& c : cases)
            EXPECT_TRUE(store.SetString(Hive::LocalMachine, kProps, c.name, c.value)) << c.name;
        // The largest 32-bit value: a signed or narrower conversion on the way to the file and
        // back would show here.
        EXPECT_TRUE(store.SetDword(Hive::CurrentUser, "Software\\X", "Count", 0xFFFFFFFFu));
    }
    KeyStore reopened(m_folder);
    for (const auto& c : cases) {
        auto got = reopened.GetString(Hive::LocalMachine, kProps, c.name);
        // Stops the test on a missing value, because the next line dereferences the optional.
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(*got, c.value) << c.name;
    }
    EXPECT_EQ(reopened.GetDword(Hive::CurrentUser, "Software\\X", "Count"), 0xFFFFFFFFu);
    // Hives are separate; types are not mixed.
    EXPECT_FALSE(reopened.GetString(Hive::CurrentUser, kProps, "Short"));
    // Asking for a value under the other type gives nothing rather than a conversion; this line
    // and the next check both directions.
    EXPECT_FALSE(reopened.GetDword(Hive::LocalMachine, kProps, "Short"));
    EXPECT_FALSE(reopened.GetString(Hive::CurrentUser, "Software\\X", "Count"));
}

TEST_F(KeyStoreTest, NamesIgnoreAsciiCase) {
    KeyStore store(m_folder);
    ASSERT_TRUE(store.SetString(Hive::LocalMachine, kProps, "WS_Names", "one"));
    // Differs from the first write in case and by a trailing backslash, yet must reach the same
    // value; the read below uses a leading backslash instead.
    ASSERT_TRUE(store.SetString(Hive::LocalMachine, "software\\BRENLOW\\zorvani\\props\\",
                                "ws_names", "two"));
    EXPECT_EQ(
        store.GetString(Hive::LocalMachine, "\\Software\\Brenlow\\Zorvani\\Props", "WS_NAMES"),
        "two");
    // One value, keeping the spelling it was created with.
    EXPECT_EQ(store.ValueNames(Hive::LocalMachine, kProps), std::vector<std::string>{"WS_Names"});
}

TEST_F(KeyStoreTest, TwoStoresKeepEachOthersWrites) {
    // Both stores exist before anything is written, so neither can pass by having loaded the
    // other's values when it was built.
    KeyStore a(m_folder), b(m_folder);
    ASSERT_TRUE(a.SetString(Hive::LocalMachine, kProps, "FromA", "1"));
    ASSERT_TRUE(b.SetString(Hive::LocalMachine, kProps, "FromB", "2"));
    // This write follows b's. If a wrote back what it knew from its own first write, FromB would
    // be lost and the last check would fail.
    ASSERT_TRUE(a.SetString(Hive::LocalMachine, kProps, "FromA", "3"));
    EXPECT_EQ(b.GetString(Hive::LocalMachine, kProps, "FromA"), "3");
    EXPECT_EQ(a.GetString(Hive::LocalMachine, kProps, "FromB"), "2");
}

TEST_F(KeyStoreTest, ConcurrentWritersLoseNothing) {
    constexpr int kThreads = 4, kEach = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([this, t] {
            // One store per thread, so the writers share the file and not an object. The names are
            // distinct, v0_0 to v3_24, so an update overwritten by another thread leaves fewer
            // than 4 * 25 = 100 names.
            KeyStore mine(m_folder);
            for (int i = 0; i < kEach; ++i)
                EXPECT_TRUE(mine.SetString(Hive::CurrentUser, "K",
                                           "v" + std::to_string(t) + "_" + std::to_string(i),
                                           std::to_string(i)));
        });
    }
    for (auto& w : writers)
        w.join();
    KeyStore check(m_folder);
    EXPECT_EQ(check.ValueNames(Hive::CurrentUser, "K").size(),
              static_cast<std::size_t>(kThreads * kEach));
}

// Processes lock as threads do not: a lock on the hive file itself went with the inode the
// rename replaced, and a writer waiting on it failed.
TEST_F(KeyStoreTest, WritersInTwoProcessesNeverFailAndLoseNothing) {
    constexpr int kProcesses = 2, kEach = 200;
    // A pipe used as a starting gate: nothing is ever written to it, and the children block in
    // read until the last write end is closed, so they start writing at about the same time.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            char go;
            ::close(start[1]);
            // End of file gives 0. It comes only when no process holds a write end, which is why
            // each child first closes the one it inherited. Exit code 100 stays distinct from the
            // failure counts, which are capped at 99.
            if (::read(start[0], &go, 1) != 0) // released when the parent closes its end
                ::_exit(100);
            KeyStore mine(m_folder);
            // Failures are counted and returned as the exit code, since a failed EXPECT in a child
            // would be recorded only in the child's copy of the test state. Leaving through _exit
            // also keeps the child from running the parent's remaining tests and cleanup.
            int failures = 0;
            for (int i = 0; i < kEach; ++i)
                failures += !mine.SetString(Hive::CurrentUser, "K",
                                            "p" + std::to_string(p) + "_" + std::to_string(i),
                                            std::to_string(i));
            ::_exit(failures > 99 ? 99 : failures);
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child ended by a signal has no exit code to read, so that is ruled out first.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes in one process";
    }
    KeyStore check(m_folder);
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(check.GetString(Hive::CurrentUser, "K",
                                      "p" + std::to_string(p) + "_" + std::to_string(i)),
                      std::to_string(i));
}

// A file cut inside its last line (by something else: our writes are whole) loses that line,
// not the file and not the lines before it; the cut value is not read short.
TEST_F(KeyStoreTest, LastLineWithoutLineFeedIsNoValue) {
    struct Case {
        const char* text;
        const char* keptValue; // of "Kept", none when the file holds none
    };
    // Each text but the last ends in a line cut at a different point: in a string, in an escape,
    // in a number, in a key name. The last has only the header without its line feed, which must
    // still count as a valid empty hive, or the SetString below would be refused.
    const Case cases[] = {
        {"QEBKEYS 1\nK A\nS Kept=full\nS Cut=lon", "full"},
        {"QEBKEYS 1\nK A\nS Kept=full\nS Cut=a%4", "full"}, // inside an escape
        {"QEBKEYS 1\nK A\nS Kept=full\nD Cut=12", "full"},
        {"QEBKEYS 1\nK A\nS Kept=full\nK A\\Su", "full"},
        {"QEBKEYS 1\nK A\nS Cut=lon", nullptr},
        {"QEBKEYS 1", nullptr}, // a whole first line
    };
    KeyStore store(m_folder);
    const fs::path file = store.HiveFile(Hive::CurrentUser);
    // One store serves all the cases while the file is replaced under it, so it has to notice the
    // new contents each time; the "New" value of one round is gone in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text; }
        EXPECT_FALSE(store.GetString(Hive::CurrentUser, "A", "Cut"));
        EXPECT_FALSE(store.GetDword(Hive::CurrentUser, "A", "Cut"));
        EXPECT_TRUE(store.SubKeys(Hive::CurrentUser, "A").empty());
        // Kept as an optional, so the comparison after the write covers both the value that must
        // survive and the one that must stay absent.
        auto kept = store.GetString(Hive::CurrentUser, "A", "Kept");
        EXPECT_EQ(kept.has_value(), c.keptValue != nullptr);
        // The next write keeps what was whole and does not bring the cut value back.
        ASSERT_TRUE(store.SetString(Hive::CurrentUser, "A", "New", "n"));
        EXPECT_EQ(store.GetString(Hive::CurrentUser, "A", "Kept"), kept);
        EXPECT_FALSE(store.GetString(Hive::CurrentUser, "A", "Cut"));
        EXPECT_EQ(store.GetString(Hive::CurrentUser, "A", "New"), "n");
    }
}

// A link left where the old code put its temporary ("<hive>.new") is neither written through
// nor renamed into place.
TEST_F(KeyStoreTest, WriteDoesNotFollowAPlantedTemporary) {
    KeyStore store(m_folder);
    const fs::path outside = m_base / "outside.txt";
    { std::ofstream(outside) << "precious"; }
    const fs::path file = store.HiveFile(Hive::LocalMachine);
    fs::create_symlink(outside, file.string() + ".new");
    ASSERT_TRUE(store.SetString(Hive::LocalMachine, kProps, "X", "y"));
    // The first write creates the hive and this one replaces it, so both paths meet the planted
    // link.
    ASSERT_TRUE(store.SetString(Hive::LocalMachine, kProps, "X", "z"));
    // symlink_status looks at the name itself; a plain status would follow a link and report its
    // target as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(store.GetString(Hive::LocalMachine, kProps, "X"), "z");
    std::ifstream in(outside);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "precious");
}

TEST_F(KeyStoreTest, OwnerOnlyPermissions) {
    KeyStore store(m_folder);
    ASSERT_TRUE(store.SetString(Hive::LocalMachine, kProps, "X", "y"));
    struct stat st {};
    ASSERT_EQ(::stat(m_folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The lock file is a separate file next to the hive, and it must exist after a write with the
    // same owner-only mode.
    for (std::string file : {store.HiveFile(Hive::LocalMachine).string(),
                             store.HiveFile(Hive::LocalMachine).string() + ".lock"}) {
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
}

TEST_F(KeyStoreTest, DeleteValueAndKeyWithSubKeys) {
    KeyStore store(m_folder);
    ASSERT_TRUE(store.SetString(Hive::CurrentUser, "App\\Views\\One", "A", "1"));
    ASSERT_TRUE(store.SetString(Hive::CurrentUser, "App\\Views\\two", "B", "2"));
    ASSERT_TRUE(store.SetString(Hive::CurrentUser, "App\\Views\\two\\Deep", "C", "3"));
    // Shares its first letters with "Views" but is a sibling: matching by bare prefix, without the
    // separator, would list or delete it along with that key.
    ASSERT_TRUE(store.SetString(Hive::CurrentUser, "App\\Viewsx", "D", "4"));
    ASSERT_TRUE(store.SetString(Hive::CurrentUser, "App", "E", "5"));
    // Only direct children are listed, so "Deep" is absent. "Views" appears under "App" below
    // although no value was ever set in it; having keys beneath it is enough.
    EXPECT_EQ(store.SubKeys(Hive::CurrentUser, "App\\Views"),
              (std::vector<std::string>{"One", "two"}));
    EXPECT_EQ(store.SubKeys(Hive::CurrentUser, "App"),
              (std::vector<std::string>{"Views", "Viewsx"}));

    // Deletes "A" by the name "a", as names ignore case here too. The repeat returns false because
    // nothing is left to delete.
    EXPECT_TRUE(store.DeleteValue(Hive::CurrentUser, "App\\Views\\One", "a"));
    EXPECT_FALSE(store.DeleteValue(Hive::CurrentUser, "App\\Views\\One", "a"));
    EXPECT_FALSE(store.GetString(Hive::CurrentUser, "App\\Views\\One", "A"));

    EXPECT_TRUE(store.DeleteKey(Hive::CurrentUser, "app\\views"));
    EXPECT_FALSE(store.GetString(Hive::CurrentUser, "App\\Views\\two\\Deep", "C"));
    EXPECT_EQ(store.GetString(Hive::CurrentUser, "App\\Viewsx", "D"), "4"); // a sibling stays
    EXPECT_EQ(store.GetString(Hive::CurrentUser, "App", "E"), "5");
    EXPECT_FALSE(store.DeleteKey(Hive::CurrentUser, "App\\Views"));
}

TEST_F(KeyStoreTest, UnreadableFileIsNeitherReadNorOverwritten) {
    KeyStore store(m_folder);
    ASSERT_TRUE(store.SetString(Hive::LocalMachine, kProps, "X", "y"));
    const fs::path file = store.HiveFile(Hive::LocalMachine);
    { std::ofstream(file, std::ios::trunc) << "not a hive file\n"; }
    EXPECT_FALSE(store.GetString(Hive::LocalMachine, kProps, "X"));
    // The write is refused because the contents can't be parsed; treating them as an empty hive
    // would replace the whole file with one value.
    EXPECT_FALSE(store.SetString(Hive::LocalMachine, kProps, "X", "z"));
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "not a hive file");
    // A missing file is an empty hive.
    EXPECT_FALSE(store.GetString(Hive::CurrentUser, kProps, "X"));
}

TEST_F(KeyStoreTest, FailedWriteReturnsFalse) {
    KeyStore store(m_folder);
    // A regular file can't be renamed over a folder, so the write fails even for root, whom file
    // permissions would not stop.
    fs::create_directories(store.HiveFile(Hive::CurrentUser)); // a folder where the file goes
    EXPECT_FALSE(store.SetString(Hive::CurrentUser, kProps, "X", "y"));
    EXPECT_FALSE(store.SetDword(Hive::CurrentUser, kProps, "X", 1));
}

} // namespace
