#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Archive.h"

namespace vantrel {

// The count objects of a record's list, each of kind T; a null entry breaks the record and
// throws ArchiveError with nullError. Reading the count, and checking it against what is left,
// stays with the record.
template <class T>
std::vector<std::unique_ptr<T>> ReadOwnedList(platform::Archive& ar, std::uint32_t count,
                                              const char* nullError) {
    std::vector<std::unique_ptr<T>> out;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<T> entry = ar.ReadOwnedObjectAs<T>();
        if (!entry)
            throw platform::ArchiveError(nullError);
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace vantrel
