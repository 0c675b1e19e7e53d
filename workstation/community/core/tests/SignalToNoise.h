#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace community::test {

// How far the decoded samples stay from the reference, in dB; 200 when they are the same.
// A noise power below one sample step squared counts as one step, the codec's own floor.
inline double SnrDb(const std::vector<std::int16_t>& ref, const std::vector<std::int16_t>& got) {
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        signal += double(ref[i]) * ref[i];
        const double d = double(ref[i]) - got[i];
        noise += d * d;
    }
    return noise == 0 ? 200 : 10 * std::log10(signal / std::max(noise, 1.0));
}

} // namespace community::test
