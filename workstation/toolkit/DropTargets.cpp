/*
 * Carries drags to the window they hover over, as messages whose answer becomes the drop effect.
 * DropText and DropValue32 take the bytes of a named format apart, and the target classes build on
 * them or on the two resolvers, which turn an encoded live-object id back into a view or document.
 * Drag-over and drop share one message number in the sending targets, and wParam tells the
 * question from the delivery. Texts are passed as pointers to locals, so a receiver that keeps one
 * must copy it before it returns.
 */
#include "workstation/toolkit/DropTargets.h"

#include <algorithm>

#include "platform/gui/Clipboard.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"

namespace olbem {

using namespace platform::gui;

namespace {
constexpr const char* kSymbols = "CnumCucode";
constexpr const char* kHolding = "_VeskStock";
constexpr const char* kDelSymbols = "_DelSymbols";
constexpr const char* kMainDoc = "_MainDoc";

std::optional<std::string> Raw(const DataObject& data, const char* format) {
    return data.GetData(RegisterClipboardFormat(format));
}

std::string Replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}
} // namespace

// A format that is present but empty gives an empty string, not nothing. The drop handlers rely on
// the difference: they accept such a drop but send no message.
std::optional<std::string> DropText(const DataObject& data, const char* format) {
    std::optional<std::string> bytes = Raw(data, format);
    if (!bytes)
        return std::nullopt;
    const std::size_t nul = bytes->find('\0');
    return nul == std::string::npos ? *bytes : bytes->substr(0, nul);
}

std::optional<std::uint32_t> DropValue32(const DataObject& data, const char* format) {
    std::optional<std::string> bytes = Raw(data, format);
    if (!bytes || bytes->size() < 4)
        return std::nullopt;
    std::uint32_t v = 0;
    // Assembles the value low byte first whatever the host's byte order: bytes 01 02 00 00 give
    // 0x0201, or 513. The cast to uint8_t keeps a char above 0x7F from spreading its sign into the
    // higher bits.
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t((*bytes)[std::size_t(i)])) << (8 * i);
    return v;
}

std::string DelSymbolsPayload(const Window& source) {
    return LiveObjects::EncodeWindow(source);
}

std::string MainDocPayload(const Document& document) {
    return LiveObjects::Encode(document.GetLiveId());
}

View* ResolveDelSymbols(const DataObject& data) {
    // The id names an object of this process, so a foreign drag is turned away before its bytes
    // are read.
    if (!data.IsFromThisProcess())
        return nullptr;
    std::optional<std::string> bytes = Raw(data, kDelSymbols);
    // The cast also gives null for a live window that is not a View.
    return bytes ? dynamic_cast<View*>(LiveObjects::DecodeWindow(*bytes)) : nullptr;
}

Document* ResolveMainDoc(const DataObject& data) {
    if (!data.IsFromThisProcess())
        return nullptr;
    std::optional<std::string> bytes = Raw(data, kMainDoc);
    if (!bytes)
        return nullptr;
    std::optional<LiveId> id = LiveObjects::Decode(*bytes);
    return id ? LiveObjects::Find<Document>(*id) : nullptr;
}

// ---- GOleDropTarget ----

bool GOleDropTarget::SetFormat(const std::string& format, int message) {
    m_format = format;
    m_message = message;
    return true;
}

int GOleDropTarget::OnDragOver(Window* window, const DataObject& data, std::uint32_t, QPoint) {
    if (m_format.empty() || m_message == 0 || !window ||
        !DropValue32(data, m_format.c_str()).has_value())
        return DROPEFFECT_NONE;
    // The owner's answer is used directly as the effect. The dragged value is not passed here,
    // only on the drop.
    return int(window->SendMessage(std::uint32_t(m_message), 0, 0));
}

bool GOleDropTarget::OnDrop(Window* window, const DataObject& data, int, QPoint) {
    if (m_format.empty() || m_message == 0 || !window)
        return false;
    if (std::optional<std::uint32_t> v = DropValue32(data, m_format.c_str()))
        window->SendMessage(std::uint32_t(m_message), 1, LPARAM(*v));
    return false;
}

// ---- TOleDropTarget ----

int TOleDropTarget::OnDragOver(Window* window, const DataObject& data, std::uint32_t, QPoint) {
    // A holding takes precedence over symbols. Here wParam 1 asks and the drop sends 0, the
    // reverse of the other two sending targets.
    if (std::optional<std::string> holding = DropText(data, kHolding))
        return window ? int(window->SendMessage(res::WmSymbolsDropped, 1, LPARAM(&*holding)))
                      : DROPEFFECT_NONE;
    return DropText(data, kSymbols) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

bool TOleDropTarget::OnDrop(Window* window, const DataObject& data, int, QPoint) {
    std::optional<std::string> text = DropText(data, kHolding);
    if (!text)
        text = DropText(data, kSymbols);
    if (!text)
        return false;
    // Applies to whichever text was found: "12@34@" arrives as "12;34;".
    std::string symbols = Replaced(*text, '@', ';');
    if (!symbols.empty() && window)
        window->SendMessage(res::WmSymbolsDropped, 0, LPARAM(&symbols));
    return true;
}

// ---- TDelDropTarget ----

int TDelDropTarget::OnDragOver(Window*, const DataObject& data, std::uint32_t, QPoint) {
    return ResolveDelSymbols(data) ? DROPEFFECT_DELETE : DROPEFFECT_NONE;
}

bool TDelDropTarget::OnDrop(Window*, const DataObject& data, int, QPoint) {
    // Resolved afresh, because the view may have closed since the last drag-over.
    View* source = ResolveDelSymbols(data);
    if (!source)
        return false;
    // Posted, so the deletion runs from the message queue after this drop call has returned.
    source->PostMessage(res::WmDeleteSymbols, 0, 0);
    return true;
}

// ---- XOleDropTarget ----

int XOleDropTarget::OnDragOver(Window* window, const DataObject& data, std::uint32_t, QPoint) {
    if (!window || !DropText(data, kSymbols))
        return DROPEFFECT_NONE;
    // Any non-zero answer counts as yes; its value is not used as the effect.
    return window->SendMessage(res::WmSymbolsDropped2, 0, 0) != 0 ? DROPEFFECT_COPY
                                                                  : DROPEFFECT_NONE;
}

bool XOleDropTarget::OnDrop(Window* window, const DataObject& data, int, QPoint) {
    std::optional<std::string> text = DropText(data, kSymbols);
    if (!text)
        return false;
    std::string symbols = Replaced(*text, '@', ',');
    if (!symbols.empty() && window)
        window->SendMessage(res::WmSymbolsDropped2, 1, LPARAM(&symbols));
    return true;
}

} // namespace olbem
