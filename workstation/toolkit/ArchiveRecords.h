#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"

namespace olbem {

// Reads a list of records as the toolkit's files hold it: an int32 count, then each record by
// T::Serialize. A negative count, or fewer bytes left than `count` records of `minBytes`
// each, throws ArchiveError before any record is made; `what` names the records in the
// message. A record that fails throws as well, so the caller gets all of them or none.
template <class T>
std::vector<std::unique_ptr<T>> ReadRecords(platform::Archive& ar, std::uint64_t minBytes,
                                            const char* what) {
    const std::int32_t count = ar.ReadLong();
    if (count < 0)
        throw platform::ArchiveError(std::string("negative ") + what + " count");
    ar.CheckAvailable(std::uint64_t(count), minBytes);
    std::vector<std::unique_ptr<T>> read;
    for (std::int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<T>();
        record->Serialize(ar);
        read.push_back(std::move(record));
    }
    return read;
}

} // namespace olbem
