#include "workstation/community/RunnableFiles.h"

#include <archive.h>
#include <archive_entry.h>

#include <QByteArray>
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/core/Text.h"

namespace olbem {

namespace {

// Archives inside archives are looked into this deep; deeper ones count as running.
constexpr int kMaxDepth = 3;
// What one look may read: entries, bytes of one entry, bytes in all.
constexpr int kMaxEntries = 4096;
constexpr std::size_t kMaxEntryBytes = 16u << 20, kMaxTotalBytes = 64u << 20;

// Types that run, or open in something that runs their code.
constexpr const char* kRunnableTypes[] = {
    "application/x-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/vnd.microsoft.portable-executable",
    "application/x-msi",
    "application/x-ms-shortcut",
    "application/x-java-archive",
    "application/java-archive",
    "application/x-java-jnlp-file",
    "application/javascript",
    "application/ecmascript",
    "text/javascript",
    "text/vbscript",
    "application/x-perl",
    "text/x-python",
    "application/x-php",
    "application/x-ruby",
    "application/x-bat",
    "application/x-powershell",
    "application/x-deb",
    "application/vnd.debian.binary-package",
    "application/x-rpm",
    "application/vnd.flatpak",
    "application/vnd.flatpak.ref",
    "application/vnd.snap",
    "application/x-appimage",
    "application/hta",
};

// The same kinds by extension, for type databases that do not know them all.
constexpr std::string_view kRunnableExtensions[] = {
    "exe", "com",     "bat",      "cmd",  "msi", "msp",  "scr",        "pif", "cpl", "vbs",
    "vbe", "js",      "jse",      "wsf",  "wsh", "ps1",  "psm1",       "hta", "lnk", "reg",
    "jar", "jnlp",    "sh",       "bash", "csh", "ksh",  "zsh",        "py",  "pl",  "rb",
    "php", "desktop", "appimage", "deb",  "rpm", "snap", "flatpakref", "apk", "run"};

// Pages, which the desktop's browser opens with their scripts.
constexpr const char* kPageTypes[] = {"text/html", "application/xhtml+xml", "image/svg+xml"};
constexpr std::string_view kPageExtensions[] = {"htm",   "html", "xhtml", "xht",
                                                "shtml", "svg",  "mht",   "mhtml"};

// Archives by type: one that cannot be read through is not vouched for.
constexpr const char* kArchiveTypes[] = {
    "application/zip",
    "application/x-tar",
    "application/gzip",
    "application/x-7z-compressed",
    "application/vnd.rar",
    "application/x-rar",
    "application/x-xz",
    "application/x-bzip",
    "application/x-bzip2",
    "application/zstd",
    "application/vnd.ms-cab-compressed",
    "application/x-cpio",
    "application/x-iso9660-image",
    "application/x-archive",
    "application/x-lzma",
};

bool InheritsAny(const QMimeType& type, const char* const* first, const char* const* last) {
    return std::any_of(first, last,
                       [&](const char* name) { return type.inherits(QLatin1String(name)); });
}

std::string ExtensionOf(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return platform::AsciiLower(name.substr(dot + 1));
}

template <std::size_t N> bool Listed(const std::string_view (&list)[N], const std::string& ext) {
    return std::find(std::begin(list), std::end(list), ext) != std::end(list);
}

// Whether the name or the bytes make one of the types; the bytes may be only the head.
template <std::size_t N>
bool IsOfTypes(const std::string& name, std::string_view head, const char* const (&types)[N]) {
    const QMimeDatabase db;
    const QByteArray data(head.data(), qsizetype(head.size()));
    const QString file = QString::fromStdString(name);
    if (InheritsAny(db.mimeTypeForData(data), std::begin(types), std::end(types)) ||
        InheritsAny(db.mimeTypeForFileNameAndData(file, data), std::begin(types), std::end(types)))
        return true;
    for (const QMimeType& t : db.mimeTypesForFileName(file))
        if (InheritsAny(t, std::begin(types), std::end(types)))
            return true;
    return false;
}

// Script or content loaded from elsewhere anywhere in a page: a script element, a script
// address, an event attribute ("on...="), a frame, an embedded object or a timed redirect.
bool HasActiveContent(std::string_view page) {
    const std::string text = platform::AsciiLower(std::string(page));
    for (const char* mark : {"<script", "javascript:", "vbscript:", "<iframe", "<frame", "<object",
                             "<embed", "<applet", "http-equiv", "<handler"})
        if (text.find(mark) != std::string::npos)
            return true;
    auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
    for (std::size_t at = text.find("on"); at != std::string::npos; at = text.find("on", at + 1)) {
        const char before = at == 0 ? ' ' : text[at - 1];
        if (!(platform::IsBlank(before) || before == '/' || before == '"' || before == '\''))
            continue;
        std::size_t k = at + 2;
        if (k >= text.size() || !letter(text[k]))
            continue;
        while (k < text.size() && letter(text[k]))
            ++k;
        while (k < text.size() && platform::IsBlank(text[k]))
            ++k;
        if (k < text.size() && text[k] == '=')
            return true;
    }
    return false;
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_read_free(a); }
};

struct Budget {
    int entries = 0;
    std::size_t bytes = 0;
};

bool IsRunnable(const std::string& name, std::string_view bytes, int depth, Budget& budget);

// An archive's entries, each looked at as a file of its own; nothing when the bytes are no
// archive (nor a compressed file), true when an entry runs or cannot be looked into.
std::optional<bool> ArchiveRuns(const std::string& name, std::string_view bytes, int depth,
                                Budget& budget) {
    std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
    if (!a)
        return true;
    archive_read_support_filter_all(a.get());
    archive_read_support_format_all(a.get());
    archive_read_support_format_raw(a.get()); // a compressed single file
    const auto unreadable = [&]() -> std::optional<bool> {
        if (IsOfTypes(name, bytes, kArchiveTypes))
            return true;
        return std::nullopt;
    };
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return unreadable();
    archive_entry* entry = nullptr;
    int r = archive_read_next_header(a.get(), &entry);
    if (r != ARCHIVE_OK && r != ARCHIVE_WARN)
        return unreadable();
    // Raw without a compression is the bytes themselves, read as a file already.
    const bool raw = archive_format(a.get()) == ARCHIVE_FORMAT_RAW;
    if (raw && archive_filter_count(a.get()) <= 1)
        return unreadable();
    if (depth >= kMaxDepth)
        return true;
    for (; r == ARCHIVE_OK || r == ARCHIVE_WARN; r = archive_read_next_header(a.get(), &entry)) {
        if (++budget.entries > kMaxEntries)
            return true;
        if (archive_entry_filetype(entry) != AE_IFREG)
            continue;
        if (archive_entry_perm(entry) & 0111)
            return true; // marked to run
        if (archive_entry_is_encrypted(entry))
            return true;
        std::string entryName;
        if (raw) {
            const std::size_t dot = name.rfind('.');
            entryName = dot == std::string::npos ? name : name.substr(0, dot);
        } else if (const char* p = archive_entry_pathname(entry)) {
            entryName = p;
        }
        std::string data;
        char block[64 * 1024];
        for (la_ssize_t n; (n = archive_read_data(a.get(), block, sizeof block)) != 0;) {
            if (n < 0 || data.size() + std::size_t(n) > kMaxEntryBytes ||
                budget.bytes + std::size_t(n) > kMaxTotalBytes)
                return true;
            data.append(block, std::size_t(n));
            budget.bytes += std::size_t(n);
        }
        if (IsRunnable(entryName, data, depth + 1, budget))
            return true;
    }
    return r != ARCHIVE_EOF; // cut short: what follows was not seen
}

bool IsRunnable(const std::string& name, std::string_view bytes, int depth, Budget& budget) {
    const std::string ext = ExtensionOf(name);
    if (Listed(kRunnableExtensions, ext) || IsOfTypes(name, bytes, kRunnableTypes))
        return true;
    if ((Listed(kPageExtensions, ext) || IsOfTypes(name, bytes, kPageTypes)) &&
        HasActiveContent(bytes))
        return true;
    return ArchiveRuns(name, bytes, depth, budget).value_or(false);
}

} // namespace

bool IsRunnableContent(const std::string& name, std::string_view bytes) {
    Budget budget;
    return IsRunnable(name, bytes, 0, budget);
}

bool IsRunnableFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxTotalBytes)
        return true; // not read whole: not vouched for
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return true;
    return IsRunnableContent(file.filename().string(), bytes);
}

} // namespace olbem
