#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// The private cluster the CTest fixture starts in QEB_PG_DIR: its port and password are files
// of that folder, and a database is opened through a data-link file written beside them.
namespace sorbix::pg {

inline std::string ReadLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// "<database>.udl" in the cluster's folder, naming the ODBC driver; its path.
inline std::string WriteLink(const std::filesystem::path& dir, const std::string& port,
                             const std::string& database) {
    const std::filesystem::path udl = dir / (database + ".udl");
    std::ofstream out(udl);
    out << "[oledb]\n; Everything after this line is an OLE DB initstring\n"
        << "Provider=MSDASQL;Driver=PostgreSQL Unicode;Data Source=127.0.0.1:" << port
        << ";Initial Catalog=" << database << ";User ID=qeb\n";
    return udl.string();
}

} // namespace sorbix::pg
