// Update Software against the loopback server: packages fetched as "File:" requests under
// "c:\Qeb\WS Versions\", their size files, the check before the question, and a download
// left with Escape that a second Update Software joins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "installer/core/Package.h"
#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Messages.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/InstallSW.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/SoftwareUpdate.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/shell/tests/RootProfiles.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;
namespace pg = platform::gui;

// Returns the whole file unconverted, which matters for size files ending in "\n\r". A missing
// file gives an empty string, so a comparison with real content fails instead of throwing.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Runs the real main frame against a server in the same process. SetUp seeds the program folder,
// makes a key pair, serves packages and replaces the login and modal dialogs with runners. Each
// update dialog leaves one record in m_seen, and the tests read what the user would have seen from
// there.
class SoftwareUpdateLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        pg::EnsureApplication();
        platform::EventLoop::SetCurrent(&m_loop);
        const fs::path root = platform::PathMap::Root();
        // An ASSERT inside a helper leaves only that helper. The wrapper turns its failure into an
        // end of SetUp as well.
        ASSERT_NO_FATAL_FAILURE(test::SeedProgramRoot(m_prog));
        // Packages left by an earlier test would count as already fetched, and no download would
        // start.
        fs::remove_all(root / "Versions");

        // The keys are new for each test, so a package is accepted only if it was signed with this
        // test's private key.
        auto keys = ondra::GenerateKeyPair();
        ASSERT_TRUE(keys);
        m_keys = *keys;
        // The trusted key beside the program folder, as an installed copy has it.
        m_keyFile = root / "share/qeb/update.pub";
        fs::create_directories(m_keyFile.parent_path());
        std::ofstream(m_keyFile) << m_keys.publicPem;

        // AfterLoad is virtual and is called from SetUp, not from a constructor, so a derived
        // fixture's lines reach the server.
        ASSERT_NO_FATAL_FAILURE(test::StartTraderMarket(m_server, {}, AfterLoad()));
        // The running version's package (any bytes) and signed ones of the new versions.
        Serve(650, std::string(1234, 'r'));
        Serve(651, Package(651));
        std::string tampered = Package(652);
        // The last "652" in the bytes becomes "952". The length stays the same, so the size file
        // agrees and only the check of the signed content can refuse the package. This needs the
        // version text to appear uncompressed in the package.
        tampered[tampered.rfind("652")] = '9';
        Serve(652, tampered);

        // The server's port is known only once it runs, so it is handed to the session here, just
        // before the logon is submitted. The short retry pause keeps reconnects from slowing the
        // tests.
        CMainFrame::SetLoginRunner([this](Logon& logon, CMainFrame& frame) {
            frame.Session().SetServerPort(m_server->Port());
            frame.Session().SetRetryPause(50);
            return test::SubmitLogon(logon, "trader", "secret1");
        });
        // Each update dialog: shown, its download followed to the end unless the test leaves
        // it with Escape, then answered.
        CMainFrame::SetModalRunner([this](pg::Dialog& d) {
            // Any other modal dialog is cancelled and leaves no record, so m_seen counts update
            // dialogs only.
            auto* dialog = dynamic_cast<InstallSW*>(&d);
            if (!dialog)
                return int(pg::IDCANCEL);
            if (!dialog->Create())
                return -1;
            dialog->show();
            Seen seen;
            // Taken before any events are pumped, so it tells whether the dialog opened with a
            // download running, be it a new one or one it joined.
            seen.downloading = dialog->Downloading();
            // Leaves without pumping, so the download is still unfinished when FetchVersion
            // returns to the test.
            if (m_escape) {
                m_seen.push_back(seen);
                return int(pg::IDCANCEL);
            }
            // PumpUntil gives up after 20 seconds and returns false. The record is still stored
            // then, so the test can show the state the dialog was stuck in.
            const bool ended = pg::PumpUntil([&] { return !dialog->Downloading(); }, 20000);
            seen.status = dialog->GetDlgItemText(res::IDC_INSTALL_SW_STATUS);
            seen.closedItself = !dialog->isVisible();
            seen.refused = dialog->Refused();
            seen.why = dialog->toolTip().toStdString();
            // The reason counts as shown only if its line is visible; otherwise reasonShown stays
            // empty even if the control holds text.
            if (QWidget* line = dialog->GetDlgItem(res::IDC_INSTALL_SW_LOADING);
                line && line->isVisible())
                seen.reasonShown = dialog->GetDlgItemText(res::IDC_INSTALL_SW_LOADING);
            m_seen.push_back(seen);
            // A dialog that closed itself after its download counts as OK. One that stays open is
            // waiting for the user, and m_answer stands in for the button pressed.
            return ended && seen.closedItself ? int(pg::IDOK) : m_answer;
        });
    }
    void TearDown() override {
        // The runners hold a pointer to this fixture, so they are cleared before it goes away. The
        // server may be null if SetUp stopped early, and it is stopped while the event loop is
        // still current.
        CMainFrame::SetLoginRunner(nullptr);
        CMainFrame::SetModalRunner(nullptr);
        if (m_server)
            m_server->Stop();
        platform::EventLoop::SetCurrent(nullptr);
    }

    // Lines the server sends once the initial load is over. The default is none, so tests announce
    // versions themselves.
    virtual std::vector<std::string> AfterLoad() const { return {}; }

    // Builds a signed package whose only program file holds the version number as text, which is
    // what SetUp looks for when it alters one. The output lies beside the packed bin folder, so
    // the package cannot include itself.
    std::string Package(int version) {
        const fs::path source = platform::PathMap::Root() / ("pkg" + std::to_string(version));
        fs::create_directories(source / "bin");
        std::ofstream(source / "bin/olbem") << version;
        const fs::path out = source / "out.msi";
        // An EXPECT is used because ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(ondra::BuildPackage(source / "bin", version, m_keys.privatePem, out));
        const std::string bytes = Bytes(out);
        fs::remove_all(source);
        return bytes;
    }
    void Serve(int version, std::string bytes) {
        m_server->Desk().AddFile("c:\\Qeb\\WS Versions\\Zorvan" + std::to_string(version) + ".msi",
                                 std::move(bytes));
    }
    // Counts over all connections since the server started, so the number only grows, and tests
    // compare totals, not differences. A request counts if the line begins with "File:" and has
    // the name directly after the versions folder.
    int FileRequests(const std::string& name) const {
        int n = 0;
        for (const auto& connection : m_server->Received())
            for (const auto& line : connection)
                if (line.rfind("File:", 0) == 0 &&
                    line.find("\\WS Versions\\" + name) != std::string::npos)
                    ++n;
        return n;
    }

    struct Seen {
        bool downloading = false, closedItself = false, refused = false;
        std::string status, why, reasonShown;
    };
    // Declared first and therefore destroyed last, after the server and the other members.
    pg::QtEventLoop m_loop;
    test::RootProfiles m_profiles;
    fs::path m_prog, m_keyFile;
    ondra::KeyPair m_keys;
    std::unique_ptr<loopback::MarketServer> m_server;
    std::vector<Seen> m_seen;
    bool m_escape = false;
    // Cancel is the default, so no test starts an installation unless it asks for it.
    int m_answer = pg::IDCANCEL;
};

namespace {

void QuietHooks(COlbemApp& app) {
    test::QuietStartUp(app, platform::Language::English, [](const std::string&) {});
}

// The program started, running `version`, its initial load done.
void StartLoaded(COlbemApp& app, int version, CMainFrame*& frame) {
    // The frame comes back through a parameter because the ASSERT macros need a void function.
    // Callers wrap the call so that a failure here ends their test too.
    QuietHooks(app);
    ASSERT_TRUE(app.InitInstance());
    app.SetVersionNumber(version);
    frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(pg::PumpUntil([&] { return frame->Session().IsInitialLoadDone(); }, 20000));
}

// Table 15 as the server declares it, announcing `text` in row "5000=1;".
void Announce(CMainFrame& frame, const std::string& text) {
    // The lines go straight into the session as if received, so the effect can be checked at once
    // without pumping. The order matters: the table is named, then its columns, then the row.
    frame.Session().OnServerMessage("E:15=Versions");
    frame.Session().OnServerMessage("T:15;5000=ID|N;5001=Version;");
    frame.Session().OnServerMessage("D:15;5000=1;|5000=1;5001=" + text + ";");
}

TEST_F(SoftwareUpdateLoopbackTest, UpdateSoftwareIsOfferedWhileANewerVersionIsAnnounced) {
    // The command is enabled only if the version offered is above the running one: 651 against 650
    // is, 651 against 651 is not, and a name without a number never is. A version on the command
    // line wins over the table, so "/v:zorvan650" disables it although 651 is announced.
    struct Case {
        const char* commandLine;
        const char* announced; // nullptr: no table 15
        int running;
        bool enabled;
    } cases[] = {
        {"", "Zorvan651", 650, true},
        {"", "Zorvan651", 651, false},
        {"", "Zorvan", 650, false},
        {"", nullptr, 650, false},
        {"/v:zorvan651", "Zorvan650", 650, true},
        {"/v:zorvan650", "Zorvan651", 650, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + " " + (c.announced ? c.announced : "-"));
        // Each case needs its own program, since the command line is given at construction. It is
        // closed and exited at the end of the loop body before the next one starts.
        COlbemApp app(c.commandLine, m_prog);
        CMainFrame* frame = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartLoaded(app, c.running, frame));
        if (c.announced)
            Announce(*frame, c.announced);
        EXPECT_EQ(frame->QueryState(res::ID_NEW_SW).m_enabled, c.enabled)
            << frame->Updates().AnnouncedVersion();
        frame->OnClose();
        app.ExitInstance();
    }
}

// The server itself declares table 15 after the initial load.
class AnnouncingServerTest : public SoftwareUpdateLoopbackTest {
protected:
    std::vector<std::string> AfterLoad() const override {
        return {"E:15=Versions", "T:15;5000=ID|N;5001=Version;",
                "D:15;5000=1;|5000=1;5001=Zorvan651;"};
    }
};

TEST_F(AnnouncingServerTest, TheServersTableEnablesUpdateSoftware) {
    COlbemApp app({}, m_prog);
    QuietHooks(app);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // The table arrives after the initial load, so waiting for the load alone could look too
    // early. The wait is for the announced name itself.
    ASSERT_TRUE(
        pg::PumpUntil([&] { return frame->Updates().AnnouncedVersion() == "Zorvan651"; }, 20000))
        << frame->Updates().HasVersionTable();
    EXPECT_TRUE(frame->QueryState(res::ID_NEW_SW).m_enabled);
    frame->OnClose();
    app.ExitInstance();
}

// An installed copy: Install now prepares the installer for the new version and closes.
TEST_F(SoftwareUpdateLoopbackTest, InstallNowOnAnInstalledCopyPreparesTheInstallerAndCloses) {
    const fs::path copy = platform::PathMap::Root() / "inst/versions/650";
    fs::create_directories(copy / "bin");
    fs::create_directories(copy / "share/qeb");
    fs::copy_file(QEB_DRIVER_FILE, copy / "bin/libsorbix.so", fs::copy_options::overwrite_existing);
    fs::copy_file(m_keyFile, copy / "share/qeb/update.pub", fs::copy_options::overwrite_existing);
    // An empty file is enough, because the test only inspects the prepared command and does not
    // run it.
    std::ofstream(copy / "bin/ondra") << "";
    std::error_code ec;
    // The error code form does not throw. Clearing an old link matters because create_symlink
    // throws if the name already exists.
    fs::remove(platform::PathMap::Root() / "inst/current", ec);
    // The link's target is relative to the inst folder, so it leads to inst/versions/650, the
    // layout of an installed copy.
    fs::create_symlink("versions/650", platform::PathMap::Root() / "inst/current");
    // The trusted key is the installed copy's, not the one beside the test's program folder.
    fs::remove(m_keyFile);

    COlbemApp app({}, platform::PathMap::Root() / "inst/current/bin");
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartLoaded(app, 650, frame));
    m_answer = pg::IDOK;
    frame->Updates().FetchVersion(651, 1);
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(m_seen[0].status, "Install new version?") << m_seen[0].why;
    // The frame is given time to close through the event loop, so its state is awaited and not
    // read directly after the fetch.
    ASSERT_TRUE(pg::PumpUntil([&] { return frame->IsClosed(); }, 5000));
    const auto& command = app.InstallerCommand();
    // The parts are the installer, "--root", the root folder, "/a:", the running version after
    // "/u:" and the new one after "/i:". The root folder at index 2 is not compared.
    ASSERT_EQ(command.size(), 6u);
    EXPECT_EQ(fs::path(command[0]).filename(), "ondra");
    EXPECT_EQ(command[1], "--root");
    EXPECT_EQ(std::vector<std::string>(command.begin() + 3, command.end()),
              (std::vector<std::string>{"/a:", "/u:650", "/i:651"}));
    app.ExitInstance();
    fs::remove(copy / "bin/ondra");
    // The root is shared with the other tests, so the installed copy is taken away again.
    fs::remove_all(platform::PathMap::Root() / "inst");
}

TEST_F(SoftwareUpdateLoopbackTest, FetchesChecksAndAsksAndJoinsARunningDownload) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartLoaded(app, 650, frame));
    const fs::path versions = platform::PathMap::Root() / "Versions";

    // The two-dialog path: the running version's package, then the new one with the question.
    frame->Updates().FetchVersion(650, 0);
    // The second argument decides whether the user is asked: with 0 the dialog closes itself when
    // the package is there, with 1 it stays open with the question.
    frame->Updates().FetchVersion(651, 1);
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_TRUE(m_seen[0].downloading);
    EXPECT_TRUE(m_seen[0].closedItself);
    EXPECT_TRUE(m_seen[1].downloading);
    EXPECT_EQ(m_seen[1].status, "Install new version?") << m_seen[1].why;
    // A size file holds the package's length in decimal followed by "\n\r". The 650 package is
    // 1234 bytes long, so its file reads "1234\n\r".
    EXPECT_EQ(Bytes(versions / "Zorvan650.siz"), "1234\n\r");
    EXPECT_EQ(Bytes(versions / "Zorvan651.siz"),
              std::to_string(fs::file_size(versions / "Zorvan651.msi")) + "\n\r");
    EXPECT_EQ(FileRequests("Zorvan651.msi"), 1);

    // The one-dialog path: both complete, no download; Install now on a copy that is not an
    // installed one prepares no installer.
    m_seen.clear();
    m_answer = pg::IDOK;
    frame->Updates().FetchVersion(650, 0);
    frame->Updates().FetchVersion(651, 1);
    // The 650 package is complete, so its fetch opens no dialog at all. The single record belongs
    // to 651, whose dialog opens only to ask.
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_FALSE(m_seen[0].downloading);
    EXPECT_EQ(m_seen[0].status, "Install new version?");
    EXPECT_EQ(FileRequests("Zorvan651.msi"), 1);
    EXPECT_TRUE(app.InstallerCommand().empty());
    EXPECT_FALSE(frame->IsClosed());

    // A size file that disagrees: fetched again, the size file rewritten.
    m_answer = pg::IDCANCEL;
    // The package itself is untouched; the 5 in its size file is enough to make it count as
    // incomplete.
    std::ofstream(versions / "Zorvan651.siz", std::ios::trunc) << "5\n\r";
    m_seen.clear();
    frame->Updates().FetchVersion(651, 1);
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_TRUE(m_seen[0].downloading);
    EXPECT_EQ(FileRequests("Zorvan651.msi"), 2);
    EXPECT_EQ(Bytes(versions / "Zorvan651.siz"),
              std::to_string(fs::file_size(versions / "Zorvan651.msi")) + "\n\r");

    // A tampered package: refused, told, deleted.
    m_seen.clear();
    frame->Updates().FetchVersion(652, 1);
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_TRUE(m_seen[0].refused);
    EXPECT_EQ(m_seen[0].status, "The new version failed its check and was deleted");
    // Both files have to go. If the pair stayed, it would look complete and a later fetch would
    // ask to install it without downloading again.
    EXPECT_FALSE(fs::exists(versions / "Zorvan652.msi"));
    EXPECT_FALSE(fs::exists(versions / "Zorvan652.siz"));

    // Escape during a download, then Update Software again joins it: one request, one writer.
    Serve(653, Package(653));
    m_seen.clear();
    m_escape = true;
    frame->Updates().FetchVersion(653, 1);
    const std::string package653 = (versions / "Zorvan653.msi").string();
    // The dialog is gone but the download goes on, because the frame's update object keeps track
    // of it by the package's full path.
    EXPECT_TRUE(frame->Updates().IsDownloading(package653));
    m_escape = false;
    frame->Updates().FetchVersion(653, 1);
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_TRUE(m_seen[1].downloading) << "attached to the running download";
    EXPECT_EQ(m_seen[1].status, "Install new version?");
    // A second request would mean two downloads writing the same file.
    EXPECT_EQ(FileRequests("Zorvan653.msi"), 1);
    EXPECT_FALSE(frame->Updates().IsDownloading(package653));
    EXPECT_TRUE(PackageComplete(versions / "Zorvan653.msi"));

    // A download the session dropped unfinished is not joined: the package is asked again.
    Serve(654, Package(654));
    m_seen.clear();
    m_escape = true;
    frame->Updates().FetchVersion(654, 1);
    // This removes the receiver of the running download, so nothing is left to finish it. The next
    // fetch must notice that and send a second request, which the count of 2 confirms.
    DeleteAllSinks();
    m_escape = false;
    frame->Updates().FetchVersion(654, 1);
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_EQ(m_seen[1].status, "Install new version?");
    EXPECT_EQ(FileRequests("Zorvan654.msi"), 2);

    frame->OnClose();
    app.ExitInstance();
}

// Genuine signed packages served under another version's name: refused, deleted and the
// reason told, before any question to install.
TEST_F(SoftwareUpdateLoopbackTest, APackageReplayedUnderANewerNameIsRefused) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartLoaded(app, 650, frame));
    const fs::path versions = platform::PathMap::Root() / "Versions";
    // The first package is older than the running 650, the second newer than the one offered. Both
    // are refused because the version inside must equal the one asked for. The reason prints
    // versions in hundredths, so 649 reads 6.49.
    struct Case {
        int offered, holds;
        const char* why;
    } cases[] = {
        {660, 649, "The package holds version 6.49, not 6.60"},
        {661, 662, "The package holds version 6.62, not 6.61"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        Serve(c.offered, Package(c.holds));
        m_seen.clear();
        frame->Updates().FetchVersion(c.offered, 1);
        ASSERT_EQ(m_seen.size(), 1u);
        EXPECT_TRUE(m_seen[0].refused);
        EXPECT_EQ(m_seen[0].status, "The new version failed its check and was deleted");
        // The same reason must reach the user twice, as the dialog's tooltip and in a visible line
        // of it.
        EXPECT_EQ(m_seen[0].why, c.why);
        EXPECT_EQ(m_seen[0].reasonShown, c.why);
        EXPECT_FALSE(fs::exists(PackagePath(versions, c.offered)));
        EXPECT_FALSE(fs::exists(SizeFileOf(PackagePath(versions, c.offered))));
    }
    frame->OnClose();
    app.ExitInstance();
}

TEST(PackageVersionCheckTest, TheSignedVersionMustBeTheOfferedOneAndNotOlder) {
    auto keys = ondra::GenerateKeyPair();
    ASSERT_TRUE(keys);
    const fs::path dir = platform::PathMap::Root() / "version-check";
    fs::create_directories(dir / "src/bin");
    std::ofstream(dir / "src/bin/olbem") << "x";
    // The version inside must equal the offered one and must not be below the running one. So 649
    // offered as 649 is still refused while 650 runs, and 650 over 650 is accepted. An empty
    // optional leaves out its comparison, which is why 651 with neither given passes on its
    // signature.
    struct Case {
        int holds;
        std::optional<int> offered, running;
        bool refused;
    } cases[] = {
        {651, 651, 650, false}, {651, {}, {}, false},  {649, 651, 650, true},
        {652, 651, 650, true},  {649, 649, 650, true}, {650, 650, 650, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.holds) + " offered " + std::to_string(c.offered.value_or(0)));
        // Without an offered version the file is named after the version it holds.
        const fs::path package = PackagePath(dir, c.offered.value_or(c.holds));
        ASSERT_TRUE(ondra::BuildPackage(dir / "src", c.holds, keys->privatePem, package));
        // A value comes back only on refusal. The function also deletes a refused package itself,
        // so the file must exist exactly when nothing was returned.
        EXPECT_EQ(
            RefuseUnverifiedPackage(package, keys->publicPem, c.offered, c.running).has_value(),
            c.refused);
        EXPECT_EQ(fs::exists(package), !c.refused);
        // Removing a file that is already gone is no error, so refused cases need no branch.
        fs::remove(package);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace olbem
