#pragma once
// Decoded items written back as the text form ("<field>=" before coded values, ';' after
// each), for the tests and the fuzzer that hold the item form to the text form.
#include <cstddef>
#include <string>

#include "workstation/feed/wire/FieldCodec.h"

namespace olbem::testing {

inline std::string JoinedItems(const FieldItems& items) {
    std::string out;
    for (int i = 0; i < items.count; ++i) {
        const FieldItem& item = items.items[static_cast<std::size_t>(i)];
        if (item.coded)
            out += std::to_string(item.field) + "=";
        out += items.Text(item);
        out += ';';
    }
    return out;
}

} // namespace olbem::testing
