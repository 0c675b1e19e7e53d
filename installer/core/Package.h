#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The update package: a POSIX tar whose first entry is "MANIFEST" (format, product version,
// one line per file with its SHA-256, mode, size and relative path), whose second is
// "MANIFEST.sig" (the Ed25519 signature of the manifest's bytes), then the files and folders.
namespace ondra {

struct ManifestEntry {
    std::string sha256; // 64 lower-case hex digits
    unsigned mode = 0644;
    std::uint64_t size = 0;
    std::string path; // relative, '/'-separated
};

struct Manifest {
    int format = 1;
    int version = 0;
    std::vector<ManifestEntry> files;
};

std::string FormatManifest(const Manifest& manifest);
// Nothing, with the reason in `error`, when a line is malformed, a path unsafe or repeated.
std::optional<Manifest> ParseManifest(std::string_view text, std::string* error = nullptr);

// A path that stays inside the folder it is taken in: not empty, not absolute, no "." or ".."
// component, no empty component, no backslash, no control character.
bool IsSafeRelativePath(std::string_view path);

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    void Update(const void* data, std::size_t size);
    std::string FinishHex();

private:
    void* m_ctx;
};
std::string Sha256Hex(std::string_view bytes);

// Keys are PEM texts (PKCS#8 private, SubjectPublicKeyInfo public), read from settings or files.
struct KeyPair {
    std::string privatePem;
    std::string publicPem;
};
std::optional<KeyPair> GenerateKeyPair();
std::optional<std::string> Sign(std::string_view privatePem, std::string_view message);
bool Verify(std::string_view publicPem, std::string_view message, std::string_view signature);

// One tar entry as written, for the builder and for tests that need odd packages.
struct RawEntry {
    enum class Type { File, Directory, Symlink, CharDevice, Hardlink };
    std::string path;
    Type type = Type::File;
    std::string data;   // file contents
    std::string target; // link target
    unsigned mode = 0644;
};
bool WriteTar(const std::filesystem::path& out, const std::vector<RawEntry>& entries,
              std::string* error = nullptr);

// Packs every regular file and folder below `source` (links and devices refused) with a
// signed manifest naming `version`.
bool BuildPackage(const std::filesystem::path& source, int version, std::string_view privatePem,
                  const std::filesystem::path& out, std::string* error = nullptr);

struct PackageCheck {
    bool ok = false;
    std::string error;
    // The failure was in writing the files (a full disk, say), not in the package.
    bool writeFailed = false;
    Manifest manifest;
    std::string manifestText;
};
// Reads the whole package without writing anything: signature, then every entry's kind, path,
// size and hash against the manifest, and no manifest file missing.
PackageCheck VerifyPackage(const std::filesystem::path& package, std::string_view publicPem);
// The same checks again while writing the files into `dest` (a new, empty folder). On any
// failure `dest` may hold part of the files: the caller removes it.
PackageCheck ExtractPackage(const std::filesystem::path& package, std::string_view publicPem,
                            const std::filesystem::path& dest);

std::optional<std::string> ReadSmallFile(const std::filesystem::path& file,
                                         std::size_t limit = 1 << 20);

} // namespace ondra
