// Seeds for the data link fuzzer: ".udl" files of the form data link files have, in both of
// their encodings: datalink-seeds DIR.
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const std::string init = "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=qeb;"
                             "Initial Catalog=Market;Data Source=db1:1433";
    const std::string text =
        "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" + init + "\r\n";
    std::ofstream(out / "utf8.udl", std::ios::binary) << text;
    std::string wide = "\xFF\xFE";
    for (char c : text)
        wide += std::string{c, '\0'};
    std::ofstream(out / "utf16.udl", std::ios::binary) << wide;
    std::ofstream(out / "quoted.udl", std::ios::binary)
        << "[oledb]\r\nProvider=MSDAORA;Data Source=\"orcl;x\";User ID='o''neil'\r\n";
    return 0;
}
