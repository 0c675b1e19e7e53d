// The append paths an indicator takes for every value, inline where they are called (the
// series and the indicators); nothing else includes this.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Invariant.h"
#include "series/PGraph.h"

namespace plintar {

// Storable for all of values[0 .. count - 1], two at a time on the bits: adding 1 to an
// exponent of all ones (infinity, NaN) carries into the sign bit.
inline bool AllStorable(const double* values, std::size_t count) {
    constexpr std::uint64_t kExponent = 0x7ff0000000000000, kOne = 0x0010000000000000;
    std::uint64_t carried = 0;
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i exponent = _mm_set1_epi64x(static_cast<long long>(kExponent));
    const __m128i one = _mm_set1_epi64x(static_cast<long long>(kOne));
    __m128i a = _mm_setzero_si128(), b = _mm_setzero_si128();
    auto load = [values](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + at));
    };
    for (; k + 4 <= count; k += 4) {
        a = _mm_or_si128(a, _mm_add_epi64(_mm_and_si128(load(k), exponent), one));
        b = _mm_or_si128(b, _mm_add_epi64(_mm_and_si128(load(k + 2), exponent), one));
    }
    a = _mm_or_si128(a, b);
    carried = static_cast<std::uint64_t>(_mm_cvtsi128_si64(a)) |
              static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(a, a)));
#endif
    for (; k < count; ++k) {
        std::uint64_t bits;
        std::memcpy(&bits, values + k, sizeof bits);
        carried |= (bits & kExponent) + kOne;
    }
    return (carried >> 63) == 0;
}

// Storable for every value whose bits went through NotStorableBits into one word: the exponent
// of all ones (infinity, NaN) plus one carries into the sign bit. Folded into a loop bound by
// its own chain of steps, the test costs nothing there.
[[gnu::always_inline]] inline std::uint64_t NotStorableBits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7ff0000000000000) + 0x0010000000000000;
}
inline bool StorableBits(std::uint64_t carried) {
    return (carried >> 63) == 0;
}

// a > b. Valid dates from 1899-12-30 on order as their raw values; the others (the time of a
// day before 1899-12-30 counts away from zero) go through the date's own order.
[[gnu::always_inline]] inline bool Later(const platform::OleDate& a, const platform::OleDate& b) {
    if (a.IsValid() && b.IsValid() && a.Value() >= 0 && b.Value() >= 0)
        return a.Value() > b.Value();
    return a > b;
}

// The units TrimDate2 changes a date in; the others (ticks) keep it.
inline bool Trims(int unit) {
    return (unit >= 2 && unit <= 5) || unit == 7;
}

[[gnu::always_inline]] inline bool PGraph::AppendAtStampOf(double value, const PGraph& source,
                                                           int i) {
    const auto k = static_cast<std::size_t>(i);
    const PointColumns& src = source.m_cols;
    // The follower's step: this series' stamps are the run of the source's up to point k (so
    // not this series), every point dated, and the stamp is within what the last short append
    // allowed; the stamp stays where it is, in the source's array.
    if (m_cols.stamp.Continues(src.stamp, k) && m_cols.stamp.size() == m_cols.Size() &&
        (src.type[k] | 4) == PointDatedBar && Storable(value)) [[likely]] {
        const platform::OleDate& stamp = src.stamp[k];
        const double v = stamp.Value();
        if (v > m_last.Value() && v < m_shortUntil && stamp.IsValid()) [[likely]] {
            QEB_INVARIANT(StampsAfterLast(stamp));
            static_cast<platform::OleDate&>(m_last) = stamp;
            m_cols.LeaveOutVolumes(0.0);
            m_cols.type.push_back(PointDated);
            m_cols.close.push_back(value);
            m_cols.stamp.Grow();
            ++m_dated;
            Notify(EventPointAdded);
            return true;
        }
    }
    if (&source == this || !Storable(value)) [[unlikely]]
        return AddAtStampOfAny(value, source, i);
    const std::uint8_t type = src.type[k];
    const std::size_t at = m_cols.Size();
    if ((type != PointDated && type != PointDatedBar) || k >= src.stamp.size() ||
        !src.stamp[k].IsValid()) {
        // No stamp: AddClose.
        m_cols.LeaveOutVolumes(kAbsent);
        m_cols.type.push_back(PointClose);
        m_cols.close.push_back(value);
        Notify(EventPointAdded);
        return true;
    }
    // A dated point after the last one on a tick series, within a weekday already seen and
    // from 1899-12-30 on (AddStamped's short path); the rest goes the long way.
    const platform::OleDate& stamp = src.stamp[k];
    const double v = stamp.Value(), last = m_last.Value();
    const int mask = m_first.GetWeekendMask();
    if (m_pointType != PointDated || !m_haveLast || at == 0 || Trims(m_first.GetType()) ||
        ((mask & 127) && !m_weekday.Covers(mask, v)) || !m_last.IsValid() || !(last >= 0) ||
        !(v > last)) [[unlikely]]
        return AddAtStampOfAny(value, source, i);
    QEB_INVARIANT(StampsAfterLast(stamp));
    static_cast<platform::OleDate&>(m_last) = stamp;
    m_cols.LeaveOutVolumes(0.0); // before the point: its volume 0 is left out
    m_cols.type.push_back(PointDated);
    m_cols.close.push_back(value);
    if (m_cols.stamp.size() == at) {
        m_cols.stamp.PushFrom(src.stamp, k);
    } else {
        PointColumns::Reach(m_cols.stamp, at, platform::OleDate());
        m_cols.stamp.Set(at, stamp);
    }
    ++m_dated;
    ShortAppendHeld(mask);
    Notify(EventPointAdded);
    return true;
}

} // namespace plintar
