#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelmora_test {

// A SQLite database file in a fresh temporary folder, reached with SQLite's own interface so
// that what the driver wrote is checked independently of it. Removed with its folder.
class SqliteFile {
public:
    SqliteFile();
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Throws on an SQLite error.
    void Exec(const std::string& sql) const;
    // Every row of a query, each value as text (null as "<null>").
    std::vector<std::vector<std::string>> Rows(const std::string& sql) const;
    // The first value of the first row, "" when there is none.
    std::string Scalar(const std::string& sql) const;

    std::string Path() const { return file_.string(); }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// What the fake drivers reported (KelmoraFakeDriverNote), in order; cleared by the caller.
std::vector<std::string>& DriverNotes();

// Collects the database log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
};

} // namespace kelmora_test
