/*
 * Writes and reads a signed tar package whose first entry is a text manifest with the hash, mode,
 * size and path of each file, and whose second is the Ed25519 signature of that text. Building
 * hashes a source tree into the manifest, signs it and writes the tar. Reading checks the
 * signature before it parses the manifest, then holds each entry against it while the data streams
 * through the hash. Verifying and extracting share this one path and differ only in whether a
 * destination is given. Extraction writes a file before its hash is known, so after a failure the
 * caller must delete the destination.
 */
#include "installer/core/Package.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace ondra {
namespace {

// Bounds the memory used for a manifest that is read before its signature can be checked.
constexpr std::size_t kManifestLimit = 16u << 20;
// The fixed length of an Ed25519 signature in bytes.
constexpr std::size_t kSignatureSize = 64;

// Returns false in every case, so that a caller can report and leave in one statement.
bool Fail(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
    return false;
}

// Capitals are refused because hashes are compared as text and FinishHex writes small letters.
bool IsHex64(std::string_view s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Gives null for text that is no key and for a key of another type, so Sign and Verify only have
// to deal with Ed25519.
Pkey ReadKey(std::string_view pem, bool isPrivate) {
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    if (!bio)
        return nullptr;
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (key && EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return Pkey(key);
}

std::string KeyPem(EVP_PKEY* key, bool isPrivate) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio)
        return {};
    // The null cipher and passphrase mean that the private key is written unencrypted.
    const int ok = isPrivate
                       ? PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr)
                       : PEM_write_bio_PUBKEY(bio, key);
    std::string out;
    if (ok) {
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        // The bytes belong to the BIO, so they are copied out before it is freed.
        out.assign(data, std::size_t(n));
    }
    BIO_free(bio);
    return out;
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};

// Reads the current entry's data in blocks; false on a read error.
template <class Sink> bool ReadData(archive* a, Sink&& sink) {
    // The sink can stop the reading by returning false. The result is then false as for a read
    // error, so a caller that must tell the two apart keeps its own note, as ReadPackage does with
    // writeError.
    char buffer[64 * 1024];
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!sink(buffer, std::size_t(n)))
            return false;
    }
}

bool ReadWhole(archive* a, std::string& out, std::size_t limit) {
    return ReadData(a, [&](const char* p, std::size_t n) {
        // Tested before appending, so the text does not grow beyond the limit; exactly the limit
        // is still accepted.
        if (out.size() + n > limit)
            return false;
        out.append(p, n);
        return true;
    });
}

// Goes on after short writes and interrupted calls. On false errno still holds the reason, which
// ReadPackage picks up at once.
bool WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

// Both passes: with `dest` empty nothing is written.
PackageCheck ReadPackage(const fs::path& package, std::string_view publicPem,
                         const fs::path* dest) {
    // The order is fixed: manifest, signature, then the files. Nothing is written to the
    // destination before the signature matched. A failed result may still carry the manifest text
    // read so far, so callers must look at ok first.
    PackageCheck result;
    auto fail = [&](std::string text) {
        result.ok = false;
        result.error = std::move(text);
        return result;
    };
    // A write that failed is this machine's fault, not the package's: the reason says so.
    auto failWrite = [&](const std::string& name, int why) {
        // InstallPackage turns this flag into code 5 instead of the refusal code 3.
        result.writeFailed = true;
        if (why == ENOSPC || why == EDQUOT)
            return fail("the disk is full: cannot write " + name);
        return fail("cannot write " + name + (why ? ": " + std::string(std::strerror(why)) : ""));
    };
    std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
    if (!a)
        return fail("out of memory");
    // Only plain tar is enabled, without any compression filter, so a compressed package is not
    // recognised.
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), package.c_str(), 64 * 1024) != ARCHIVE_OK)
        return fail("cannot open package: " + std::string(archive_error_string(a.get())
                                                              ? archive_error_string(a.get())
                                                              : ""));

    archive_entry* entry = nullptr;
    auto next = [&]() { return archive_read_next_header(a.get(), &entry); };

    // The position is part of the format: with the manifest first, everything after it can be
    // checked in a single pass.
    if (next() != ARCHIVE_OK || archive_entry_pathname(entry) == nullptr ||
        std::string_view(archive_entry_pathname(entry)) != "MANIFEST" ||
        archive_entry_filetype(entry) != AE_IFREG)
        return fail("package does not begin with its manifest");
    if (!ReadWhole(a.get(), result.manifestText, kManifestLimit))
        return fail("manifest unreadable or too large");
    // One byte more than a signature is allowed in, so 65 bytes are read and then refused by
    // Verify for their length; anything longer already fails in ReadWhole.
    std::string signature;
    if (next() != ARCHIVE_OK || archive_entry_pathname(entry) == nullptr ||
        std::string_view(archive_entry_pathname(entry)) != "MANIFEST.sig" ||
        archive_entry_filetype(entry) != AE_IFREG ||
        !ReadWhole(a.get(), signature, kSignatureSize + 1))
        return fail("package has no manifest signature");
    // The signature covers the raw bytes, so the parser below sees only text that was signed.
    if (!Verify(publicPem, result.manifestText, signature))
        return fail("signature does not match");
    std::string why;
    auto manifest = ParseManifest(result.manifestText, &why);
    if (!manifest)
        return fail("bad manifest: " + why);
    result.manifest = std::move(*manifest);

    // The pointers lead into result.manifest.files, which must not be changed or moved while this
    // map is in use.
    std::map<std::string, const ManifestEntry*> expected;
    for (const ManifestEntry& f : result.manifest.files)
        expected[f.path] = &f;
    std::set<std::string> seen;

    for (;;) {
        const int rc = next();
        if (rc == ARCHIVE_EOF)
            break;
        // Warnings of libarchive end the reading too, as anything but ARCHIVE_OK is refused.
        if (rc != ARCHIVE_OK)
            return fail("package damaged: " + std::string(archive_error_string(a.get())
                                                              ? archive_error_string(a.get())
                                                              : ""));
        const char* rawName = archive_entry_pathname(entry);
        std::string name = rawName ? rawName : "";
        const auto type = archive_entry_filetype(entry);
        // Tar writes folder names as "lib/"; the slash would leave an empty last part, which
        // IsSafeRelativePath refuses.
        if (type == AE_IFDIR)
            while (!name.empty() && name.back() == '/')
                name.pop_back();
        if (!IsSafeRelativePath(name))
            return fail("unsafe entry name: " + name);
        // A hard link can carry the type of a regular file, so the type check further down would
        // not stop it.
        if (archive_entry_hardlink(entry) != nullptr || archive_entry_symlink(entry) != nullptr)
            return fail("link entry refused: " + name);
        // Folders are not listed in the manifest, so they are only checked by name and type.
        if (type == AE_IFDIR) {
            if (dest) {
                std::error_code ec;
                fs::create_directories(*dest / name, ec);
                if (ec)
                    return failWrite(name, ec.value());
            }
            continue;
        }
        if (type != AE_IFREG)
            return fail("entry is neither file nor folder: " + name);
        const auto it = expected.find(name);
        if (it == expected.end())
            return fail("entry not in manifest: " + name);
        // Each name counts once and must be expected, which is what lets the sizes of the two sets
        // be compared at the end.
        if (!seen.insert(name).second)
            return fail("entry repeated: " + name);
        const ManifestEntry& want = *it->second;
        // The declared size is checked before any data is read or a file is opened.
        if (!archive_entry_size_is_set(entry) ||
            std::uint64_t(archive_entry_size(entry)) != want.size)
            return fail("size differs from manifest: " + name);

        // Stays -1 when only verifying; hashing and counting then run just the same without a
        // write.
        int fd = -1;
        if (dest) {
            std::error_code ec;
            const fs::path target = *dest / name;
            // The error is not looked at here because the open that follows fails if the folder is
            // missing.
            fs::create_directories(target.parent_path(), ec);
            // The file must be new, and a link under its name is not followed. The mask drops
            // special bits and write access for others: 04777 becomes 0755, and 0644 stays.
            fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        want.mode & 0755);
            if (fd < 0)
                return failWrite(name, errno);
        }
        Sha256 hash;
        std::uint64_t total = 0;
        int writeError = 0;
        // The same bytes go to the hash and to the file. Reading stops once more than the promised
        // size has come.
        const bool readOk = ReadData(a.get(), [&](const char* p, std::size_t n) {
            hash.Update(p, n);
            total += n;
            // Zero stands for no error in writeError, so EIO takes its place if errno should be
            // zero.
            if (fd >= 0 && !writeError && !WriteAll(fd, p, n))
                writeError = errno ? errno : EIO;
            return !writeError && total <= want.size;
        });
        if (fd >= 0) {
            // A full disk may show only here, when the delayed blocks are allocated.
            if (!writeError && ::fsync(fd) != 0)
                writeError = errno;
            // The mode given to open is cut by the umask, where 077 would turn 0755 into 0700;
            // fchmod sets it in full.
            if (!writeError && ::fchmod(fd, want.mode & 0755) != 0)
                writeError = errno;
            // Closed after an error as well, but the first error is the one kept.
            if (::close(fd) != 0 && !writeError)
                writeError = errno;
        }
        // Comes before the check of readOk: a failed write also makes the sink return false, and
        // the package would otherwise be blamed for a full disk.
        if (writeError)
            return failWrite(name, writeError);
        if (!readOk || total != want.size)
            return fail("package damaged at " + name);
        if (hash.FinishHex() != want.sha256)
            return fail("hash differs from manifest: " + name);
    }
    // Every name in seen is also in expected, so equal counts mean that no file is missing. The
    // loop is only needed to name the first one that is.
    if (seen.size() != expected.size())
        for (const auto& [path, _] : expected)
            if (!seen.count(path))
                return fail("file missing from package: " + path);
    result.ok = true;
    return result;
}

} // namespace

// Used for manifest paths, archive entries and the names in a source tree alike, so what can be
// built can also be read.
bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.size() > 4096)
        return false;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing slash is caught: "a/" gives "a", then
    // start is 2, equal to the size, and the empty last part is refused. For "a" start also
    // becomes 2, past the size of 1, and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    // Control characters go because a line break in a name would split a manifest line. Spaces and
    // bytes from 0x80 up are allowed, so UTF-8 names pass.
    return std::none_of(path.begin(), path.end(), [](char c) {
        return c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

// The two header lines must have exactly the form ParseManifest rebuilds for its comparison; a
// change here needs the same change there.
std::string FormatManifest(const Manifest& m) {
    std::string out = "ondra-manifest " + std::to_string(m.format) + "\nversion " +
                      std::to_string(m.version) + "\n";
    for (const ManifestEntry& f : m.files) {
        char mode[16];
        // Octal with at least four digits, for instance "0644".
        std::snprintf(mode, sizeof mode, "%04o", f.mode & 07777);
        out += f.sha256 + ' ' + mode + ' ' + std::to_string(f.size) + ' ' + f.path + '\n';
    }
    return out;
}

// Accepts one spelling of the header only and refuses the whole text at the first bad line. The
// error names the line where a file entry is at fault.
std::optional<Manifest> ParseManifest(std::string_view text, std::string* error) {
    Manifest m;
    std::set<std::string> paths;
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        // Every line, the last included, must end with a line break, so a text cut off inside a
        // line is noticed.
        if (end == std::string_view::npos) {
            Fail(error, "last line has no end");
            return std::nullopt;
        }
        const std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        const std::string where = "line " + std::to_string(lineNo);
        if (lineNo == 1) {
            // sscanf would also take "ondra-manifest 01" or trailing text; rebuilding the line
            // from the number and comparing refuses both.
            if (std::sscanf(line.c_str(), "ondra-manifest %d", &m.format) != 1 || m.format != 1 ||
                line != "ondra-manifest " + std::to_string(m.format)) {
                Fail(error, "unknown manifest format");
                return std::nullopt;
            }
            continue;
        }
        if (lineNo == 2) {
            // The same comparison as above: "version 012" reads as 12 but is refused. Zero and
            // negative versions are refused too.
            if (std::sscanf(line.c_str(), "version %d", &m.version) != 1 || m.version <= 0 ||
                line != "version " + std::to_string(m.version)) {
                Fail(error, "bad version line");
                return std::nullopt;
            }
            continue;
        }
        ManifestEntry f;
        // Only the first three spaces separate fields, so the path may hold spaces itself: after
        // hash, mode and size, "share/my file" stays whole. A missing space is passed on as npos
        // to the check below.
        const std::size_t a = line.find(' ');
        const std::size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        const std::size_t c = b == std::string::npos ? b : line.find(' ', b + 1);
        if (c == std::string::npos) {
            Fail(error, where + ": too few fields");
            return std::nullopt;
        }
        f.sha256 = line.substr(0, a);
        const std::string mode = line.substr(a + 1, b - a - 1);
        const std::string size = line.substr(b + 1, c - b - 1);
        f.path = line.substr(c + 1);
        char* stop = nullptr;
        const unsigned long modeValue = std::strtoul(mode.c_str(), &stop, 8);
        // stop must have reached the end: "0648" halts at the 8, which is no octal digit, and is
        // refused.
        const bool modeOk = !mode.empty() && *stop == '\0' && modeValue <= 07777;
        const unsigned long long sizeValue = std::strtoull(size.c_str(), &stop, 10);
        // The digits are checked separately because strtoull also takes a sign and leading blanks,
        // and "-1" would wrap to a huge size.
        const bool sizeOk =
            !size.empty() && *stop == '\0' &&
            std::all_of(size.begin(), size.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!IsHex64(f.sha256) || !modeOk || !sizeOk) {
            Fail(error, where + ": bad hash, mode or size");
            return std::nullopt;
        }
        // These two names are the package's own entries and cannot be files of the version as
        // well.
        if (!IsSafeRelativePath(f.path) || f.path == "MANIFEST" || f.path == "MANIFEST.sig") {
            Fail(error, where + ": unsafe path " + f.path);
            return std::nullopt;
        }
        if (!paths.insert(f.path).second) {
            Fail(error, where + ": path repeated");
            return std::nullopt;
        }
        f.mode = unsigned(modeValue);
        f.size = sizeValue;
        m.files.push_back(std::move(f));
    }
    // Two header lines are enough: a manifest without files is valid and gives an empty list.
    if (lineNo < 2) {
        Fail(error, "manifest too short");
        return std::nullopt;
    }
    return m;
}

// The context is made here, freed by the destructor and cast back to its OpenSSL type at each use.
Sha256::Sha256() : m_ctx(EVP_MD_CTX_new()) {
    EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(m_ctx), EVP_sha256(), nullptr);
}

Sha256::~Sha256() {
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(m_ctx));
}

// May be called for each block in turn; the digest is the same as for all the bytes at once, which
// lets ReadPackage hash while it writes.
void Sha256::Update(const void* data, std::size_t size) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(m_ctx), data, size);
}

// Ends the calculation, so it is called once and after the last Update.
std::string Sha256::FinishHex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(m_ctx), digest, &n);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < n; ++i) {
        // The high four bits come first: 0xa3 gives "a3". The 32 bytes of SHA-256 make the 64
        // characters IsHex64 asks for.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string Sha256Hex(std::string_view bytes) {
    Sha256 h;
    h.Update(bytes.data(), bytes.size());
    return h.FinishHex();
}

std::optional<KeyPair> GenerateKeyPair() {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!ctx)
        return std::nullopt;
    const bool ok = EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &key) == 1;
    EVP_PKEY_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    // Takes the key over before the PEM texts are made, so it is freed on each way out below.
    Pkey owned(key);
    KeyPair pair{KeyPem(key, true), KeyPem(key, false)};
    if (pair.privatePem.empty() || pair.publicPem.empty())
        return std::nullopt;
    return pair;
}

// Gives nothing when the text is not an Ed25519 private key or OpenSSL fails; the result is the
// raw 64 bytes, not text.
std::optional<std::string> Sign(std::string_view privatePem, std::string_view message) {
    Pkey key = ReadKey(privatePem, true);
    if (!key)
        return std::nullopt;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string sig(kSignatureSize, '\0');
    // Goes in as the room available and comes back as the length written.
    std::size_t n = sig.size();
    const bool ok =
        ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok || n != kSignatureSize)
        return std::nullopt;
    return sig;
}

// False covers a wrong length, an unusable public key and a signature that does not match, without
// telling them apart.
bool Verify(std::string_view publicPem, std::string_view message, std::string_view signature) {
    if (signature.size() != kSignatureSize)
        return false;
    Pkey key = ReadKey(publicPem, false);
    if (!key)
        return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok =
        ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                         message.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}

// Writes the entries in the order given, so the caller is responsible for putting the manifest and
// its signature first. After a failure the incomplete file is deleted.
bool WriteTar(const fs::path& out, const std::vector<RawEntry>& entries, std::string* error) {
    archive* a = archive_write_new();
    if (!a)
        return Fail(error, "out of memory");
    // Plain tar headers are used where they suffice, with pax records added only for what they
    // cannot hold, such as very long names.
    archive_write_set_format_pax_restricted(a);
    if (archive_write_open_filename(a, out.c_str()) != ARCHIVE_OK) {
        std::string why = archive_error_string(a) ? archive_error_string(a) : "";
        archive_write_free(a);
        return Fail(error, "cannot create " + out.string() + ": " + why);
    }
    bool ok = true;
    for (const RawEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.c_str());
        archive_entry_set_perm(entry, e.mode);
        // A fixed time keeps the moment of building out of the archive.
        archive_entry_set_mtime(entry, 0, 0);
        switch (e.type) {
        case RawEntry::Type::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, la_int64_t(e.data.size()));
            break;
        case RawEntry::Type::Directory:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        // BuildPackage makes files and folders only; this type and the two after it yield entries
        // that ReadPackage refuses.
        case RawEntry::Type::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.target.c_str());
            break;
        case RawEntry::Type::CharDevice:
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdev(entry, makedev(1, 3));
            break;
        case RawEntry::Type::Hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, e.target.c_str());
            break;
        }
        if (archive_write_header(a, entry) != ARCHIVE_OK)
            ok = false;
        // A short write counts as a failure. Empty files consist of their header alone.
        if (ok && e.type == RawEntry::Type::File && !e.data.empty() &&
            archive_write_data(a, e.data.data(), e.data.size()) != la_ssize_t(e.data.size()))
            ok = false;
        archive_entry_free(entry);
        if (!ok)
            break;
    }
    // Closing writes out the buffered rest and the end of the archive, so a full disk may show
    // only here.
    if (archive_write_close(a) != ARCHIVE_OK)
        ok = false;
    archive_write_free(a);
    if (!ok) {
        std::error_code ec;
        fs::remove(out, ec);
        return Fail(error, "cannot write " + out.string());
    }
    return true;
}

// Gives nothing when the file cannot be opened or is larger than the limit, while an empty file
// gives an empty text.
std::optional<std::string> ReadSmallFile(const fs::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string data;
    char buffer[8192];
    // The last block is usually short, which makes read fail although bytes arrived; gcount
    // catches it. A file of 10000 bytes comes as 8192 and then 1808.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        data.append(buffer, std::size_t(in.gcount()));
        if (data.size() > limit)
            return std::nullopt;
    }
    return data;
}

// Holds the contents of all files in memory until the tar is written, because the signed manifest
// has to come before them.
bool BuildPackage(const fs::path& source, int version, std::string_view privatePem,
                  const fs::path& out, std::string* error) {
    Manifest manifest;
    manifest.version = version;
    std::vector<RawEntry> body;
    std::error_code ec;
    std::vector<fs::path> paths;
    for (auto it = fs::recursive_directory_iterator(source, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        paths.push_back(it->path());
    if (ec)
        return Fail(error, "cannot read " + source.string());
    // The file system gives no fixed order; sorting makes the manifest repeatable and puts each
    // folder before its contents.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) {
        const std::string rel = p.lexically_relative(source).generic_string();
        // Links are not followed, so one in the source tree ends the build below as neither file
        // nor folder.
        const fs::file_status st = fs::symlink_status(p, ec);
        if (!IsSafeRelativePath(rel))
            return Fail(error, "unsafe name " + rel);
        if (fs::is_directory(st)) {
            body.push_back({rel, RawEntry::Type::Directory, {}, {}, 0755});
            continue;
        }
        if (!fs::is_regular_file(st))
            return Fail(error, "neither file nor folder: " + rel);
        // The limit is 2 GiB for a single file.
        auto data = ReadSmallFile(p, std::size_t(1) << 31);
        if (!data)
            return Fail(error, "cannot read " + rel);
        // The same mask as in extraction, so the signed mode is the one that will be set: 0664
        // becomes 0644.
        const unsigned mode = unsigned(st.permissions()) & 0755;
        // Hash and size are taken before the next line moves the data away.
        manifest.files.push_back({Sha256Hex(*data), mode, data->size(), rel});
        body.push_back({rel, RawEntry::Type::File, std::move(*data), {}, mode});
    }
    const std::string text = FormatManifest(manifest);
    // Signed and packed from the same text, byte for byte; formatting it anew after signing could
    // break the match.
    auto signature = Sign(privatePem, text);
    if (!signature)
        return Fail(error, "the signing key is not an Ed25519 private key");
    std::vector<RawEntry> entries;
    entries.push_back({"MANIFEST", RawEntry::Type::File, text, {}, 0644});
    entries.push_back({"MANIFEST.sig", RawEntry::Type::File, *signature, {}, 0644});
    for (RawEntry& e : body)
        entries.push_back(std::move(e));
    return WriteTar(out, entries, error);
}

PackageCheck VerifyPackage(const fs::path& package, std::string_view publicPem) {
    return ReadPackage(package, publicPem, nullptr);
}

PackageCheck ExtractPackage(const fs::path& package, std::string_view publicPem,
                            const fs::path& dest) {
    // Does not build on an earlier VerifyPackage: the signature and every hash are checked again
    // on the bytes being written.
    return ReadPackage(package, publicPem, &dest);
}

} // namespace ondra
