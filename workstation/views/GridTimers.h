#pragma once

// The window timers of a grid view and the small decisions behind them; the view owns the
// timers, these only say what to do when one fires.
namespace olbem {

inline constexpr int kRequeryTimer = 300;     // 2000 ms: a query that would not open
inline constexpr int kAlarmSoundTimer = 1005; // measured interval
inline constexpr int kAlarmIconTimer = 1006;  // 200 ms
inline constexpr int kSymbolListTimer = 1050; // 1000 ms: waiting for the symbol lists
inline constexpr int kOpenRetryTimer = 1051;  // 500 ms: an open that threw
inline constexpr int kRequeryOnceTimer = 3000;
inline constexpr int kCloseFrameTimer = 9000; // 2000 ms
inline constexpr int kRequeryPeriodMs = 2000;
inline constexpr int kSymbolListPeriodMs = 1000;
inline constexpr int kOpenRetryPeriodMs = 500;

// Opens that throw are tried again on a 500 ms timer, never by sleeping; after the fourth
// failure the view drops its query and falls back to the 2 s requery timer.
class OpenRetry {
public:
    static constexpr int kAttempts = 4;
    enum Action { RetryAfter500ms, FallBackToRequeryTimer };
    Action Failed() { return ++m_failures < kAttempts ? RetryAfter500ms : Finish(); }
    void Succeeded() { m_failures = 0; }
    int Failures() const { return m_failures; }

private:
    Action Finish() {
        m_failures = 0;
        return FallBackToRequeryTimer;
    }
    int m_failures = 0;
};

// The alarm repeats at twice the sound's length in whole seconds, at least one second.
inline int AlarmIntervalMs(double playSeconds) {
    int seconds = static_cast<int>(playSeconds);
    if (seconds < 1)
        seconds = 1;
    return seconds * 2000;
}

// The row-count alarm: sounding starts on a count change while switched on, and stops on
// reset or when switched off.
class RowCountAlarm {
public:
    bool on = false;
    // True when the timers must start now.
    bool CountChanged() {
        if (!on || m_sounding)
            return false;
        m_sounding = true;
        return true;
    }
    // True when the timers must stop.
    bool Reset() {
        const bool was = m_sounding;
        m_sounding = false;
        return was;
    }
    bool Toggle() {
        on = !on;
        return !on && Reset();
    }
    bool Sounding() const { return m_sounding; }

private:
    bool m_sounding = false;
};

} // namespace olbem
