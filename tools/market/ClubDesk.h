#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tools/market/RequestDesk.h"

// The loopback server's clubs: the club tables it sends with the initial load, the fixed
// statement forms it takes from clients, and club uploads turned into item rows.
//
// Statements are recognised by their whole form, with numbers and quoted texts only; the
// sender's rights are checked against these tables; the answer is the changed rows, sent to
// every client. Any other statement is logged and ignored: no text a client sends is run.
// Texts are UTF-8 here and become Windows-1256 on the wire. Thread-safe.
namespace loopback {

struct ClubRow {
    long id = 0;
    std::string nameEng, nameArab, descEng, descArab;
    long clientId = 0, flags = 0;
};

struct MemberRow {
    long id = 0;
    std::string userName;
    long clubId = 0, userId = 0;
    std::string login; // User_ID_STR
    long privs = 0;    // Default_Privs, bit 0 = administrator of the club
    std::string version = "4.16";
};

struct ItemRow {
    long id = 0;
    std::string nameEng, nameArab, noteEng, noteArab;
    long clubId = 0, typeId = 0, ownerId = 0, flags = 0;
    std::string extra, uopt, result;
    long extId = 0;
    std::string extName, ext, version = "1";
};

struct ClubData {
    std::vector<ClubRow> clubs;
    std::vector<MemberRow> members;
    std::vector<ItemRow> items;
    std::map<long, std::string> itemData; // item id -> what "CommDataImg:" serves
    std::map<std::string, long> userIds;  // login -> User_ID
    std::set<std::string> generalAdmins;
    static ClubData BuiltIn();
};

// Table ids of the club tables on the wire.
inline constexpr int kTableClub = 90, kTableClub2 = 91, kTableClubUser = 92, kTableClubUser2 = 93,
                     kTableClubObj = 94, kTableUserObj = 95;

// A row of the user objects' table UObj: "folder.name" and the extension apart.
struct UserObjectRow {
    long id = 0;
    std::string name, ext;
    long flags = 0;
};

class ClubDesk {
public:
    explicit ClubDesk(ClubData data = ClubData::BuiltIn());

    // The club tables of the initial load for a user (Club_User2: the user's memberships),
    // with the logged-on users marked.
    std::vector<std::string> TableLines(const std::string& user,
                                        const std::set<std::string>& logged) const;
    // "50=1|" for a general administrator, to go into the privileges line.
    bool IsGeneralAdmin(const std::string& user) const;
    // A user's logon or logoff: the member rows that change ("*" user: everyone).
    void SetLogged(const std::string& user, bool logged, std::vector<RequestDesk::Out>& out);

    // The logged-on users among these User_IDs.
    std::vector<std::string> LoggedOn(const std::vector<long>& userIds) const;

    // True for "Exec:" and "ExecProc:" messages (wire text), taken or logged and ignored, and
    // for "CommDataImg:<id>|<item id>", answered as "DataImg:<id>|" packets to members only.
    bool Handle(const std::string& user, const std::string& message,
                std::vector<RequestDesk::Out>& out);
    // A completed upload; a club upload of an administrator becomes an item row.
    void TakeUpload(const RequestDesk::Upload& upload, std::vector<RequestDesk::Out>& out);
    // A completed "ObjectSend?" upload named "folder.name.ext" becomes a UObj row, sent to
    // everyone; its id, 0 when the name has no extension (nothing is added then).
    long TakeUserObject(const RequestDesk::Upload& upload, std::vector<RequestDesk::Out>& out);
    std::vector<UserObjectRow> UserObjects() const;

    std::vector<std::string> Ignored() const;
    std::vector<ItemRow> Items() const;
    std::vector<MemberRow> Members() const;

private:
    bool Admin(const std::string& user, long clubId) const;
    bool Member(const std::string& user, long clubId) const;
    void ServeItem(const std::string& user, const std::string& request,
                   std::vector<RequestDesk::Out>& out) const;
    std::string ItemLine(const ItemRow& r) const;
    std::string MemberLine(const MemberRow& r, bool logged) const;
    std::string UserObjectLine(const UserObjectRow& r) const;
    void SendItem(const ItemRow& r, std::vector<RequestDesk::Out>& out) const;
    void SendMember(const MemberRow& r, std::vector<RequestDesk::Out>& out) const;
    bool Statement(const std::string& user, const std::string& text,
                   std::vector<RequestDesk::Out>& out);

    mutable std::mutex m_lock;
    ClubData m_data;
    std::set<std::string> m_logged;
    std::vector<std::string> m_ignored;
    std::vector<UserObjectRow> m_userObjects;
    long m_nextItem = 1000, m_nextMember = 1000, m_nextUser = 1000, m_nextUserObject = 1;
};

} // namespace loopback
