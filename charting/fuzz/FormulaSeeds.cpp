// Seeds for the chart formula fuzzer: formulas as the formula dialog stores them (first byte
// odd) and a user-functions file as the manager writes it (first byte even): formula-seeds DIR.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "charting/UserFuncs.h"

namespace {

void Write(const std::filesystem::path& file, char kind, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.put(kind);
    out << bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const char* formulas[] = {
        "Close+1;",
        "x=5; y=2; Close[3]*2+x/y;",
        "Mov(Close,1)+Mov(Close,2);",
        "y=2;Sin(y)*0+y;",
        "$Len1+Close;",
    };
    int n = 0;
    for (const char* f : formulas)
        Write(dir / ("formula-" + std::to_string(n++)), 1, f);
    vantrel::UserFuncMan man;
    man.Add(std::make_unique<vantrel::FuncDef>("Spread", "High-Low;"));
    man.Add(std::make_unique<vantrel::FuncDef>("Mid", "x=(High+Low)/2; Mov(x,3);"));
    platform::Archive ar;
    man.Serialize(ar);
    const auto& bytes = ar.Buffer();
    Write(dir / "userfuncs", 0, std::string(bytes.begin(), bytes.end()));
    return 0;
}
