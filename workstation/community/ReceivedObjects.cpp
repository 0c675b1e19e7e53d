/*
 * Takes apart club objects received as raw bytes and passes each to the matching callback in
 * Services: text, link, or an envelope holding data of several kinds. OnClubObject chooses by
 * type; envelopes are parsed by ReadEnvelopeObject, shown in a confirmation table and then handed
 * on by OnEnvelope. Files go through SaveAndOpen to SaveAndOpenReceived, which writes before
 * deciding whether to open. Callbacks are tested before use, so an unset one skips its step. Bytes
 * are read as code page 1256, and names pass through SafeFileName before they become paths.
 */
#include "workstation/community/ReceivedObjects.h"

#include <QXmlStreamReader>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Text.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

namespace {

std::string Escaped(std::string text) {
    HtmlEscape(text);
    return text;
}

// The first ZorvanObj element's fields; a text that does not parse leaves them empty.
void ReadEnvelopeXml(const std::string& xml, EnvelopeObject& out) {
    QXmlStreamReader r(QString::fromStdString(xml));
    // A parse error also makes atEnd true, so broken XML ends this loop.
    while (!r.atEnd() && !(r.isStartElement() && r.name() == QLatin1String("ZorvanObj")))
        r.readNext();
    if (r.atEnd() || r.hasError())
        return;
    bool title = false, ext = false, sender = false, state = false;
    // Both branches read to the element's end tag; otherwise the sibling loop below would descend
    // into its children.
    auto take = [&](bool& seen, std::string& field) {
        if (seen) {
            r.skipCurrentElement();
            return;
        }
        seen = true;
        field = r.readElementText(QXmlStreamReader::IncludeChildElements).toStdString();
    };
    // Its direct children; the first of each name counts.
    while (r.readNextStartElement()) {
        const QStringView name = r.name();
        if (name == QLatin1String("Title"))
            take(title, out.title);
        else if (name == QLatin1String("Ext"))
            take(ext, out.ext);
        else if (name == QLatin1String("SenderID"))
            take(sender, out.senderId);
        else if (name == QLatin1String("UserState"))
            take(state, out.userState);
        else {
            // Presence alone sets the flag; the element's content is skipped unread.
            out.isFile = out.isFile || name == QLatin1String("IsFile");
            r.skipCurrentElement();
        }
    }
}

} // namespace

std::optional<EnvelopeObject> ReadEnvelopeObject(const Bytes& bytes) {
    if (bytes.size() < 4)
        return std::nullopt;
    // Bytes 05 01 00 00 give 5 + 256 = 261; going through unsigned keeps the top byte's shift out
    // of the sign bit.
    const std::int32_t n =
        std::int32_t(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                     std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
    // The sign is tested before the cast, which would turn a negative n into a huge size. The size
    // check above keeps the subtraction from wrapping.
    if (n < 0 || std::size_t(n) > bytes.size() - 4)
        return std::nullopt;
    EnvelopeObject out;
    if (n > 0) {
        const std::string xml(reinterpret_cast<const char*>(bytes.data()) + 4, std::size_t(n));
        ReadEnvelopeXml(platform::FromCp1256(xml.substr(0, xml.find('\0'))), out);
    }
    // With 10 bytes and n = 4, the last 2 become data. Data may be empty, which OnEnvelope takes
    // as a user state message.
    out.data.assign(bytes.begin() + 4 + n, bytes.end());
    return out;
}

std::string TextUpToZero(const Bytes& bytes) {
    std::string text(bytes.begin(), bytes.end());
    return platform::FromCp1256(text.substr(0, text.find('\0')));
}

std::string SafeFileName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 letters, are not taken for control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            continue;
        out += c;
    }
    // Tested after the filtering, since removal can produce these names: "/.:." becomes "..".
    return out == "." || out == ".." ? std::string() : out;
}

std::string ReceivedDocumentPath(const std::string& name) {
    const std::string file = SafeFileName(name);
    return file.empty() ? std::string() : "c:\\Qeb\\Temp\\" + file;
}

bool WritePrivateFile(const std::filesystem::path& file, const Bytes& bytes) {
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // The mode given to open counts only for a file it creates; this narrows one that already
    // existed, before any data is written.
    bool ok = ::fchmod(fd, 0600) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // A write may take only part of the bytes, so each pass resumes at done. An interrupted
        // call is retried; a result of zero or another error ends the loop as a failure.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? std::size_t(n) : 0;
    }
    // close comes first in the expression so that it runs even after a failed write, and its own
    // error counts as failure too.
    return ::close(fd) == 0 && ok;
}

bool SaveAndOpenReceived(const std::filesystem::path& file, const Bytes& bytes,
                         const std::function<void(const std::filesystem::path&)>& open,
                         const std::function<void(const std::filesystem::path&)>& kept) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The file must be on disk first, because IsRunnableFile reads it back from there.
    if (!WritePrivateFile(file, bytes))
        return false;
    // Another user's program, script or launcher is never started.
    if (IsRunnableFile(file)) {
        if (kept)
            kept(file);
    } else if (open) {
        open(file);
    }
    // Also true for a file that was kept unopened: the result tells only whether it was written.
    return true;
}

void ReceivedObjects::OnClubObject(int typeId, int tag, const std::string& objectName,
                                   const std::string& title, const Bytes& bytes) {
    switch (typeId) {
    case kTextMessage:
        if (m_sv.showText)
            m_sv.showText(TextUpToZero(bytes), title);
        break;
    case kLink:
        if (m_sv.openLink)
            m_sv.openLink(TextUpToZero(bytes));
        break;
    case kEnvelope: {
        const auto object = ReadEnvelopeObject(bytes);
        if (!object)
            return; // lengths that do not fit: dropped, and not kept
        OnEnvelope(*object);
        break;
    }
    default:
        break;
    }
    // Unknown types get here too, and so does an envelope the user declined; only an empty name or
    // another tag prevents keeping.
    if (tag == 1 && !objectName.empty() && m_sv.keep)
        m_sv.keep(objectName, bytes);
}

void ReceivedObjects::OnEnvelope(const EnvelopeObject& o) {
    if (o.data.empty()) {
        if (o.userState.empty() || !m_sv.showTable)
            return;
        std::vector<std::string> lines;
        // "A|1*B" gives the lines "A|1" and "B". Each part is split at its first bar and the
        // halves escaped separately, so the bar that divides name from value stays ours.
        for (const std::string& part : platform::SplitKeepingEmpty(o.userState, '*')) {
            const std::size_t bar = part.find('|');
            lines.push_back(bar == std::string::npos ? Escaped(part)
                                                     : Escaped(part.substr(0, bar)) + "|" +
                                                           Escaped(part.substr(bar + 1)));
        }
        m_sv.showTable(lines, "User State..", false);
        return;
    }
    const std::vector<std::string> lines = {"Sender ID|" + Escaped(o.senderId),
                                            "Object Title|" + Escaped(o.title),
                                            "Object Type|" + Escaped(o.ext)};
    // Without a table callback nothing can be accepted, so files, workspaces and stored documents
    // are then dropped.
    const bool accepted =
        m_sv.showTable && m_sv.showTable(lines, "Please confirm acceptance..", true);
    if (o.ext == "Text Message") {
        if (m_sv.showText)
            m_sv.showText(TextUpToZero(o.data), o.title);
    } else if (o.ext == "Link") {
        if (m_sv.openLink)
            m_sv.openLink(TextUpToZero(o.data));
    } else if (!accepted) {
        return;
    } else if (o.isFile && platform::EqualsAsciiNoCase(o.ext, "sto")) {
        if (m_sv.loadWorkspace)
            m_sv.loadWorkspace(o.data);
    } else if (o.isFile) {
        SaveAndOpen(o);
    } else if (m_sv.openStored) {
        const std::string name = "Club.Test" + SafeFileName(o.ext);
        std::string path = ReceivedDocumentPath(o.title);
        // A title with nothing usable falls back to the store name, which is never empty because
        // of its fixed prefix.
        if (path.empty())
            path = ReceivedDocumentPath(name);
        m_sv.openStored(name, o.data, o.title, path);
    }
}

void ReceivedObjects::SaveAndOpen(const EnvelopeObject& o) {
    const std::string base = SafeFileName(o.title), ext = SafeFileName(o.ext);
    auto fail = [&](const std::string& text) {
        if (m_sv.error)
            m_sv.error(text);
    };
    // An empty folder would leave a relative path, resolved against the current directory.
    if (base.empty() || m_sv.tempFolder.empty()) {
        fail("The object sent has no usable name.");
        return;
    }
    // Title "report" with extension "pdf" becomes "report.pdf"; without an extension no dot is
    // added.
    const std::filesystem::path file = m_sv.tempFolder / (ext.empty() ? base : base + "." + ext);
    if (!SaveAndOpenReceived(file, o.data, m_sv.openFile, m_sv.keptUnopened))
        fail("Cannot write " + file.string() + ".");
}

} // namespace olbem
