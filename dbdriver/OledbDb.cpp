/*
 * Opens a database through ODBC from OLE DB style settings and answers commands and catalog
 * questions over that connection. Init stores the server and login; Open lets the dialect split
 * the data source, reads a data-link file if one is named, finds a driver, builds the connection
 * text and connects. Later calls share m_dbc and m_dialect, and failures are left in the stored
 * error text. Catalog listings are schema requests run through a temporary OledbRset. Record sets
 * attached in m_sets have to be closed before the connection, which Close takes care of, and a
 * changed Init closes the connection so that the next Open uses the new values.
 */
#include "dbdriver/OledbDb.h"

#include <algorithm>
#include <sqlext.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "dbdriver/Catalog.h"
#include "dbdriver/Odbc.h"
#include "dbdriver/OledbRset.h"
#include "dbdriver/SchemaText.h"
#include "dbdriver/SqliteGuard.h"
#include "platform/core/FileReplace.h"
#include "platform/core/Number.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"

namespace sorbix {
namespace {

using platform::AsciiUpper;

// Line blanks only: VT and FF are kept as data.
std::string Trimmed(std::string_view s) {
    return std::string(platform::TrimChars(s, " \t\r\n"));
}

// Whether a SQLite table's declaration holds the keyword AUTOINCREMENT: a bare word, not a
// quoted name, a text or a comment.
bool DeclaresAutoIncrement(std::string_view sql) {
    // A word is a run of letters, digits, '_', '$' and non-ASCII bytes; letters are found as the
    // characters whose upper and lower forms differ. Taking the run whole keeps "my_autoincrement"
    // from matching.
    const auto wordByte = [](char c) {
        return platform::IsDigit(c) || platform::AsciiUpper(c) != platform::AsciiLower(c) ||
               c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
    };
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // A doubled quote reads as two quoted runs side by side.
            i = sql.find(c == '[' ? ']' : c, i + 1);
            // A quote that is never closed takes up the rest of the text, so no bare word can
            // follow it.
            if (i == std::string_view::npos)
                return false;
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            // When the comment is on the last line, i becomes npos, which is beyond the size and
            // ends the loop.
            i = sql.find('\n', i);
        } else if (sql.substr(i, 2) == "/*") {
            i = sql.find("*/", i + 2);
            if (i != std::string_view::npos)
                i += 2;
        } else if (wordByte(c)) {
            std::size_t end = i;
            while (end < sql.size() && wordByte(sql[end]))
                ++end;
            if (platform::EqualsAsciiNoCase(sql.substr(i, end - i), "AUTOINCREMENT"))
                return true;
            i = end;
        } else {
            ++i;
        }
    }
    return false;
}

// A file name as the system names it: Linux paths as they stand, the rest through the data root.
std::string LocalPath(const std::string& name) {
    // The name is used unchanged when the path map gives no result.
    auto resolved = platform::PathMap::ResolveOrHost(name);
    return resolved ? resolved->string() : name;
}

// Decodes from the given byte on, which lets the caller skip the byte order mark. An odd last byte
// is dropped, since a unit needs two.
std::string Utf16LeToUtf8(const std::string& bytes, size_t from) {
    std::string out;
    for (size_t i = from; i + 1 < bytes.size(); i += 2) {
        std::uint32_t u =
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            std::uint32_t lo = static_cast<unsigned char>(bytes[i + 2]) |
                               (static_cast<unsigned char>(bytes[i + 3]) << 8);
            if (lo >= 0xDC00 && lo < 0xE000) {
                // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600. The extra step of 2 passes over the low half.
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            } else {
                // A high half with no low half after it becomes the replacement character. Only
                // this unit is consumed, so the next one is decoded by itself.
                u = 0xFFFD;
            }
        } else if (u >= 0xD800 && u < 0xE000) {
            u = 0xFFFD;
        }
        platform::AppendUtf8(out, u);
    }
    return out;
}

// Holds the one editor of the process. It is null until SetDataLinkEditor runs, and EditParamFile
// then gives 0.
DataLinkEditorFn& Editor() {
    static DataLinkEditorFn editor = nullptr;
    return editor;
}

// The fixed ProgID -> driver table. Only these names are ever mapped; a driver is found by
// its usual library paths first, then by its registered name.
struct ProviderEntry {
    const char* progId;
    // The family decides how ConnectionText quotes the values and which keywords it writes.
    const char* family;
    // Paths are tried in order up to the first null, so a list needs a null in its last slot at
    // the latest. Five paths are the most that fit.
    const char* libraries[6];
    // Null means that no registered name is searched; the "odbc" entries take the driver name from
    // the data link instead.
    const char* registeredPrefix;
};
// Names are compared whole, ignoring case, so a versioned name such as "MSDASQL.1" needs an entry
// of its own.
const ProviderEntry kProviders[] = {
    {"Microsoft.Jet.OLEDB.4.0",
     "sqlite",
     {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
      "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/odbc/libsqlite3odbc.so",
      "/usr/lib64/libsqlite3odbc.so", "/usr/local/lib/libsqlite3odbc.so", nullptr},
     "SQLite3"},
    {"sqloledb",
     "freetds",
     {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so",
      "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so", "/usr/lib/odbc/libtdsodbc.so",
      "/usr/lib64/libtdsodbc.so", "/usr/local/lib/libtdsodbc.so", nullptr},
     "FreeTDS"},
    {"OraOLEDB.Oracle", "oracle", {nullptr}, "Oracle"},
    {"MSDAORA", "oracle", {nullptr}, "Oracle"},
    // The provider for ODBC drivers: the data link names a registered driver ("Driver=").
    {"MSDASQL", "odbc", {nullptr}, nullptr},
    {"MSDASQL.1", "odbc", {nullptr}, nullptr},
};

// The first registered ODBC driver whose name `fits`; empty when none (never a library path).
template <class Fits> std::string FirstRegisteredDriver(Fits fits) {
    SQLHENV env = OdbcEnvironment();
    if (!env)
        return {};
    SQLCHAR name[256];
    SQLCHAR attrs[1024];
    SQLSMALLINT nameLen = 0, attrLen = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    std::string found;
    while (OdbcOk(
        SQLDrivers(env, direction, name, sizeof name, &nameLen, attrs, sizeof attrs, &attrLen))) {
        // The first call restarts the list and the later ones move on. Without this switch the
        // loop would read the first driver for ever.
        direction = SQL_FETCH_NEXT;
        std::string driver(reinterpret_cast<const char*>(name));
        if (found.empty() && fits(driver))
            found = driver;
    }
    return found;
}

// The registered ODBC driver of exactly this name; empty when none.
std::string RegisteredDriverNamed(const std::string& wanted) {
    if (wanted.empty())
        return {};
    return FirstRegisteredDriver([&](const std::string& driver) { return driver == wanted; });
}

// Takes the first registered name that begins with the prefix in any case, so "SQLite3" also finds
// "SQLite3 Driver".
std::string RegisteredDriver(const char* prefix) {
    return FirstRegisteredDriver(
        [&](const std::string& driver) { return platform::StartsWithAsciiNoCase(driver, prefix); });
}

// A value for the connection text. Braces keep ';' and '=' inside the value; a value that
// could close the braces is refused. The SQLite and PostgreSQL drivers take no braces, so there a
// value holding ';' or starting with '{' is refused instead.
bool QuoteValue(const std::string& family, const std::string& value, std::string& out) {
    if (value.find('\0') != std::string::npos)
        return false;                             // the driver would end the whole text there
    if (family == "sqlite" || family == "odbc") { // drivers that keep braces as text
        if (value.find(';') != std::string::npos || (!value.empty() && value[0] == '{'))
            return false;
        out = value;
        return true;
    }
    if (value.find('}') != std::string::npos)
        return false;
    // A value "a;b" becomes "{a;b}" and stays one value, while "a}b" was refused above because its
    // brace would end the quoting early.
    out = "{" + value + "}";
    return true;
}

// SQLDriverConnect takes the text's length in 16 bits: a longer text would reach the driver
// cut, without the options at its end.
bool FitsConnectCall(const std::string& text, std::string& error) {
    // The limit is 32767 bytes: a text of exactly that length passes and one byte more is refused.
    if (text.size() <= static_cast<std::size_t>(std::numeric_limits<SQLSMALLINT>::max()))
        return true;
    error = "The connection text is longer than the driver can take";
    return false;
}

} // namespace

// Gives the first line that is neither blank, a [section] line nor a ';' comment. The initText
// argument is left untouched on failure, and EditParamFile relies on that to start from an empty
// text.
bool ReadDataLinkFile(const std::string& path, std::string& initText) {
    std::ifstream in(LocalPath(path), std::ios::binary);
    if (!in)
        return false;
    // One byte past the cap tells a file that is too long (or endless, as a device) from one
    // that just fits.
    std::string bytes(kDataLinkFileCap + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end before the buffer is full is normal and sets only the eof and fail bits, so
    // the stream is tested with bad() and the byte count instead of with its plain state.
    if (in.bad() || static_cast<std::size_t>(in.gcount()) > kDataLinkFileCap)
        return false;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::string text;
    // FF FE marks UTF-16 little-endian, which is converted; EF BB BF marks UTF-8 and is cut off. A
    // file with neither mark is used byte for byte.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        text = Utf16LeToUtf8(bytes, 2);
    else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text = bytes.substr(3);
    else
        text = bytes;
    size_t pos = 0;
    // The equal case lets an empty text, or one that ends in a line break, go through one last
    // empty line and then leave by the break below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        std::string line =
            Trimmed(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (!line.empty() && line[0] != '[' && line[0] != ';') {
            initText = line;
            return true;
        }
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return false;
}

// Reads key=value pairs parted by ';'. Keys are trimmed and compared in upper case, a repeated key
// overwrites the earlier value, and keys that are not listed, the password among them, are passed
// over. A rest without '=' ends the reading.
DataLink ParseInitText(const std::string& initText) {
    DataLink link;
    size_t pos = 0;
    while (pos < initText.size()) {
        size_t eq = initText.find('=', pos);
        if (eq == std::string::npos)
            break;
        std::string key = AsciiUpper(Trimmed(initText.substr(pos, eq - pos)));
        size_t v = eq + 1;
        while (v < initText.size() && initText[v] == ' ')
            ++v;
        std::string value;
        // A quoted value may hold ';' and blanks: Data Source="a;b" gives a;b. Inside it a doubled
        // quote stands for one, so "a""b" gives a"b.
        if (v < initText.size() && (initText[v] == '"' || initText[v] == '\'')) {
            char q = initText[v++];
            while (v < initText.size()) {
                if (initText[v] == q) {
                    if (v + 1 < initText.size() && initText[v + 1] == q) {
                        value += q;
                        v += 2;
                        continue;
                    }
                    ++v;
                    break;
                }
                value += initText[v++];
            }
            // Whatever stands between the closing quote and the next ';' is skipped.
            size_t semi = initText.find(';', v);
            pos = semi == std::string::npos ? initText.size() : semi + 1;
        } else {
            size_t semi = initText.find(';', v);
            value = Trimmed(
                initText.substr(v, semi == std::string::npos ? std::string::npos : semi - v));
            pos = semi == std::string::npos ? initText.size() : semi + 1;
        }
        if (key == "PROVIDER")
            link.provider = value;
        else if (key == "DATA SOURCE")
            link.dataSource = value;
        else if (key == "USER ID")
            link.userId = value;
        else if (key == "INITIAL CATALOG")
            link.catalog = value;
        else if (key == "DRIVER")
            link.driver = value;
    }
    return link;
}

// The result has three states: not known for a name outside the table, known with an empty driver
// when none was found, and known with a library path or a registered name. BuildConnectionText
// gives each failure its own message.
ProviderDriver FindProviderDriver(const std::string& progId) {
    ProviderDriver found;
    for (const ProviderEntry& e : kProviders) {
        if (!platform::EqualsAsciiNoCase(progId, e.progId))
            continue;
        found.known = true;
        found.family = e.family;
        for (const char* lib : e.libraries) {
            if (!lib)
                break;
            std::error_code ec;
            // With the error code argument a path that cannot be examined counts as missing
            // instead of throwing.
            if (std::filesystem::exists(lib, ec)) {
                found.driver = lib;
                return found;
            }
        }
        if (e.registeredPrefix)
            found.driver = RegisteredDriver(e.registeredPrefix);
        return found;
    }
    return found;
}

// --- OledbDb ------------------------------------------------------------------------------

OledbDb::OledbDb(std::int32_t typeCode) : m_typeCode(typeCode) {}

// The sets can outlive this object, so after closing they are told to drop their link to it. The
// loop walks a copy, because a set that leaves m_sets during the call would otherwise break the
// iteration.
OledbDb::~OledbDb() {
    Close();
    for (OledbRset* rs : std::set<OledbRset*>(m_sets))
        rs->DropDatabase();
}

std::int32_t OledbDb::Init(const std::string& server, const std::string& user,
                           const std::string& password) {
    // An empty server is no connection setting at all. With the user "DriverType" the password
    // argument carries a number that is stored as the driver variant; other empty calls change
    // nothing.
    if (server.empty()) {
        if (user == "DriverType")
            DriverVariant() = platform::ReadLong(password);
        return 1;
    }
    bool changed = false;
    if (server != m_server) {
        m_server = server;
        changed = true;
    }
    if (user != m_user) {
        m_user = user;
        changed = true;
    }
    if (password != m_password) {
        m_password = password;
        changed = true;
    }
    // The old connection belongs to the old values. Closing it also drops the dialect, which holds
    // a copy of the server text, while a call with the same three values keeps the connection
    // open.
    if (changed)
        Close();
    return 1;
}

// Builds the dialect on first need, without a connection. The mask keeps the family part of the
// type code, so 0x22001 asks for 0x22000. The server text is copied in at creation, so Init has to
// come before. The result is null when no provider exists for the family.
XProv* OledbDb::GetDialect(bool renew) {
    if (renew || !m_dialect) {
        m_dialect = CreateProvider(m_typeCode & 0xFF000);
        if (m_dialect)
            m_dialect->dataSource = m_server;
    }
    return m_dialect.get();
}

bool ConnectionText(const ProviderDriver& driver, const std::string& source,
                    const std::string& user, const std::string& password,
                    const std::string& catalog, std::string& text, std::string& error) {
    std::string d, s, u, p, c;
    auto refuse = [&](const char* what) {
        error = std::string("The ") + what + " holds a character the connection text cannot carry";
        return false;
    };
    // The length 2 is given because the null byte is one of the characters sought; a plain literal
    // would end before it.
    if (driver.driver.find_first_of(std::string_view("}\0", 2)) != std::string::npos)
        return refuse("driver name");
    d = "{" + driver.driver + "}";
    if (driver.family == "sqlite") {
        if (!QuoteValue(driver.family, LocalPath(source), s))
            return refuse("data source");
        // SQLite gets just the file name, with no user, password or catalog. NoCreat=1 keeps the
        // driver from creating an empty database when the file is missing.
        text = "DRIVER=" + d + ";Database=" + s + ";NoCreat=1;";
        return FitsConnectCall(text, error);
    }
    std::string port;
    std::string host = source;
    if (driver.family == "odbc") {
        // "host:port" or "host"
        std::size_t colon = source.rfind(':');
        // "db1:5432" becomes host db1 and port 5432, split at the last colon. The port is written
        // outside the quoting rules, so it has to consist of digits.
        if (colon != std::string::npos) {
            host = source.substr(0, colon);
            port = source.substr(colon + 1); // digits only: drivers take the port bare
            if (!platform::IsAllDigits(port))
                return refuse("data source");
        }
    }
    if (!QuoteValue(driver.family, host, s))
        return refuse("data source");
    if (!QuoteValue(driver.family, user, u))
        return refuse("user name");
    if (!QuoteValue(driver.family, password, p))
        return refuse("password");
    if (!QuoteValue(driver.family, catalog, c))
        return refuse("catalog");
    if (driver.family == "freetds")
        text = "DRIVER=" + d + ";Server=" + s + ";Database=" + c + ";UID=" + u + ";PWD=" + p + ";";
    else if (driver.family == "odbc")
        text = "DRIVER=" + d + ";Server=" + s + (port.empty() ? "" : ";Port=" + port) +
               ";Database=" + c + ";UID=" + u + ";PWD=" + p + ";";
    else
        text = "DRIVER=" + d + ";DBQ=" + s + ";UID=" + u + ";PWD=" + p + ";";
    // PostgreSQL's driver gives booleans as text unless told not to.
    if (driver.family == "odbc" &&
        platform::AsciiUpper(driver.driver).find("POSTGRESQL") != std::string::npos)
        text += "BoolsAsChar=0;";
    return FitsConnectCall(text, error);
}

// Finds the driver, then lets ConnectionText compose the text with the password given to Init. On
// failure the reason is stored as the last error, naming the provider when its driver is the
// trouble. For the "odbc" family m_odbcDriver must already hold the data link's driver name, so
// Open sets it before this call.
bool OledbDb::BuildConnectionText(const std::string& provider, const std::string& source,
                                  const std::string& user, const std::string& catalog,
                                  std::string& text) {
    ProviderDriver driver = FindProviderDriver(provider);
    if (!driver.known) {
        SetLastError("Provider:" + provider + " not found", 0);
        return false;
    }
    if (driver.family == "odbc") {
        driver.driver = RegisteredDriverNamed(m_odbcDriver);
        if (driver.driver.empty()) {
            SetLastError("Provider:" + provider + " not found (no ODBC driver named \"" +
                             m_odbcDriver + "\" is installed)",
                         0);
            return false;
        }
    }
    if (driver.driver.empty()) {
        const char* name = driver.family == "sqlite"    ? "SQLite"
                           : driver.family == "freetds" ? "FreeTDS"
                           : driver.family == "odbc"    ? "named"
                                                        : "Oracle";
        SetLastError(
            "Provider:" + provider + " not found (no " + name + " ODBC driver is installed)", 0);
        return false;
    }
    m_family = driver.family;
    std::string error;
    if (!ConnectionText(driver, source, user, m_password, catalog, text, error)) {
        SetLastError(error, 0);
        return false;
    }
    return true;
}

// Gives 1 when the connection is already open and otherwise runs all steps from the dialect to the
// connect call. A failure leaves m_dbc unset, so a later call starts again from the beginning.
std::int32_t OledbDb::Open() {
    if (IsOpen())
        return 1;
    if (m_typeCode == -1)
        return 0;
    XProv* dialect = GetDialect();
    if (!dialect)
        return 0;
    std::string source, provider;
    // The dialect parts the server text into source, provider and m_catalog. A data link below may
    // replace all three for this connection, but the member keeps the dialect's catalog.
    dialect->SplitDataSource(source, provider, m_catalog);
    m_ownerRestriction = dialect->RestrictsToOwner();
    std::string user = m_user;
    std::string catalog = m_catalog;
    // The source names a data-link file. Its data source and catalog replace the present ones even
    // when empty, its provider counts only when given, and its user only when Init supplied none.
    if (platform::EndsWithAsciiNoCase(source, ".udl")) {
        std::string initText;
        if (!ReadDataLinkFile(source, initText)) {
            SetLastError("The data-link file cannot be read: " + source, 0);
            return 0;
        }
        DataLink link = ParseInitText(initText);
        if (!link.provider.empty())
            provider = link.provider;
        m_odbcDriver = link.driver;
        source = link.dataSource;
        if (user.empty())
            user = link.userId;
        catalog = link.catalog;
    } else if (catalog.empty()) {
        catalog = m_user; // an empty catalog carries the user name
    }
    m_provider = provider;
    std::string connection;
    if (!BuildConnectionText(provider, source, user, catalog, connection))
        return 0;
    SQLHENV env = OdbcEnvironment();
    SQLHDBC dbc = nullptr;
    if (!env || !OdbcOk(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SetLastError("Unknown", 0);
        return 0;
    }
    GuardSqliteExtensions();
    // The connection must work without a dialog: with SQL_DRIVER_NOPROMPT the driver fails when
    // something is lacking instead of asking the user.
    SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(connection.data()),
                                    static_cast<SQLSMALLINT>(connection.size()), nullptr, 0,
                                    nullptr, SQL_DRIVER_NOPROMPT);
    if (!OdbcOk(rc)) {
        // The diagnostics belong to the handle, so they have to be read before it is freed.
        TakeError(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        return 0;
    }
    m_dbc = dbc;
    m_engine = DbmsNameOf(dbc);
    SQLCHAR info[16] = {};
    SQLSMALLINT len = 0;
    // ODBC reports a blank when the engine has no quote character. The present m_quote then stays,
    // and it must not be empty because QuoteIdentifier reads its first character.
    if (OdbcOk(SQLGetInfo(dbc, SQL_IDENTIFIER_QUOTE_CHAR, info, sizeof info, &len)) && len > 0 &&
        info[0] != ' ')
        m_quote = std::string(reinterpret_cast<char*>(info), 1);
    // Cleared first, so that an escape from an earlier connection is not used with an engine that
    // reports none.
    m_patternEscape.clear();
    if (OdbcOk(SQLGetInfo(dbc, SQL_SEARCH_PATTERN_ESCAPE, info, sizeof info, &len)) && len > 0)
        m_patternEscape = std::string(reinterpret_cast<char*>(info), static_cast<size_t>(len));
    // This comes last because it runs a schema query through this same object and needs the open
    // connection. A dialect that already has types is left as it is.
    if (dialect->GetTypeCount() == 0)
        LoadProviderTypes();
    return 1;
}

// Copies the engine's type list into the dialect. A failure here is quiet: the connection stays
// open and the dialect simply has no types loaded.
void OledbDb::LoadProviderTypes() {
    SchemaRequest request;
    if (!ParseSchemaRequest("Select :Provider_Types", request))
        return;
    OledbRset rs;
    if (!rs.OpenSchema(this, request))
        return;
    std::vector<XProv::ProviderTypeRow> rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        XProv::ProviderTypeRow row;
        std::int32_t dataType = 0;
        rs.GetFieldValue(rs.ColumnIndex("TYPE_NAME"), row.typeName);
        rs.GetFieldValue(rs.ColumnIndex("DATA_TYPE"), dataType);
        row.dataType = dataType;
        rs.GetFieldValue(rs.ColumnIndex("IS_FIXEDLENGTH"), row.isFixedLength);
        rs.GetFieldValue(rs.ColumnIndex("IS_LONG"), row.isLong);
        rows.push_back(std::move(row));
    }
    m_dialect->LoadProviderTypes(rows);
}

std::int32_t OledbDb::Close() {
    // Walks a copy, so a set that removes itself from m_sets while closing does not break the
    // loop.
    for (OledbRset* rs : std::set<OledbRset*>(m_sets))
        rs->Close(); // statements go before their connection
    if (m_dbc) {
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    // The next GetDialect call then builds a new one from the current server text. Calling Close
    // again is harmless, since the handle was cleared above.
    m_dialect.reset();
    return 1;
}

void OledbDb::SetLastError(const std::string& text, std::int32_t code) {
    m_errorText = text;
    m_errorCode = code;
}

// Has to run before the handle is freed or used for another call, as either loses the diagnostics.
// A handle without a message gives "Unknown", so a failure never leaves an empty text.
void OledbDb::TakeError(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::string message = OdbcMessage(handleType, handle);
    SetLastError(message.empty() ? "Unknown" : message, 0);
}

bool OledbDb::NamesKeepCase() const {
    return IsOpen() && (platform::StartsWithAsciiNoCase(m_engine, "PostgreSQL") ||
                        platform::StartsWithAsciiNoCase(m_engine, "Oracle"));
}

// Types of the 0x22000 family say only that some ODBC driver is behind them, so the engine's
// reported name decides: SQLite and PostgreSQL get their own codes. Other families, other engines
// and the closed state (-1) keep what DbType gives.
std::int32_t OledbDb::SchemaType() const {
    const std::int32_t type = DbType();
    if (type == -1 || (type & 0xFF000) != 0x22000)
        return type;
    if (platform::StartsWithAsciiNoCase(m_engine, "SQLite"))
        return kSqliteTypeCode;
    if (platform::StartsWithAsciiNoCase(m_engine, "PostgreSQL"))
        return kPostgresTypeCode;
    return type;
}

// Gives the text the engine keeps for an index, or an empty string when the connection is closed,
// the engine keeps none or the index is not found.
std::string OledbDb::IndexDefinition(const std::string& table, const std::string& index) {
    const std::int32_t type = SchemaType();
    if (!IsOpen() || !KeepsDeclaredTypes(type))
        return {};
    const bool sqlite = IsSqliteType(type);
    // The \x01 between the names keeps pairs apart: without it "ab" with "c" and "a" with "bc"
    // would share a key. SQLite names are put in upper case because that engine ignores case in
    // them.
    const auto key = [&](const std::string& t, const std::string& i) {
        return sqlite ? AsciiUpper(t) + "\x01" + AsciiUpper(i) : t + "\x01" + i;
    };
    const auto read = [&](std::map<std::string, std::string>& into, const std::string* only) {
        std::vector<Row> rows;
        // Both queries leave out indexes that have no statement of their own to repeat: SQLite
        // stores null for the ones it makes itself, and in PostgreSQL those named like a
        // constraint come with that constraint.
        std::string sql =
            sqlite ? "select tbl_name, name, sql from sqlite_master where type = 'index' and sql "
                     "is not null"
                   : "select tablename, indexname, indexdef from pg_indexes where schemaname "
                     "not in ('pg_catalog', 'information_schema') and not exists (select 1 from "
                     "pg_constraint k where k.conname = indexname)";
        std::vector<std::string> params;
        // With a table given the query is narrowed to it through a bound parameter, so the name
        // needs no quoting. A null pointer reads the whole database for the cache.
        if (only) {
            sql += sqlite ? " and tbl_name = ?" : " and tablename = ?";
            params.push_back(*only);
        }
        if (!RunBoundQuery(m_dbc, sql, params, rows))
            return;
        for (const Row& r : rows)
            into[key(SrcText(r, 1), SrcText(r, 2))] = SrcText(r, 3);
    };
    if (CatalogCache* cache = catalogCache.get()) {
        // One read for the whole fetch.
        if (!cache->indexDefinitionsRead)
            read(cache->indexDefinitions, nullptr);
        // Set even after a failed query, so the following lookups answer with an empty text and do
        // not ask the engine each time.
        cache->indexDefinitionsRead = true;
        auto found = cache->indexDefinitions.find(key(table, index));
        return found == cache->indexDefinitions.end() ? std::string() : found->second;
    }
    std::map<std::string, std::string> one;
    read(one, &table);
    auto found = one.find(key(table, index));
    return found == one.end() ? std::string() : found->second;
}

// The dialect to use for catalog work. It is the normal one unless SchemaType recognised another
// engine; then a second dialect is built and kept until the family changes. If none can be built,
// the normal one serves.
XProv* OledbDb::SchemaDialect() {
    const std::int32_t type = SchemaType();
    if (type == -1 || type == DbType())
        return m_dialect.get();
    if (!m_schemaDialect || m_schemaDialect->TypeCode() != (type & 0xFF000))
        m_schemaDialect = CreateProvider(type & 0xFF000);
    return m_schemaDialect ? m_schemaDialect.get() : m_dialect.get();
}

// The result is 0 in every case; the answer is in the two arguments, which hold whatever the last
// failure or reset stored.
std::int32_t OledbDb::GetErrorStr(std::string& text, std::int32_t& code) const {
    text = m_errorText;
    code = m_errorCode;
    return 0;
}

std::int32_t OledbDb::Execute(const std::string& sql, std::int32_t& count) {
    count = 0;
    SetLastError({}, 0); // the text tells of this command only
    if (!Open())
        return 0;
    OdbcStatement stmt(m_dbc);
    if (!stmt)
        return 0;
    // ODBC takes a pointer to writable text, so the command is copied.
    std::string text = sql;
    SQLRETURN rc = SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                                 static_cast<SQLINTEGER>(text.size()));
    // SQL_NO_DATA is how ODBC 3 reports an update or delete that touched no row. It is a success
    // with count 0.
    if (!OdbcOk(rc) && rc != SQL_NO_DATA) {
        TakeError(SQL_HANDLE_STMT, stmt.get());
        return 0;
    }
    SQLLEN rows = 0;
    // Drivers give -1 when the number of rows is unknown, and the count then stays 0.
    if (OdbcOk(SQLRowCount(stmt.get(), &rows)) && rows > 0)
        count = static_cast<std::int32_t>(rows);
    return 1;
}

std::int32_t OledbDb::Execute(const std::string& sql) {
    std::int32_t count = 0;
    return Execute(sql, count);
}

// Runs a command and gives one text back. With a parameter marker the text comes from the first
// parameter, bound as output; without one it comes from the first column of the first row.
std::int32_t OledbDb::ExecProc(const std::string& command, std::int32_t, std::string& out) {
    SetLastError({}, 0);
    if (!Open())
        return 0;
    OdbcStatement stmt(m_dbc);
    if (!stmt)
        return 0;
    // Every failure answers with its text too.
    const auto failed = [&] {
        TakeError(SQL_HANDLE_STMT, stmt.get());
        out = m_errorText;
        return 0;
    };
    const auto refused = [&](const char* why) {
        SetLastError(why, 0);
        out = m_errorText;
        return 0;
    };
    std::string text = command;
    if (!OdbcOk(SQLPrepare(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()),
                           static_cast<SQLINTEGER>(text.size()))))
        return failed();
    SQLSMALLINT params = 0;
    // A driver that cannot count parameters is treated as having found none, which leads to the
    // result-row path.
    if (!OdbcOk(SQLNumParams(stmt.get(), &params)))
        params = 0;
    if (params >= 1) {
        // One text output parameter of 4000 bytes and its terminator.
        std::vector<char> value(4001, '\0');
        // A driver that fills the output always sets its indicator; one that cannot (SQLite's
        // takes the parameter as input) leaves this mark.
        constexpr SQLLEN kUnfilled = SQL_NO_TOTAL;
        SQLLEN indicator = kUnfilled;
        if (!OdbcOk(SQLBindParameter(stmt.get(), 1, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 4000,
                                     0, value.data(), static_cast<SQLLEN>(value.size()),
                                     &indicator)))
            return failed();
        SQLRETURN rc = SQLExecute(stmt.get());
        if (!OdbcOk(rc) && rc != SQL_NO_DATA)
            return failed();
        // ODBC fills output parameters for certain only after all results have been passed, so the
        // remaining ones are skipped before the indicator is read.
        while (SQLMoreResults(stmt.get()) == SQL_SUCCESS) {
        }
        if (rc == SQL_SUCCESS_WITH_INFO && OdbcHasState(SQL_HANDLE_STMT, stmt.get(), "01004"))
            return refused("The output value is longer than 4000 bytes");
        if (indicator == kUnfilled)
            return refused("The command gave no output value");
        // The buffer was zeroed and is one byte longer than the longest value, so the text in it
        // ends with a null byte.
        out = indicator == SQL_NULL_DATA ? std::string() : std::string(value.data());
        return 1;
    }
    SQLRETURN rc = SQLExecute(stmt.get());
    if (!OdbcOk(rc) && rc != SQL_NO_DATA)
        return failed();
    // No result columns, no row and a null value all leave this empty text, and the call still
    // gives 1.
    out.clear();
    SQLSMALLINT columns = 0;
    if (OdbcOk(SQLNumResultCols(stmt.get(), &columns)) && columns >= 1 &&
        OdbcOk(SQLFetch(stmt.get()))) {
        Cell cell;
        // The column is read as SQL_VARCHAR whatever its real type, so the driver delivers a
        // number or a date as text too.
        if (ReadCell(stmt.get(), 1, SQL_VARCHAR, cell) && cell.kind != Cell::Null)
            out = cell.bytes;
    }
    return 1;
}

// The value -1 stands for a closed connection or a lacking dialect, and SchemaType and
// SchemaDialect test for it.
std::int32_t OledbDb::DbType() const {
    if (!IsOpen() || !m_dialect)
        return -1;
    return m_dialect->TypeCode();
}

std::int32_t OledbDb::Str2DateFunc(std::string& text) const {
    if (!IsOpen() || !m_dialect)
        return 0;
    text = m_dialect->GetDateFunction();
    return 1;
}

// Changes the name in place by the dialect's quoting rules. Without an open connection the name
// stays as it is and the result is 0.
std::int32_t OledbDb::Brackets(std::string& name) const {
    if (!IsOpen() || !m_dialect)
        return 0;
    return QuoteName(m_dialect->TypeCode(), name);
}

// Works without a connection, as the dialect follows from the type code alone. The type lookups
// below differ: they need an open connection, since the types may be loaded from the engine.
std::int32_t OledbDb::HasCapability(std::int32_t n) {
    XProv* d = GetDialect();
    return d ? d->Supports(n) : 0;
}

std::int32_t OledbDb::TypeName(std::int32_t code, std::string& name) {
    return IsOpen() && m_dialect ? m_dialect->GetTypeName(code, name) : 0;
}

std::int32_t OledbDb::TypeCode(const std::string& name, std::int32_t& code) {
    return IsOpen() && m_dialect ? m_dialect->GetTypeCode(name, code) : 0;
}

// The engine's own quote character stands on both sides. Open replaces it when the driver reports
// one.
std::string OledbDb::QuoteIdentifier(const std::string& name) const {
    return BracketName(name, m_quote[0], m_quote[0]);
}

std::string OledbDb::EscapePattern(const std::string& name) const {
    std::string out;
    for (char c : name) {
        // '_' and '%' are wildcards in catalog patterns, and the escape's own first character has
        // to be escaped as well. With "\" as escape, "my_tab" becomes "my\_tab"; with no escape
        // the name comes out unchanged.
        if (c == '_' || c == '%' || m_patternEscape.find(c) == 0)
            out += m_patternEscape;
        out += c;
    }
    return out;
}

// Adds each table name with its type to the map. Entries already there stay, and where one name
// occurs twice, the later row wins.
std::int32_t OledbDb::GetTableList(TextMap& tables) {
    SchemaRequest request;
    ParseSchemaRequest("Select :Tables", request);
    OledbRset rs;
    if (!rs.OpenSchema(this, request))
        return 0;
    std::int32_t name = rs.ColumnIndex("TABLE_NAME"), type = rs.ColumnIndex("TABLE_TYPE");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        std::string n, t;
        rs.GetFieldValue(name, n);
        rs.GetFieldValue(type, t);
        tables[n] = t;
    }
    return 1;
}

std::int32_t OledbDb::GetColumnList(const std::string& table, ColumnMap& columns) {
    SchemaRequest request;
    ParseSchemaRequest("Select :Columns", request);
    // The slots follow the OLE DB order for columns: catalog, schema, table, column. Slot 2 is
    // therefore the table, and the count 3 covers the slots up to it.
    request.restrictions[2].given = true;
    request.restrictions[2].text = table;
    request.count = 3;
    OledbRset rs;
    if (!rs.OpenSchema(this, request))
        return 0;
    std::int32_t name = rs.ColumnIndex("COLUMN_NAME"), ordinal = rs.ColumnIndex("ORDINAL_POSITION"),
                 type = rs.ColumnIndex("DATA_TYPE");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        ColumnRecord record;
        rs.GetFieldValue(name, record.name);
        rs.GetFieldValue(ordinal, record.ordinal);
        rs.GetFieldValue(type, record.typeCode);
        record.typeName = DbTypeName(record.typeCode);
        columns[record.name] = record;
    }
    return 1;
}

std::int32_t OledbDb::IndexColumns(const std::string& table, const std::string& index,
                                   std::string& out) {
    SchemaRequest request;
    ParseSchemaRequest("Select :Indexes", request);
    // The index schema has another order: slot 2 is the index name and slot 4 the table, hence a
    // count of 5.
    request.restrictions[2] = {true, false, 0, index};
    request.restrictions[4] = {true, false, 0, table};
    request.count = 5;
    OledbRset rs;
    if (!rs.OpenSchema(this, request))
        return 0;
    // The map sorts by position in the index, so the order in which the rows arrive does not
    // matter.
    std::map<std::int32_t, std::string> byPosition;
    std::int32_t name = rs.ColumnIndex("COLUMN_NAME"), ordinal = rs.ColumnIndex("ORDINAL_POSITION");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        std::string n;
        std::int32_t p = 0;
        rs.GetFieldValue(name, n);
        rs.GetFieldValue(ordinal, p);
        byPosition[p] = n;
    }
    // The names are appended, so text the caller already has in out is kept.
    out += JoinByPosition(byPosition);
    return 1;
}

// Direction 0 copies the dialect's properties into the map and any other value sets them from it.
// A result of 1 means that a dialect was there, not that the connection is open.
std::int32_t OledbDb::Parameters(TextMap& values, std::int32_t direction) {
    Open(); // the dialect exists even when the connection fails
    XProv* d = GetDialect();
    if (!d)
        return 0;
    if (direction == 0)
        d->GetProperties(values);
    else
        d->SetProperties(values);
    return 1;
}

// Joins several sources by column name in upper case: the column rows, the primary key, the unique
// indexes, the attributes of an empty result and at last the engine's own catalog. The column rows
// have to be there; if one of the others fails, its marks are just left out.
std::int32_t OledbDb::GetColumnProperties(const std::string& table, ColumnPropertiesMap& columns) {
    if (!IsOpen())
        return 0;
    SchemaRequest request;
    ParseSchemaRequest("Select :Columns", request);
    request.restrictions[2] = {true, false, 0, table};
    request.count = 3;
    OledbRset rs;
    if (!rs.OpenSchema(this, request))
        return 0;
    std::set<std::string> keys, uniques;
    {
        ParseSchemaRequest("Select :Primary_Keys", request);
        request.restrictions[2] = {true, false, 0, table};
        request.count = 3;
        OledbRset pk;
        if (pk.OpenSchema(this, request))
            for (; !pk.IsEOF(); pk.MoveNext()) {
                std::string name;
                pk.GetFieldValue(pk.ColumnIndex("COLUMN_NAME"), name);
                keys.insert(AsciiUpper(name));
            }
        ParseSchemaRequest("Select :Indexes", request);
        request.restrictions[4] = {true, false, 0, table};
        request.count = 5;
        OledbRset ix;
        std::map<std::string, std::vector<std::string>> uniqueIndexes;
        if (ix.OpenSchema(this, request))
            for (; !ix.IsEOF(); ix.MoveNext()) {
                std::string unique, index, column;
                ix.GetFieldValue(ix.ColumnIndex("UNIQUE"), unique);
                ix.GetFieldValue(ix.ColumnIndex("INDEX_NAME"), index);
                ix.GetFieldValue(ix.ColumnIndex("COLUMN_NAME"), column);
                if (IsTrueText(unique))
                    uniqueIndexes[index].push_back(AsciiUpper(column));
            }
        // A column is unique by itself only when it is the sole column of a unique index. An index
        // over A and B promises nothing about A alone, so it is passed over.
        for (const auto& [index, cols] : uniqueIndexes)
            if (cols.size() == 1)
                uniques.insert(cols.front());
    }
    // Auto-increment is a result-column attribute in ODBC: ask an empty result of the table.
    std::set<std::string> autoIncrement;
    {
        OdbcStatement stmt(m_dbc);
        // The condition is false for every row, so the engine describes the columns without
        // delivering data.
        std::string sql = "SELECT * FROM " + QuoteIdentifier(table) + " WHERE 1 = 0";
        if (stmt && OdbcOk(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(sql.data()),
                                         static_cast<SQLINTEGER>(sql.size())))) {
            SQLSMALLINT n = 0;
            SQLNumResultCols(stmt.get(), &n);
            for (SQLSMALLINT i = 1; i <= n; ++i) {
                SQLLEN isAuto = SQL_FALSE;
                SQLCHAR name[256] = {};
                SQLSMALLINT len = 0;
                SQLColAttribute(stmt.get(), static_cast<SQLUSMALLINT>(i),
                                SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &isAuto);
                SQLColAttribute(stmt.get(), static_cast<SQLUSMALLINT>(i), SQL_DESC_NAME, name,
                                sizeof name, &len, nullptr);
                if (isAuto == SQL_TRUE)
                    autoIncrement.insert(AsciiUpper(reinterpret_cast<char*>(name)));
            }
        }
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
        std::string name, nullable, description, defaultText;
        std::int32_t flags = 0;
        rs.GetFieldValue(rs.ColumnIndex("COLUMN_NAME"), name);
        rs.GetFieldValue(rs.ColumnIndex("IS_NULLABLE"), nullable);
        rs.GetFieldValue(rs.ColumnIndex("COLUMN_FLAGS"), flags);
        rs.GetFieldValue(rs.ColumnIndex("DESCRIPTION"), description);
        rs.GetFieldValue(rs.ColumnIndex("COLUMN_DEFAULT"), defaultText);
        ColumnProperties p;
        std::string key = AsciiUpper(name);
        p.autoIncrement = autoIncrement.count(key) ? 1 : 0;
        p.nullable = IsTrueText(nullable) ? 1 : 0;
        p.primaryKey = keys.count(key) ? 1 : 0;
        // The same rule holds for the primary key: a key of one column makes it unique, a key of
        // two makes neither unique alone.
        p.unique = uniques.count(key) || (p.primaryKey && keys.size() == 1) ? 1 : 0;
        p.isLong = (flags & ColumnIsLong) ? 1 : 0;
        p.fixedLength = (flags & ColumnIsFixedLength) ? 1 : 0;
        p.description = description;
        p.defaultText = defaultText;
        columns[key] = p;
    }
    // This runs last because it corrects default texts and auto-increment marks set above. With
    // add false it touches only columns already listed. Its result is not needed: for other
    // engines the catalog values just stay.
    EngineColumnProperties(table, columns, false);
    return 1;
}

// SQLite and PostgreSQL are asked directly, and columns missing from the map are created. Such
// entries carry only the default, the declared type and the auto-increment marks; the other fields
// keep their initial values. Any other engine takes the full way through GetColumnProperties.
std::int32_t OledbDb::GetColumnDefaults(const std::string& table, ColumnPropertiesMap& columns) {
    if (!IsOpen())
        return 0;
    const std::string engine = DbmsNameOf(m_dbc);
    if (!platform::StartsWithAsciiNoCase(engine, "SQLite") &&
        !platform::StartsWithAsciiNoCase(engine, "PostgreSQL"))
        return GetColumnProperties(table, columns);
    // The engine's own answer alone: the catalog calls cost as much again as the columns.
    return EngineColumnProperties(table, columns, true) ? 1 : 0;
}

// Refines the columns from the engine's own catalog and gives false when the engine is neither
// SQLite nor PostgreSQL or its query fails. Map keys are names in upper case, as in
// GetColumnProperties. With add true unknown columns are inserted, otherwise they are skipped.
bool OledbDb::EngineColumnProperties(const std::string& table, ColumnPropertiesMap& columns,
                                     bool add) {
    const std::string engine = DbmsNameOf(m_dbc);
    std::vector<Row> rows;
    if (platform::StartsWithAsciiNoCase(engine, "SQLite")) {
        // The default as written (the driver drops a text's quotes); INTEGER PRIMARY KEY is the
        // row number, given when none is.
        if (!RunBoundQuery(m_dbc, "select name, type, dflt_value, pk from pragma_table_info(?)",
                           {table}, rows))
            return false;
        // The pk field is 0 outside the key and the position within it otherwise. The count
        // matters because SQLite ties the row number to a column only when that column is the
        // whole key.
        int keyColumns = 0;
        for (const Row& r : rows)
            keyColumns += SrcInt(r, 4) > 0 ? 1 : 0;
        // Only the row-number key may say AUTOINCREMENT, so the word in the declaration is its.
        std::vector<Row> declaration;
        const bool autoIncrementWord =
            keyColumns == 1 &&
            RunBoundQuery(m_dbc,
                          "select sql from sqlite_master where type = 'table' and name = ? "
                          "collate nocase",
                          {table}, declaration) &&
            !declaration.empty() && DeclaresAutoIncrement(SrcText(declaration.front(), 1));
        for (const Row& r : rows) {
            auto found = columns.find(AsciiUpper(SrcText(r, 1)));
            if (found == columns.end() && add)
                found = columns.emplace(AsciiUpper(SrcText(r, 1)), ColumnProperties{}).first;
            if (found == columns.end())
                continue;
            found->second.defaultText = SrcText(r, 3);
            found->second.declaredType = SrcText(r, 2);
            // The declared type has to be INTEGER in full: a key column declared INT is an
            // ordinary column in SQLite and gets no number by itself.
            if (keyColumns == 1 && SrcInt(r, 4) > 0 &&
                platform::EqualsAsciiNoCase(SrcText(r, 2), "INTEGER")) {
                found->second.autoIncrement = 1;
                found->second.autoIncrementWord = autoIncrementWord ? 1 : 0;
            }
        }
    } else if (platform::StartsWithAsciiNoCase(engine, "PostgreSQL")) {
        // The type as the engine writes it, with its length, precision and scale; whether the
        // default draws from the sequence the column owns (serial), not from one of its own.
        if (!RunBoundQuery(m_dbc,
                           "select c.column_name, c.is_identity, c.column_default, "
                           "format_type(a.atttypid, a.atttypmod), case when c.column_default = "
                           "format('nextval(%L::regclass)', pg_get_serial_sequence("
                           "quote_ident(c.table_schema) || '.' || quote_ident(c.table_name), "
                           "c.column_name)::regclass) then 1 else 0 end from "
                           "information_schema.columns c join pg_attribute a on a.attrelid = "
                           "(quote_ident(c.table_schema) || '.' || "
                           "quote_ident(c.table_name))::regclass and a.attname = c.column_name "
                           "where c.table_name = ?",
                           {table}, rows))
            return false;
        for (const Row& r : rows) {
            auto found = columns.find(AsciiUpper(SrcText(r, 1)));
            if (found == columns.end() && add) {
                found = columns.emplace(AsciiUpper(SrcText(r, 1)), ColumnProperties{}).first;
                // The default is taken from here only for a column just created; one that was
                // listed already keeps the default from the catalog call.
                found->second.defaultText = SrcText(r, 3);
            }
            if (found == columns.end())
                continue;
            found->second.declaredType = SrcText(r, 4);
            // Two ways lead to a numbered column: an identity column, or a default that draws from
            // the sequence the column owns, which the query reports as 1 in its fifth field.
            if (platform::EqualsAsciiNoCase(SrcText(r, 2), "YES") || SrcInt(r, 5) == 1)
                found->second.autoIncrement = 1;
        }
    } else {
        return false;
    }
    // A numbered column has no default of its own.
    for (auto& [name, p] : columns)
        if (p.autoIncrement)
            p.defaultText.clear();
    return true;
}

std::int32_t OledbDb::DecodeFlags(std::int32_t kind, std::int32_t value) const {
    return IsOpen() && m_dialect ? m_dialect->StatusToFlags(kind, value) : 0;
}

// Needs only the dialect, so it also works before the connection is opened. The text is changed in
// place.
std::int32_t OledbDb::IdentityText(std::string& text) {
    XProv* d = GetDialect();
    return d ? d->ApplyIdentity(text) : 0;
}

void OledbDb::SetDataLinkEditor(DataLinkEditorFn editor) {
    Editor() = editor;
}

std::int32_t OledbDb::EditParamFile(const std::string& path, std::string& initText) {
    DataLinkEditorFn editor = Editor();
    if (!editor)
        return 0;
    std::string current;
    // The result is not tested: a file that is missing or cannot be read leaves current empty, and
    // the editor then starts with a blank text.
    ReadDataLinkFile(path, current);
    std::string edited = current;
    if (!editor(path, edited))
        return 0;
    // Never store a password in the file: it always comes from Init.
    std::string kept;
    size_t pos = 0;
    while (pos < edited.size()) {
        size_t semi = edited.find(';', pos);
        std::string part =
            edited.substr(pos, semi == std::string::npos ? std::string::npos : semi - pos);
        std::string key = AsciiUpper(Trimmed(part.substr(0, part.find('='))));
        if (key != "PASSWORD" && key != "PWD" && !Trimmed(part).empty())
            kept += (kept.empty() ? "" : ";") + part;
        if (semi == std::string::npos)
            break;
        pos = semi + 1;
    }
    // The caller receives the new text even if writing the file fails below; the result tells
    // whether the file was replaced.
    initText = kept;
    // The mark and the two lines before the settings are what ReadDataLinkFile passes over, so the
    // next read finds the settings as its first usable line.
    std::string file =
        "\xEF\xBB\xBF[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" + kept +
        "\r\n";
    std::string target = LocalPath(path);
    return platform::ReplaceFile(target,
                                 {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()})
               ? 1
               : 0;
}

// --- DDb ----------------------------------------------------------------------------------

std::unique_ptr<DRset> DDb::OpenRS(const std::string& text, std::int32_t readOnly,
                                   std::int32_t unopened) {
    // The caller owns the set. An unopened set is handed out as it is, an empty text gives the set
    // whatever Open answers, and only a real command that fails to open gives null.
    auto rs = std::make_unique<DRset>();
    if (unopened)
        return rs;
    if (text.empty()) {
        rs->Open(this, text, 1);
        return rs;
    }
    // The flag is turned round: Open takes 0 for read-only and 1 otherwise.
    if (!rs->Open(this, text, readOnly ? 0 : 1))
        return nullptr;
    return rs;
}

namespace {

// Appends the column's value in every row, each followed by ';'; the number of rows.
std::int32_t AppendColumnList(OledbRset& rs, const char* column, std::string& text) {
    // Rows holding A and B add "A;B;" and give 2. The column index is looked up once before the
    // loop, and the set is left at its end.
    std::int32_t n = 0, index = rs.ColumnIndex(column);
    for (; !rs.IsEOF(); rs.MoveNext(), ++n) {
        std::string v;
        rs.GetFieldValue(index, v);
        text += v + ";";
    }
    return n;
}

} // namespace

// Gives -1 when the connection cannot be opened, 0 when the listing fails or is empty, and
// otherwise the number of names. The text is cleared only after a successful Open.
std::int32_t DDb::GetObjectName(std::int32_t views, std::int32_t, std::string& text) {
    if (!Open())
        return -1;
    text.clear();
    SchemaRequest request;
    if (views) {
        ParseSchemaRequest("Select :Views", request);
    } else {
        ParseSchemaRequest("Select :Tables", request);
        // Slot 3 is the table type. With "TABLE" there, views and system tables stay out of the
        // list.
        request.restrictions[3] = {true, false, 0, "TABLE"};
        request.count = 4;
    }
    OledbRset rs;
    if (!rs.OpenSchema(this, request))
        return 0;
    return AppendColumnList(rs, "TABLE_NAME", text);
}

// The text argument works both ways. With index -1 it receives all column names and the result is
// their number; with any other index it names the column to look up, the index itself is not used
// as a position, and the result is a type number. A connection that cannot be opened gives -1 and
// a failed listing 0.
std::int32_t DDb::GetDaoFieldInfo(const std::string& table, std::int32_t index, std::string& text,
                                  std::int32_t& value) {
    if (!Open())
        return -1;
    SchemaRequest request;
    ParseSchemaRequest("Select :Columns", request);
    request.restrictions[2] = {true, false, 0, table};
    request.count = 3;
    if (index != -1) {
        request.restrictions[3] = {true, false, 0, text};
        request.count = 4;
    }
    OledbRset rs;
    if (!rs.OpenSchema(this, request))
        return 0;
    if (index == -1) {
        text.clear();
        return AppendColumnList(rs, "COLUMN_NAME", text);
    }
    // No such column gives the same 10 as a type without a case of its own, and value is left
    // untouched.
    if (rs.IsEOF())
        return 10;
    std::int32_t dataType = 0;
    rs.GetFieldValue(rs.ColumnIndex("CHARACTER_MAXIMUM_LENGTH"), value);
    rs.GetFieldValue(rs.ColumnIndex("DATA_TYPE"), dataType);
    // The numbers are OLE DB type codes: 3, for example, gives 4, and 131 gives 7 together with
    // the real and currency codes.
    switch (dataType) {
    case 2:
    case 11:
    case 17:
        return 3;
    case 3:
        return 4;
    case 4:
    case 5:
    case 6:
    case 131:
        return 7;
    case 7:
    case 133:
    case 134:
    case 135:
        return 8; // ODBC reports dates as the DB* date types
    default:
        return 10;
    }
}

std::int32_t DDb::GetDbTypeStr(std::string& text) {
    XProv* d = Dialect();
    if (!d)
        d = GetDialect();
    if (!d)
        return 0;
    text = d->GetTitle();
    // The title is filled in even while the connection is closed, because the dialect alone
    // supplies it. The result tells only whether the connection is open.
    return IsOpen();
}

} // namespace sorbix
