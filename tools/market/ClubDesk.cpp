/*
 * Keeps clubs, members and club objects in memory and turns client messages into table changes and
 * row lines. Handle serves object requests and passes Exec and ExecProc texts to Statement, which
 * matches them against fixed patterns and edits the tables itself, so no SQL is run. TakeUpload
 * and TakeUserObject add objects from uploads. Lines for clients are appended to `out`, addressed
 * to "*", to one login or, for object bytes, to an empty target. The entry points take m_lock once
 * and the helpers beneath them rely on it; refused statements and club uploads are kept in
 * m_ignored.
 */
#include "tools/market/ClubDesk.h"

#include <algorithm>
#include <cstdio>
#include <regex>

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace loopback {

namespace {

// Every text column must pass through here: a raw ';' would end the field early and shift what
// follows. "a;b" is sent as "a^b". The argument is a copy, so the stored row keeps its ';'.
std::string V(std::string value) {
    std::replace(value.begin(), value.end(), ';', '^'); // the row text's escape
    return value;
}

std::string N(long v) {
    return std::to_string(v);
}

// Row(t, 34, "1=34;") gives "D:t;34|1=34;" with t as a number. The tables hold UTF-8, and this is
// where a row becomes CP1256; the part before it is plain ASCII.
std::string Row(int table, long key, const std::string& row) {
    return "D:" + N(table) + ";" + N(key) + "|" + platform::ToCp1256(row);
}

// Expects the text between the outer apostrophes, as kQuoted captures it: "it''s" becomes "it's".
std::string Unquote(std::string text) {
    platform::ReplaceAll(text, "''", "'");
    return text;
}

// A quoted statement text: anything but a lone apostrophe.
const char* const kQuoted = "'((?:[^']|'')*)'";

// "Name_Eng=..;Club_ID=..;" up to the end; Extra runs to the last ";ext=".
std::map<std::string, std::string> UploadFields(const std::string& parameter) {
    std::map<std::string, std::string> f;
    std::string rest = parameter;
    // Extra is cut out first because its value may hold ';', which the loop below would split on.
    // "Name_Eng=A;Extra=x;y;ext=smg;" gives Extra "x;y" and leaves "Name_Eng=A;ext=smg;". Without
    // a later ";ext=" it stays in `rest` and is read like the other fields, up to its first ';'.
    const std::size_t extra = rest.find("Extra=");
    if (extra != std::string::npos) {
        const std::size_t end = rest.rfind(";ext=");
        if (end != std::string::npos && end > extra) {
            f["Extra"] = rest.substr(extra + 6, end - extra - 6);
            rest = rest.substr(0, extra) + rest.substr(end + 1);
        }
    }
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t semi = rest.find(';', start);
        if (semi == std::string::npos)
            semi = rest.size();
        const std::string part = rest.substr(start, semi - start);
        // Only the first '=' separates, so a value may contain more of them. Parts without '=' or
        // without a name are dropped, and a repeated name keeps its last value.
        const std::size_t eq = part.find('=');
        if (eq != std::string::npos && eq > 0)
            f[platform::AsciiLower(part.substr(0, eq))] = part.substr(eq + 1);
        start = semi + 1;
    }
    // The other keys are in lower case, so the cut-out value is copied to "extra" and callers need
    // just one spelling.
    if (f.count("Extra"))
        f["extra"] = f["Extra"];
    return f;
}

} // namespace

ClubData ClubData::BuiltIn() {
    ClubData d;
    d.clubs = {{34, "Market Club", "نادي السوق", "Daily market talk", "حديث السوق اليومي", 0, 0},
               {35, "Analysts", "المحللون", "Charts and studies", "رسوم ودراسات", 0, 0},
               {36, "Clients", "العملاء", "A broker's clients", "عملاء الوسيط", 9, 0}};
    d.userIds = {{"trader", 11}, {"member", 12}, {"operator", 13}, {"analyst", 14}};
    // The sixth value is the privileges, whose lowest bit makes a club admin: trader runs 34 and
    // analyst runs 35. Club 36 has only a plain member, so changes there take a general admin.
    d.members = {
        {1, "Trader", 34, 11, "trader", 1, "4.16"},  {2, "Member", 34, 12, "member", 0, "4.16"},
        {3, "Analyst", 34, 14, "analyst", 0, "4.1"}, {4, "Trader", 35, 11, "trader", 0, "4.16"},
        {5, "Analyst", 35, 14, "analyst", 1, "4.1"}, {6, "Member", 36, 12, "member", 0, "4.16"}};
    d.items = {
        {101, "Welcome", "مرحبا", "Read me first", "", 34, 1, 11, 0, "", "", "", 1, "Message",
         "smg", "1"},
        {102, "Rules", "القواعد", "", "", 34, 5, 11, 0, "", "", "", 5, "Link", "lnk", "1"},
        {103, "Old notice", "اعلان قديم", "", "", 34, 1, 11, 1, "", "", "", 1, "Message", "smg",
         "1"},
        {104, "Outlook", "التوقعات", "", "", 35, 1, 14, 0, "", "", "", 1, "Message", "smg", "1"}};
    // The closing zero byte is part of the object's data and is counted in its size; it is added
    // by hand because a string built from a literal stops before the terminator. Objects 103 and
    // 104 have no entry and are served as empty.
    d.itemData[101] = std::string("Welcome to the Market Club.") + '\0';
    d.itemData[102] = std::string("http://127.0.0.1/rules") + '\0';
    // The operator has no member row and still passes every club check, since Admin and Member
    // look in this set first.
    d.generalAdmins = {"operator"};
    return d;
}

// New ids start above the highest one loaded, at 105 or more for objects and 7 or more for members
// with the built-in data, so a new row can't share an id with a loaded one.
ClubDesk::ClubDesk(ClubData data) : m_data(std::move(data)) {
    for (const ItemRow& r : m_data.items)
        m_nextItem = std::max(m_nextItem, r.id + 1);
    for (const MemberRow& r : m_data.members)
        m_nextMember = std::max(m_nextMember, r.id + 1);
}

// Takes m_lock itself, so code that already holds the lock looks in generalAdmins directly instead
// of calling this.
bool ClubDesk::IsGeneralAdmin(const std::string& user) const {
    std::lock_guard guard(m_lock);
    return m_data.generalAdmins.count(user) > 0;
}

// Expects m_lock to be held. Only the lowest privilege bit counts: 1 and 3 pass, 0 and 2 don't.
bool ClubDesk::Admin(const std::string& user, long clubId) const {
    if (m_data.generalAdmins.count(user))
        return true;
    for (const MemberRow& m : m_data.members)
        if (m.clubId == clubId && m.login == user && (m.privs & 1) != 0)
            return true;
    return false;
}

// Expects m_lock to be held. A member row is enough here, whatever its privileges.
bool ClubDesk::Member(const std::string& user, long clubId) const {
    if (m_data.generalAdmins.count(user))
        return true;
    for (const MemberRow& m : m_data.members)
        if (m.clubId == clubId && m.login == user)
            return true;
    return false;
}

std::vector<std::string> ClubDesk::LoggedOn(const std::vector<long>& userIds) const {
    std::lock_guard guard(m_lock);
    std::vector<std::string> logins;
    // The map runs from login to id, so each id is looked up by a scan. The result follows the
    // order of `userIds`; ids that are unknown or not logged on add nothing, and an id given twice
    // is listed twice.
    for (long id : userIds)
        for (const auto& [login, userId] : m_data.userIds)
            if (userId == id && m_logged.count(login))
                logins.push_back(login);
    return logins;
}

// Expects m_lock to be held. The first number of the request is only echoed in the answer's
// prefix; the second picks the object. A malformed request, an unknown object and one of a foreign
// club all leave `out` untouched.
void ClubDesk::ServeItem(const std::string& user, const std::string& request,
                         std::vector<RequestDesk::Out>& out) const {
    static const std::regex form("CommDataImg:(\\d{1,9})\\|(\\d{1,9})");
    std::smatch m;
    if (!std::regex_match(request, m, form))
        return;
    const long id = platform::ReadLong(m[1].str()), itemId = platform::ReadLong(m[2].str());
    for (const ItemRow& r : m_data.items) {
        if (r.id != itemId)
            continue;
        if (!Member(user, r.clubId))
            return; // another club's objects are not served, as unknown ones
        const std::string prefix = "DataImg:" + N(id) + "|";
        // Puts a two-byte length, low byte first, before the bytes: an 8-byte body starts with 08
        // 00. Two bytes can state at most 65535, so kObjectChunk must not exceed that.
        auto packet = [](const std::string& bytes) {
            return std::string{static_cast<char>(bytes.size() & 0xFF),
                               static_cast<char>((bytes.size() >> 8) & 0xFF)} +
                   bytes;
        };
        auto le32 = [](std::size_t v) {
            std::string s;
            for (int i = 0; i < 4; ++i)
                s.push_back(static_cast<char>(v >> (8 * i)));
            return s;
        };
        auto found = m_data.itemData.find(r.id);
        // A named string, so that both arms of the choice below are lvalues and `data` refers to
        // the stored bytes without copying them.
        const std::string empty;
        const std::string& data = found == m_data.itemData.end() ? empty : found->second;
        const std::size_t chunk = RequestDesk::kObjectChunk;
        // Rounds up: with a chunk of 1000, 2500 bytes make 3 packets. No data makes 0.
        const std::size_t count = (data.size() + chunk - 1) / chunk;
        // The first packet holds the total size and the number of data packets after it, four
        // bytes each. An empty object is answered with this packet alone.
        out.push_back({"", prefix + packet(le32(data.size()) + le32(count))});
        for (std::size_t at = 0; at < data.size(); at += chunk)
            out.push_back({"", prefix + packet(data.substr(at, chunk))});
        return;
    }
}

// The field numbers must match the column list TableLines sends for Club_Obj; a new column has to
// be added in both places.
std::string ClubDesk::ItemLine(const ItemRow& r) const {
    return Row(kTableClubObj, r.id,
               "1=" + N(r.id) + ";2=" + V(r.nameEng) + ";3=" + V(r.nameArab) +
                   ";4=" + V(r.noteEng) + ";5=" + V(r.noteArab) + ";6=" + N(r.clubId) + ";7=" +
                   N(r.typeId) + ";8=" + N(r.ownerId) + ";9=" + N(r.flags) + ";10=" + V(r.extra) +
                   ";11=" + V(r.uopt) + ";12=" + V(r.result) + ";13=" + N(r.extId) +
                   ";14=" + V(r.extName) + ";15=" + V(r.ext) + ";16=" + V(r.version) + ";");
}

// The logged-on state is a parameter because TableLines works from its caller's set, while later
// updates use m_logged. The numbers must match the Club_User columns in TableLines.
std::string ClubDesk::MemberLine(const MemberRow& r, bool logged) const {
    return Row(kTableClubUser, r.id,
               "1=" + N(r.id) + ";2=" + V(r.userName) + ";3=" + N(r.clubId) + ";4=" + N(r.userId) +
                   ";5=" + V(r.login) + ";6=" + N(r.privs) + ";7=" + (logged ? "L" : "") +
                   ";8=" + V(r.version) + ";");
}

// Each table goes out as an "E:" line with its name, a "T:" line with its columns, then its "D:"
// rows. Columns marked "|N" are the ones written as plain numbers. Apart from Club_User2, the rows
// are the same whoever asks.
std::vector<std::string> ClubDesk::TableLines(const std::string& user,
                                              const std::set<std::string>& logged) const {
    std::lock_guard guard(m_lock);
    std::vector<std::string> out;
    const char* clubColumns = "1=ID|N;2=Name_Eng;3=Name_Arab;4=Desc_Eng;5=Desc_Arab;6=Client_ID|N;"
                              "7=Flags|N;";
    // The same club rows are sent twice, under two table numbers.
    for (int table : {kTableClub, kTableClub2}) {
        out.push_back("E:" + N(table) + "=" + (table == kTableClub ? "Club" : "Club2"));
        out.push_back("T:" + N(table) + ";" + clubColumns);
        for (const ClubRow& c : m_data.clubs)
            out.push_back(Row(table, c.id,
                              "1=" + N(c.id) + ";2=" + V(c.nameEng) + ";3=" + V(c.nameArab) +
                                  ";4=" + V(c.descEng) + ";5=" + V(c.descArab) +
                                  ";6=" + N(c.clientId) + ";7=" + N(c.flags) + ";"));
    }
    out.push_back("E:" + N(kTableClubUser) + "=Club_User");
    out.push_back("T:" + N(kTableClubUser) +
                  ";1=ID|N;2=User_Name;3=Club_ID|N;4=User_ID|N;5=User_ID_STR;6=Default_Privs|N;"
                  "7=Logged;8=Version;");
    for (const MemberRow& m : m_data.members)
        out.push_back(MemberLine(m, logged.count(m.login) > 0));
    out.push_back("E:" + N(kTableClubUser2) + "=Club_User2");
    out.push_back("T:" + N(kTableClubUser2) + ";1=Club_ID|N;2=User_ID_Str;3=Default_Privs|N;");
    // Only the asking user's own memberships. The row key is the member id, as in Club_User, so
    // removing a member can name the same id in both tables.
    for (const MemberRow& m : m_data.members)
        if (m.login == user)
            out.push_back(Row(kTableClubUser2, m.id,
                              "1=" + N(m.clubId) + ";2=" + V(m.login) + ";3=" + N(m.privs) + ";"));
    out.push_back("E:" + N(kTableClubObj) + "=Club_Obj");
    out.push_back("T:" + N(kTableClubObj) +
                  ";1=ID|N;2=Name_Eng;3=Name_Arab;4=Note_Eng;5=Note_Arab;6=Club_ID|N;7=Type_ID|N;"
                  "8=Owner_ID|N;9=Flags|N;10=Extra;11=UOpt;12=Result;13=Ext_ID|N;14=Ext_Name;"
                  "15=Ext;16=Version;");
    for (const ItemRow& r : m_data.items)
        out.push_back(ItemLine(r));
    out.push_back("E:" + N(kTableUserObj) + "=UObj");
    out.push_back("T:" + N(kTableUserObj) + ";1=ID|N;2=Name;3=Ext;4=Flags|N;");
    for (const UserObjectRow& r : m_userObjects)
        out.push_back(UserObjectLine(r));
    return out;
}

std::string ClubDesk::UserObjectLine(const UserObjectRow& r) const {
    return Row(kTableUserObj, r.id,
               "1=" + N(r.id) + ";2=" + V(r.name) + ";3=" + V(r.ext) + ";4=" + N(r.flags) + ";");
}

// Returns the object's id, or 0 when the upload is not of this kind or its name is unusable. Only
// name and extension are recorded here; the uploaded bytes are not read.
long ClubDesk::TakeUserObject(const RequestDesk::Upload& upload,
                              std::vector<RequestDesk::Out>& out) {
    if (upload.key != "ObjectSend?")
        return 0;
    const std::string name = platform::FromCp1256(upload.object);
    // Splits at the last dot: "a.b.smg" is name "a.b" with extension "smg". Both parts must be
    // non-empty, so "smg", ".smg" and "a." are turned down.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size())
        return 0;
    std::lock_guard guard(m_lock);
    UserObjectRow r;
    r.name = name.substr(0, dot);
    r.ext = name.substr(dot + 1);
    // The same name again replaces the object under its first id.
    auto same =
        std::find_if(m_userObjects.begin(), m_userObjects.end(),
                     [&](const UserObjectRow& o) { return o.name == r.name && o.ext == r.ext; });
    if (same != m_userObjects.end()) {
        // The row itself is unchanged, but it is sent again so that a repeated upload is announced
        // as well.
        out.push_back({"*", UserObjectLine(*same)});
        return same->id;
    }
    r.id = m_nextUserObject++;
    m_userObjects.push_back(r);
    out.push_back({"*", UserObjectLine(r)});
    return r.id;
}

std::vector<UserObjectRow> ClubDesk::UserObjects() const {
    std::lock_guard guard(m_lock);
    return m_userObjects;
}

void ClubDesk::SendItem(const ItemRow& r, std::vector<RequestDesk::Out>& out) const {
    out.push_back({"*", ItemLine(r)});
}

// Mirrors the two member tables: the Club_User row goes to "*", the Club_User2 row only to the
// member concerned. Reads m_logged, so m_lock must be held.
void ClubDesk::SendMember(const MemberRow& r, std::vector<RequestDesk::Out>& out) const {
    out.push_back({"*", MemberLine(r, m_logged.count(r.login) > 0)});
    out.push_back(
        {r.login, Row(kTableClubUser2, r.id,
                      "1=" + N(r.clubId) + ";2=" + V(r.login) + ";3=" + N(r.privs) + ";")});
}

void ClubDesk::SetLogged(const std::string& user, bool logged, std::vector<RequestDesk::Out>& out) {
    std::lock_guard guard(m_lock);
    // m_logged holds names, not counts: a second logon of the same user changes nothing and sends
    // nothing, and a single logoff clears the name.
    if (logged == (m_logged.count(user) > 0))
        return;
    if (logged)
        m_logged.insert(user);
    else
        m_logged.erase(user);
    // One line per club the user belongs to. A user in no club is still recorded as logged on.
    for (const MemberRow& m : m_data.members)
        if (m.login == user)
            out.push_back({"*", MemberLine(m, logged)});
}

// True means the message was of a kind handled here, even when it was refused or had no answer;
// false leaves it to the caller.
bool ClubDesk::Handle(const std::string& user, const std::string& message,
                      std::vector<RequestDesk::Out>& out) {
    if (message.rfind("CommDataImg:", 0) == 0) {
        std::lock_guard guard(m_lock);
        ServeItem(user, message, out);
        return true;
    }
    if (message.rfind("Exec:", 0) != 0 && message.rfind("ExecProc:", 0) != 0)
        return false;
    // The patterns and the tables are UTF-8, so the message is converted before it is matched.
    const std::string text = platform::FromCp1256(message);
    std::lock_guard guard(m_lock);
    if (!Statement(user, text, out)) {
        m_ignored.push_back(user + ": " + text);
        std::fprintf(stderr, "loopback-market: ignored statement from %s: %s\n", user.c_str(),
                     text.c_str());
    }
    return true;
}

// Expects m_lock to be held. Returns false when no pattern fits the whole text or when the sender
// may not make the change; Handle then records the statement as ignored. Matching is exact in case
// and spacing.
bool ClubDesk::Statement(const std::string& user, const std::string& text,
                         std::vector<RequestDesk::Out>& out) {
    std::smatch m;
    // The pointers from `item` and `member` lead into the vectors, so they must not be used after
    // a row has been added or erased.
    auto item = [&](long id) -> ItemRow* {
        for (ItemRow& r : m_data.items)
            if (r.id == id)
                return &r;
        return nullptr;
    };
    auto member = [&](long clubId, long userId) -> MemberRow* {
        for (MemberRow& r : m_data.members)
            if (r.clubId == clubId && r.userId == userId)
                return &r;
        return nullptr;
    };
    // The patterns are compiled once. Nine digits at most keep each number below 1000000000, so
    // std::stol can't overflow even where long has 32 bits.
    static const std::regex flags("Exec:Update Club_Obj set Flags = ([01]) where id = (\\d{1,9})");
    static const std::regex notes(std::string("Exec:Update Club_Obj set Note_Eng = ") + kQuoted +
                                  ", Note_Arab = " + kQuoted + " where ID = (\\d{1,9})");
    static const std::regex remove("Exec:Delete from (Club_Obj|Club_User) where ID = (\\d{1,9})");
    static const std::regex addUser(std::string("ExecProc:Begin Club_Add_User\\((\\d{1,9}), ") +
                                    kQuoted + "\\); End;");
    static const std::regex privs(
        "ExecProc:Begin Club_User_Privs\\((\\d{1,9}), (\\d{1,9}), (\\d{1,9})\\); End;");
    static const std::regex adminWrite(
        "ExecProc:Begin Club_Admin_Write\\((\\d{1,9}), (\\d{1,9})(, 1)?\\); End;");
    static const std::regex vote(std::string("Exec:Begin Club_Vote2\\((\\d{1,9}), ") + kQuoted +
                                 ", (\\d{1,2})\\); End;");

    if (std::regex_match(text, m, flags)) {
        ItemRow* r = item(std::stol(m[2]));
        // An unknown object and one in a club the sender doesn't run are refused alike.
        if (r == nullptr || !Admin(user, r->clubId))
            return false;
        r->flags = std::stol(m[1]);
        SendItem(*r, out);
        return true;
    }
    if (std::regex_match(text, m, notes)) {
        ItemRow* r = item(std::stol(m[3]));
        if (r == nullptr || !Admin(user, r->clubId))
            return false;
        r->noteEng = Unquote(m[1]);
        r->noteArab = Unquote(m[2]);
        SendItem(*r, out);
        return true;
    }
    if (std::regex_match(text, m, remove)) {
        const long id = std::stol(m[2]);
        if (m[1] == "Club_Obj") {
            auto it = std::find_if(m_data.items.begin(), m_data.items.end(),
                                   [&](const ItemRow& r) { return r.id == id; });
            if (it == m_data.items.end() || !Admin(user, it->clubId))
                return false;
            // The bytes in itemData stay, but ServeItem looks through the items first and ids are
            // not given out again, so they can no longer be fetched.
            m_data.items.erase(it);
            // A '*' in place of the row text marks the row as deleted.
            out.push_back({"*", "D:" + N(kTableClubObj) + ";" + N(id) + "|*"});
            return true;
        }
        auto it = std::find_if(m_data.members.begin(), m_data.members.end(),
                               [&](const MemberRow& r) { return r.id == id; });
        if (it == m_data.members.end() || !Admin(user, it->clubId))
            return false;
        // Both lines are built before the erase, which invalidates `it`, because the second is
        // addressed to the removed member's login.
        out.push_back({"*", "D:" + N(kTableClubUser) + ";" + N(id) + "|*"});
        out.push_back({it->login, "D:" + N(kTableClubUser2) + ";" + N(id) + "|*"});
        m_data.members.erase(it);
        return true;
    }
    if (std::regex_match(text, m, addUser)) {
        const long clubId = std::stol(m[1]);
        const std::string login = Unquote(m[2]);
        if (!Admin(user, clubId) || login.empty())
            return false;
        auto known = m_data.userIds.find(login);
        // A login not seen before gets the next user id and keeps it, so the same name has one id
        // in every club.
        const long userId = known != m_data.userIds.end() ? known->second : m_nextUser++;
        m_data.userIds[login] = userId;
        // Returns true so that the repeat is not recorded as ignored.
        if (member(clubId, userId) != nullptr)
            return true; // already a member: nothing changes
        m_data.members.push_back({m_nextMember++, login, clubId, userId, login, 0, ""});
        // Takes the row from the vector again, since push_back may have moved the rows.
        SendMember(m_data.members.back(), out);
        return true;
    }
    if (std::regex_match(text, m, privs)) {
        MemberRow* r = member(std::stol(m[1]), std::stol(m[2]));
        // Being admin of the club is not enough here or in Club_Admin_Write below: only a general
        // admin may change privileges.
        if (r == nullptr || !m_data.generalAdmins.count(user))
            return false;
        r->privs = std::stol(m[3]);
        SendMember(*r, out);
        return true;
    }
    if (std::regex_match(text, m, adminWrite)) {
        MemberRow* r = member(std::stol(m[1]), std::stol(m[2]));
        if (r == nullptr || !m_data.generalAdmins.count(user))
            return false;
        // Only the lowest bit changes. With the optional ", 1" it is cleared, so 3 becomes 2;
        // without it, it is set, so 2 becomes 3.
        r->privs = m[3].matched ? (r->privs & ~1L) : (r->privs | 1);
        SendMember(*r, out);
        return true;
    }
    if (std::regex_match(text, m, vote)) {
        ItemRow* r = item(std::stol(m[1]));
        // Only for oneself: the name in the statement is the sender's.
        if (r == nullptr || r->typeId != 4 || Unquote(m[2]) != user)
            return false;
        const long option = std::stol(m[3]);
        // The result text is "total|option:count|option:count|". With "3|1:2|2:1|", a vote for 2
        // gives "4|1:2|2:2|"; an empty result gives "1|2:1|". The option number is read from the
        // whole piece, which relies on ReadLong stopping at the colon. The map writes the options
        // back in ascending order.
        std::map<long, long> counts;
        long total = 0;
        for (const std::string& piece : platform::SplitKeepingEmpty(r->result, '|')) {
            const std::size_t colon = piece.find(':');
            if (piece.empty())
                continue;
            if (colon == std::string::npos)
                total = platform::ReadLong(piece);
            else
                counts[platform::ReadLong(piece)] = platform::ReadLong(piece.substr(colon + 1));
        }
        ++counts[option];
        ++total;
        r->result = N(total) + "|";
        for (auto [o, c] : counts)
            r->result += N(o) + ":" + N(c) + "|";
        r->uopt = N(option);
        SendItem(*r, out);
        return true;
    }
    return false;
}

void ClubDesk::TakeUpload(const RequestDesk::Upload& upload, std::vector<RequestDesk::Out>& out) {
    if (upload.key != "CommObjectSend?")
        return;
    const std::string parameter = platform::FromCp1256(upload.object);
    std::map<std::string, std::string> f = UploadFields(parameter);
    std::lock_guard guard(m_lock);
    // Tested with count because operator[] would add the missing names as empty values. Without
    // these three the upload is recorded as ignored and no object is made.
    if (!f.count("name_eng") || !f.count("club_id") || !f.count("type_id")) {
        m_ignored.push_back(upload.user + ": upload " + parameter);
        return;
    }
    ItemRow r;
    r.clubId = platform::ReadLong(f["club_id"]);
    if (!Admin(upload.user, r.clubId)) {
        m_ignored.push_back(upload.user + ": upload " + parameter);
        return;
    }
    // Every accepted upload makes a new object, even under a name already in use, unlike
    // TakeUserObject.
    r.id = m_nextItem++;
    // The upload brings one name, which serves for both languages.
    r.nameEng = r.nameArab = f["name_eng"];
    r.typeId = platform::ReadLong(f["type_id"]);
    auto owner = m_data.userIds.find(upload.user);
    // A sender without an entry in userIds, such as a general admin known only by login, leaves
    // the owner at 0.
    r.ownerId = owner == m_data.userIds.end() ? 0 : owner->second;
    r.extra = f.count("extra") ? f["extra"] : "";
    r.ext = f["ext"];
    r.extId = r.typeId;
    r.extName = r.typeId == 1   ? "Message"
                : r.typeId == 4 ? "Vote"
                : r.typeId == 5 ? "Link"
                                : "File";
    // Stored under the new id, where ServeItem looks for it; the lock is held until both the bytes
    // and the row are in place.
    m_data.itemData[r.id] = upload.data;
    m_data.items.push_back(r);
    SendItem(r, out);
}

// This and the two getters below return copies made under the lock, so the caller may keep them
// while the tables go on changing.
std::vector<std::string> ClubDesk::Ignored() const {
    std::lock_guard guard(m_lock);
    return m_ignored;
}

std::vector<ItemRow> ClubDesk::Items() const {
    std::lock_guard guard(m_lock);
    return m_data.items;
}

std::vector<MemberRow> ClubDesk::Members() const {
    std::lock_guard guard(m_lock);
    return m_data.members;
}

} // namespace loopback
