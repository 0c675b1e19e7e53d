/*
 * Gives clipboard formats numbers by name and moves their payloads in and out of Qt's clipboard
 * and drag data. A number leads to its name in a process-wide table and from there to a MIME type,
 * which both MakeMimeData and ReadMimeData use, so what one writes the other finds. The clipboard
 * functions wrap those two and fail when Qt has no clipboard.
 */
#include "platform/gui/Clipboard.h"

#include <map>
#include <mutex>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::gui {

namespace {
// The two maps mirror each other and change together under the lock; entries are never removed, so
// a number keeps its name while the process lives.
struct Formats {
    std::mutex lock;
    std::map<std::string, std::uint32_t> byName;
    std::map<std::uint32_t, std::string> byNumber;
    std::uint32_t next = 0xC000;
};
Formats& TheFormats() {
    static Formats f;
    return f;
}
} // namespace

std::uint32_t RegisterClipboardFormat(const std::string& name) {
    if (name.empty())
        return 0;
    Formats& f = TheFormats();
    std::lock_guard<std::mutex> guard(f.lock);
    auto it = f.byName.find(name);
    if (it != f.byName.end())
        return it->second;
    // Numbers run from 0xC000 to 0xFFFF, which is 16384 names; after that a new name gets 0, while
    // known names still get their number.
    if (f.next > 0xFFFF)
        return 0;
    std::uint32_t n = f.next++;
    f.byName[name] = n;
    f.byNumber[n] = name;
    return n;
}

std::string GetClipboardFormatName(std::uint32_t format) {
    Formats& f = TheFormats();
    std::lock_guard<std::mutex> guard(f.lock);
    auto it = f.byNumber.find(format);
    return it == f.byNumber.end() ? std::string() : it->second;
}

std::string MimeTypeOf(std::uint32_t format) {
    if (format == CF_TEXT || format == CF_UNICODETEXT)
        return "text/plain";
    std::string name = GetClipboardFormatName(format);
    if (name.empty())
        return {};
    // Names travel percent-encoded, so any name makes a valid MIME subtype.
    return "application/x-qeb-" +
           QString::fromStdString(name).toUtf8().toPercentEncoding().toStdString();
}

QMimeData* MakeMimeData(const std::map<std::uint32_t, std::string>& payloads) {
    auto* data = new QMimeData;
    // The map is walked in rising order, so with both CF_TEXT (1) and CF_UNICODETEXT (13) the
    // payload of 13 sets the text last and wins.
    for (const auto& [format, bytes] : payloads) {
        std::string mime = MimeTypeOf(format);
        if (mime.empty())
            continue;
        if (mime == "text/plain")
            data->setText(QString::fromStdString(bytes));
        else
            data->setData(QString::fromStdString(mime),
                          QByteArray(bytes.data(), qsizetype(bytes.size())));
    }
    return data;
}

std::optional<std::string> ReadMimeData(const QMimeData* data, std::uint32_t format) {
    std::string mime = MimeTypeOf(format);
    if (!data || mime.empty())
        return std::nullopt;
    if (mime == "text/plain") {
        if (!data->hasText())
            return std::nullopt;
        return data->text().toStdString();
    }
    QString type = QString::fromStdString(mime);
    if (!data->hasFormat(type))
        return std::nullopt;
    // Copied by size, so zero bytes survive; a format present with no bytes gives an empty string,
    // not nullopt.
    QByteArray bytes = data->data(type);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

bool SetClipboardData(const std::map<std::uint32_t, std::string>& payloads) {
    QClipboard* clip = QGuiApplication::clipboard();
    if (!clip)
        return false;
    // Qt's clipboard takes ownership of the new object, so it is not deleted here.
    clip->setMimeData(MakeMimeData(payloads));
    return true;
}

bool SetClipboardData(std::uint32_t format, const std::string& bytes) {
    return SetClipboardData({{format, bytes}});
}

std::optional<std::string> GetClipboardData(std::uint32_t format) {
    QClipboard* clip = QGuiApplication::clipboard();
    return clip ? ReadMimeData(clip->mimeData(), format) : std::nullopt;
}

bool IsClipboardFormatAvailable(std::uint32_t format) {
    return GetClipboardData(format).has_value();
}

} // namespace platform::gui
