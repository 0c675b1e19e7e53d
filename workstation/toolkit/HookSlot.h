#pragma once

#include <utility>

namespace olbem {

// A process-wide function the program may replace, with a built-in default: installing an
// empty one brings the default back.
template <class Fn> class HookSlot {
public:
    explicit HookSlot(Fn fallback) : m_fallback(fallback), m_current(std::move(fallback)) {}

    // Installs `fn` (empty: the default); returns the one it replaces.
    Fn Install(Fn fn) {
        Fn previous = m_current;
        m_given = bool(fn);
        m_current = m_given ? std::move(fn) : m_fallback;
        return previous;
    }
    // True while an installed function, not the default, is current.
    bool Given() const { return m_given; }
    const Fn& Current() const { return m_current; }

private:
    Fn m_fallback;
    Fn m_current;
    bool m_given = false;
};

} // namespace olbem
