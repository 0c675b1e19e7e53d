// Seeds for the view file and column library fuzzers, written by the program's own writers:
// reader-seeds VIEW_DIR LIBRARY_DIR.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "workstation/views/ColumnDef.h"
#include "workstation/views/ViewFile.h"

namespace {

// Binary mode writes the bytes without newline translation, and truncation makes a second run
// replace the old seed instead of adding to it.
void Write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Only width and format are set after construction; the other members keep what the constructor
// gives them. The caller owns the result and moves it into a view's column list or a library
// entry.
std::unique_ptr<olbem::ColumnDef> Column(int id, const char* label, const char* field, int width,
                                         const char* format) {
    auto c = std::make_unique<olbem::ColumnDef>(id, label, field);
    c->m_width = width;
    c->m_format = format;
    return c;
}

} // namespace

int main(int argc, char** argv) {
    // Both directories are required; any other argument count ends with 2 before anything is
    // created.
    if (argc != 3)
        return 2;
    const std::string views = argv[1], libraries = argv[2];
    // An output stream does not create directories, so both must exist before the first Write.
    // Missing parents are made too, and a directory that is already there is no error.
    std::filesystem::create_directories(views);
    std::filesystem::create_directories(libraries);
    {
        // Only the table and one column are set, so this seed shows the writer's output with
        // everything else at its defaults.
        olbem::ViewDefinition plain;
        plain.table = "Mainl";
        plain.columns.push_back(Column(0, "Symbol", "SymbolID", 64, "s"));
        Write(views + "/plain.vue", olbem::SaveViewFile(plain));
    }
    {
        // Every optional block: alarm, followed symbol, colours, lines, font, wrapped rows.
        olbem::ViewDefinition full;
        full.table = "Mainl";
        full.orderBy = "Close DESC";
        full.filter = "SymbolID In ('A','B')";
        full.frame = {10, 20, 400, 300};
        full.viewFlags = 0x81;
        full.topCount = 20;
        full.pinned = 1;
        full.alarmOn = 1;
        full.alarmSound = "ding.wav";
        full.symbolMode = 1;
        full.followedSymbol = "ABC";
        full.viewOptions = "{Master}";
        full.columns.push_back(Column(0, "Symbol", "SymbolID", 64, "s"));
        full.columns.push_back(Column(1, "Close", "Close", 96, "12.2lf"));
        full.columns.push_back(Column(2, "Name", "Name_Eng", 240, "s"));
        // Matches the three columns pushed above; change both together.
        full.listState.columns = 3;
        full.listState.groups = 2;
        full.listState.ownColours = 1;
        full.listState.horizontalLines = 1;
        full.listState.verticalLines = 1;
        full.font.height = -12;
        full.font.weight = 700;
        full.font.face = "Tahoma";
        full.title.caption = "Quotes|Prix";
        Write(views + "/full.vue", olbem::SaveViewFile(full));
    }
    {
        olbem::ColumnLibrary library;
        // Keys are the table and field in upper case joined by a dot, while the definition keeps
        // the field's own spelling. The widths allow 8 pixels for each character of the format: 12
        // gives 96, 10 gives 80.
        library["MAINL.CLOSE"] = Column(1, "A", "Close", 96, "12.2lf");
        library["MAINL.NAME_ENG"] = Column(0, "Nm", "Name_Eng", 240, "s");
        library["MAINL.VOLUME"] = Column(3, "Vol", "Volume", 80, "10.0lf");
        Write(libraries + "/ZorvColumns.cld", olbem::WriteColumnLibrary(library));
    }
    return 0;
}
