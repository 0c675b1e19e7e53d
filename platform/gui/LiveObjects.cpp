/*
 * Hands out ids for objects in one process-wide table and turns ids into bytes and back.
 * Registering stores an address with its type under a fresh serial, and a lookup gives the address
 * back when token, serial and type all agree. Windows bypass the table: their handle travels in
 * the serial field and Window resolves it.
 */
#include "platform/gui/LiveObjects.h"

#include <map>
#include <random>
#include <utility>

#include "platform/gui/Window.h"

namespace platform::gui {

namespace {
struct Registry {
    std::map<std::uint32_t, std::pair<void*, std::type_index>> objects;
    // Starts at 1 because serial 0 marks a null id.
    std::uint32_t next = 1;
};
Registry& TheRegistry() {
    static Registry r;
    return r;
}

// Lowest byte first whatever the host's order: 0x0102 in 4 bytes goes out as 02 01 00 00.
void Put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}
std::uint64_t Get(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    // The cast through uint8_t stops a byte of 0x80 or more from sign-extending over the higher
    // ones.
    for (int i = 0; i < bytes; ++i)
        v |= std::uint64_t(std::uint8_t(in[at + std::size_t(i)])) << (8 * i);
    return v;
}
} // namespace

std::uint64_t LiveObjects::InstanceToken() {
    static const std::uint64_t token = [] {
        std::random_device rd;
        std::uint64_t t = 0;
        while (t == 0)
            t = (std::uint64_t(rd()) << 32) ^ std::uint64_t(rd());
        return t;
    }();
    return token;
}

LiveId LiveObjects::RegisterRaw(void* object, std::type_index type) {
    Registry& r = TheRegistry();
    // After serial 0xFFFFFFFF the counter wraps to 0 and registration stops, so no serial is given
    // twice.
    if (!object || r.next == 0)
        return {};
    const std::uint32_t serial = r.next++;
    r.objects.emplace(serial, std::make_pair(object, type));
    return LiveId{InstanceToken(), serial};
}

void LiveObjects::Unregister(const LiveId& id) {
    if (id.token == InstanceToken())
        TheRegistry().objects.erase(id.serial);
}

void* LiveObjects::FindRaw(const LiveId& id, std::type_index type) {
    if (id.IsNull() || id.token != InstanceToken())
        return nullptr;
    const Registry& r = TheRegistry();
    auto it = r.objects.find(id.serial);
    if (it == r.objects.end() || it->second.second != type)
        return nullptr;
    return it->second.first;
}

std::size_t LiveObjects::Count() {
    return TheRegistry().objects.size();
}

std::string LiveObjects::Encode(const LiveId& id) {
    std::string out;
    Put(out, id.token, 8);
    Put(out, id.serial, 4);
    return out;
}

std::optional<LiveId> LiveObjects::Decode(std::string_view bytes) {
    if (bytes.size() != kEncodedSize)
        return std::nullopt;
    return LiveId{Get(bytes, 0, 8), std::uint32_t(Get(bytes, 8, 4))};
}

std::string LiveObjects::EncodeWindow(const Window& window) {
    return Encode(LiveId{InstanceToken(), window.Handle()});
}

Window* LiveObjects::DecodeWindow(std::string_view bytes) {
    std::optional<LiveId> id = Decode(bytes);
    // The token goes first: another run's handle number could match a window here.
    if (!id || id->IsNull() || id->token != InstanceToken())
        return nullptr;
    return Window::FromHandle(id->serial);
}

} // namespace platform::gui
