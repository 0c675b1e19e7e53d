/*
 * Provides the reference-counted base of the club objects, its Label type, and the tables they
 * share: field lists per type, classes per type id and menu command ids per label. A class must be
 * registered with RegisterDbObjType before CreateDbObj can make it. An object declares its members
 * to get slot numbers, and AddField ties a column to such a slot. From those descriptors ZArray
 * loads rows, copies objects and writes Insert and Update statements, which Execute then runs on
 * the object's database.
 */
#include "workstation/community/clubs/DbObj.h"

#include <cstdio>
#include <pugixml.hpp>

#include "platform/core/Invariant.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"
#include "workstation/feed/requests/ProgLink.h"

namespace olbem::clubs {

QEB_IMPLEMENT_SERIAL_NAMED(DbObj, void, "DbObj", 0)
QEB_IMPLEMENT_SERIAL_NAMED(Label, DbObj, "Label", 0)

namespace {

// A function-local static is built on first use, so types can register during static
// initialization whatever the order of the source files. The registry and the command table below
// work the same way.
std::vector<ZArray>& TypeFields() {
    static std::vector<ZArray> lists;
    return lists;
}

std::map<int, const platform::ClassInfo*>& TypeRegistry() {
    static std::map<int, const platform::ClassInfo*> registry;
    return registry;
}

// The two maps mirror each other and must be filled together. Entries are not removed, so an id
// keeps its label for the life of the program.
struct CommandTable {
    std::map<std::string, std::uint32_t> byLabel;
    std::map<std::uint32_t, std::string> byId;
    std::uint32_t next = kFirstObjectCommand;
};

CommandTable& Commands() {
    static CommandTable table;
    return table;
}

const char* FormatOfKind(int kind) {
    switch (kind) {
    case 1:
        return "'%s'";
    case 2:
        return "%d";
    case 3:
        return "%ld";
    case 4:
        return "%lf";
    default:
        return "";
    }
}

// "%lf" in the C locale: six decimals.
std::string DoubleText(double value) {
    return platform::FormatC("%f", value);
}

} // namespace

// The type id is the index, so asking for type 7 on an empty table creates lists 0 to 7. Growing
// the vector moves the lists: a reference from here must not be held across a call with a larger
// type id.
ZArray& GetTypeFields(int typeId) {
    QEB_INVARIANT(typeId >= 0);
    auto& lists = TypeFields();
    if (lists.size() < std::size_t(typeId) + 1)
        lists.resize(std::size_t(typeId) + 1);
    return lists[std::size_t(typeId)];
}

// The kind picks the slot table and member is the index in it. A slot the object lacks gives the
// kind's default ('' or 0 or 0.000000) and still returns true; false means only that the kind is
// unknown.
bool XParam::ValueText(const DbObj& object, std::string& text) const {
    switch (kind) {
    case 1: {
        const std::string* s = object.MemberText(member);
        text = "'" + platform::DoubleQuotes(s ? *s : std::string()) + "'";
        return true;
    }
    case 2:
    case 3: {
        const std::int32_t* v = object.MemberInt(member);
        text = std::to_string(v ? *v : 0);
        return true;
    }
    case 4: {
        const double* d = object.MemberDouble(member);
        text = DoubleText(d ? *d : 0.0);
        return true;
    }
    default:
        text.clear();
        return false;
    }
}

// Compares the SQL texts and not the raw values, so two doubles that agree to six decimals count
// as unchanged. Returns 0 with empty text when nothing changed; without a previous object it
// always assigns, as in "Flags = 1".
int XParam::AssignText(const DbObj& object, std::string& text, const DbObj* previous) const {
    std::string value;
    ValueText(object, value);
    if (previous != nullptr) {
        std::string before;
        ValueText(*previous, before);
        if (before == value) {
            text.clear();
            return 0;
        }
    }
    text = column + " = " + value;
    return 1;
}

// Fetches values by column name as text and converts them by kind. Descriptors without a matching
// slot in the object are passed over, and the result is 1 even then.
int ZArray::LoadFields(DbObj& object, const RowReader& row) const {
    for (const XParam& p : params) {
        const std::string value = row.GetText(p.column);
        switch (p.kind) {
        case 1:
            if (std::string* s = object.MemberText(p.member))
                *s = value;
            break;
        case 2:
        case 3:
            if (std::int32_t* v = object.MemberInt(p.member))
                *v = platform::ReadLong(value);
            break;
        case 4:
            if (double* d = object.MemberDouble(p.member))
                *d = platform::ReadNumber(value);
            break;
        default:
            break;
        }
    }
    return 1;
}

// The same slot number is used on both objects, so they must declare their members in the same
// order. A field is left alone when either side lacks the slot.
int ZArray::CopyFields(DbObj& object, const DbObj& source) const {
    for (const XParam& p : params) {
        switch (p.kind) {
        case 1:
            if (std::string* s = object.MemberText(p.member))
                if (const std::string* from = source.MemberText(p.member))
                    *s = *from;
            break;
        case 2:
        case 3:
            if (std::int32_t* v = object.MemberInt(p.member))
                if (const std::int32_t* from = source.MemberInt(p.member))
                    *v = *from;
            break;
        case 4:
            if (double* d = object.MemberDouble(p.member))
                if (const double* from = source.MemberDouble(p.member))
                    *d = *from;
            break;
        default:
            break;
        }
    }
    return 1;
}

// Names and values grow in step, so the nth value belongs to the nth column: an integer A of 1 and
// a text B of x in table T give "Insert into T (A,B) values (1,'x')".
int ZArray::BuildInsert(const DbObj& object, std::string& text) const {
    std::string names, values;
    for (const XParam& p : params) {
        std::string value;
        // A descriptor of an unknown kind has no value: writing its column would break the text.
        if ((p.flags & XParam::kInsert) == 0 || !p.ValueText(object, value))
            continue;
        if (!names.empty()) {
            names += ",";
            values += ",";
        }
        names += p.column;
        values += value;
    }
    text = "Insert into " + object.Table() + " (" + names + ") values (" + values + ")";
    return 1;
}

// With a previous object only changed fields enter the Set part, while key fields go into the
// where part in any case. A field flagged both kUpdate and kKey can appear in both.
int ZArray::BuildUpdate(const DbObj& object, std::string& text, const DbObj* previous) const {
    std::string set, where;
    for (const XParam& p : params) {
        std::string assign;
        if (p.kind < 1 || p.kind > 4)
            continue;
        if ((p.flags & XParam::kUpdate) != 0 && p.AssignText(object, assign, previous)) {
            if (!set.empty())
                set += ",";
            set += assign;
        }
        if ((p.flags & XParam::kKey) != 0) {
            // Passes no previous object on purpose: an unchanged key would otherwise give empty
            // text and drop out of the condition.
            p.AssignText(object, assign, nullptr);
            if (!where.empty())
                where += " And ";
            where += assign;
        }
    }
    // An empty set means nothing changed. An empty where means no key field, and such a statement
    // would update every row of the table, so neither is built.
    if (set.empty() || where.empty()) {
        text.clear();
        return 0;
    }
    text = "Update " + object.Table() + " Set " + set + " where " + where;
    return 1;
}

// The first field flagged kParent decides and later ones are ignored. Without such a field the
// answer is 1, not 0.
int ZArray::GetParentId(const DbObj& object) const {
    for (const XParam& p : params) {
        if ((p.flags & XParam::kParent) == 0)
            continue;
        std::string value;
        p.ValueText(object, value);
        return platform::ReadLong(value);
    }
    return 1;
}

// Ignores case and returns the first match, so a column added twice resolves to its earlier
// descriptor. Null when there is none.
const XParam* ZArray::FindField(std::string_view column) const {
    for (const XParam& p : params)
        if (platform::CompareNoCase(p.column, column) == 0)
            return &p;
    return nullptr;
}

DbObj::DbObj() = default;

DbObj::~DbObj() {
    // Gives back the reference SetLinked took. The database is deleted only when this object owns
    // it; objects sharing a connection must leave m_ownsDatabase at 0.
    if (m_linked != nullptr)
        m_linked->Release();
    if (m_ownsDatabase != 0)
        delete m_database;
}

// A yes-or-no answer, not a three-way compare: 1 when this name sorts after the other, 0 when it
// sorts before or is equal.
int DbObj::CompareName(const DbObj& other) const {
    return platform::CompareCp(m_name, other.m_name) > 0 ? 1 : 0;
}

// The object deletes itself at count zero, so after a return of 0 the caller must not touch it
// again.
int DbObj::Release() {
    QEB_INVARIANT(m_refCount > 0);
    if (--m_refCount == 0) {
        delete this;
        return 0;
    }
    return m_refCount;
}

int DbObj::AddRef() {
    return ++m_refCount;
}

int DbObj::GetName(std::string& name) const {
    name = m_name;
    return 1;
}

int DbObj::LoadFromRow(const RowReader& row) {
    (void)row;
    return 0;
}

int DbObj::BuildSaveSql(std::string& text, const DbObj* previous) {
    (void)text;
    (void)previous;
    return 0;
}

int DbObj::Execute(const std::string& statement) {
    if (m_database == nullptr)
        return 0;
    m_lastError.clear();
    // The database reports success as non-zero. On failure the message stays in m_lastError until
    // TakeLastError or the next statement; without a database the call returns 0 and leaves that
    // text alone.
    if (m_database->Execute(statement) != 0)
        return 1;
    int code = 0;
    m_database->GetLastError(m_lastError, code);
    return 0;
}

int DbObj::QueryText(const std::string& statement, std::string& value) {
    if (m_database == nullptr)
        return 0;
    m_lastError.clear();
    std::string sql = statement;
    std::unique_ptr<kelmora::XRset> rs = m_database->OpenRS(sql, 0, 0);
    if (!rs) {
        int code = 0;
        m_database->GetLastError(m_lastError, code);
        return 0;
    }
    // An empty result is not an error: it returns 0 like a failure, but m_lastError stays empty,
    // which lets a caller tell the two apart.
    if (rs->IsEOF() != 0)
        return 0;
    return rs->GetFieldValue(0, value);
}

// Judges by the text and not by QueryText's return, so an empty field counts as no answer. In that
// case value keeps what the caller put there.
int DbObj::QueryInt(const std::string& statement, int& value) {
    std::string text;
    QueryText(statement, text);
    if (text.empty())
        return 0;
    value = platform::ReadLong(text);
    return 1;
}

int DbObj::GetChildText(std::string& text) const {
    text = m_childText;
    return 1;
}

DbObj* DbObj::OnCommand(int, std::string&, int&, std::string&, std::string&) {
    return nullptr;
}

int DbObj::SetLinked(DbObj* object) {
    // The new reference is taken before the old one is released. Linking the same object again
    // could otherwise drop its last reference and leave m_linked dangling.
    if (object != nullptr)
        object->AddRef();
    DbObj* old = m_linked;
    m_linked = object;
    if (old != nullptr)
        old->Release();
    return object != nullptr ? object->GetRefCount() : 0;
}

int DbObj::GetChildrenQuery(long parentId, std::string& text) const {
    text = "Select id, Name From " + m_table + " where pid = " + std::to_string(parentId) +
           " order by name";
    return 1;
}

// Builds a Label that stands for a group of children: it remembers this object's type in m_ct and
// carries a query pattern in m_gq, taken from text or, if that is empty, from m_childText. A
// non-empty kind text is passed on with an "S" appended.
DbObj* DbObj::CreateChild(long id, const std::string& text) {
    DbObj* child = CreateOfType(kTypeLabel);
    auto* label = dynamic_cast<Label*>(child);
    // The registry may hold another class under the label type; such an object is released instead
    // of being returned half set up.
    if (label == nullptr) {
        if (child != nullptr)
            child->Release();
        return nullptr;
    }
    label->m_ct = m_typeId;
    label->m_name = m_childName;
    label->m_id = static_cast<std::int32_t>(id);
    label->m_gq = text.empty() ? m_childText : text;
    if (!m_kindText.empty())
        label->m_kindText = m_kindText + "S";
    return label;
}

int DbObj::Drop(DbObj* object, int& result, int flags) {
    (void)object;
    (void)flags;
    result = 0;
    return 0;
}

int DbObj::GetKindText(std::string& text) const {
    text = m_kindText;
    return text.empty() ? 0 : 1;
}

// The child is given this object's database pointer, so both work on the same connection. Ids of 0
// or below give null.
DbObj* DbObj::CreateOfType(int typeId) {
    return typeId > 0 ? CreateDbObj(typeId, m_database) : nullptr;
}

int DbObj::TakeLastError(std::string& text) {
    text = std::move(m_lastError);
    // A moved-from string has no guaranteed content, so it is cleared explicitly; a second call
    // then returns 0.
    m_lastError.clear();
    return text.empty() ? 0 : 1;
}

int DbObj::SameAs(const DbObj& other) const {
    return m_id == other.m_id && m_typeId == other.m_typeId ? 1 : 0;
}

// The descriptor goes to the list of the current m_typeId, so the type must be set first. The list
// is shared by all objects of that type and duplicates are not checked: adding a column again
// would make it appear twice in the SQL.
const XParam* DbObj::AddField(const std::string& column, int kind, int member, int flags) {
    ZArray& list = GetTypeFields(m_typeId);
    XParam p;
    p.column = column;
    p.kind = kind;
    p.member = member;
    p.flags = flags;
    p.format = FormatOfKind(kind);
    list.params.push_back(std::move(p));
    return &list.params.back();
}

const ZArray& DbObj::GetFields(int& count) const {
    const ZArray& list = GetTypeFields(m_typeId);
    count = static_cast<int>(list.params.size());
    return list;
}

const XParam* DbObj::FindField(std::string_view column) const {
    return GetTypeFields(m_typeId).FindField(column);
}

int DbObj::GetMarkup(std::string& opening, std::string& closing) const {
    opening = platform::FormatC("<DbObj Type=\"%d\" ID=\"%d\">", m_typeId, int(m_id));
    closing = "</DbObj>";
    return 1;
}

// Appends under parent, or at the document's root without one. The new node is handed back through
// element so that a derived class can add its own children, as Label does.
bool DbObj::ToXml(pugi::xml_node& element, pugi::xml_document& document,
                  pugi::xml_node* parent) const {
    pugi::xml_node into = parent != nullptr ? *parent : pugi::xml_node(document);
    element = into.append_child("DbObj");
    if (!element)
        return false;
    element.append_attribute("ID").set_value(std::to_string(m_id).c_str());
    element.append_attribute("Type").set_value(std::to_string(m_typeId).c_str());
    return true;
}

bool DbObj::FromXml(const pugi::xml_node& element) {
    (void)element;
    return false;
}

// Slot numbers are checked here, so a descriptor that does not fit the object gives null and not
// an access out of range; the field code above treats null as "skip" or as the default.
std::string* DbObj::MemberText(int member) {
    return member >= 0 && std::size_t(member) < m_texts.size() ? m_texts[std::size_t(member)]
                                                               : nullptr;
}
const std::string* DbObj::MemberText(int member) const {
    // Reuses the bounds check of the non-const version, which changes nothing, so casting const
    // away has no effect on the object.
    return const_cast<DbObj*>(this)->MemberText(member);
}
std::int32_t* DbObj::MemberInt(int member) {
    return member >= 0 && std::size_t(member) < m_ints.size() ? m_ints[std::size_t(member)]
                                                              : nullptr;
}
const std::int32_t* DbObj::MemberInt(int member) const {
    return const_cast<DbObj*>(this)->MemberInt(member);
}
double* DbObj::MemberDouble(int member) {
    return member >= 0 && std::size_t(member) < m_doubles.size() ? m_doubles[std::size_t(member)]
                                                                 : nullptr;
}
const double* DbObj::MemberDouble(int member) const {
    return const_cast<DbObj*>(this)->MemberDouble(member);
}

// Returns the slot number to use as XParam::member. Each kind counts on its own, so the first text
// and the first integer both get 0. Only the address is stored, so the member must live as long as
// the object.
int DbObj::DeclareText(std::string* member) {
    m_texts.push_back(member);
    return static_cast<int>(m_texts.size()) - 1;
}
int DbObj::DeclareInt(std::int32_t* member) {
    m_ints.push_back(member);
    return static_cast<int>(m_ints.size()) - 1;
}
int DbObj::DeclareDouble(double* member) {
    m_doubles.push_back(member);
    return static_cast<int>(m_doubles.size()) - 1;
}

Label::Label() {
    m_typeId = kTypeLabel;
}

int Label::GetContentQuery(std::string& text) const {
    if (m_gq.empty())
        return 0;
    // The pattern is the object's own text: only its one "%d" is replaced.
    text = m_gq;
    // With an id of 12, "pid = %d" becomes "pid = 12". A label without a positive id returns the
    // pattern with its "%d" still in place.
    if (m_id > 0)
        platform::ReplaceAll(text, "%d", std::to_string(m_id));
    return 1;
}

int Label::GetMarkup(std::string& opening, std::string& closing) const {
    std::string name = m_name;
    platform::HtmlEscape(name);
    // The name is escaped and then appended outside FormatC, so neither quotes nor "%" in it can
    // disturb the markup.
    opening = platform::FormatC("<DbObj Type=\"%d\" ID=\"%d\" Text=\"", m_typeId, int(m_id)) +
              name + "\">";
    if (!m_gq.empty()) {
        std::string gq = m_gq;
        platform::HtmlEscape(gq);
        opening += "<GQ>" + gq + "</GQ>";
    }
    closing = "</DbObj>";
    return 1;
}

bool Label::ToXml(pugi::xml_node& element, pugi::xml_document& document,
                  pugi::xml_node* parent) const {
    if (!DbObj::ToXml(element, document, parent))
        return false;
    auto add = [&](const char* name, const std::string& text) {
        pugi::xml_node child = element.append_child(name);
        return child && child.text().set(text.c_str());
    };
    bool ok = true;
    // CT is written only along with GQ. Since ok is tested first in each step, no further elements
    // are added after one has failed.
    if (!m_gq.empty()) {
        ok = ok && add("CT", std::to_string(m_ct));
        ok = ok && add("GQ", m_gq);
    }
    ok = ok && add("Text", m_name);
    if (!m_sortStr.empty())
        ok = ok && add("SortStr", m_sortStr);
    return ok;
}

// Only elements that are present overwrite a member, so a partial element leaves the rest
// unchanged. The ID and Type attributes written by DbObj::ToXml are not read here.
bool Label::FromXml(const pugi::xml_node& element) {
    if (!element)
        return false;
    if (pugi::xml_node n = element.child("GQ"))
        m_gq = n.text().get();
    if (pugi::xml_node n = element.child("CT"))
        m_ct = platform::ReadLong(n.text().get());
    if (pugi::xml_node n = element.child("Text"))
        m_name = n.text().get();
    if (pugi::xml_node n = element.child("SortStr"))
        m_sortStr = n.text().get();
    return true;
}

int RegisterDbObjType(int typeId, const platform::ClassInfo* cls) {
    // Only the low 16 bits form the key, so 0x10003 and 3 share one entry. Registering a type
    // again replaces its class.
    TypeRegistry()[typeId & 0xFFFF] = cls;
    return 1;
}

// Returns null for an unregistered type, for a class without a create function and for one that
// does not derive from DbObj, so callers must check the result. CreateDbObj uses the same 16-bit
// key as the registration.
DbObj* CreateDbObj(int typeId, kelmora::XDb* database) {
    auto& registry = TypeRegistry();
    auto it = registry.find(typeId & 0xFFFF);
    if (it == registry.end() || it->second == nullptr || it->second->create == nullptr)
        return nullptr;
    platform::Serializable* made = it->second->create();
    auto* object = dynamic_cast<DbObj*>(made);
    if (object == nullptr) {
        // The cast failed, so nothing else refers to the new object and it must be deleted here;
        // if create returned null, the delete does nothing.
        delete made;
        return nullptr;
    }
    object->SetDatabase(database, false);
    return object;
}

int GetObjectCommandRange(std::uint32_t& first, std::uint32_t& end) {
    first = kFirstObjectCommand;
    // The end is exclusive and moves up as new labels are added, so a range read before a menu is
    // built may miss its items.
    end = Commands().next;
    return 1;
}

int AddObjectMenuItem(ObjectMenu& menu, const std::string& label) {
    if (label == "_Separator") {
        menu.AppendSeparator();
        return 1;
    }
    const std::size_t caret = label.find('^');
    // The label has the form "English^Arabic". A caret at position 0 leaves no English part, so
    // the whole label then serves as the key.
    std::string english = caret == std::string::npos || caret == 0 ? label : label.substr(0, caret);
    std::string arabic = caret == std::string::npos ? std::string() : label.substr(caret + 1);
    CommandTable& table = Commands();
    std::uint32_t id;
    // The English text alone identifies a command: the same text in another menu gets the same id,
    // even with a different Arabic part.
    if (auto it = table.byLabel.find(english); it != table.byLabel.end()) {
        id = it->second;
    } else {
        id = table.next++;
        table.byLabel[english] = id;
        table.byId[id] = english;
    }
    std::string shown = !platform::IsArabic(HubLanguage()) || arabic.empty() ? english : arabic;
    // Only the part after the last '|' is shown. "File|Open" appears as "Open", but its command
    // label stays "File|Open", so handlers must compare with the full text.
    const std::size_t bar = shown.rfind('|');
    if (bar != std::string::npos && bar > 0)
        shown = shown.substr(bar + 1);
    menu.AppendItem(id, shown);
    return 1;
}

// Gives back the English key whatever language the menu showed, which lets command handlers
// compare with fixed strings. An unknown id gives an empty string.
std::string GetObjectCommandLabel(std::uint32_t command) {
    const CommandTable& table = Commands();
    auto it = table.byId.find(command);
    return it == table.byId.end() ? std::string() : it->second;
}

} // namespace olbem::clubs
