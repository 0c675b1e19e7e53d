// Random bytes as a ".udl" data link file: read, its connection text parsed, and the ODBC
// connection text built for each driver family from what it names. A text that is built
// holds exactly the keywords the family's form has, each with the value it was given: no
// value of the file adds a keyword or cuts the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "dbdriver/OledbDb.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// As a driver manager splits a connection text: "key=value;" with a value in braces taken
// up to its closing brace.
bool Split(const std::string& text, Pairs& out) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t eq = text.find('=', at);
        if (eq == std::string::npos)
            return false;
        std::string key = text.substr(at, eq - at), value;
        std::size_t end;
        if (eq + 1 < text.size() && text[eq + 1] == '{') {
            const std::size_t close = text.find('}', eq + 2);
            if (close == std::string::npos)
                return false;
            value = text.substr(eq + 2, close - eq - 2);
            end = close + 1;
            if (end < text.size() && text[end] != ';')
                return false;
        } else {
            end = text.find(';', eq + 1);
            if (end == std::string::npos)
                end = text.size();
            value = text.substr(eq + 1, end - eq - 1);
        }
        out.emplace_back(std::move(key), std::move(value));
        at = end + 1;
    }
    return true;
}

std::string Path() {
    static const std::string path = [] {
        const std::string dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return dir + "/qebudlfuzz-" + std::to_string(::getpid()) + ".udl";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(Path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::string init;
    const bool read = sorbix::ReadDataLinkFile(Path(), init);
    std::filesystem::remove(Path());
    if (!read)
        init.assign(reinterpret_cast<const char*>(data), size);
    const sorbix::DataLink link = sorbix::ParseInitText(init);
    const std::string password = link.userId + "pw";
    for (const char* family : {"freetds", "odbc", "oracle", "sqlite"}) {
        const sorbix::ProviderDriver driver{true, family, "Driver 1"};
        std::string text, error;
        if (!sorbix::ConnectionText(driver, link.dataSource, link.userId, password, link.catalog,
                                    text, error))
            continue;
        Pairs pairs;
        if (!Split(text, pairs))
            std::abort(); // a text the driver manager cannot split
        Pairs want;
        const std::string family_ = family;
        if (family_ == "sqlite") {
            if (pairs.size() != 3 || pairs[0] != Pairs::value_type{"DRIVER", "Driver 1"} ||
                pairs[1].first != "Database" || pairs[2] != Pairs::value_type{"NoCreat", "1"})
                std::abort();
            continue;
        }
        std::string host = link.dataSource;
        want.emplace_back("DRIVER", "Driver 1");
        if (family_ == "oracle") {
            want.emplace_back("DBQ", host);
        } else {
            if (family_ == "odbc" && host.rfind(':') != std::string::npos) {
                const std::size_t colon = host.rfind(':');
                want.emplace_back("Server", host.substr(0, colon));
                want.emplace_back("Port", host.substr(colon + 1));
            } else {
                want.emplace_back("Server", host);
            }
            want.emplace_back("Database", link.catalog);
        }
        want.emplace_back("UID", link.userId);
        want.emplace_back("PWD", password);
        if (pairs.size() < want.size() || !std::equal(want.begin(), want.end(), pairs.begin()))
            std::abort(); // a value added a keyword, or lost part of itself
        for (std::size_t i = want.size(); i < pairs.size(); ++i)
            for (const auto& w : want)
                if (pairs[i].first == w.first)
                    std::abort(); // a keyword given twice: the later one may win
    }
    return 0;
}
