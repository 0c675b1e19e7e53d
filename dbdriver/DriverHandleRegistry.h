#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "dbdriver/DriverProcs.h"

namespace sorbix {

// Base of every object a handle can name.
class DriverObject {
public:
    virtual ~DriverObject() = default;
};

// Process-wide handle registry. A handle is a slot number (low 18 bits, from 1) and that
// slot's generation (high 14 bits); freeing a slot bumps its generation and queues the slot
// at the back of the free list, so a stale handle does not name a newer object. A slot whose
// last generation was given out retires instead of being queued, so no handle value is given
// out twice in a process's life (at most about 4.3e9 handles; then Register answers 0).
// A handle is never 0. Each operation holds the lock only for its own table access.
// Invariants: a slot with kind 0 holds no object and a live slot holds one; the free list
// holds only empty slots; a slot's generation never passes kGenerationMask.
class DriverHandleRegistry {
public:
    static DriverHandleRegistry& Instance();

    // Registers a live object; 0 only when every slot is taken.
    DriverHandle Register(DriverObject* object, HandleKind kind);
    // The stored kind, 0 when the handle is unknown or stale.
    std::uint16_t KindOf(DriverHandle handle) const;
    // The object when the handle has that kind, else null.
    DriverObject* Find(DriverHandle handle, HandleKind kind) const;
    // Removes the entry; answers the kind it had (0 when absent). The object is the caller's.
    std::uint16_t Unregister(DriverHandle handle, DriverObject** object = nullptr);

    static constexpr unsigned kSlotBits = 18;
    static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
    static constexpr std::uint32_t kGenerationMask = (1u << (32 - kSlotBits)) - 1;

private:
    struct Slot {
        DriverObject* object = nullptr;
        std::uint16_t kind = 0;
        std::uint16_t generation = 0; // of the handle given out last, or next when empty
    };
    const Slot* Lookup(DriverHandle handle) const;

    mutable std::mutex m_lock;
    std::vector<Slot> m_slots;         // slot n is m_slots[n - 1]
    std::vector<std::uint32_t> m_free; // FIFO of free slot numbers
    std::size_t m_freeHead = 0;
};

} // namespace sorbix
