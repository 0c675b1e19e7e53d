/*
 * Sends a named block of bytes in two steps: a request with name and size, then the data once the
 * server answers with a ticket. Start stores the block and sends the request, and OnData reads the
 * answer, sends the block under the ticket and deletes the object. SendData carries both steps,
 * over the named link if one is set and otherwise through the upload function. The two-stage
 * variant sends its text lines on the first grant and leaves the next answer to the base class.
 */
#include "workstation/feed/requests/ObjectSend.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Number.h"

namespace olbem {

namespace {

UploadFunction g_upload = nullptr;
std::function<void(const std::string&)> g_messageBox;
constexpr long kMainChunk = 500;

} // namespace

// A request copies this pointer in Start, so a later change affects only requests started
// afterwards.
void SetUploadFunction(UploadFunction upload) {
    g_upload = upload;
}

UploadFunction GetUploadFunction() {
    return g_upload;
}

void SetObjectSendMessageBox(std::function<void(const std::string&)> show) {
    g_messageBox = std::move(show);
}

bool HasObjectSendMessageBox() {
    return bool(g_messageBox);
}

int UploadOverMainLink(std::string_view header, const void* data, long length) {
    ProgLink* hub = GetProgLink();
    if (!hub)
        return 0;
    if (header.empty() || length < 0) {
        std::string text(header);
        if (data)
            text.append(static_cast<const char*>(data),
                        std::strlen(static_cast<const char*>(data)));
        hub->SendChunked("Main", {}, text.c_str(), -1);
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Rounds up: 1200 bytes give (1200 + 499) / 500 = 3 chunks of 500, 500 and 200. Zero bytes
    // give no chunk, just the packet with length and count.
    auto count = static_cast<std::uint32_t>((length + kMainChunk - 1) / kMainChunk);
    unsigned char head[8];
    platform::PutLittle32(head, static_cast<std::uint32_t>(length));
    platform::PutLittle32(head + 4, count);
    hub->SendPacket("Main", header, head, 8);
    for (std::uint32_t k = 0; k < count; ++k) {
        long offset = static_cast<long>(k) * kMainChunk;
        hub->SendPacket("Main", header, bytes + offset, std::min(kMainChunk, length - offset));
    }
    return 0;
}

ObjectSend::ObjectSend() : ObjectSend("ObjectSend?") {}

ObjectSend::ObjectSend(std::string key) {
    SetKey(std::move(key));
}

int ObjectSend::Start(const std::string& objectName, std::vector<unsigned char> data,
                      UploadFunction upload) {
    m_objectName = objectName;
    m_data = std::move(data);
    m_upload = upload ? upload : g_upload;
    std::string line;
    BuildRequest(platform::FormatC("%s|%d", objectName.c_str(), static_cast<int>(m_data.size())),
                 line);
    SendData({}, line.c_str(), static_cast<long>(line.size()));
    return 1;
}

int ObjectSend::StartOnLink(const std::string& objectName, std::vector<unsigned char> data,
                            const std::string& linkName) {
    // Has to be set before Start, which sends the request at once and would otherwise use the
    // upload function.
    m_linkName = linkName;
    return Start(objectName, std::move(data), nullptr);
}

int ObjectSend::SendData(std::string_view header, const void* data, long length) {
    if (!m_linkName.empty())
        ProgLinkStub::SendChunked(m_linkName, header, data, length);
    else if (m_upload)
        m_upload(header, data, length);
    return 1;
}

bool ObjectSend::SplitReply(std::string_view payload, std::string_view& word,
                            std::string_view& rest) {
    std::size_t colon = payload.find(':');
    // Only the first ':' splits, so a message may contain more of them. Both views point into the
    // payload and last no longer than it does.
    if (colon == std::string_view::npos || colon == 0)
        return false;
    word = payload.substr(0, colon);
    rest = payload.substr(colon + 1);
    return true;
}

void ObjectSend::ShowMessage(std::string_view text) {
    if (g_messageBox)
        g_messageBox(std::string(text));
}

int ObjectSend::OnData(std::string_view payload) {
    std::string_view word, rest;
    if (!SplitReply(payload, word, rest))
        return 0;
    if (word == "ok") {
        std::string header = "Sink:" + std::string(rest);
        SendData(header, m_data.data(), static_cast<long>(m_data.size()));
    } else if (word == "no") {
        ShowMessage(rest);
    }
    // Reached for any word before the ':', so one well-formed answer ends the request. The data is
    // sent before this, as it dies with the object.
    SetDone();
    delete this;
    return 1;
}

ObjectSend2::ObjectSend2() : ObjectSend("ObjectSend2?") {}

int ObjectSend2::AddLine(const std::string& text) {
    m_lines.push_back(text);
    return 1;
}

int ObjectSend2::OnData(std::string_view payload) {
    // The base handler deletes this object on a well-formed answer, so no member may be touched
    // after the call.
    if (m_firstReply)
        return ObjectSend::OnData(payload);
    std::string_view word, rest;
    if (!SplitReply(payload, word, rest))
        return 0;
    if (word == "ok") {
        std::string header = "Sink:" + std::string(rest);
        for (const std::string& line : m_lines)
            SendData(header, line.c_str(), -1);
        SendData(header, "Confirm:", -1);
        m_firstReply = 1;
        return 1;
    }
    if (word == "no") {
        ShowMessage(rest);
        SetDone();
        delete this;
        return 1;
    }
    m_firstReply = 1;
    return 1;
}

} // namespace olbem
