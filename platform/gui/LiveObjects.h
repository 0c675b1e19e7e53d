#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

// The registry of live objects: what a drag or clipboard payload names instead of a pointer
// or window handle. An id is this run's instance token and a serial never reused in the run;
// the receiving side looks it up and refuses an id that is unknown, gone, of another kind or
// of another run (another process offering the same bytes).
//
// Byte form of an id in payloads, 12 bytes little-endian: the token (8), the serial (4).
// UI thread only.
namespace platform::gui {

class Window;

struct LiveId {
    std::uint64_t token = 0;
    std::uint32_t serial = 0;
    bool IsNull() const { return serial == 0; }
    bool operator==(const LiveId&) const = default;
};

class LiveObjects {
public:
    static constexpr std::size_t kEncodedSize = 12;

    // Random per run, never 0.
    static std::uint64_t InstanceToken();

    // The object under its exact type T (Find<T> finds it only as T). The caller
    // unregisters before the object goes; LiveObject does it for members.
    template <class T> static LiveId Register(T* object) {
        return RegisterRaw(object, std::type_index(typeid(T)));
    }
    static void Unregister(const LiveId& id);
    // Null when the id is unknown, unregistered, of another run or of another kind.
    template <class T> static T* Find(const LiveId& id) {
        return static_cast<T*>(FindRaw(id, std::type_index(typeid(T))));
    }
    static std::size_t Count();

    static std::string Encode(const LiveId& id);
    // Exactly 12 bytes, else nothing.
    static std::optional<LiveId> Decode(std::string_view bytes);

    // A window by its handle under this run's token, in the same 12-byte form.
    static std::string EncodeWindow(const Window& window);
    // The live window the bytes name; null for another run's token or a gone handle.
    static Window* DecodeWindow(std::string_view bytes);

private:
    static LiveId RegisterRaw(void* object, std::type_index type);
    static void* FindRaw(const LiveId& id, std::type_index type);
};

// A member that keeps its owner registered while it lives.
class LiveObject {
public:
    template <class T> explicit LiveObject(T* self) : m_id(LiveObjects::Register(self)) {}
    ~LiveObject() { LiveObjects::Unregister(m_id); }
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
    const LiveId& Id() const { return m_id; }

private:
    LiveId m_id;
};

} // namespace platform::gui
