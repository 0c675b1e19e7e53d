#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workstation/community/clubs/DbObj.h"
#include "workstation/feed/requests/ProgLink.h"

// Objects whose statements run on the market server: every statement goes as "Exec:" and the
// SQL text over the link "Main"; the server runs it and answers with changed rows. Rights are
// read through the link hub and only decide what the menus offer; the server enforces them.
namespace olbem::clubs {

// A workstation document dropped on a club object: its title, the extension of its template
// (".sav"), and its archive bytes.
class ClubDocument {
public:
    virtual ~ClubDocument() = default;
    virtual std::string GetTitle() const = 0;
    virtual std::string GetExtension() const = 0;
    // The document as it archives itself; false when it cannot.
    virtual bool GetArchive(std::vector<unsigned char>& bytes) const = 0;
};

class WsOBJ : public DbObj, public ProgLinkStub {
    QEB_DECLARE_SERIAL(WsOBJ)
public:
    WsOBJ();
    int LoadFromRow(const RowReader& row) override;
    int BuildSaveSql(std::string& text, const DbObj* previous) override;
    int Execute(const std::string& statement) override;
    int Delete() override;

    // Flag bits for the object view: 1 remove New, 2 remove Edit, 4 remove Delete.
    virtual int BuildMenu(ObjectMenu& menu, int flags);
    virtual WsOBJ* CopyFrom(const WsOBJ& other);
    virtual int RegisterParent(long parentId);
    virtual int GetParentType() const { return 0; }
    virtual long FindAncestor(int typeId, long id) const;
    virtual int GetIdList(std::string& text) const;
    // The text unchanged on the object's link; 0 without a link name or when not queued.
    virtual int SendRaw(const std::string& text);
    virtual int GetFieldValuesLine(std::string& line, std::string& key) const;

    const std::string& LinkName() const { return m_linkName; }

protected:
    // Deletes the object's row for good (where Delete only marks it); 0 for an unsaved object.
    int DeleteRow();

    std::string m_linkName;
};

// Rights over a club, from the link hub.
bool IsClubAdmin(long clubId);
bool IsGeneralAdmin();
// The name this workstation logged on with.
std::string OwnUserName();

class Club : public WsOBJ {
    QEB_DECLARE_SERIAL(Club)
public:
    Club();
    DbObj* OnCommand(int command, std::string& text, int& code, std::string& options,
                     std::string& extra) override;
    int CanAccept(DbObj* object) override;
    int Drop(DbObj* object, int& result, int flags) override;
    int Delete() override;
    int BuildMenu(ObjectMenu& menu, int flags) override;

    std::string m_nameEng, m_nameArab, m_descEng, m_descArab;
    std::int32_t m_flags = 0, m_clientId = 0;
};

class ClubObj : public WsOBJ {
    QEB_DECLARE_SERIAL(ClubObj)
public:
    ClubObj();
    int Edit() override;
    DbObj* OnCommand(int command, std::string& text, int& code, std::string& options,
                     std::string& extra) override;
    int CanAccept(DbObj* object) override;
    int Drop(DbObj* object, int& result, int flags) override;
    int Delete() override;
    int BuildMenu(ObjectMenu& menu, int flags) override;

    std::string m_nameEng, m_nameArab, m_noteEng, m_noteArab, m_extra, m_result;
    std::int32_t m_typeIdValue = 0, m_clubId = 0, m_ownerId = 0, m_flags = 0;
    std::string m_uopt;
};

class ClubUser : public WsOBJ {
    QEB_DECLARE_SERIAL(ClubUser)
public:
    ClubUser();
    DbObj* OnCommand(int command, std::string& text, int& code, std::string& options,
                     std::string& extra) override;
    int CanAccept(DbObj* object) override;
    int Drop(DbObj* object, int& result, int flags) override;
    int Delete() override;
    int BuildMenu(ObjectMenu& menu, int flags) override;

    // Recipient lines from this member along the chain; true when one was taken.
    bool AddRecipientLines(std::vector<std::string>& lines, double minimumVersion) const;
    bool CollectOldClientLines(std::vector<std::string>& lists, double version) const;
    int AnswerStateRequest(long userId);

    bool IsLogged() const { return m_logged == "L"; }

    std::string m_userName, m_unused;
    std::int32_t m_clubId = 0, m_userId = 0;
    std::string m_userIdStr;
    std::int32_t m_defaultPrivs = 0;
    std::string m_logged, m_version;
};

class ZorvanDocument : public WsOBJ {
    QEB_DECLARE_SERIAL(ZorvanDocument)
public:
    ZorvanDocument();
    // Not owned.
    ClubDocument* m_document = nullptr;
};

// The version a member's upload needs, and how its Version text reads (C locale; empty 0).
inline constexpr double kMinimumRecipientVersion = 4.16;
double ReadVersion(const std::string& text);

} // namespace olbem::clubs
