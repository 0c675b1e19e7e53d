// Process-wide hooks that a test sets (runners, choosers, factories, the current loop) are put
// back when the test's scope ends, however it ends: a failed ASSERT returns from the test body
// early, and a hook left set (often holding references to the test's locals) breaks every later
// test in the same process.
#pragma once

#include <utility>

namespace qebtest {

// Runs `undo` when the scope ends.
template <class F> class AtScopeEnd {
public:
    explicit AtScopeEnd(F undo) : m_undo(std::move(undo)) {}
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;
    ~AtScopeEnd() { m_undo(); }

private:
    F m_undo;
};

// Gives `slot` the value for the scope, then its earlier one.
template <class T> class Override {
public:
    template <class V>
    Override(T& slot, V&& value)
        : m_slot(slot), m_old(std::exchange(slot, T(std::forward<V>(value)))) {}
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;
    ~Override() { m_slot = std::move(m_old); }

private:
    T& m_slot;
    T m_old;
};

template <class T, class V> Override(T&, V&&) -> Override<T>;

} // namespace qebtest
