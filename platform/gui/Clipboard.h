#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class QMimeData;

// Clipboard and drag formats registered by name: the same name gives the same number in
// the process (0xC000 and up), and travels as the MIME type "application/x-qeb-<name>".
// Payloads are bytes; a payload that names a live object carries its id, never a pointer.
namespace platform::gui {

constexpr std::uint32_t CF_TEXT = 1; // plain text, as UTF-8 "text/plain"
constexpr std::uint32_t CF_UNICODETEXT = 13;

// 0 for an empty name.
std::uint32_t RegisterClipboardFormat(const std::string& name);
// The registered name, or empty for an unknown number (standard formats have none).
std::string GetClipboardFormatName(std::uint32_t format);
std::string MimeTypeOf(std::uint32_t format);

// Puts the payloads on the clipboard at once (replacing what was there).
bool SetClipboardData(const std::map<std::uint32_t, std::string>& payloads);
bool SetClipboardData(std::uint32_t format, const std::string& bytes);
std::optional<std::string> GetClipboardData(std::uint32_t format);
bool IsClipboardFormatAvailable(std::uint32_t format);

// The same payloads for a drag; the caller hands the data to QDrag (which owns it).
QMimeData* MakeMimeData(const std::map<std::uint32_t, std::string>& payloads);
std::optional<std::string> ReadMimeData(const QMimeData* data, std::uint32_t format);

} // namespace platform::gui
