#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A SQLite database file in a fresh temporary folder, built and read with SQLite's own interface
// so that what the driver wrote is checked independently of it; removed with the folder.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Runs statements directly on the file; throws on an SQLite error.
    void Exec(const std::string& sql) const;
    // The first column of the first row as text ("" for none or null).
    std::string Scalar(const std::string& sql) const;
    // Every row of a query, each value as text (null as "<null>"); throws on an SQLite error.
    std::vector<std::vector<std::string>> Rows(const std::string& sql) const;

    const std::filesystem::path& Folder() const { return m_folder; }
    std::string Path() const { return m_file.string(); }
    // Writes a data-link file in the folder; `utf16` writes it as the platform's tools do.
    std::string WriteDataLink(const std::string& name, const std::string& initText,
                              bool utf16) const;

    // Orders(Id integer primary key, Name varchar(50), Price double, Qty smallint, Note text,
    // Stamp datetime, Data blob) with three rows, and two look-alike tables my_t and myxt.
    void CreateOrders() const;

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};
