/*
 * Builds the statements by which club objects load, save and delete themselves, and decides from
 * the user's rights what they accept and which menu items they offer. The constructors of the club
 * types set type id, table and link and declare their fields; the first object of a type also
 * fills the field table that later ones share, and loading, saving and copying walk that table.
 * Loading a row records the object's parent in per-type maps that FindAncestor reads.
 * RegisterCommunityTypes creates an object of each type up front, so the tables are filled before
 * rows arrive.
 */
#include "workstation/community/clubs/WsObj.h"

#include <charconv>
#include <map>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/records/WRset.h"
#include "workstation/community/clubs/ClubPort.h"
#include "workstation/community/clubs/Envelope.h"

namespace olbem::clubs {

QEB_IMPLEMENT_SERIAL_NAMED(WsOBJ, DbObj, "WsOBJ", 0)
QEB_IMPLEMENT_SERIAL_NAMED(Club, WsOBJ, "Club", 0)
QEB_IMPLEMENT_SERIAL_NAMED(ClubObj, WsOBJ, "ClubObj", 0)
QEB_IMPLEMENT_SERIAL_NAMED(ClubUser, WsOBJ, "ClubUser", 0)
QEB_IMPLEMENT_SERIAL_NAMED(ZorvanDocument, WsOBJ, "ZorvanDocument", 0)

namespace {

// Indexed by type id; each map takes an object's ID to its parent's ID. Being a function-local
// static, the list is built at the first call, however early that comes.
std::vector<std::map<long, long>>& ParentMaps() {
    static std::vector<std::map<long, long>> maps;
    return maps;
}

// Not owned, and null until SetClubDialogPort is called; whoever sets it must keep the port alive
// while it is in use.
ClubDialogPort* g_port = nullptr;

// A client club: exactly one Club2 row whose Client_ID is a non-zero number.
bool IsClientClub(long clubId) {
    // Without a known Club2 table no query is tried, and the club counts as an ordinary one.
    if (kelmora::WRset::GetEntity("Club2") == nullptr)
        return false;
    kelmora::ARset q;
    const std::string text = "Select Client_ID from Club2 where ID = " + std::to_string(clubId);
    // A failed query, no row and several rows all give the same answer: not a client club.
    if (q.Open(text.c_str()) == 0 || q.GetCount() != 1)
        return false;
    std::string value;
    q.GetFieldValue(0, 0, value);
    return platform::ReadLong(value) != 0;
}

} // namespace

void SetClubDialogPort(ClubDialogPort* port) {
    g_port = port;
}
ClubDialogPort* GetClubDialogPort() {
    return g_port;
}

// Bit 1 of the club's privileges decides: 1 and 3 pass, 2 does not. The hub is asked on every
// call, so a changed right shows at the next menu or drop.
bool IsClubAdmin(long clubId) {
    ProgLinkStub hub;
    return (hub.GetClubPrivileges(clubId) & 1) != 0;
}

bool IsGeneralAdmin() {
    ProgLinkStub hub;
    // Starts at 0, so a call that leaves it unwritten grants nothing.
    long option = 0;
    hub.GetOption(option);
    return (option & 1) != 0;
}

std::string OwnUserName() {
    ProgLinkStub hub;
    std::string name;
    long id = 0;
    hub.GetUser(name, id);
    return name;
}

double ReadVersion(const std::string& text) {
    return platform::ReadNumber(text);
}

// WsOBJ ----------------------------------------------------------------------------------------

WsOBJ::WsOBJ() = default;

// The order matters: the parent's ID is read from the object's own fields, and RegisterParent
// files it under m_id, so the row must be loaded first. An object without a positive parent ID is
// left out of the maps.
int WsOBJ::LoadFromRow(const RowReader& row) {
    const ZArray& fields = GetTypeFields(m_typeId);
    fields.LoadFields(*this, row);
    const long parent = fields.GetParentId(*this);
    if (parent > 0)
        RegisterParent(parent);
    return 1;
}

int WsOBJ::BuildSaveSql(std::string& text, const DbObj* previous) {
    const ZArray& fields = GetTypeFields(m_typeId);
    // ID 0 marks an object that has no row yet, so it is inserted; any other ID updates the row,
    // and previous is used only then.
    return m_id == 0 ? fields.BuildInsert(*this, text) : fields.BuildUpdate(*this, text, previous);
}

int WsOBJ::Execute(const std::string& statement) {
    if (m_linkName.empty())
        return 0;
    // Prefix and statement are converted together, so Arabic letters take one byte each on the
    // wire.
    return Send(m_linkName, platform::ToCp1256("Exec:" + statement));
}

// Marks the row and keeps it. Club, ClubObj and ClubUser override this with DeleteRow, which
// removes the row.
int WsOBJ::Delete() {
    return Execute("Update " + m_table + " Set Deleted = 1 where ID = " + std::to_string(m_id));
}

int WsOBJ::DeleteRow() {
    // An unsaved object has no row to remove, so nothing is sent.
    if (m_id == 0)
        return 0;
    return Execute("Delete from " + m_table + " where ID = " + std::to_string(m_id));
}

int WsOBJ::BuildMenu(ObjectMenu& menu, int flags) {
    (void)menu;
    (void)flags;
    // No bit set: the object view keeps New, Edit and Delete.
    return 0;
}

WsOBJ* WsOBJ::CopyFrom(const WsOBJ& other) {
    // The field table is chosen by this object's type, whatever the type of other.
    GetTypeFields(m_typeId).CopyFields(*this, other);
    return this;
}

// Files the parent under this object's type and ID, so both must be set before the call. The list
// grows on demand: type id 3 needs four maps, 0 to 3. Registering the same object again replaces
// its parent.
int WsOBJ::RegisterParent(long parentId) {
    auto& maps = ParentMaps();
    if (maps.size() < std::size_t(m_typeId) + 1)
        maps.resize(std::size_t(m_typeId) + 1);
    maps[std::size_t(m_typeId)][m_id] = parentId;
    return 1;
}

long WsOBJ::FindAncestor(int typeId, long id) const {
    const auto& maps = ParentMaps();
    // A type that has registered no parent may lie beyond the end of the list. The list is not
    // grown here, as a lookup must not change it.
    if (std::size_t(m_typeId) >= maps.size())
        return 0;
    const auto& map = maps[std::size_t(m_typeId)];
    auto it = map.find(id);
    if (it == map.end())
        return 0;
    // Every parent type is 0 here: the walk ends after one step.
    return typeId == GetParentType() ? it->second : 0;
}

// Lists this object and those after it in the chain, such as "5,8,12"; objects before it are left
// out. The chain must end in null, or the loop does not stop.
int WsOBJ::GetIdList(std::string& text) const {
    text.clear();
    for (const DbObj* o = this; o != nullptr; o = o->Next()) {
        if (!text.empty())
            text += ",";
        text += std::to_string(o->Id());
    }
    return 1;
}

int WsOBJ::SendRaw(const std::string& text) {
    if (m_linkName.empty())
        return 0;
    // Unlike Execute this adds no "Exec:", so the text must bring its own command word.
    return Send(m_linkName, platform::ToCp1256(text));
}

// Splits the fields in two: key columns go to key as bare values, the others to line as code=value
// pairs. A column of code 7 holding 34 gives "7=34;".
int WsOBJ::GetFieldValuesLine(std::string& line, std::string& key) const {
    line.clear();
    key.clear();
    kelmora::WRset* set = kelmora::WRset::GetEntity(m_table);
    for (const XParam& p : GetTypeFields(m_typeId).params) {
        std::string value;
        p.ValueText(*this, value);
        if ((p.flags & XParam::kKey) != 0) {
            // An unsaved object leaves the key empty, which tells it from one that has a row.
            if (m_id > 0)
                key += value;
            continue;
        }
        // If the table has no record set, no column gets a definition and the line comes out
        // empty.
        const kelmora::ColDef* def = set != nullptr ? set->GetColumnDef(p.column) : nullptr;
        if (def == nullptr)
            continue; // no code to write it under
        line += std::to_string(def->code) + "=" + value + ";";
    }
    return 1;
}

// Club -----------------------------------------------------------------------------------------

Club::Club() {
    m_typeId = kTypeClub;
    m_table = "Club";
    m_linkName = "Main";
    // These calls run for each object because they pass the addresses of its own members. The
    // numbers they return go into the table shared by the type, so the order of the calls must be
    // the same for every object.
    const int nameEng = DeclareText(&m_nameEng), nameArab = DeclareText(&m_nameArab),
              descEng = DeclareText(&m_descEng), descArab = DeclareText(&m_descArab);
    const int id = DeclareInt(&m_id), clientId = DeclareInt(&m_clientId),
              flags = DeclareInt(&m_flags);
    // Only the first object of the type fills the shared table; without this test each new object
    // would add the columns again.
    if (GetTypeFields(m_typeId).params.empty()) {
        AddField("ID", 3, id, 0);
        AddField("Name_Eng", 1, nameEng, 0);
        AddField("Name_Arab", 1, nameArab, 0);
        AddField("Desc_Eng", 1, descEng, 0);
        AddField("Desc_Arab", 1, descArab, 0);
        AddField("Client_ID", 2, clientId, 0);
        AddField("Flags", 2, flags, 0);
    }
}

int Club::Delete() {
    return DeleteRow();
}

// Takes drops only from a club or general administrator. Documents are welcome from anywhere, but
// members only from another club: club 34 takes a member of club 35 and refuses one of its own.
int Club::CanAccept(DbObj* object) {
    if (object == nullptr || !(IsClubAdmin(m_id) || IsGeneralAdmin()))
        return 0;
    if (object->TypeId() == kTypeDocument)
        return 1;
    if (auto* member = dynamic_cast<ClubUser*>(object))
        return member->m_clubId != m_id ? 1 : 0;
    return 0;
}

int Club::BuildMenu(ObjectMenu& menu, int flags) {
    (void)flags;
    AddObjectMenuItem(menu, "_Separator");
    // All three bits, so New, Edit and Delete go; an administrator's result of 1 removes only New.
    int result = 7;
    const bool admin = IsClubAdmin(m_id) || IsGeneralAdmin();
    if (admin) {
        // Client clubs get no Add User. The flags are compared as a whole value, not as a bit: 8
        // hides the item, 9 does not.
        if (m_clientId == 0 && m_flags != 8)
            AddObjectMenuItem(menu, "Add User^اضافه عضو");
        AddObjectMenuItem(menu, "Post Link^تحميل رابط");
        AddObjectMenuItem(menu, "Post Message^تحميل رساله");
        AddObjectMenuItem(menu, "Upload^تحميل");
        result = 1;
    }
    // In a client club a user without admin rights gets this item, where an administrator has the
    // posting items instead.
    if (m_clientId > 0 && !admin)
        AddObjectMenuItem(menu, "Add Friend^اضافه صديق");
    return result;
}

// ClubObj --------------------------------------------------------------------------------------

ClubObj::ClubObj() {
    m_typeId = kTypeClubObj;
    m_table = "Club_Obj";
    m_linkName = "Main";
    const int nameEng = DeclareText(&m_nameEng), nameArab = DeclareText(&m_nameArab),
              noteEng = DeclareText(&m_noteEng), noteArab = DeclareText(&m_noteArab),
              extra = DeclareText(&m_extra), uopt = DeclareText(&m_uopt),
              result = DeclareText(&m_result);
    // The Type_ID column goes to m_typeIdValue, because m_typeId already holds the object type
    // that selects the field table.
    const int id = DeclareInt(&m_id), clubId = DeclareInt(&m_clubId),
              typeId = DeclareInt(&m_typeIdValue), ownerId = DeclareInt(&m_ownerId),
              flags = DeclareInt(&m_flags);
    if (GetTypeFields(m_typeId).params.empty()) {
        AddField("ID", 3, id, 0);
        AddField("Name_Eng", 1, nameEng, 0);
        AddField("Name_Arab", 1, nameArab, 0);
        AddField("Note_Eng", 1, noteEng, 0);
        AddField("Note_Arab", 1, noteArab, 0);
        AddField("Club_ID", 2, clubId, 0);
        AddField("Type_ID", 2, typeId, 0);
        AddField("Owner_ID", 2, ownerId, 0);
        AddField("Flags", 2, flags, 0);
        AddField("Extra", 1, extra, 0);
        AddField("UOpt", 1, uopt, 0);
        AddField("Result", 1, result, 0);
    }
}

int ClubObj::Delete() {
    return DeleteRow();
}

// Rights are checked for the club the item belongs to, not for the item's own ID. Members are
// refused here; only documents can be dropped.
int ClubObj::CanAccept(DbObj* object) {
    return object != nullptr && object->TypeId() == kTypeDocument &&
                   (IsClubAdmin(m_clubId) || IsGeneralAdmin())
               ? 1
               : 0;
}

int ClubObj::BuildMenu(ObjectMenu& menu, int flags) {
    (void)flags;
    AddObjectMenuItem(menu, "_Separator");
    if (!IsClubAdmin(m_clubId) && !IsGeneralAdmin())
        return 7;
    // Offers the opposite of the present state: with bit 1 set the item is hidden, so Show
    // appears.
    AddObjectMenuItem(menu, (m_flags & 1) != 0 ? "Show^اظهار" : "Hide^اخفاء");
    AddObjectMenuItem(menu, "New Vote^تصويت جديد");
    return 1;
}

// ClubUser -------------------------------------------------------------------------------------

ClubUser::ClubUser() {
    m_typeId = kTypeClubUser;
    m_table = "Club_User";
    m_linkName = "Main";
    const int userName = DeclareText(&m_userName), userIdStr = DeclareText(&m_userIdStr),
              logged = DeclareText(&m_logged), version = DeclareText(&m_version);
    const int id = DeclareInt(&m_id), clubId = DeclareInt(&m_clubId),
              userId = DeclareInt(&m_userId), privs = DeclareInt(&m_defaultPrivs);
    if (GetTypeFields(m_typeId).params.empty()) {
        AddField("ID", 3, id, 0);
        AddField("User_Name", 1, userName, 0);
        AddField("Club_ID", 2, clubId, 0);
        AddField("User_ID", 2, userId, 0);
        AddField("User_ID_STR", 1, userIdStr, 0);
        AddField("Default_Privs", 2, privs, 0);
        AddField("Logged", 1, logged, 0);
        AddField("Version", 1, version, 0);
    }
}

int ClubUser::Delete() {
    return DeleteRow();
}

int ClubUser::CanAccept(DbObj* object) {
    // No admin right is asked for, only that the member is logged on.
    return object != nullptr && object->TypeId() == kTypeDocument && IsLogged() ? 1 : 0;
}

int ClubUser::BuildMenu(ObjectMenu& menu, int flags) {
    (void)flags;
    // The logon name is compared with the member's text ID, not with m_userName.
    const bool me = m_userIdStr == OwnUserName();
    const bool clubAdmin = IsClubAdmin(m_clubId);
    const bool general = IsGeneralAdmin();
    AddObjectMenuItem(menu, "_Separator");
    if (IsLogged()) {
        AddObjectMenuItem(menu, "Send State^ارسال الحالة");
        ProgLinkStub hub;
        // Chat is offered only while the hub reports none open.
        if (hub.IsChatOpen() == 0)
            AddObjectMenuItem(menu, "Chat^محادثه");
    }
    // 3 removes New and Edit but leaves Delete to administrators; others get 7, which removes
    // Delete too.
    int result = 3;
    if (clubAdmin || general) {
        if (IsLogged()) {
            AddObjectMenuItem(menu, "Get State^استقبال الحالة");
            AddObjectMenuItem(menu, "Send Link^ارسال رابط");
            AddObjectMenuItem(menu, "Send Message^ارسال رساله");
            AddObjectMenuItem(menu, "Send Files^ارسال ملف");
        }
    } else {
        result = 7;
    }
    if (IsClientClub(m_clubId)) {
        // In a client club even an administrator loses Delete: 3 | 4 gives 7.
        result |= 4;
        // Administrators already got the sending items above, so adding them here only for the
        // others avoids doubles.
        if (!clubAdmin && !general) {
            if (IsLogged()) {
                AddObjectMenuItem(menu, "Send Link^ارسال رابط");
                AddObjectMenuItem(menu, "Send Message^ارسال رساله");
                AddObjectMenuItem(menu, "Send Files^ارسال ملف");
            }
            if (!me)
                AddObjectMenuItem(menu, "Remove Friend");
        } else if (general && !me) {
            AddObjectMenuItem(menu, (m_defaultPrivs & 1) != 0 ? "Revoke Client Admin"
                                                              : "Set Client Admin");
        }
        // Returning here keeps the Set Admin and Revoke Admin items below to ordinary clubs.
        return result;
    }
    // A general administrator cannot change the rights on their own entry. Bit 1 picks the label:
    // privileges 3 offer Revoke Admin, 2 offer Set Admin.
    if (general && !me)
        AddObjectMenuItem(menu, (m_defaultPrivs & 1) != 0 ? "Revoke Admin" : "Set Admin");
    return result;
}

// Gathers the logged-on members from this one along the chain into lines like "UserID:5,8", at
// most 100 IDs a line: 250 recipients give lines of 100, 100 and 50. New lines are appended; those
// already in the list stay.
bool ClubUser::AddRecipientLines(std::vector<std::string>& lines, double minimumVersion) const {
    std::string line;
    int inLine = 0;
    bool any = false;
    for (const DbObj* o = this; o != nullptr; o = o->Next()) {
        // A chain can mix object types, so objects that are no members are passed over.
        const auto* member = dynamic_cast<const ClubUser*>(o);
        if (member == nullptr || !member->IsLogged())
            continue;
        // A minimum of 0 turns the version check off, so members with an empty version are taken
        // too.
        if (minimumVersion != 0 && ReadVersion(member->m_version) < minimumVersion)
            continue;
        line += (inLine == 0 ? "UserID:" : ",") + std::to_string(member->m_userId);
        any = true;
        if (++inLine == 100) {
            lines.push_back(line);
            line.clear();
            inLine = 0;
        }
    }
    // Flushes the last, partly filled line. After exactly 100 members nothing is left, so no empty
    // line is added.
    if (inLine > 0)
        lines.push_back(line);
    return any;
}

// The counterpart of AddRecipientLines: given the same non-zero version, a logged-on member is
// taken by one of the two. With 4.16, a member at 4.16 goes there and one at 4.1 or without a
// version comes here. The lists carry no "UserID:" prefix.
bool ClubUser::CollectOldClientLines(std::vector<std::string>& lists, double version) const {
    std::string list;
    int inList = 0;
    bool any = false;
    for (const DbObj* o = this; o != nullptr; o = o->Next()) {
        const auto* member = dynamic_cast<const ClubUser*>(o);
        if (member == nullptr || !member->IsLogged() || ReadVersion(member->m_version) >= version)
            continue;
        list += (inList == 0 ? "" : ",") + std::to_string(member->m_userId);
        any = true;
        if (++inList == 100) {
            lists.push_back(list);
            list.clear();
            inList = 0;
        }
    }
    if (inList > 0)
        lists.push_back(list);
    return any;
}

// Sends this workstation's diagnostics, under its own logon name, to the user who asked. The 1
// returned does not tell whether the upload succeeded.
int ClubUser::AnswerStateRequest(long userId) {
    std::vector<std::string> state;
    GetDiagnostics(state);
    StartClubUpload(StateUpload(state, OwnUserName(), userId), m_linkName);
    return 1;
}

// ZorvanDocument -------------------------------------------------------------------------------

ZorvanDocument::ZorvanDocument() {
    // Table and link name stay empty, so Execute and SendRaw return 0 for a document; it serves as
    // a carrier for drops.
    m_typeId = kTypeDocument;
}

// Registry ------------------------------------------------------------------------------------

bool RegisterCommunityTypes() {
    // The probe is made before the type is registered, so its constructor has filled the shared
    // field table by then. The table outlives the probe, because it is kept by type and not by
    // object.
    auto add = [](int typeId, const platform::ClassInfo* cls) {
        if (platform::Serializable* probe = cls->create())
            delete probe; // builds the type's descriptors once
        RegisterDbObjType(typeId, cls);
    };
    add(kTypeLabel, Label::ClassInfoOf());
    add(kTypeClub, Club::ClassInfoOf());
    add(kTypeClubObj, ClubObj::ClassInfoOf());
    add(kTypeClubUser, ClubUser::ClassInfoOf());
    add(kTypeDocument, ZorvanDocument::ClassInfoOf());
    return true;
}

} // namespace olbem::clubs
