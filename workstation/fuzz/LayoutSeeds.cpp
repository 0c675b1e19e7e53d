// Seeds for the grid layout fuzzer, written by the view file writer: layout-seeds DIR.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "workstation/views/ColumnDef.h"
#include "workstation/views/ViewFile.h"

namespace {

// The stream cannot make missing directories, so the parents are created first. Opening with trunc
// means a second run into the same directory replaces a seed instead of appending to it.
void Write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every column gets the same width of 90; the rest comes from the arguments. The caller owns the
// result, and Layouts hands it on to the definition's column list.
std::unique_ptr<olbem::ColumnDef> Column(int id, const char* label, const char* field, int type,
                                         const char* format) {
    auto c = std::make_unique<olbem::ColumnDef>(id, label, field);
    c->m_type = type;
    c->m_format = format;
    c->m_width = 90;
    return c;
}

void Layouts(const std::filesystem::path& dir) {
    olbem::ViewDefinition plain;
    plain.table = "Mainl";
    plain.columns.push_back(Column(0, "Symbol|Sym", "SymbolID", olbem::ColumnDef::Text, ""));
    // Set by hand to agree with the columns pushed: one here, three in the full layout below.
    // Adding a column there means raising this count too.
    plain.listState.columns = 1;
    Write(dir / "plain.sav", olbem::SaveViewFile(plain));

    // The first layout leaves nearly everything at its defaults; this one also fills the order,
    // filter, frame, font and title, so mutations start from bytes where those parts carry values.
    olbem::ViewDefinition full;
    full.table = "Mainl";
    full.orderBy = "[SymbolID]";
    full.filter = "SymbolID In ('A','B')";
    full.frame = {10, 20, 400, 300};
    full.columns.push_back(Column(0, "Symbol|Sym", "SymbolID", olbem::ColumnDef::Text, ""));
    full.columns.push_back(Column(1, "Close|Cl", "Close", olbem::ColumnDef::Double, ",%.0lf"));
    full.columns.push_back(Column(2, "Name|Nm", "Name", olbem::ColumnDef::Text, ""));
    full.listState.columns = 3;
    full.listState.groups = 2;
    full.listState.ownColours = 1;
    full.listState.horizontalLines = 1;
    full.font.height = -12;
    full.font.weight = 700;
    full.font.face = "Tahoma";
    full.title.caption = "Quotes|Prix";
    Write(dir / "full.sav", olbem::SaveViewFile(full));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path dir = argv[1];
    Layouts(dir);
    return 0;
}
