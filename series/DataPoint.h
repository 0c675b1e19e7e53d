#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/OleDate.h"

namespace plintar {

// Items of a data record and of a source's column map.
enum DataPointItem : int {
    ItemVolume = 0,
    ItemPrice = 1,
    ItemOpen = 2,
    ItemHigh = 3,
    ItemLow = 4,
    ItemId = 5,
    ItemStamp = 6,
    ItemSequence = 11,
};

// One record a source delivers with event 5. Items 0 to 10 hold values; bit i of the mask
// says item i is present, bit 6 the time stamp. A negative or non-finite value counts as
// absent, and so does a stamp whose value is not finite.
class DataPoint {
public:
    static constexpr int kItems = 11;

    void SetValue(int item, double v) {
        if (item < 0 || item >= kItems)
            return;
        m_values[item] = v;
        if (std::isfinite(v) && v >= 0)
            m_mask |= 1u << item;
        else
            m_mask &= ~(1u << item);
    }
    int GetValue(int item, double& v) const {
        if (item < 0 || item >= kItems || !(m_mask & (1u << item)))
            return 0;
        v = m_values[item];
        return 1;
    }
    void SetTime(const platform::OleDate& t) {
        m_time = t;
        if (std::isfinite(t.Value()))
            m_mask |= 1u << ItemStamp;
        else
            m_mask &= ~(1u << ItemStamp);
    }
    int GetTime(platform::OleDate& t) const {
        if (!(m_mask & (1u << ItemStamp)))
            return 0;
        t = m_time;
        return 1;
    }
    void Reset() { m_mask = 0; }
    std::uint32_t GetMask() const { return m_mask; }

private:
    double m_values[kItems] = {};
    platform::OleDate m_time;
    std::uint32_t m_mask = 0;
};

} // namespace plintar
