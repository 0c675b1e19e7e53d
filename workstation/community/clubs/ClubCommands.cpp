/*
 * Turns menu commands and drops on clubs, club items and club members into uploads, raw request
 * lines and SQL statements. A command id is first turned back into its English label, and that
 * label picks the branch. Input comes from the installed ClubDialogPort, and a cancelled dialog or
 * a failed size check ends the command before its upload starts. Files and texts are wrapped into
 * a ClubUpload and handed to StartClubUpload, while short requests go out through SendRaw. Vote
 * options are '|'-separated text, both when VoteOptionsText collects them and when BuildVoteWindow
 * splits them.
 */
#include "workstation/community/clubs/ClubCommands.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "workstation/community/clubs/ClubPort.h"
#include "workstation/community/clubs/Envelope.h"
#include "workstation/community/clubs/WsObj.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/requests/VFileMan.h"

namespace olbem::clubs {

namespace {

// Negative ids are not menu commands, so they get an empty label instead of wrapping to a huge
// unsigned id. ClubObj::OnCommand relies on this for its -2, which it tests by number.
std::string LabelOf(int command) {
    return command >= 0 ? GetObjectCommandLabel(static_cast<std::uint32_t>(command))
                        : std::string();
}

// A file's name parts as the open-file dialog gives them.
struct FileParts {
    std::string name;  // with extension
    std::string title; // without
    std::string extension;
};

// Both slash styles end the directory part, and the last dot splits the name: "C:\in\a.tar.gz"
// gives name "a.tar.gz", title "a.tar" and extension "gz". Without a dot the title is the whole
// name and the extension is empty.
FileParts SplitPath(const std::string& path) {
    FileParts p;
    const std::size_t slash = path.find_last_of("/\\");
    p.name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = p.name.rfind('.');
    p.title = dot == std::string::npos ? p.name : p.name.substr(0, dot);
    p.extension = dot == std::string::npos ? std::string() : p.name.substr(dot + 1);
    return p;
}

// Reads a whole file of at most `limit` bytes; false (and a message, `tooLarge` for a larger
// file) when it cannot.
bool ReadFileWithin(ClubDialogPort& port, const std::string& path, std::size_t limit,
                    const char* tooLarge, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        port.ShowStop("Cannot open the file " + path);
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets only eof, so bad() here means a real read error and not a
    // normally finished read.
    if (in.bad()) {
        port.ShowStop("Cannot read the file " + path);
        return false;
    }
    // The limit is inclusive: with kClubFileLimit a file of exactly 10,000,000 bytes passes and
    // one byte more is refused.
    if (out.size() > limit) {
        port.ShowStop(tooLarge);
        return false;
    }
    return true;
}

// Takes its text by value because HtmlEscape works in place; the caller's string, still needed
// unescaped, stays as it was.
std::string Escaped(std::string text) {
    platform::HtmlEscape(text);
    return text;
}

} // namespace

// Works on a title whose extension is already gone: "report.final.pdf" has the title
// "report.final", so the proposal is "final", while "report.pdf" proposes "report".
std::string ProposedUploadName(const std::string& fileTitle) {
    const std::size_t dot = fileTitle.find('.');
    return dot == std::string::npos ? fileTitle : fileTitle.substr(dot + 1);
}

std::vector<std::string> NewVoteFormLines() {
    std::vector<std::string> lines;
    lines.push_back("label|<label class=\"style2\"\tstyle=\"font-size: x-small;width: 10%%;\">"
                    "Title</label>");
    // FormatC turns each "%%" into a single "%", so this input comes out with "height: 8%" and
    // "width: 72%".
    lines.push_back(platform::FormatC(
        "input|<input type=\"text\" name=\"title1\"  style=\"font-size: xx-small; height: %d%%; "
        "width: 72%%;left: 10%%; position: absolute;\"/>",
        8));
    lines.push_back("<textarea \t name=\"text1\" class=\"style1\"\tstyle=\"font-size: x-small; "
                    "left: 10px; top: 5%; width: 100%; height: 25%;\"></textarea>");
    // The inputs are named n0 to n7, the keys VoteOptionsText looks up, so names and count must
    // change in both places. Tops run in steps of 8 from 38% for n0 to 94% for n7.
    for (int n = 0; n < 8; ++n)
        lines.push_back(platform::FormatC(
            "input|<input type=\"text\" name=\"n%d\"  style=\"font-size: xx-small; top: %d%%; "
            "left: 2%%; height: %d%%; position: absolute; width: %d%%;\"/>",
            n, 38 + 8 * n, 8, 80));
    return lines;
}

// Gaps close up: with n0 "Yes", n1 blank and n2 "No" the result is "Yes|No|", so "No" becomes
// option 1 although it was typed into n2. A key the form did not return counts as blank.
std::string VoteOptionsText(const std::map<std::string, std::string>& values) {
    std::string options;
    for (int n = 0; n < 8; ++n) {
        auto it = values.find("n" + std::to_string(n));
        if (it == values.end())
            continue;
        const std::string_view option = platform::TrimBlanks(it->second);
        if (!option.empty())
            options += std::string(option) + "|";
    }
    return options;
}

// Works in three passes: question and options from m_extra, the tally from m_result, then three
// lines per option (radio button, text, result). An option's number is its place among the
// non-empty pieces, and that number ties together the radio value, m_uopt, the tally entries and
// the "res%d" ids.
VoteWindow BuildVoteWindow(const ClubObj& item, const std::string& ownUserName) {
    VoteWindow w;
    w.itemId = item.Id();
    w.caption = item.m_nameEng;
    std::vector<std::string> values;
    std::string question, optionsText;
    // Both values must be found; otherwise question and options stay empty and the window gets no
    // lines and an option count of 0.
    if (ReadObjectsXml(item.m_extra, {"Text", "Options"}, values) >= 2) {
        question = std::string(platform::TrimBlanksRight(values[0]));
        optionsText = values[1];
    }
    if (!question.empty())
        w.lines.push_back("<textarea \t name=\"text1\" class=\"style1\"\tstyle=\"font-size: "
                          "x-small; left: 10px; top: 5%; width: 100%; height: 25%;\">" +
                          Escaped(question) + "</textarea>");
    std::vector<std::string> options;
    // Empty pieces are dropped, so the '|' that VoteOptionsText puts after the last option does
    // not add a blank one.
    for (std::string& piece : platform::SplitKeepingEmpty(optionsText, '|'))
        if (!piece.empty())
            options.push_back(std::move(piece));
    const int n = static_cast<int>(options.size());
    w.optionCount = n;
    // -1 matches no option index, so no radio button is checked when the user has no recorded
    // choice.
    const int chosen = item.m_uopt.empty() ? -1 : platform::ReadLong(item.m_uopt);

    std::vector<std::string> results;
    for (std::string& piece : platform::SplitKeepingEmpty(item.m_result, '|'))
        if (!piece.empty())
            results.push_back(std::move(piece));
    // The first piece is the total and the others are "option:count". For "10|0:7|1:3" the total
    // is 10, option 0 has 7 votes and option 1 has 3. The total is taken as given, not summed from
    // the counts.
    long total = results.empty() ? 0 : platform::ReadLong(results[0]);
    std::vector<long> counts(std::size_t(n), 0);
    for (std::size_t k = 1; k < results.size(); ++k) {
        const std::string& piece = results[k];
        const std::size_t colon = piece.find(':');
        const long option = platform::ReadLong(piece);
        // Entries without a colon or with an option number outside 0..n-1 are skipped; the range
        // check also keeps the index into counts valid. Options without an entry keep the count 0.
        if (colon == std::string::npos || option < 0 || option >= n)
            continue;
        counts[std::size_t(option)] = platform::ReadLong(std::string_view(piece).substr(colon + 1));
    }
    for (int i = 0; i < n; ++i) {
        // Same spacing as the inputs of the new-vote form: option 0 sits at 38%, option 3 at 62%.
        // All three lines of an option share this position and differ in their left edge.
        const std::string position =
            platform::FormatC("top: %d%%; position: absolute;", 38 + 8 * i);
        const char* radio =
            i == chosen
                ? "input|<input type=\"radio\" name=\"opt\" value=\"%d\" checked=\"checked\" "
                  "style=\"%s left: 2%%; width: 5%%;\"/>"
                : "input|<input type=\"radio\" name=\"opt\" value=\"%d\" style=\"%s left: "
                  "2%%; width: 5%%;\"/>";
        w.lines.push_back(platform::FormatC(radio, i, position.c_str()));
        // The option text is appended after FormatC has run, so a "%" typed by a user is not read
        // as a format directive.
        w.lines.push_back(platform::FormatC("label|<label class=\"style1\" style=\"%s  font-size: "
                                            "x-small; left: 7%%; width: %d%%; background-color: "
                                            "#00FF00;\">",
                                            position.c_str(), 70) +
                          Escaped(options[std::size_t(i)]) + "</label>");
        std::string result;
        // With no votes the label stays empty, which also avoids dividing by zero. With 7 of 10
        // votes it reads "7 (70.00%)".
        if (total > 0)
            result = platform::FormatC("%d (%0.2f%%)", int(counts[std::size_t(i)]),
                                       double(counts[std::size_t(i)]) * 100.0 / double(total));
        w.lines.push_back(platform::FormatC("label|<label id=\"res%d\" class=\"style1\" "
                                            "style=\"%s  font-size: x-small; left: 77%%; width: "
                                            "20%%; background-color: #00FF00;\">",
                                            i, position.c_str()) +
                          result + "</label>");
    }
    // Concatenated, never formatted again with user data: the window replaces the last "%s".
    w.statement = "Begin Club_Vote2(" + std::to_string(item.Id()) + ", '" +
                  platform::DoubleQuotes(ownUserName) + "', %s); End;";
    return w;
}

// Club -----------------------------------------------------------------------------------------

DbObj* Club::OnCommand(int command, std::string&, int&, std::string&, std::string&) {
    // The port is needed by every branch below, so it is checked once up front. The return value
    // is null on all paths: the commands act through uploads and raw lines, not through a returned
    // object.
    ClubDialogPort* port = GetClubDialogPort();
    if (port == nullptr)
        return nullptr;
    const std::string label = LabelOf(command);
    if (label == "Upload") {
        std::string path;
        if (!port->OpenFile("All Files|*.*||", path))
            return nullptr;
        const FileParts file = SplitPath(path);
        Upload2Fields f;
        f.name = ProposedUploadName(file.title);
        // The name is confirmed before the file is read, so cancelling here costs no file access.
        // The dialog changes only the upload's name; title and extension still come from the
        // chosen path.
        if (!port->RunUpload2(f))
            return nullptr;
        std::vector<unsigned char> bytes;
        if (!ReadFileWithin(*port, path, kClubFileLimit, "File length exceeds 10 MBytes", bytes))
            return nullptr;
        StartClubUpload(ClubFileUpload(f.name, m_id, file.title, file.extension, std::move(bytes)),
                        m_linkName);
    } else if (label == "Post Link") {
        Upload2Fields f;
        f.name = "New Link";
        // Enables the dialog's extra field, whose content becomes the second text of the link
        // upload.
        f.linkMode = 1;
        if (port->RunUpload2(f))
            StartClubUpload(ClubLinkUpload(f.name, m_id, f.extra), m_linkName);
    } else if (label == "Post Message") {
        ComposedText t;
        if (!port->ComposeText(t))
            return nullptr;
        // Measured in Windows-1256 bytes, the form that goes out, and not in the bytes of the
        // string held here. Exactly 1,000,000 bytes still pass.
        if (platform::ToCp1256(t.text).size() > kClubMessageLimit) {
            port->ShowStop("File length exceeds 1 MBytes");
            return nullptr;
        }
        StartClubUpload(ClubMessageUpload(t.title, m_id, t.text), m_linkName);
    } else if (label == "Add User") {
        std::string user;
        if (port->RunUserId("", user))
            SendRaw("ExecProc:Begin Club_Add_User(" + std::to_string(m_id) + ", '" +
                    platform::DoubleQuotes(user) + "'); End;");
    } else if (label == "Add Friend") {
        std::string user;
        if (port->RunUserId("Add Friend", user))
            SendRaw("Fr:" + std::to_string(m_id) + "," + user);
    }
    return nullptr;
}

// Accepts two kinds of object. A document is uploaded to this club under a name the user confirms;
// a member of another club is added to this one, along with the other members chained behind it.
// The first object decides: the chain is walked only when it is itself a ClubUser.
int Club::Drop(DbObj* object, int& result, int flags) {
    (void)flags;
    result = 0;
    if (object == nullptr)
        return 0;
    if (auto* doc = dynamic_cast<ZorvanDocument*>(object)) {
        ClubDialogPort* port = GetClubDialogPort();
        if (port == nullptr || doc->m_document == nullptr)
            return 0;
        Upload2Fields f;
        f.name = doc->m_document->GetTitle();
        std::vector<unsigned char> archive;
        // The && order matters: the archive is produced only once the dialog was accepted, and the
        // upload starts only if GetArchive succeeds.
        if (port->RunUpload2(f) && doc->m_document->GetArchive(archive))
            StartClubUpload(ClubDocumentUpload(f.name, m_id, doc->m_document->GetTitle(),
                                               doc->m_document->GetExtension(), std::move(archive)),
                            m_linkName);
    }
    if (dynamic_cast<ClubUser*>(object) != nullptr) {
        for (DbObj* o = object; o != nullptr; o = o->Next()) {
            auto* member = dynamic_cast<ClubUser*>(o);
            // Skips chained objects that are not members and those who already belong to this
            // club, so no needless add is sent for them.
            if (member == nullptr || member->m_clubId == m_id)
                continue;
            SendRaw("ExecProc:Begin Club_Add_User(" + std::to_string(m_id) + ", '" +
                    platform::DoubleQuotes(platform::TrimBlanks(member->m_userIdStr)) + "'); End;");
        }
    }
    return 0;
}

// ClubObj --------------------------------------------------------------------------------------

int ClubObj::Edit() {
    ClubDialogPort* port = GetClubDialogPort();
    if (port == nullptr)
        return 0;
    // The dialog edits copies, so the object's own notes are untouched whether it is accepted or
    // cancelled; only the database row is written.
    std::string english = m_noteEng, arabic = m_noteArab;
    if (port->RunNotes(english, arabic))
        Execute("Update Club_Obj set Note_Eng = '" + platform::DoubleQuotes(english) +
                "', Note_Arab = '" + platform::DoubleQuotes(arabic) +
                "' where ID = " + std::to_string(m_id));
    return 0;
}

DbObj* ClubObj::OnCommand(int command, std::string&, int&, std::string&, std::string&) {
    const std::string label = LabelOf(command);
    // Hide and Show need no dialog and come before the port check, so they work without an
    // installed port. Each sets the whole Flags column to 1 or 0.
    if (label == "Hide") {
        Execute("Update Club_Obj set Flags = 1 where id = " + std::to_string(m_id));
        return nullptr;
    }
    if (label == "Show") {
        Execute("Update Club_Obj set Flags = 0 where id = " + std::to_string(m_id));
        return nullptr;
    }
    ClubDialogPort* port = GetClubDialogPort();
    if (port == nullptr)
        return nullptr;
    if (label == "New Vote") {
        std::map<std::string, std::string> values;
        if (!port->RunVoteForm(NewVoteFormLines(), values))
            return nullptr;
        // operator[] yields an empty string for a title or question the form did not return, so a
        // missing key does not stop the upload.
        StartClubUpload(
            VoteUpload(values["title1"], m_clubId, values["text1"], VoteOptionsText(values)),
            m_linkName);
    } else if (label == "Read" || command == -2) {
        // Type 4 items are votes: they open in their own window from data already in the object,
        // without a file request.
        if (m_typeIdValue == 4) {
            port->OpenVoteWindow(BuildVoteWindow(*this, OwnUserName()), *this);
            return nullptr;
        }
        auto* request = new FileImg; // the main window deletes it when it arrives
        request->SetKey("CommDataImg:");
        request->SetNotice(res::WmFileReceived, 1);
        request->SetKind(m_typeIdValue);
        request->SetTitle(m_nameEng);
        request->SetNames(m_nameEng, m_linkName);
        request->SetWindow(port->MainWindow());
        VStore& store = GetVStore();
        int length = 0;
        // A stored copy avoids asking the server. The bytes are copied into the request, which
        // then no longer depends on the store's buffer.
        if (const unsigned char* bytes = store.Get(std::to_string(m_id), length)) {
            request->SetComplete(std::vector<unsigned char>(bytes, bytes + length));
            platform::MessageTarget* window = store.GetWindow();
            // The completed request is announced by a posted message carrying its id, so it is
            // handled from the event loop and not inside this call. Without a window or loop
            // nobody would receive it, and it is deleted here.
            platform::EventLoop* loop = platform::EventLoop::Current();
            if (window != nullptr && loop != nullptr)
                loop->PostMessage(window, store.GetMessage(), 2,
                                  static_cast<std::intptr_t>(request->GetId()));
            else
                delete request;
            return nullptr;
        }
        std::string line;
        request->BuildRequest(std::to_string(m_id), line);
        SendRaw(line);
    }
    return nullptr;
}

// The document goes to this existing item, addressed by its own id, so unlike Club::Drop it asks
// for no name and needs no port.
int ClubObj::Drop(DbObj* object, int& result, int flags) {
    (void)flags;
    result = 0;
    auto* doc = dynamic_cast<ZorvanDocument*>(object);
    if (doc == nullptr || doc->m_document == nullptr)
        return 0;
    std::vector<unsigned char> archive;
    if (doc->m_document->GetArchive(archive))
        StartClubUpload(ItemDocumentUpload(m_id, doc->m_document->GetTitle(),
                                           doc->m_document->GetExtension(), std::move(archive)),
                        m_linkName);
    return 0;
}

// ClubUser -------------------------------------------------------------------------------------

DbObj* ClubUser::OnCommand(int command, std::string&, int&, std::string&, std::string&) {
    const std::string label = LabelOf(command);
    const std::string id = std::to_string(m_userId);
    // Sends the complete privilege value and not a single bit, so callers must start from
    // m_defaultPrivs to keep the other bits: 6 becomes 7 for Set Admin, and 7 goes back to 6 for
    // Revoke Admin.
    auto privsLine = [&](int privs) {
        return "ExecProc:Begin Club_User_Privs(" + std::to_string(m_clubId) + ", " + id + ", " +
               std::to_string(privs) + "); End;";
    };
    if (label == "Get State") {
        SendRaw("StateReq:" + id);
    } else if (label == "Send State") {
        AnswerStateRequest(m_userId);
    } else if (label == "Set Admin") {
        SendRaw(privsLine(m_defaultPrivs | 1));
    } else if (label == "Revoke Admin") {
        // Nothing is sent when the admin bit is already clear; Set Admin has no such check and
        // sends each time.
        if ((m_defaultPrivs & 1) != 0)
            SendRaw(privsLine(m_defaultPrivs & ~1));
    } else if (label == "Set Client Admin") {
        SendRaw("ExecProc:Begin Club_Admin_Write(" + std::to_string(m_clubId) + ", " + id +
                "); End;");
    } else if (label == "Revoke Client Admin") {
        // Same procedure as Set Client Admin; the extra argument 1 is what makes it a revoke.
        SendRaw("ExecProc:Begin Club_Admin_Write(" + std::to_string(m_clubId) + ", " + id +
                ", 1); End;");
    } else if (label == "Remove Friend") {
        // The '*' before the club id marks a removal; Club's Add Friend sends the same line
        // without it.
        SendRaw("Fr:*" + std::to_string(m_clubId) + "," + m_userIdStr);
    } else if (ClubDialogPort* port = GetClubDialogPort()) {
        // From here on a dialog port is needed. The commands above are tested first so that they
        // also work without one.
        if (label == "Chat") {
            port->OpenChat(m_userIdStr);
        } else if (label == "Send Link") {
            Upload2Fields f;
            f.name = "New Link";
            f.linkMode = 1;
            if (!port->RunUpload2(f))
                return nullptr;
            ClubUpload u = MemberLinkUpload(f.name, f.extra, OwnUserName());
            // Recipients must be added before the upload is moved into StartClubUpload; u must not
            // be used after that.
            AddRecipientLines(u.recipientLines, kMinimumRecipientVersion);
            StartClubUpload(std::move(u), m_linkName);
        } else if (label == "Send Message") {
            ComposedText t;
            if (!port->ComposeText(t))
                return nullptr;
            // The extra byte is the terminating zero, which counts toward this limit: 999,999
            // bytes of text pass and 1,000,000 do not.
            if (platform::ToCp1256(t.text).size() + 1 > kMemberMessageLimit) {
                port->ShowStop("File length exceeds 1 MBytes");
                return nullptr;
            }
            ClubUpload u = MemberMessageUpload(t.title, t.text, OwnUserName());
            AddRecipientLines(u.recipientLines, kMinimumRecipientVersion);
            StartClubUpload(std::move(u), m_linkName);
            // The upload has already started at this point; only club or general admins go on to
            // the plain-text copy for older clients.
            if (!IsClubAdmin(m_clubId) && !IsGeneralAdmin())
                return nullptr;
            std::vector<std::string> lists;
            // Older clients get the markup-free text, and only when it is not empty and has at
            // most 999 characters. One line is sent per collected recipient list.
            if (CollectOldClientLines(lists, kMinimumRecipientVersion) && !t.plainText.empty() &&
                platform::CharLength(t.plainText) < kOldClientTextLimit)
                for (const std::string& list : lists)
                    SendRaw("SendToUsers:" + list + "|" + t.plainText);
        } else if (label == "Send Files") {
            std::string path;
            if (!port->OpenFile("All Files (*.*)|*.*||", path))
                return nullptr;
            std::vector<unsigned char> bytes;
            if (!ReadFileWithin(*port, path, kMemberFileLimit, "File limit 20 MBytes", bytes))
                return nullptr;
            const FileParts file = SplitPath(path);
            ClubUpload u = MemberFileUpload(file.name, file.title, file.extension, OwnUserName(),
                                            std::move(bytes));
            AddRecipientLines(u.recipientLines, kMinimumRecipientVersion);
            StartClubUpload(std::move(u), m_linkName);
        }
    }
    return nullptr;
}

// All conditions come before the first dialog, so an unsuitable object or a missing port ends the
// drop silently. As in Club::Drop, the archive is built only after the name is accepted.
int ClubUser::Drop(DbObj* object, int& result, int flags) {
    (void)flags;
    result = 0;
    auto* doc = dynamic_cast<ZorvanDocument*>(object);
    ClubDialogPort* port = GetClubDialogPort();
    if (doc == nullptr || doc->m_document == nullptr || port == nullptr)
        return 0;
    Upload2Fields f;
    f.name = doc->m_document->GetTitle();
    std::vector<unsigned char> archive;
    if (!port->RunUpload2(f) || !doc->m_document->GetArchive(archive))
        return 0;
    ClubUpload u =
        MemberDocumentUpload(f.name, m_clubId, doc->m_document->GetTitle(),
                             doc->m_document->GetExtension(), OwnUserName(), std::move(archive));
    AddRecipientLines(u.recipientLines, kMinimumRecipientVersion);
    StartClubUpload(std::move(u), m_linkName);
    return 0;
}

} // namespace olbem::clubs
