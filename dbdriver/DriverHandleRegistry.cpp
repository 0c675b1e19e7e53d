/*
 * Resolves 32-bit handles to driver objects through one table of slots guarded by a mutex.
 * Register fills an empty slot and packs its number with its generation. KindOf, Find and
 * Unregister resolve that value through Lookup, which rejects a generation that no longer matches.
 * Unregister empties the slot and, unless it retires, queues it for a later Register.
 */
#include "dbdriver/DriverHandleRegistry.h"

#include "platform/core/Invariant.h"

namespace sorbix {

DriverHandleRegistry& DriverHandleRegistry::Instance() {
    static DriverHandleRegistry registry;
    return registry;
}

DriverHandle DriverHandleRegistry::Register(DriverObject* object, HandleKind kind) {
    if (!object || kind == KindNone)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    std::uint32_t slot;
    // The oldest freed slot is reused before the table grows. Consumed entries stay in front of
    // m_freeHead until they are cleared here or compacted in Unregister.
    if (m_freeHead < m_free.size()) {
        slot = m_free[m_freeHead++];
        if (m_freeHead == m_free.size()) {
            m_free.clear();
            m_freeHead = 0;
        }
    } else {
        if (m_slots.size() >= kSlotMask)
            return 0;
        m_slots.emplace_back();
        slot = static_cast<std::uint32_t>(m_slots.size());
    }
    Slot& s = m_slots[slot - 1];
    QEB_INVARIANT(s.kind == 0 && s.object == nullptr && s.generation <= kGenerationMask);
    s.object = object;
    s.kind = kind;
    // Generation 2 of slot 5 gives (2 << 18) | 5 = 524293.
    return (static_cast<std::uint32_t>(s.generation) << kSlotBits) | slot;
}

// The caller must hold m_lock for as long as it uses the pointer: Register may grow m_slots and
// move the slots.
const DriverHandleRegistry::Slot* DriverHandleRegistry::Lookup(DriverHandle handle) const {
    std::uint32_t slot = handle & kSlotMask;
    std::uint32_t generation = handle >> kSlotBits;
    if (slot == 0 || slot > m_slots.size())
        return nullptr;
    const Slot& s = m_slots[slot - 1];
    QEB_INVARIANT((s.kind == 0) == (s.object == nullptr));
    if (s.kind == 0 || s.generation != generation)
        return nullptr;
    return &s;
}

std::uint16_t DriverHandleRegistry::KindOf(DriverHandle handle) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const Slot* s = Lookup(handle);
    return s ? s->kind : 0;
}

DriverObject* DriverHandleRegistry::Find(DriverHandle handle, HandleKind kind) const {
    std::lock_guard<std::mutex> guard(m_lock);
    const Slot* s = Lookup(handle);
    return s && s->kind == kind ? s->object : nullptr;
}

std::uint16_t DriverHandleRegistry::Unregister(DriverHandle handle, DriverObject** object) {
    std::lock_guard<std::mutex> guard(m_lock);
    const Slot* found = Lookup(handle);
    if (!found)
        return 0;
    Slot& s = m_slots[(handle & kSlotMask) - 1];
    std::uint16_t kind = s.kind;
    if (object)
        *object = s.object;
    s.object = nullptr;
    s.kind = 0;
    if (s.generation == kGenerationMask)
        return kind; // every generation of the slot was given out: it retires
    ++s.generation;
    // Compacts once more than half the queue is consumed, so moving the rest costs little per
    // release.
    if (m_freeHead > 1024 && m_freeHead * 2 > m_free.size()) {
        m_free.erase(m_free.begin(), m_free.begin() + static_cast<std::ptrdiff_t>(m_freeHead));
        m_freeHead = 0;
    }
    QEB_INVARIANT(m_freeHead <= m_free.size());
    m_free.push_back(handle & kSlotMask);
    return kind;
}

} // namespace sorbix
