#pragma once

namespace vantrel {

// A property message's value stored into `field` as the field's type; true when that changed
// the field, so the caller repaints only then.
template <class T> bool StoreChanged(T& field, long value) {
    const T v = static_cast<T>(value);
    if (v == field)
        return false;
    field = v;
    return true;
}

} // namespace vantrel
