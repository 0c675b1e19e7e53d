// Seeds for the update package fuzzer, made by the package's own manifest writer:
// package-seeds DIR.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "installer/core/Package.h"
#include "installer/core/fuzz/PackageParts.h"

// Writes two inputs into DIR, "release" with entries matching its manifest and "linked" with one
// entry more, in the form that packageparts::Split and Entry take apart.
int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    using Type = ondra::RawEntry::Type;
    // The literal is split after "\x7f" because the E would be read as another hex digit; 12 is
    // that byte plus the 11 of the text.
    const std::vector<ondra::RawEntry> files = {
        {"bin", Type::Directory, {}, {}, 0755},
        {"bin/olbem",
         Type::File,
         std::string("\x7f"
                     "ELF program",
                     12),
         {},
         0755},
        {"share", Type::Directory, {}, {}, 0755},
        {"share/Olbem.rsc", Type::File, "MENU 1\nEND\n", {}, 0644},
    };
    ondra::Manifest manifest;
    manifest.version = 7;
    // Folders get no manifest line, so four entries give two lines.
    for (const ondra::RawEntry& f : files)
        if (f.type == Type::File)
            manifest.files.push_back({ondra::Sha256Hex(f.data), f.mode, f.data.size(), f.path});
    const std::string text = ondra::FormatManifest(manifest);
    std::ofstream(out / "release", std::ios::binary) << packageparts::Join(text, files);
    std::vector<ondra::RawEntry> linked = files;
    // The manifest text stays the same, so this link is an entry it does not list.
    linked.push_back({"share/link", Type::Symlink, {}, "../../outside", 0777});
    std::ofstream(out / "linked", std::ios::binary) << packageparts::Join(text, linked);
    return 0;
}
