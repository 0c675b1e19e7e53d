// Seeds for the server texts' fuzzer: what the loopback market server sends as news titles,
// articles and company names, and RTF as the program's own writer makes it.
// server-text-seeds DIR
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/market/MarketData.h"
#include "workstation/community/core/RichText.h"

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    int n = 0;
    const auto write = [&](const std::string& text) {
        std::ofstream(dir / ("text" + std::to_string(++n)), std::ios::binary) << text;
    };
    // Each field of each scripted reply line ("code=value;...").
    for (const auto& reply : loopback::MarketData::BuiltIn().replies)
        for (const std::string& line : reply.lines)
            for (std::size_t at = 0; at < line.size();) {
                const std::size_t eq = line.find('=', at), end = line.find(';', eq);
                if (eq == std::string::npos || end == std::string::npos)
                    break;
                write(line.substr(eq + 1, end - eq - 1));
                at = end + 1;
            }
    community::RichDocument doc = community::PlainDocument("Results\nProfits rose", false);
    if (!doc.paragraphs.empty() && !doc.paragraphs.front().runs.empty()) {
        doc.paragraphs.front().runs.front().format.bold = true;
        doc.paragraphs.front().runs.front().format.color = 0x0000FF;
    }
    write(community::WriteRtf(doc));
    return 0;
}
