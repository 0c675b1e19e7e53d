#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Archive.h"

namespace pugi {
class xml_node;
class xml_document;
} // namespace pugi

namespace kelmora {
class XDb;
}

// Community objects: one object stands for one row of a server table. Each type lists its
// columns once (XParam descriptors in its ZArray); from the list the object loads itself from
// a row, copies itself and writes its SQL texts. Objects are shared by reference count,
// created at 1; whoever creates one releases it. UI thread only; nothing here is locked.
//
// Value texts follow the statement conventions: texts between apostrophes with every
// apostrophe doubled, numbers in the C locale.
namespace olbem::clubs {

enum DbObjTypeId : int {
    kTypeLabel = 1,
    kTypeClub = 3,
    kTypeClubObj = 4,
    kTypeClubUser = 6,
    kTypeDocument = 7,
};

// The current row of the hosting view, read by column name. A column the row lacks reads as
// empty text or 0.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual std::string GetText(const std::string& column) const = 0;
};

// A popup menu the objects append their items to. The view owns it.
class ObjectMenu {
public:
    virtual ~ObjectMenu() = default;
    virtual void AppendSeparator() = 0;
    virtual void AppendItem(std::uint32_t id, const std::string& text) = 0;
};

class DbObj;

// One column descriptor. Kind 1 text, 2 integer, 3 long id, 4 double; any other kind has an
// empty format and takes part in nothing.
struct XParam {
    enum Flags : int { kInsert = 2, kUpdate = 4, kKey = 0x10, kParent = 0x20 };
    std::string column;
    std::string format;
    int kind = 0;
    int member = 0; // index into the object's member table (DbObj::MemberText etc.)
    int flags = 0;

    // The value text; false for a kind outside 1 to 4.
    bool ValueText(const DbObj& object, std::string& text) const;
    // "column = value"; 0 (and nothing) when a previous copy gives the same value text.
    int AssignText(const DbObj& object, std::string& text, const DbObj* previous) const;
};

class ZArray {
public:
    std::vector<XParam> params;

    int LoadFields(DbObj& object, const RowReader& row) const;
    int CopyFields(DbObj& object, const DbObj& source) const;
    int BuildInsert(const DbObj& object, std::string& text) const;
    int BuildUpdate(const DbObj& object, std::string& text, const DbObj* previous) const;
    int GetParentId(const DbObj& object) const;
    const XParam* FindField(std::string_view column) const;
};

// The descriptor list of a type; grows the program-wide array on first use. Lives for the run.
ZArray& GetTypeFields(int typeId);

class DbObj : public platform::Serializable {
    QEB_DECLARE_SERIAL(DbObj)
public:
    DbObj();
    ~DbObj() override;
    DbObj(const DbObj&) = delete;
    DbObj& operator=(const DbObj&) = delete;
    void Serialize(platform::Archive&) override {}

    virtual int CompareName(const DbObj& other) const;
    // At 0 the object is deleted and 0 returned; else the new count.
    virtual int Release();
    virtual int AddRef();
    int GetRefCount() const { return m_refCount; }
    virtual int GetName(std::string& name) const;
    virtual int LoadFromRow(const RowReader& row);
    virtual int ContextMenu() { return 0; }
    virtual int Edit() { return 0; }
    virtual int BuildSaveSql(std::string& text, const DbObj* previous);
    virtual int GetNumberQuery(std::string& text) {
        (void)text;
        return 0;
    }
    virtual int Execute(const std::string& statement);
    virtual int QueryInt(const std::string& statement, int& value);
    virtual int QueryText(const std::string& statement, std::string& value);
    virtual int GetChildText(std::string& text) const;
    // Codes the view acts on: -1 nothing, -2 edit the returned object, -3 the out text is a
    // filter. The objects of this system return none and leave the outputs alone.
    virtual DbObj* OnCommand(int command, std::string& text, int& code, std::string& options,
                             std::string& extra);
    // The new reference is taken before the old one goes, so setting the same object again
    // never frees it. The new object's count, 0 for none.
    virtual int SetLinked(DbObj* object);
    DbObj* GetLinked() const { return m_linked; }
    virtual int GetChildrenQuery(long parentId, std::string& text) const;
    // A new label (count 1, the caller's) that stands for a child of this object.
    virtual DbObj* CreateChild(long id, const std::string& text);
    virtual int GetContentQuery(std::string& text) const {
        (void)text;
        return 0;
    }
    virtual int CanAccept(DbObj* object) {
        (void)object;
        return 0;
    }
    virtual int Drop(DbObj* object, int& result, int flags);
    virtual int GetKindText(std::string& text) const;
    virtual DbObj* CreateOfType(int typeId);
    virtual int TakeLastError(std::string& text);
    virtual int SameAs(const DbObj& other) const;
    virtual int HasFlag() const { return m_spareFlag != 0 ? 1 : 0; }
    const XParam* AddField(const std::string& column, int kind, int member, int flags);
    const ZArray& GetFields(int& count) const;
    virtual int Delete() { return 0; }
    virtual int GetMarkup(std::string& opening, std::string& closing) const;
    // Appends a "DbObj" element to the parent (the document when null); false on a DOM
    // failure.
    virtual bool ToXml(pugi::xml_node& element, pugi::xml_document& document,
                       pugi::xml_node* parent) const;
    virtual bool FromXml(const pugi::xml_node& element);
    const XParam* FindField(std::string_view column) const;
    static constexpr int GetMask() { return 0xFFFFFF; }

    // The members behind descriptors, by index. A type declares its members in its
    // constructor; a descriptor's member is an index into the table of its kind.
    std::string* MemberText(int member);
    const std::string* MemberText(int member) const;
    std::int32_t* MemberInt(int member);
    const std::int32_t* MemberInt(int member) const;
    double* MemberDouble(int member);
    const double* MemberDouble(int member) const;

    int TypeId() const { return m_typeId; }
    long Id() const { return m_id; }
    void SetId(long id) { m_id = id; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Table() const { return m_table; }
    DbObj* Next() const { return m_next; }
    void SetNext(DbObj* next) { m_next = next; }
    int SourceView() const { return m_sourceView; }
    void SetSourceView(int view) { m_sourceView = view; }
    void SetDatabase(kelmora::XDb* db, bool owns) {
        m_database = db;
        m_ownsDatabase = owns ? 1 : 0;
    }
    kelmora::XDb* Database() const { return m_database; }

protected:
    // Registers a member slot; its index is what AddField takes. The pointers stay valid for
    // the object's life (members are fields of the concrete object).
    int DeclareText(std::string* member);
    int DeclareInt(std::int32_t* member);
    int DeclareDouble(double* member);

    int m_refCount = 1;
    DbObj* m_linked = nullptr; // counted
    DbObj* m_next = nullptr;   // not counted, not owned
    std::string m_kindText = "Unknown";
    int m_ownsDatabase = 0;
    std::string m_name;
    int m_typeId = 0;
    std::int32_t m_id = 0;
    std::string m_lastError;
    std::string m_table;
    std::string m_childName;
    std::string m_childText;
    kelmora::XDb* m_database = nullptr;
    int m_menuEnabled = 1;
    int m_spareFlag = 0;
    int m_sourceView = 0;
    int m_iconId = 0;

private:
    std::vector<std::string*> m_texts;
    std::vector<std::int32_t*> m_ints;
    std::vector<double*> m_doubles;
};

class Label : public DbObj {
    QEB_DECLARE_SERIAL(Label)
public:
    Label();
    int GetContentQuery(std::string& text) const override;
    int GetMarkup(std::string& opening, std::string& closing) const override;
    bool ToXml(pugi::xml_node& element, pugi::xml_document& document,
               pugi::xml_node* parent) const override;
    bool FromXml(const pugi::xml_node& element) override;
    int IsChildOf(const DbObj& other) const { return m_ct == other.TypeId() ? 1 : 0; }

    std::int32_t m_ct = 0;
    std::string m_gq;
    std::string m_sortStr;
};

// Types by id, created through the archive's class registry.
int RegisterDbObjType(int typeId, const platform::ClassInfo* cls);
// A new object (count 1, the caller's) holding the database; null for an unregistered id.
DbObj* CreateDbObj(int typeId, kelmora::XDb* database);
// Registers the five types, each after making and dropping one object so its descriptors
// exist. The start-up hook calls it.
bool RegisterCommunityTypes();

// Releases on scope exit (objects are created at count 1).
struct DbObjRelease {
    void operator()(DbObj* o) const {
        if (o != nullptr)
            o->Release();
    }
};
using DbObjRef = std::unique_ptr<DbObj, DbObjRelease>;

// The object command table: ids from 0x18000, one per English half, never reused.
inline constexpr std::uint32_t kFirstObjectCommand = 0x18000;
int GetObjectCommandRange(std::uint32_t& first, std::uint32_t& end);
// Appends "English^Arabic" (or "_Separator") to the menu in the interface language. 1.
int AddObjectMenuItem(ObjectMenu& menu, const std::string& label);
std::string GetObjectCommandLabel(std::uint32_t command);

} // namespace olbem::clubs
