/*
 * Tests how UserObjects uploads, moderates, opens and receives users' objects, with its services
 * replaced by a Fake. Make fills the services with callbacks that write their arguments into the
 * Fake's lists and answer from its fields, so a test sets fields, calls UserObjects and compares
 * the lists. Received files are the exception: they are really written, to a temporary folder. The
 * flow under test is mostly open from the store, else request, then take the download and either
 * open it, write it or continue a waiting workspace.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "workstation/community/UserObjects.h"

namespace olbem {
namespace {

// The lists record calls, while the flags, chosen, address and missingNames are answers a test
// sets. The store is both: UserObjects fills it and reads it back.
struct Fake {
    std::vector<std::pair<std::string, Bytes>> uploads;
    std::vector<std::string> sent, errors, links, requests, loadedStored, opened;
    std::vector<std::filesystem::path> files, keptUnopened;
    std::map<std::string, Bytes> store;
    std::vector<Bytes> loaded;
    std::vector<std::string> missingNames;
    bool accept = true, admin = false, moderated = true, removeBox = false, hideBox = false;
    // When false, openDocument reports that it could not open the object, which makes UserObjects
    // request it instead.
    bool opensDocument = true;
    long flags = 0;
    std::string chosen, address;
    std::filesystem::path temp;
    UserObjects::UploadFields asked;

    // The callbacks point back to this Fake, so it must outlive the result and stay where it is.
    // Most fields are read at the time of the call and may be changed after Make; temp is copied
    // and has to be set before.
    UserObjects Make() {
        UserObjects::Services sv;
        sv.askUpload = [this](UserObjects::UploadFields& f) {
            // Copied before the address is filled in, so asked shows what UserObjects proposed and
            // not what the user entered.
            asked = f;
            f.address = address;
            return accept;
        };
        sv.workspaceArchive = [] { return Bytes{0xFE, 0xFF, 0xFF, 0xFF, 7}; };
        sv.upload = [this](const std::string& n, Bytes b) {
            uploads.emplace_back(n, std::move(b));
        };
        sv.documentTypes = [] {
            return std::vector<std::pair<std::string, std::string>>{{"Zorv.Sheet.xls", "Sheets"},
                                                                    {"Zorv.Paper.PDF", "Papers"}};
        };
        sv.chooseFile = [this](const std::string&) { return chosen; };
        sv.error = [this](const std::string& t) { errors.push_back(t); };
        sv.isAdmin = [this] { return admin; };
        sv.moderate = [this](const std::string&, bool& remove, bool& hide) {
            EXPECT_EQ(hide, (flags & 1) != 0); // preset from the row's flags
            remove = removeBox;
            hide = hideBox;
            return moderated;
        };
        sv.flagsOf = [this](long) { return flags; };
        sv.send = [this](const std::string& l) { sent.push_back(l); };
        sv.stored = [this](const std::string& n) -> std::optional<Bytes> {
            auto it = store.find(n);
            return it == store.end() ? std::nullopt : std::optional<Bytes>(it->second);
        };
        sv.store = [this](const std::string& n, Bytes b) { store[n] = std::move(b); };
        sv.openLink = [this](const std::string& a) { links.push_back(a); };
        sv.openDocument = [this](const std::string& n, const std::string& t, const std::string& p) {
            opened.push_back(n + "|" + t + "|" + p);
            return opensDocument;
        };
        sv.requestDataImg = [this](const std::string& q, const std::string& n,
                                   const std::string& c) {
            requests.push_back(q + "|" + n + "|" + c);
        };
        // No value means the workspace is damaged, an empty list that everything is held. The
        // store is looked up on each call, so the list shrinks as objects arrive.
        sv.missing = [this](const Bytes& b) -> std::optional<std::vector<std::string>> {
            if (b.empty())
                return std::nullopt;
            std::vector<std::string> left;
            for (const std::string& n : missingNames)
                if (!store.count(n))
                    left.push_back(n);
            return left;
        };
        sv.loadWorkspace = [this](const Bytes& b) {
            loaded.push_back(b);
            return true;
        };
        sv.loadStoredWorkspace = [this](const std::string& n) { loadedStored.push_back(n); };
        sv.openFile = [this](const std::filesystem::path& p) { files.push_back(p); };
        sv.keptUnopened = [this](const std::filesystem::path& p) { keptUnopened.push_back(p); };
        sv.tempFolder = temp;
        return UserObjects(std::move(sv));
    }
};

// The process id keeps runs at the same time apart, and clearing the folder first removes what an
// ended run with the same id left behind.
std::filesystem::path TempDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() /
             ("userobjects-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(UserObjects, UploadsCarryTheirNamesAndBytes) {
    Fake f;
    f.address = "http://127.0.0.1/a";
    UserObjects u = f.Make();
    u.UploadLayout();
    EXPECT_EQ(f.asked.name, "New Config");
    u.UploadLink();
    EXPECT_TRUE(f.asked.link);
    ASSERT_EQ(f.uploads.size(), 2u);
    // The name from the dialog gets the "Zorv." prefix and the extension of its kind: "New Config"
    // becomes "Zorv.New Config.sto".
    EXPECT_EQ(f.uploads[0].first, "Zorv.New Config.sto");
    EXPECT_EQ(f.uploads[0].second, (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 7}));
    EXPECT_EQ(f.uploads[1].first, "Zorv.New Link.lnk");
    Bytes link(f.address.begin(), f.address.end());
    // A link is stored as its address followed by one zero byte.
    link.push_back(0);
    EXPECT_EQ(f.uploads[1].second, link);
    // From here on the dialog counts as cancelled, so the number of uploads must stay at two.
    f.accept = false;
    u.UploadLayout();
    u.UploadLink();
    EXPECT_EQ(f.uploads.size(), 2u);
    // Each type gives its label with the pattern and then the pattern again, and a double bar ends
    // the filter. The extension is what follows the last dot, with its case kept.
    EXPECT_EQ(DocumentFilter({{"Zorv.Sheet.xls", "Sheets"}, {"Zorv.Paper.PDF", "Papers"}}),
              "Sheets (*.xls)|*.xls|Papers (*.PDF)|*.PDF||");
}

TEST(UserObjects, DocumentsUpToFiftyThousandBytesGo) {
    const auto dir = TempDir("docs");
    // The limit is inclusive: 50000 bytes go and 50001 do not, while an empty file is sent. The
    // extension is put in lower case, and a name with no dot before its extension gets the prefix,
    // so empty.pdf becomes Zorv.empty.pdf.
    struct Case {
        std::string file;
        std::size_t size;
        bool sent;
        std::string name;
    } cases[] = {{"Reports.March.XLS", 50000, true, "Reports.March.xls"},
                 {"plain.pdf", 50001, false, ""},
                 {"empty.pdf", 0, true, "Zorv.empty.pdf"}};
    for (const Case& c : cases) {
        Fake f;
        f.chosen = (dir / c.file).string();
        std::ofstream(f.chosen, std::ios::binary) << std::string(c.size, 'd');
        UserObjects u = f.Make();
        u.UploadDocument();
        ASSERT_EQ(f.uploads.size(), c.sent ? 1u : 0u) << c.file;
        if (c.sent) {
            EXPECT_EQ(f.uploads[0].first, c.name);
            EXPECT_EQ(f.uploads[0].second.size(), c.size);
        } else {
            EXPECT_EQ(f.errors, std::vector<std::string>{"File length exceeds 50k"});
        }
    }
    Fake cancelled; // no file chosen
    cancelled.Make().UploadDocument();
    EXPECT_TRUE(cancelled.uploads.empty());
    // Cancelling the choice is not an error and must stay silent.
    EXPECT_TRUE(cancelled.errors.empty());
    std::filesystem::remove_all(dir);
}

TEST(UserObjects, ModerationSendsOnlyAChange) {
    struct Case {
        bool admin, shift;
        long flags;
        bool accepted, remove, hide;
        std::vector<std::string> sent;
        std::size_t requests; // opened normally
    } cases[] = {
        {true, true, 0, true, false, false, {}, 0}, // no change
        {true, true, 0, true, false, true, {"UobjMod:H 77"}, 0},
        {true, true, 1, true, false, false, {"UobjMod:S 77"}, 0},
        {true, true, 1, true, true, true, {"UobjMod:D 77"}, 0},
        {true, true, 0, false, true, true, {}, 0}, // cancelled
        {false, true, 0, true, true, true, {}, 1}, // no rights: opened
        {true, false, 0, true, true, true, {}, 1}, // no Shift: opened
    };
    // The hide box starts from bit 1 of the flags, and only a difference sends a line: flags 1
    // with the box cleared gives "UobjMod:S 77", flags 0 with it set gives "UobjMod:H 77". Removal
    // wins when both boxes are set.
    for (const Case& c : cases) {
        Fake f;
        f.admin = c.admin;
        f.flags = c.flags;
        f.moderated = c.accepted;
        f.removeBox = c.remove;
        f.hideBox = c.hide;
        // With opening made to fail, an object that takes the normal way shows up as one request.
        f.opensDocument = false;
        f.Make().OnUserObjectCommand("Zorv.View1.sav.77", c.shift);
        EXPECT_EQ(f.sent, c.sent);
        EXPECT_EQ(f.requests.size(), c.requests);
    }
}

TEST(UserObjects, MenuObjectsOpenFromTheStoreOrAreFetchedByTheirId) {
    Fake f;
    f.opensDocument = false;
    UserObjects u = f.Make();
    // The part after the last dot is the id: "Zorv.View1.sav.77" is object "Zorv.View1.sav" with
    // id 77, and its title drops the extension too. The open is tried first; when it fails, the
    // object is requested by its id.
    u.OnUserObjectCommand("Zorv.View1.sav.77", false);
    EXPECT_EQ(f.opened,
              std::vector<std::string>{"Zorv.View1.sav|Zorv.View1|c:\\Qeb\\Temp\\Zorv.View1.sav"});
    // A link that is not in the store is requested straight away, without trying to open it as a
    // document.
    u.OnUserObjectCommand("Zorv.Rules.lnk.12", false);
    // A name without an id, like one whose id is not wholly a number, is ignored: neither adds a
    // request below.
    u.OnUserObjectCommand("no dot", false);
    u.OnUserObjectCommand("Zorv.Bad.lnk.1x", false);
    EXPECT_EQ(f.requests, (std::vector<std::string>{"77|Zorv.View1.sav|", "12|Zorv.Rules.lnk|"}));
    // Once received (a link kept in the store), the menu opens it in the browser.
    u.OnDownload("Zorv.Rules.lnk", "", Bytes{'h', 't', 't', 'p', ':', '/', '/', 'x', 0, 'z'});
    // The address ends at the first zero byte, so the z after it is dropped.
    EXPECT_EQ(f.links, std::vector<std::string>{"http://x"});
    // Now the store holds the link, so the menu opens it again and no third request is made.
    u.OnUserObjectCommand("Zorv.Rules.lnk.12", false);
    EXPECT_EQ(f.links.size(), 2u);
    EXPECT_EQ(f.requests.size(), 2u);
}

TEST(UserObjects, AWorkspaceWaitsForItsMissingObjects) {
    Fake f;
    f.missingNames = {"Zorv.A.sav", "Zorv.B.tgr"};
    UserObjects u = f.Make();
    // Only names ending in .sto are taken as workspaces, whatever their case; another name returns
    // false and requests nothing.
    EXPECT_FALSE(u.OpenProfile("Zorv.Desk.txt"));
    EXPECT_TRUE(u.OpenProfile("Zorv.Desk.STO"));
    // A workspace is requested by its own name, as no id is known here.
    EXPECT_EQ(f.requests, std::vector<std::string>{"Zorv.Desk.STO|Zorv.Desk.STO|"});
    f.requests.clear();
    u.OnDownload("Zorv.Desk.STO", "", Bytes{0xFE, 0xFF, 0xFF, 0xFF});
    // The missing objects are requested in turn. All but the last carry "*", and the last carries
    // the workspace's name, so its arrival is the sign to load.
    EXPECT_EQ(f.requests, (std::vector<std::string>{"Zorv.A.sav|Zorv.A.sav|*",
                                                    "Zorv.B.tgr|Zorv.B.tgr|Zorv.Desk.STO"}));
    EXPECT_TRUE(f.loaded.empty());
    u.OnDownload("Zorv.A.sav", "*", Bytes{1});
    // The "*" only marks an object that belongs to a waiting workspace; nothing loads yet.
    EXPECT_TRUE(f.loadedStored.empty());
    u.OnDownload("Zorv.B.tgr", "Zorv.Desk.STO", Bytes{2});
    // The workspace is loaded from the store under its name, since its own bytes arrived two
    // downloads earlier.
    EXPECT_EQ(f.loadedStored, std::vector<std::string>{"Zorv.Desk.STO"});
    // Objects fetched for a workspace are not opened one by one, unlike the same kind of file
    // downloaded alone.
    EXPECT_TRUE(f.opened.empty());
    // Everything held: it loads at once; a damaged one is ignored.
    EXPECT_TRUE(u.ApplyWorkspaceObject("Zorv.Desk.STO", Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    // Empty bytes make the Fake report a damaged workspace, so the call returns false and the
    // number of loads stays at one.
    EXPECT_FALSE(u.ApplyWorkspaceObject("Zorv.Desk.STO", Bytes{}));
    EXPECT_EQ(f.loaded.size(), 1u);
}

TEST(UserObjects, ListedDocumentTypesAreWrittenAndOpenedNotStored) {
    Fake f;
    f.temp = TempDir("dl");
    UserObjects u = f.Make();
    // The extension is given with its dot and compared without case, so ".XLS" matches the listed
    // "Zorv.Sheet.xls" and "xls" matches nothing.
    EXPECT_TRUE(u.IsDocumentType(".XLS"));
    EXPECT_FALSE(u.IsDocumentType(".sav"));
    EXPECT_FALSE(u.IsDocumentType("xls"));
    u.OnDownload("Zorv.Sheet.xls", "", Bytes{'a', 'b'});
    ASSERT_EQ(f.files.size(), 1u);
    EXPECT_EQ(f.files[0], f.temp / "Zorv.Sheet.xls");
    EXPECT_EQ(std::filesystem::file_size(f.files[0]), 2u);
    // The written file may be read and written by its owner alone, with no right to execute it.
    EXPECT_EQ(std::filesystem::status(f.files[0]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(f.store.empty());
    // A script under a listed extension is saved where the user is told, never opened.
    const std::string script = "#!/bin/sh\necho hi\n";
    u.OnDownload("Zorv.Run.pdf", "", Bytes(script.begin(), script.end()));
    // Still one opened file: the content decides here, although the .pdf extension is on the list.
    EXPECT_EQ(f.files.size(), 1u);
    EXPECT_EQ(f.keptUnopened, std::vector<std::filesystem::path>{f.temp / "Zorv.Run.pdf"});
    // A name that would leave the folder stays inside it.
    u.OnDownload("../../x.xls", "", Bytes{'c'});
    // The file is written and opened all the same, but directly in the folder, with the "../"
    // steps of its name without effect.
    ASSERT_EQ(f.files.size(), 2u);
    EXPECT_EQ(f.files[1].parent_path(), f.temp);
    // Another type goes to the store and opens as a document.
    u.OnDownload("Zorv.View1.sav", "", Bytes{9});
    EXPECT_EQ(f.store.count("Zorv.View1.sav"), 1u);
    EXPECT_EQ(f.opened,
              std::vector<std::string>{"Zorv.View1.sav|Zorv.View1|c:\\Qeb\\Temp\\Zorv.View1.sav"});
    // The cached name keeps the first and the last part and drops those between, so
    // "Zorv.Sub.View1" and "Zorv.View1" share one name in the store.
    EXPECT_EQ(CachedUserObjectName("Zorv.Sub.View1", "sav"), "Zorv.View1.sav");
    EXPECT_EQ(CachedUserObjectName("Zorv.View1", "sav"), "Zorv.View1.sav");
    std::filesystem::remove_all(f.temp);
}

TEST(UserObjects, AServersNameNeverBecomesAPathOutOfTheReceivedFilesFolder) {
    // A name with spaces or without the prefix is accepted. One with a separator of either kind, a
    // drive letter or only dots is refused as a whole and not shortened to its last part.
    struct Case {
        const char* name;
        const char* opened; // name|title|path, or "" when refused
    } cases[] = {
        {"Zorv.Q1 report.sav",
         "Zorv.Q1 report.sav|Zorv.Q1 report|c:\\Qeb\\Temp\\Zorv.Q1 report.sav"},
        {"outside.sav", "outside.sav|outside|c:\\Qeb\\Temp\\outside.sav"},
        {"..\\..\\outside.sav", ""},
        {"../../Zorv.outside.sav", ""},
        {"/home/x/Zorv.a.sav", ""},
        {"c:outside.sav", ""},
        {"..", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Chosen from the menu, and downloaded under the name it was asked for.
        for (const bool fromMenu : {true, false}) {
            // A new Fake for each way in keeps the records apart. Its documents open successfully,
            // so an accepted name causes no request either.
            Fake f;
            UserObjects u = f.Make();
            if (fromMenu)
                u.OnUserObjectCommand(std::string(c.name) + ".7", false);
            else
                u.OnDownload(c.name, "", Bytes{1});
            // An empty expectation stands for refusal, which must show as exactly one error and
            // nothing opened.
            const bool refused = std::string(c.opened).empty();
            EXPECT_EQ(f.opened,
                      refused ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
            EXPECT_EQ(f.errors.size(), refused ? 1u : 0u);
            EXPECT_TRUE(f.requests.empty()); // a refused name is not fetched either
        }
    }
}

} // namespace
} // namespace olbem
