#pragma once

// The database object behind a database handle: a connection over unixODBC opened by
// provider name or from a data-link file, its provider dialect, commands, the last error and
// the catalog lists. The OLE DB provider names map to installed ODBC drivers through a fixed
// table only.

#include <sql.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dbdriver/DriverHandleRegistry.h"
#include "dbdriver/DriverProcs.h"
#include "dbdriver/OObj.h"
#include "dbdriver/SchemaDialogs.h"
#include "dbdriver/XProv.h"

namespace sorbix {

class OledbRset;
class DRset;
struct CatalogCache;

// What the catalog says of one column beyond its type (made by ColumnProperties).
struct ColumnProperties {
    std::int32_t autoIncrement = 0;
    std::int32_t nullable = 0;
    std::int32_t primaryKey = 0;
    std::int32_t unique = 0;
    std::int32_t isLong = 0;
    std::int32_t fixedLength = 0;
    std::string description;
    std::string defaultText;
    std::string declaredType; // the type as the table's declaration writes it, where known
    std::int32_t autoIncrementWord = 0; // SQLite: the key is declared AUTOINCREMENT
};
using ColumnPropertiesMap = std::map<std::string, ColumnProperties>; // upper-case column name

// The fields of a data-link file's connection text that the driver uses.
struct DataLink {
    std::string provider;
    std::string dataSource;
    std::string userId;
    std::string catalog;
    std::string driver; // the ODBC driver of the ODBC provider
};
// Reads a ".udl" file (UTF-16LE with its mark, or UTF-8): the first line that is neither a
// section nor a comment is the connection text. Nothing when unreadable or longer than
// kDataLinkFileCap bytes.
bool ReadDataLinkFile(const std::string& path, std::string& initText);
inline constexpr std::size_t kDataLinkFileCap = 1 << 20;
// "Key=Value;..." with values optionally in double or single quotes (a doubled quote inside).
DataLink ParseInitText(const std::string& initText);

// An installed ODBC driver for a provider ProgID; empty `driver` when none is installed.
struct ProviderDriver {
    bool known = false; // the ProgID is in the table
    std::string family; // "sqlite", "freetds", "oracle"
    std::string driver; // library path or registered driver name
};
ProviderDriver FindProviderDriver(const std::string& progId);
// The ODBC connection text for a driver. Values go in braces (SQLite's driver takes none, so
// there a value may not hold ';'); a value that could end its braces or holds NUL is refused
// with `error`, so no value can add keywords or cut the text, and so is a text longer than
// the connect call can carry.
bool ConnectionText(const ProviderDriver& driver, const std::string& source,
                    const std::string& user, const std::string& password,
                    const std::string& catalog, std::string& text, std::string& error);

class OledbDb : public DriverObject {
public:
    explicit OledbDb(std::int32_t typeCode);
    ~OledbDb() override;
    OledbDb(const OledbDb&) = delete;
    OledbDb& operator=(const OledbDb&) = delete;

    std::int32_t Init(const std::string& server, const std::string& user,
                      const std::string& password);
    std::int32_t Open();
    std::int32_t Close();
    std::int32_t IsOpen() const { return m_dbc != nullptr; }
    std::int32_t Execute(const std::string& sql, std::int32_t& count);
    std::int32_t Execute(const std::string& sql);
    std::int32_t ExecProc(const std::string& command, std::int32_t ignored, std::string& out);
    std::int32_t GetErrorStr(std::string& text, std::int32_t& code) const;
    void SetLastError(const std::string& text, std::int32_t code);
    // Takes the first diagnostic of an ODBC handle, "Unknown" when there is none; code 0.
    void TakeError(SQLSMALLINT handleType, SQLHANDLE handle);

    std::int32_t DbType() const;
    std::int32_t Str2DateFunc(std::string& text) const;
    std::int32_t Brackets(std::string& name) const;
    std::int32_t HasCapability(std::int32_t n);
    std::int32_t TypeName(std::int32_t code, std::string& name);
    std::int32_t TypeCode(const std::string& name, std::int32_t& code);
    std::int32_t GetTableList(TextMap& tables);
    std::int32_t GetColumnList(const std::string& table, ColumnMap& columns);
    std::int32_t IndexColumns(const std::string& table, const std::string& index, std::string& out);
    std::int32_t Parameters(TextMap& values, std::int32_t direction);
    // Properties of every column of a table; 0 when the catalog cannot be read.
    std::int32_t GetColumnProperties(const std::string& table, ColumnPropertiesMap& columns);
    // Only the auto-increment flag and the default text of every column, as cheaply as the
    // engine allows; 0 when the catalog cannot be read.
    std::int32_t GetColumnDefaults(const std::string& table, ColumnPropertiesMap& columns);
    // The dialect's decoding of a catalog flag value (kind 0 columns, 6 triggers); 0 when closed.
    std::int32_t DecodeFlags(std::int32_t kind, std::int32_t value) const;
    // The dialect's identity form of a column type text; 0 when the dialect has none.
    std::int32_t IdentityText(std::string& text);

    // The dialect, made from the type code when absent (or always when `renew`); null when the
    // type code has none.
    XProv* GetDialect(bool renew = false);
    XProv* Dialect() const { return m_dialect.get(); }

    std::int32_t StoredTypeCode() const { return m_typeCode; }
    const std::string& User() const { return m_user; }
    SQLHDBC Connection() const { return m_dbc; }
    // An identifier in the driver's own quote character, doubled inside.
    std::string QuoteIdentifier(const std::string& name) const;
    // An ODBC catalog search pattern that matches exactly `name`.
    std::string EscapePattern(const std::string& name) const;
    bool CanEscapePatterns() const { return !m_patternEscape.empty(); }
    // "sqlite", "freetds" or "oracle" once a connection was built.
    const std::string& DriverFamily() const { return m_family; }
    // The engine's name as the connected driver gives it ("SQLite", "PostgreSQL", ...).
    const std::string& EngineName() const { return m_engine; }
    // Whether the engine tells names apart by case («Mixed» beside «mixed»).
    bool NamesKeepCase() const;
    // The type code the schema objects read here carry: the connected engine's own dialect
    // where there is one (a SQLite file opened as an Access-type database), else DbType().
    std::int32_t SchemaType() const;
    // An index as the engine makes it again (its CREATE INDEX text, expressions, order and
    // condition included) where the engine gives it; empty for keys and other engines.
    std::string IndexDefinition(const std::string& table, const std::string& index);
    // The dialect of SchemaType(): the one whose catalog questions the schema services ask.
    XProv* SchemaDialect();

    // Set while a fetch reads the catalog as one snapshot; the catalog rowsets keep what they
    // asked in it.
    std::unique_ptr<CatalogCache> catalogCache;

    // Record sets opened on this database; closed when it closes or goes away.
    void Attach(OledbRset* rs) { m_sets.insert(rs); }
    void Detach(OledbRset* rs) { m_sets.erase(rs); }

    // Runs a catalog function result or a query into rows for the internal lists.
    static std::int32_t EditParamFile(const std::string& path, std::string& initText);
    static void SetDataLinkEditor(DataLinkEditorFn editor);

protected:
    std::int32_t m_errorCode = 0;
    std::string m_errorText;
    std::string m_user;
    std::string m_password;
    std::string m_server;
    std::string m_catalog;
    std::unique_ptr<XProv> m_dialect;
    std::int32_t m_ownerRestriction = 0;
    std::string m_provider;
    std::int32_t m_typeCode = -1;

private:
    // What the engine itself says beyond the ODBC catalog: numbered columns, defaults as written.
    // `add` makes entries for columns the map lacks. False when the engine has no such answer.
    bool EngineColumnProperties(const std::string& table, ColumnPropertiesMap& columns, bool add);
    bool BuildConnectionText(const std::string& provider, const std::string& source,
                             const std::string& user, const std::string& catalog,
                             std::string& text);
    void LoadProviderTypes();

    SQLHDBC m_dbc = nullptr;
    std::string m_quote = "\"";
    std::string m_patternEscape;
    std::string m_family;
    std::string m_engine;
    std::unique_ptr<XProv> m_schemaDialect;
    std::string m_odbcDriver; // named by a data link of the ODBC provider
    std::set<OledbRset*> m_sets;
};

class DDb final : public OledbDb {
public:
    explicit DDb(std::int32_t typeCode) : OledbDb(typeCode) {}

    // A new record set: unopened when asked; with an empty text opened updatable and kept
    // whatever the open answers; otherwise opened with updatable = !readOnly and dropped on
    // failure.
    std::unique_ptr<DRset> OpenRS(const std::string& text, std::int32_t readOnly,
                                  std::int32_t unopened);
    // ";"-terminated table (or view) names; -1 when the connection cannot be opened.
    std::int32_t GetObjectName(std::int32_t views, std::int32_t ignored, std::string& text);
    std::int32_t GetDaoFieldInfo(const std::string& table, std::int32_t index, std::string& text,
                                 std::int32_t& value);
    std::int32_t GetDbTypeStr(std::string& text);
    std::int32_t GetDB() const { return 0; }
    std::int32_t StartAddRecords(const std::string&, std::int32_t) const { return 1; }
    // Every row of `table` into `ar` (the row archive's layout); 0 with nothing written when the
    // table does not open or reading fails, the reason kept as the last error.
    std::int32_t WriteTable(platform::Archive& ar, const std::string& table);
    // The dialect's catalog question text and column map; 0 when not open or not answered.
    std::int32_t CatalogRequest(std::int32_t kind, const std::string& name,
                                std::map<std::int32_t, std::string>& columns, std::string& text);
    // The record set answering a catalog question, its aliases set from the column map (of
    // `mapKind`'s standard names); null when the question is not answered or does not open.
    std::unique_ptr<DRset> OpenCatalog(std::int32_t kind, const std::string& name,
                                       std::int32_t mapKind);
    // The same with an object's name and its table's given apart.
    std::unique_ptr<DRset> OpenCatalog(std::int32_t kind, const std::vector<std::string>& parts,
                                       std::int32_t mapKind);
    // Reads schema objects of the chosen kinds into `list` (InsertSorted); `count` tells how
    // many differ from namesakes already there. Kinds 0x8000 | position bits read silently;
    // otherwise the selection dialog asks (0 without the GUI companion or on Cancel). Each object
    // added is posted as 0x900 to `window` while it lives; the posted objects are the list's.
    std::int32_t Fetch(ObjectList& list, std::int32_t& count, std::int32_t kinds,
                       platform::MessageTarget* window);
    // Appends the triggers, keys and checks of the marked tables of `objects` in script order.
    // Keys and constraints stay owned by their table; the trigger objects belong to `result`.
    std::int32_t MakeState(ObjectList& objects, ObjectList& result, std::int32_t mode);
    // A new object read from the first row of the question for `code`, or null; the caller's.
    OObj* FindObject(std::int32_t code, const std::string& name);
    // The copy-table dialog over the transfer's two tables; 1 on OK with the results stored.
    std::int32_t CopyTable(XFer& transfer);
    // The check clause of a named check (kind 18, the first name equal in any case); read once
    // per Fetch, otherwise asked each time. 0 when the catalog has none.
    std::int32_t LookupCheckClause(const std::string& name, std::string& clause);
    // A Delete during this object's own Fetch is carried out when the Fetch returns.
    bool InFetch() const { return m_fetching > 0; }
    void DeleteWhenDone() { m_deleteWhenDone = true; }
    bool Fetching(bool enter);

    // The table name in the dialect's brackets where it needs them; "owner.table" of two plain
    // parts part by part, any other text as one identifier.
    std::string QuoteTableName(const std::string& table);

private:
    std::unique_ptr<Selection> m_selection; // made by the first Fetch, kept for the next
    int m_fetching = 0;
    bool m_deleteWhenDone = false;
    // Upper-case check name -> clause, first of equal names kept; valid during one Fetch.
    std::unique_ptr<std::map<std::string, std::string>> m_checkClauses;
    bool m_keepCheckClauses = false;
};

// Fills the set's alias map: standard column name -> the dialect's column name, upper-cased.
void ApplyColumnMap(OledbRset& rs, std::int32_t kind,
                    const std::map<std::int32_t, std::string>& columns);

// A new, empty schema object of the class serving the type word's object code, the word's
// database code in its type; null for a code no class serves. The caller owns it.
OObj* NewSchemaObject(std::int32_t typeCode);

} // namespace sorbix
