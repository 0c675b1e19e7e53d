/*
 * Builds a SQLite file in its own temporary folder and gives the tests direct SQL access to it.
 * The constructor makes folder and file, and the destructor removes both. Each call that runs SQL
 * opens a connection and closes it on return or throw, so none stays open while the driver works
 * on the file. The calls share just the two paths, and what one writes reaches the next through
 * the file.
 */
#include "TestDatabase.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

struct Connection {
    explicit Connection(const std::filesystem::path& path) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
            // sqlite3_open can hand out a handle even when it fails. It must be closed here, since
            // the destructor does not run for an object whose constructor throws.
            sqlite3_close(db);
            throw std::runtime_error("cannot open " + path.string());
        }
    }
    ~Connection() { sqlite3_close(db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* db = nullptr;
};

} // namespace

TestDatabase::TestDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sorbix-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the folder
    // name is read from the pattern afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_folder = pattern;
    m_file = m_folder / "local.db";
    // Opening and closing once creates the file, so that Path() names an existing database before
    // any Exec.
    Connection created(m_file);
}

TestDatabase::~TestDatabase() {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(m_folder, ec);
}

void TestDatabase::Exec(const std::string& sql) const {
    Connection c(m_file);
    char* error = nullptr;
    if (sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The text belongs to SQLite and is copied before sqlite3_free releases it.
        std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + message + " in " + sql);
    }
}

std::string TestDatabase::Scalar(const std::string& sql) const {
    Connection c(m_file);
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // SQL null comes back as a null pointer and leaves the value empty. The text is copied
        // because finalizing the statement ends its life.
        if (text)
            value = reinterpret_cast<const char*>(text);
    }
    // Also reached when the prepare failed; the statement is then null, and finalizing null does
    // nothing.
    sqlite3_finalize(stmt);
    return value;
}

std::vector<std::vector<std::string>> TestDatabase::Rows(const std::string& sql) const {
    Connection c(m_file);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(c.db)) + " in " + sql);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
}

std::string TestDatabase::WriteDataLink(const std::string& name, const std::string& initText,
                                        bool utf16) const {
    std::string text =
        "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" + initText + "\r\n";
    std::string bytes;
    if (utf16) {
        // Byte order mark of little-endian UTF-16. Each ASCII character then becomes its own byte
        // and a zero, so '[' is written as 5B 00.
        bytes = "\xFF\xFE";
        for (unsigned char c : text) { // the texts here are ASCII
            bytes += static_cast<char>(c);
            bytes += '\0';
        }
    } else {
        bytes = text;
    }
    std::filesystem::path path = m_folder / name;
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of this
    // statement, so the file is complete when its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

void TestDatabase::CreateOrders() const {
    // The rows put nulls in the Note, Stamp and Data columns. In a LIKE pattern "_" stands for any
    // one character, so my_t used as a pattern also matches myxt.
    Exec(
        "create table Orders(Id integer primary key, Name varchar(50), Price double, Qty smallint, "
        "Note text, Stamp datetime, Data blob);"
        "insert into Orders values(1, 'Alpha', 1.5, 10, 'first', '2023-03-15 12:00:00', x'000102');"
        "insert into Orders values(2, 'beta', 2.25, 20, 'second', '2023-03-16 00:00:00', null);"
        "insert into Orders values(3, 'Gamma', 3.125, 30, null, null, x'FF');"
        "create table my_t(a int, b int); create table myxt(x int);"
        "create view OrderNames as select Name from Orders;");
}
