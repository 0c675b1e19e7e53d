/*
 * Tests how objects received from a club are read and handed on. ReadEnvelopeObject splits raw
 * bytes into an XML header and data, TextUpToZero and SafeFileName prepare texts and names, and
 * ReceivedObjects::OnClubObject passes each object to a service chosen by its type. The fixture
 * fills those services with functions that record their arguments, so a test sends bytes and
 * compares the lists. Files are really written, below a temporary folder, and the accept flag
 * plays the user's answer to a confirmation.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Text.h"
#include "workstation/community/ReceivedObjects.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;

// An envelope is the XML's length in four bytes, lowest first, then the XML, then the data: 1000
// is written as E8 03 00 00. The length is a separate argument so that a test can state a wrong
// one.
Bytes Envelope(std::int32_t n, const std::string& xml, const std::string& data) {
    Bytes out = {std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16),
                 std::uint8_t(n >> 24)};
    out.insert(out.end(), xml.begin(), xml.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The well-formed case, where the stated length is the real one.
Bytes Envelope(const std::string& xml, const std::string& data) {
    return Envelope(std::int32_t(xml.size()), xml, data);
}

// Texts as an envelope carries them: escaped for XML.
std::string XmlText(std::string t) {
    // Works one character at a time, so the ampersand of an escape just written is not escaped
    // again: "a&b" gives "a&amp;b".
    std::string out;
    for (char c : t)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

std::string Xml(std::string title, std::string ext, bool isFile, std::string sender = "ali",
                std::string state = "") {
    title = XmlText(title);
    ext = XmlText(ext);
    sender = XmlText(sender);
    state = XmlText(state);
    // Title, Ext and SenderID are written even when empty, but UserState is left out altogether.
    // IsFile is told by the presence of the element, which has no text.
    return "<ZorvanObj><Title>" + title + "</Title><Ext>" + ext + "</Ext><SenderID>" + sender +
           "</SenderID>" + (state.empty() ? "" : "<UserState>" + state + "</UserState>") +
           (isFile ? "<IsFile/>" : "") + "</ZorvanObj>";
}

TEST(ReceivedObjectBytes, LengthsOutsideTheBytesAreDropped) {
    const std::string xml = Xml("t", "txt", true);
    struct Case {
        Bytes bytes;
        bool read;
    };
    // With four bytes of data, the XML's size plus 4 is just what follows the length field, so it
    // is still read; plus 5 points one byte past the end. Negative and huge lengths are refused,
    // as are inputs too short to hold the length itself.
    const Case cases[] = {
        {Envelope(xml, "data"), true},
        {Envelope(0, "", "data"), true},                             // no envelope: all data
        {Envelope(std::int32_t(xml.size() + 4), xml, "data"), true}, // the whole rest
        {Envelope(std::int32_t(xml.size() + 5), xml, "data"), false},
        {Envelope(-1, xml, "data"), false},
        {Envelope(0x7FFFFFFF, xml, ""), false},
        {Bytes{1, 0, 0}, false},
        {Bytes{}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ReadEnvelopeObject(cases[i].bytes).has_value(), cases[i].read) << i;

    const auto o = ReadEnvelopeObject(Envelope(Xml("Report", "txt", true, "sara", "a|b"), "xyz"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->title, "Report");
    EXPECT_EQ(o->ext, "txt");
    EXPECT_EQ(o->senderId, "sara");
    EXPECT_EQ(o->userState, "a|b");
    EXPECT_TRUE(o->isFile);
    EXPECT_EQ(std::string(o->data.begin(), o->data.end()), "xyz");
    // XML that does not parse, or is not ours: empty fields, the data kept.
    for (const std::string bad :
         {"<ZorvanObj><Title>x", "<Other><Title>x</Title></Other>", "not xml"}) {
        // Only the lengths decide whether there is an object at all; bad XML costs the fields, not
        // the data.
        const auto b = ReadEnvelopeObject(Envelope(bad, "d"));
        ASSERT_TRUE(b) << bad;
        EXPECT_EQ(b->ext, "") << bad;
        EXPECT_EQ(b->data.size(), 1u);
    }
}

TEST(ReceivedObjectBytes, TextsAndFileNames) {
    EXPECT_EQ(TextUpToZero(Bytes{'h', 'i', 0, 'x'}), "hi");
    EXPECT_EQ(TextUpToZero(Bytes{'h', 'i'}), "hi"); // a message sent without its zero
    EXPECT_EQ(TextUpToZero(Bytes{}), "");
    const std::string arabic = platform::ToCp1256("مرحبا");
    // The bytes are taken as code page 1256 and returned as UTF-8.
    EXPECT_EQ(TextUpToZero(Bytes(arabic.begin(), arabic.end())), "مرحبا");
    struct Case {
        const char* name;
        const char* safe;
    };
    // Path separators, the other reserved characters and the tab are removed, not replaced, so
    // "a/b\c" closes up to "abc". Dots stay, as in "....x", but a name that is only "." or ".."
    // becomes empty, and callers have to deal with that.
    const Case cases[] = {{"report", "report"},
                          {"../../x", "....x"},
                          {"a/b\\c", "abc"},
                          {"..", ""},
                          {".", ""},
                          {"", ""},
                          {"x:y*?\"<>|z", "xyz"},
                          {"tab\there", "tabhere"}};
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;
}

class ReceivedObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        temp = fs::path(tmp ? tmp : "/tmp") / "received" / "Temp";
        // Clears what an earlier run left, since the tests check that certain files do or do not
        // exist. The folder is not created here, so the code under test has to make it.
        fs::remove_all(temp.parent_path());
        ReceivedObjects::Services sv;
        sv.showText = [this](const std::string& text, const std::string& title) {
            shown.push_back(title + ":" + text);
        };
        sv.openLink = [this](const std::string& a) { links.push_back(a); };
        sv.showTable = [this](const std::vector<std::string>& l, const std::string& prompt,
                              bool confirm) {
            tables.push_back(l);
            prompts.push_back(prompt);
            // Only a table that asks for confirmation can be accepted; one shown just to be read
            // gives false whatever accept holds.
            return confirm && accept;
        };
        sv.openFile = [this](const fs::path& f) { opened.push_back(f); };
        sv.keptUnopened = [this](const fs::path& f) { keptUnopened.push_back(f); };
        sv.loadWorkspace = [this](const Bytes& b) { workspaces.push_back(b); };
        sv.openStored = [this](const std::string& name, Bytes, const std::string& title,
                               const std::string& path) {
            // Joined as name:title:path, the form the expected strings below use.
            stored.push_back(name + ":" + title + ":" + path);
        };
        sv.keep = [this](const std::string& name, const Bytes&) { kept.push_back(name); };
        sv.error = [this](const std::string& t) { errors.push_back(t); };
        sv.tempFolder = temp;
        objects = std::make_unique<ReceivedObjects>(std::move(sv));
    }
    // The default tag is 2, so these objects are not put into the store.
    void Send(const std::string& xml, const std::string& data, int tag = 2) {
        objects->OnClubObject(ReceivedObjects::kEnvelope, tag, "Club.7", "", Envelope(xml, data));
    }

    fs::path temp;
    bool accept = true;
    std::unique_ptr<ReceivedObjects> objects;
    std::vector<std::string> shown, links, prompts, stored, kept, errors;
    std::vector<std::vector<std::string>> tables;
    std::vector<fs::path> opened, keptUnopened;
    std::vector<Bytes> workspaces;
};

TEST_F(ReceivedObjectsTest, EveryTypeAndTag) {
    // The text has no closing zero and is shown whole, while the link's zero is cut off. The third
    // object, of type 9 and tag 0, reaches none of the services checked below.
    objects->OnClubObject(ReceivedObjects::kTextMessage, 1, "Club.1", "Hello", Bytes{'h', 'i'});
    objects->OnClubObject(ReceivedObjects::kLink, 2, "Club.2", "", Bytes{'h', 't', 't', 'p', 0});
    objects->OnClubObject(9, 0, "Club.3", "", Bytes{'x'});
    EXPECT_EQ(shown, std::vector<std::string>{"Hello:hi"});
    EXPECT_EQ(links, std::vector<std::string>{"http"});
    EXPECT_EQ(kept, std::vector<std::string>{"Club.1"}); // only tag 1 is put into the store

    // Hostile lengths: dropped, shown nowhere, not kept.
    objects->OnClubObject(ReceivedObjects::kEnvelope, 1, "Club.4", "", Envelope(1000, "<x/>", ""));
    // The envelope states 1000 bytes of XML and only 4 follow. Its tag is 1, yet it is not kept:
    // the one entry is still Club.1.
    EXPECT_TRUE(tables.empty());
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(ReceivedObjectsTest, ConfirmedFilesAreWrittenPrivatelyAndNeverRun) {
    Send(Xml("<img src=x onerror=alert(1)>", "txt", true, "a&b"), "plain text");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(prompts[0], "Please confirm acceptance..");
    // Title and sender come from the other side and are shown as markup-capable text, so they must
    // arrive here escaped.
    EXPECT_EQ(tables[0], (std::vector<std::string>{
                             "Sender ID|a&amp;b", "Object Title|&lt;img src=x onerror=alert(1)&gt;",
                             "Object Type|txt"}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].parent_path(), temp);
    struct stat st {};
    ASSERT_EQ(::stat(opened[0].c_str(), &st), 0);
    // Only the owner may read or write the file; group and others get nothing.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Send(Xml("../../x", "txt", true), "inside");
    ASSERT_EQ(opened.size(), 2u);
    // The title loses its slashes and becomes "....x", and the extension is added after a dot.
    EXPECT_EQ(opened[1], temp / "....x.txt");
    // This is where the raw title would have led: two folders up from Temp.
    EXPECT_FALSE(fs::exists(temp.parent_path().parent_path() / "x.txt"));

    // Programs, scripts, launchers and Java: saved where the user is told, never opened.
    Send(Xml("tool", "sh", true), "#!/bin/sh\necho hi\n");
    Send(Xml("notes", "txt", true), "#!/bin/sh\nrm -rf ~\n"); // a script by its content
    Send(Xml("App", "desktop", true), "[Desktop Entry]\nType=Application\nExec=sh\n");
    // The literal is split after \x7F because the E would otherwise be read as another hex digit.
    // The length 7 covers that byte, the three letters and the three bytes after them.
    Send(Xml("prog", "bin", true), std::string("\x7F"
                                               "ELF\x02\x01\x01",
                                               7) +
                                       std::string(60, '\0'));
    Send(Xml("game", "jar", true), "PK");
    // Still the two files opened above; the five sent since then went to keptUnopened instead.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(keptUnopened,
              (std::vector<fs::path>{temp / "tool.sh", temp / "notes.txt", temp / "App.desktop",
                                     temp / "prog.bin", temp / "game.jar"}));
    for (const fs::path& f : keptUnopened)
        EXPECT_TRUE(fs::is_regular_file(f)) << f;
    EXPECT_TRUE(errors.empty());

    Send(Xml("..", "txt", true), "no name");
    // The title ".." leaves an empty name, so an error is reported.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ReceivedObjectsTest, RefusedObjectsAndTheKindsShownEitherWay) {
    // Text messages and links are passed on even when the answer is no; files and workspaces need
    // a yes.
    accept = false;
    Send(Xml("Note", "Text Message", true), "read me");
    Send(Xml("Site", "Link", true), "http://127.0.0.1/");
    Send(Xml("f", "txt", true), "refused");
    Send(Xml("w", "sto", true), "ws");
    EXPECT_EQ(shown, std::vector<std::string>{"Note:read me"});
    EXPECT_EQ(links, std::vector<std::string>{"http://127.0.0.1/"});
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(workspaces.empty());
    EXPECT_FALSE(fs::exists(temp / "f.txt"));

    accept = true;
    // The extension is matched whatever its case: "STO" loads a workspace too.
    Send(Xml("w", "STO", true), "ws");
    Send(Xml("Chart", ".tgr", false), "doc");
    EXPECT_EQ(workspaces.size(), 1u);
    // The sender's title names the document, inside the received files' folder.
    Send(Xml("..\\..\\outside", ".tgr", false), "doc");
    Send(Xml("/", "sav", false), "doc");
    // The name is the club's with the extension put on as sent, so "sav" without a dot gives
    // "Club.Testsav". The title is passed unchanged, but the path uses its cleaned form:
    // "..\..\outside" becomes "....outside". The title "/" cleans to nothing, so the path falls
    // back to the stored name.
    EXPECT_EQ(stored,
              (std::vector<std::string>{"Club.Test.tgr:Chart:c:\\Qeb\\Temp\\Chart",
                                        "Club.Test.tgr:..\\..\\outside:c:\\Qeb\\Temp\\....outside",
                                        "Club.Testsav:/:c:\\Qeb\\Temp\\Club.Testsav"}));
}

TEST_F(ReceivedObjectsTest, UserStatesAreShownEscaped) {
    Send(Xml("", "", false, "x", "Name|<b>sam</b>*Online|1"), "");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(prompts[0], "User State..");
    // The star separates the rows and the bar stays as the column mark, so this state gives two
    // rows. The tags inside a value are escaped.
    EXPECT_EQ(tables[0], (std::vector<std::string>{"Name|&lt;b&gt;sam&lt;/b&gt;", "Online|1"}));
    Send(Xml("", "", false), ""); // neither data nor state: nothing
    EXPECT_EQ(tables.size(), 1u);
}

} // namespace
} // namespace olbem
