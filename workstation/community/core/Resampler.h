#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Rate conversion for the voice channel, for a sound device that will not run at 4000 Hz:
// a windowed-sinc low-pass (cut-off 1.8 kHz by default) evaluated at each output instant.
// Streaming: what is fed in pieces comes out as if fed at once, delayed by half the filter.
namespace community {

class Resampler {
public:
    Resampler(int inRate, int outRate, double cutoffHz = 1800);

    std::vector<std::int16_t> Process(std::span<const std::int16_t> in);
    // Input samples of delay.
    int Delay() const { return m_half; }

private:
    double Tap(double distance) const;

    double m_step; // input samples per output sample
    double m_cut;  // cut-off, cycles per input sample
    int m_half;    // half the filter's length, input samples
    double m_pos;  // the next output instant, in m_hist's indexes
    std::vector<float> m_hist;
};

} // namespace community
