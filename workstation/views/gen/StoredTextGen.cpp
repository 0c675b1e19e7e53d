// Writes the stored-text records as a C++ include: stored_text_gen OUT NAME=TEXT...
// A name beginning with "KeyWord" has its text masked before it is scrambled.
#include <cstdio>
#include <string>

#include "workstation/views/StoredTextCodec.h"

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr)
        return 1;
    std::fprintf(out, "// Generated at build time; do not edit.\n");
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        std::size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0)
            return 2;
        std::string name = arg.substr(0, eq);
        std::string text = arg.substr(eq + 1);
        if (name.rfind("KeyWord", 0) == 0)
            for (char& c : text)
                c = static_cast<char>(static_cast<unsigned char>(c) ^ olbem::kKeyWordMask);
        // A fixed seed per entry keeps the build reproducible.
        auto record = olbem::MakeStoredTextRecord(text, 0x2F1B0000u + static_cast<unsigned>(i));
        std::fprintf(out, "{\"%s\", {", name.c_str());
        for (std::size_t b = 0; b < record.size(); ++b)
            std::fprintf(out, "%s0x%02X", b ? "," : "", record[b]);
        std::fprintf(out, "}},\n");
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
