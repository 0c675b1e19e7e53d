#pragma once

// Provider dialects: everything that differs between the Oracle, SQL Server and Access
// families (provider ProgID, brackets, date function, DDL type names, properties, reserved
// words, constraint texts, capabilities). Static tables and the maps derived from them are
// shared by every object of a dialect and live for the process.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbdriver/TextForms.h"

namespace sorbix {

// Dialect-independent column type class (bit field).
enum ColumnKind : std::int32_t {
    KindNumeric = 0x1000,
    KindOther = 0x2000,
    KindDate = 0x4000,
    KindFixed = 0x0001,
    KindLong = 0x0002,
    KindInteger = 0x0004,
    KindNational = 0x0008,
    KindExactOrChar = 0x0010,
    KindBinary = 0x0020,
};

struct DialectTypeRow {
    const char* name;
    std::int32_t kind;
    std::int32_t capacity;
    std::int32_t scale;
    std::int32_t preferred;
};

struct DialectPropertyRow {
    const char* name;
    std::int32_t key;
    std::int32_t kind; // 0 "No"/"Yes", 1 "False"/"True", 16 free text
    const char* defaultValue;
};

// A row of DriverProviderTable. The reserved-word set fills on the first dialect object.
struct ProviderRow {
    std::set<std::string> reservedWords; // upper-case
    char letter;
    std::int32_t familyCode;
    std::int32_t lowCode;
    const char* title;
    std::int32_t iconId;
    std::int32_t TypeCode() const { return familyCode | lowCode; }
};

// The three provider rows in order Oracle, SQL Server, Access (no end row: size() ends it).
std::vector<ProviderRow>& DriverProviderTable();

// What a constraint or trigger looks like to the dialect's DDL writers. The schema objects
// fill it; the dialect writes text from it.
struct ConstraintFacts {
    bool isTrigger = false;
    char type = 0; // constraint type letter: C check, D default, R reference, ...
    std::string name;
    std::string table;
    std::string checkText;   // C: the check clause; D: the default text
    std::string columnName;  // D: the column
    std::string referencing; // R: "NAME (col, ...)"; the list is the part after the first blank
    std::string referenced;  // R: the referenced list as written
    std::string deleteRule;  // R: "CASCADE" adds On Delete Cascade
    std::string status;      // "ENABLED" or another word
    std::string body;        // trigger body
    bool lfOnly = false;     // line ends LF instead of CR LF
};

// One OLE DB initialisation property a dialect may add.
struct InitProperty {
    std::int32_t id = 0;
    std::string value;
    std::string propertySet;
};

class XProv {
public:
    virtual ~XProv() = default;

    // Data-source text: "source[|catalog[|provider]]".
    std::string dataSource;

    std::int32_t FamilyCode() const { return m_familyCode; }
    std::int32_t LowCode() const { return m_lowCode; }
    std::int32_t TypeCode() const { return m_familyCode | m_lowCode; }
    const std::string& ProgId() const { return m_progId; }
    std::int32_t IconId() const { return m_iconId; }
    const std::string& GetDateFunction() const { return m_dateFunction; }
    const std::string& GetTitle() const { return m_title; }
    std::int32_t RestrictsToOwner() const { return m_ownerRestriction; }

    // Replaces `brackets` by property 2 when property 0 is set, or when a name is given and
    // is a reserved word or not a plain identifier. Always 1.
    std::int32_t GetBrackets(std::string& brackets, const std::string* name = nullptr);
    std::int32_t SplitDataSource(std::string& source, std::string& provider,
                                 std::string& catalog) const;

    virtual std::int32_t IsPropertySet(std::int32_t key);
    virtual std::int32_t GetProperty(std::int32_t key, std::string& value);
    // The catalog question of a kind: 0 when the dialect has none.
    virtual std::int32_t GetCatalogQuery(std::int32_t kind, const std::string& name,
                                         std::string& query,
                                         std::map<std::int32_t, std::string>& columns);
    virtual std::int32_t AddInitProperties(InitProperty& property);
    virtual std::int32_t StatusToFlags(std::int32_t kind, std::int32_t status);
    std::int32_t GetTypeCount();
    // Rows of (type name, data type, is-fixed-length text, is-long text).
    struct ProviderTypeRow {
        std::string typeName;
        std::int32_t dataType;
        std::string isFixedLength;
        std::string isLong;
    };
    std::int32_t LoadProviderTypes(const std::vector<ProviderTypeRow>& rows);
    std::int32_t GetTypeName(std::int32_t code, std::string& name);
    std::int32_t GetTypeCode(const std::string& name, std::int32_t& code);
    std::int32_t InitFromProviderRow(ProviderRow& row);
    virtual std::int32_t GetConstraintText(const ConstraintFacts& object, std::string& text);
    virtual std::int32_t GetConstraintDdl(const ConstraintFacts& object, std::string& script);
    std::int32_t GetDdlTypeName(std::int32_t kind, std::int32_t size, std::int32_t scale,
                                std::string& name);
    std::int32_t GetColumnKind(const std::string& typeName);
    virtual std::int32_t IsSystemName(const std::string& name);
    virtual std::int32_t Supports(std::int32_t capability) = 0;
    virtual std::int32_t ApplyIdentity(std::string& typeText);
    std::int32_t InitPropertyDefaults();
    std::int32_t GetProperties(std::map<std::string, std::string>& values);
    std::int32_t SetProperties(const std::map<std::string, std::string>& values);
    std::int32_t GetIcon(std::int32_t unused, std::int32_t& iconId);
    std::int32_t IsReservedWord(const std::string& name) const;
    // Whether a name must be quoted to stand in a statement as itself.
    virtual bool NeedsQuotes(const std::string& name) const;
    virtual std::int32_t MapQueryKind(std::int32_t kind);
    // One numbered catalog question: its column map, unrestricted text and restricted form
    // ("%s" takes the name, or the two parts of a "first|second" name in order).
    struct CatalogQueryRow {
        std::int32_t kind; // -1 ends the table; a row whose kind differs from its index is empty
        std::vector<std::pair<std::int32_t, const char*>> columns;
        const char* text;
        const char* restricted;
    };
    virtual const std::vector<CatalogQueryRow>* QueryTable() const { return nullptr; }
    // GetCatalogQuery's answer, and for a schema-rowset request the request itself with the
    // name's parts carried as restriction values, so that no name adds restrictions.
    std::int32_t GetCatalogRequest(std::int32_t kind, const std::string& name, std::string& query,
                                   std::map<std::int32_t, std::string>& columns,
                                   SchemaRequest& request, bool& isSchema);
    // The same with the values given apart (an object's name and its table's), so that no
    // character of a name splits it.
    std::int32_t GetCatalogRequest(std::int32_t kind, const std::vector<std::string>& parts,
                                   std::string& query, std::map<std::int32_t, std::string>& columns,
                                   SchemaRequest& request, bool& isSchema);
    std::int32_t GetCatalogQueryOf(std::int32_t kind, const std::vector<std::string>& parts,
                                   std::string& query,
                                   std::map<std::int32_t, std::string>& columns);

    // Process-wide data of one dialect.
    struct Shared {
        const DialectTypeRow* types = nullptr;
        const DialectPropertyRow* properties = nullptr;
        const char* reservedList = nullptr;
        std::map<std::int32_t, std::string> codeToName;
        std::map<std::string, std::int32_t> nameToCode;
        std::map<std::string, const DialectTypeRow*> typeIndex;
        std::map<std::int32_t, std::vector<const DialectTypeRow*>> kindChains;
        std::map<std::int32_t, std::string> propertyValues;
    };

protected:
    XProv(Shared& shared, std::string progId, std::string dateFunction,
          std::int32_t ownerRestriction);
    void BuildTypeIndex();
    static void AppendConstraintLists(XProv& dialect, const ConstraintFacts& object,
                                      std::string& script);

    Shared& m_shared;
    std::int32_t m_familyCode = 0;
    std::int32_t m_lowCode = 0;
    std::string m_progId;
    std::int32_t m_iconId = 0;
    std::string m_dateFunction;
    std::string m_title;
    std::int32_t m_ownerRestriction = 0;
    ProviderRow* m_row = nullptr;
};

class SqlProv final : public XProv {
public:
    const std::vector<CatalogQueryRow>* QueryTable() const override;
    SqlProv();
    std::int32_t StatusToFlags(std::int32_t kind, std::int32_t status) override;
    std::int32_t GetConstraintText(const ConstraintFacts& object, std::string& text) override;
    std::int32_t GetConstraintDdl(const ConstraintFacts& object, std::string& script) override;
    std::int32_t Supports(std::int32_t capability) override { return capability == 2; }
    std::int32_t ApplyIdentity(std::string& typeText) override;
};

class OraProv final : public XProv {
public:
    const std::vector<CatalogQueryRow>* QueryTable() const override;
    OraProv();
    std::int32_t GetConstraintText(const ConstraintFacts& object, std::string& text) override;
    std::int32_t GetConstraintDdl(const ConstraintFacts& object, std::string& script) override;
    std::int32_t IsSystemName(const std::string& name) override;
    std::int32_t Supports(std::int32_t capability) override {
        return capability == 1 || capability == 2;
    }
    std::int32_t MapQueryKind(std::int32_t kind) override;
};

class JetProv final : public XProv {
public:
    const std::vector<CatalogQueryRow>* QueryTable() const override;
    JetProv();
    std::int32_t AddInitProperties(InitProperty& property) override;
    std::int32_t StatusToFlags(std::int32_t kind, std::int32_t status) override;
    std::int32_t Supports(std::int32_t capability) override {
        return capability == 2 || capability == 3;
    }
    std::int32_t ApplyIdentity(std::string& typeText) override;
};

// The local SQLite database as its engine writes it: names in double quotes where needed,
// the engine's declared types, keys and checks inside Create Table. Chosen by the connected
// engine, never listed among the providers.
class SqliteProv final : public XProv {
public:
    const std::vector<CatalogQueryRow>* QueryTable() const override;
    SqliteProv();
    std::int32_t StatusToFlags(std::int32_t kind, std::int32_t status) override;
    std::int32_t Supports(std::int32_t capability) override {
        return capability == 2 || capability == 3;
    }
};

// PostgreSQL as its engine writes it: names quoted where needed (a capital letter among
// them, as the engine folds unquoted names), the engine's own type texts, keys and checks
// added with Alter Table. Chosen by the connected engine, never listed among the providers.
class PgProv final : public XProv {
public:
    const std::vector<CatalogQueryRow>* QueryTable() const override;
    PgProv();
    bool NeedsQuotes(const std::string& name) const override;
    std::int32_t StatusToFlags(std::int32_t kind, std::int32_t status) override;
    std::int32_t Supports(std::int32_t capability) override {
        return capability == 2 || capability == 3;
    }
};

// The type codes of the engines' own dialects (family bits only, as the other dialects').
inline constexpr std::int32_t kSqliteTypeCode = 0x42000;
inline constexpr std::int32_t kPostgresTypeCode = 0x52000;
inline bool IsSqliteType(std::int32_t typeCode) {
    return typeCode != -1 && (typeCode & 0xFF000) == kSqliteTypeCode;
}
inline bool IsPostgresType(std::int32_t typeCode) {
    return typeCode != -1 && (typeCode & 0xFF000) == kPostgresTypeCode;
}
// The dialects whose columns keep the engine's own type text as written.
inline bool KeepsDeclaredTypes(std::int32_t typeCode) {
    return IsSqliteType(typeCode) || IsPostgresType(typeCode);
}

// The process-wide driver variant (1 selects the older Oracle provider).
std::int32_t& DriverVariant();

// By provider letter (low byte a letter, any case) or by type code (family bits).
std::unique_ptr<XProv> CreateProvider(std::int32_t letterOrCode);
// Brackets a name by the type's dialect rule, doubling a closing bracket inside. Answers what
// GetBrackets answers; 0 for an unknown type.
std::int32_t QuoteName(std::int32_t typeCode, std::string& name);
// The name as it may stand in a statement of the type's dialect: as it is when it is a plain
// identifier and no reserved word, else bracketed by the dialect's brackets (even where the
// dialect does not bracket every name), so no name can end or add to the statement.
std::string QuoteWhereNeeded(std::int32_t typeCode, const std::string& name);
// open + name + close, each `close` inside the name doubled.
std::string BracketName(const std::string& name, char open, char close);
std::string BracketColumnList(const std::string& list, const std::string& brackets);
// The same list with each name quoted only where QuoteWhereNeeded quotes it.
std::string ColumnListWhereNeeded(std::int32_t typeCode, const std::string& list);
// Non-empty and starting with T, Y, 1 or - (letters in any case).
bool IsTrueText(const std::string& text);
// A plain identifier: a letter (or a byte of a non-ASCII character) or '_', then those and digits.
bool IsPlainIdentifier(const std::string& name);

// Temporary questions without a connection.
std::int32_t ProviderConstraintText(const ConstraintFacts& object, std::int32_t typeCode,
                                    std::string& text);
std::int32_t ProviderConstraintDdl(const ConstraintFacts& object, std::int32_t typeCode,
                                   std::string& script);
std::int32_t ProviderIsPropertySet(std::int32_t typeCode, std::int32_t key);
std::int32_t ProviderGetProperty(std::int32_t typeCode, std::int32_t key, std::string& value);
std::int32_t ProviderIsSystemName(std::int32_t typeCode, const std::string& name);
std::int32_t ProviderBracketText(std::int32_t typeCode, std::string& brackets);
std::int32_t ProviderApplyIdentity(std::int32_t typeCode, std::string& typeText);
std::int32_t ProviderColumnKind(std::int32_t letterOrCode, const std::string& typeName);
std::int32_t ProviderDdlTypeName(std::int32_t letterOrCode, std::int32_t kind, std::int32_t size,
                                 std::int32_t scale, std::string& name);

// The Jet workgroup information file: a key-store setting, empty by default.
std::string JetWorkgroupPath();

} // namespace sorbix
