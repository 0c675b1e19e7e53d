/*
 * Converts 16-bit audio between sample rates by weighing the input around an output instant with a
 * windowed sinc. Process appends its input to the history, emits outputs while the filter's whole
 * span is present, then drops old samples and shifts m_pos by the same count, so one object must
 * be fed its stream in order.
 */
#include "workstation/community/core/Resampler.h"

#include <algorithm>
#include <cmath>

namespace community {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kZeroCrossings = 8; // each side of the centre
} // namespace

Resampler::Resampler(int inRate, int outRate, double cutoffHz) {
    inRate = std::max(inRate, 1);
    outRate = std::max(outRate, 1);
    m_step = double(inRate) / outRate;
    // Below both Nyquist limits, whatever is asked.
    m_cut = std::min(cutoffHz, 0.5 * std::min(inRate, outRate)) / inRate;
    m_half = int(std::ceil(kZeroCrossings / (2 * m_cut)));
    m_hist.assign(std::size_t(m_half), 0.0f);
    // The history starts with m_half zeros, so the first output is centred on the first input
    // sample.
    m_pos = m_half;
}

double Resampler::Tap(double d) const {
    double x = 2 * m_cut * d;
    double sinc = std::abs(x) < 1e-9 ? 1.0 : std::sin(kPi * x) / (kPi * x);
    double w = std::abs(d) >= m_half ? 0.0 : 0.5 + 0.5 * std::cos(kPi * d / m_half); // Hann
    return 2 * m_cut * sinc * w;
}

std::vector<std::int16_t> Resampler::Process(std::span<const std::int16_t> in) {
    m_hist.insert(m_hist.end(), in.begin(), in.end());
    std::vector<std::int16_t> out;
    out.reserve(std::size_t(double(in.size()) / m_step) + 2);
    // From 8000 to 4000 Hz at 1800 Hz, m_cut is 0.225 and m_half 18, so the first output waits for
    // 19 samples.
    while (m_pos + m_half < double(m_hist.size())) {
        int first = int(std::ceil(m_pos - m_half));
        int last = int(std::floor(m_pos + m_half));
        double sum = 0;
        for (int k = std::max(first, 0); k <= last && k < int(m_hist.size()); ++k)
            sum += m_hist[std::size_t(k)] * Tap(m_pos - k);
        out.push_back(std::int16_t(std::clamp(std::lround(sum), -32768L, 32767L)));
        m_pos += m_step;
    }
    // Keep what the next outputs still reach back to.
    std::size_t drop = std::size_t(std::max(0, int(std::floor(m_pos)) - m_half - 1));
    drop = std::min(drop, m_hist.size());
    m_hist.erase(m_hist.begin(), m_hist.begin() + std::ptrdiff_t(drop));
    m_pos -= double(drop);
    return out;
}

} // namespace community
