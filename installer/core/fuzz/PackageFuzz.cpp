// Random update packages, signed by a key of the harness's own so that the checks behind the
// signature are reached: the manifest reader, the entries' kinds, paths, sizes and hashes.
// Nothing is ever written outside the folder extracted into, an extraction that succeeds was
// verified first, and what it reports is there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "installer/core/Package.h"
#include "installer/core/fuzz/PackageParts.h"

namespace {

namespace fs = std::filesystem;

const ondra::KeyPair& Keys() {
    static const ondra::KeyPair keys = [] {
        auto pair = ondra::GenerateKeyPair();
        if (!pair)
            std::abort();
        return *pair;
    }();
    return keys;
}

// The process's own folder, made for each input and removed after it.
struct Work {
    fs::path path;
    Work() {
        const fs::path base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = base / ("qebpkgfuzz-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(path, ec);
        fs::create_directories(path / "outside");
    }
    ~Work() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    ondra::ParseManifest(text, &why);

    const std::vector<std::string> parts = packageparts::Split(text);
    std::vector<ondra::RawEntry> entries;
    const auto signature = ondra::Sign(Keys().privatePem, parts[0]);
    if (!signature)
        std::abort();
    entries.push_back({"MANIFEST", ondra::RawEntry::Type::File, parts[0], {}, 0644});
    entries.push_back({"MANIFEST.sig", ondra::RawEntry::Type::File, *signature, {}, 0644});
    for (std::size_t i = 1; i < parts.size(); ++i)
        entries.push_back(packageparts::Entry(parts[i]));

    const Work work;
    const fs::path package = work.path / "update.tar";
    if (!ondra::WriteTar(package, entries, &why))
        return 0; // not a tar the writer makes (a path too long for its header)
    const ondra::PackageCheck verified = ondra::VerifyPackage(package, Keys().publicPem);
    const fs::path dest = work.path / "dest";
    fs::create_directories(dest);
    const ondra::PackageCheck extracted = ondra::ExtractPackage(package, Keys().publicPem, dest);
    if (extracted.ok && !verified.ok)
        std::abort(); // extracted what the check refuses
    if (!fs::is_empty(work.path / "outside"))
        std::abort();
    std::size_t names = 0;
    for (const auto& e : fs::directory_iterator(work.path))
        names += e.path().filename() != "outside";
    if (names != 2) // update.tar and dest only
        std::abort();
    if (extracted.ok) {
        for (const ondra::ManifestEntry& f : extracted.manifest.files) {
            std::error_code ec;
            const fs::path p = dest / f.path;
            if (fs::is_symlink(fs::symlink_status(p, ec)) || fs::file_size(p, ec) != f.size)
                std::abort(); // reported as extracted, not there as the manifest says
        }
    }
    return 0;
}
