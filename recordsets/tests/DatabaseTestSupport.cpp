#include "DatabaseTestSupport.h"

#include "recordsets/database/DbLog.h"

#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>

extern "C" __attribute__((visibility("default"))) void KelmoraFakeDriverNote(const char* what) {
    kelmora_test::DriverNotes().push_back(what ? what : "");
}

namespace kelmora_test {

namespace {
struct Connection {
    explicit Connection(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
    }
    ~Connection() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};
} // namespace

SqliteFile::SqliteFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmora-db-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    file_ = folder_ / "local.db";
}

SqliteFile::~SqliteFile() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void SqliteFile::Exec(const std::string& sql) const {
    Connection c(Path());
    char* error = nullptr;
    if (sqlite3_exec(c.db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text + " in " + sql);
    }
}

std::vector<std::vector<std::string>> SqliteFile::Rows(const std::string& sql) const {
    Connection c(Path());
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(c.db)) + " in " + sql);
    std::vector<std::vector<std::string>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char* v = sqlite3_column_text(st, i);
            row.push_back(v ? reinterpret_cast<const char*>(v) : "<null>");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

std::string SqliteFile::Scalar(const std::string& sql) const {
    auto rows = Rows(sql);
    return rows.empty() || rows[0].empty() ? "" : rows[0][0];
}

std::vector<std::string>& DriverNotes() {
    static std::vector<std::string> notes;
    return notes;
}

LogCapture::LogCapture() {
    kelmora::SetDbLogSink([this](std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    kelmora::SetDbLogSink(nullptr);
}

} // namespace kelmora_test
