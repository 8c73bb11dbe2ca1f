/*
 * Answers time queries from an injected function if one is set, otherwise from the system. The two
 * sources are independent, and Reset drops both.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace {
struct ClockState {
    std::function<LocalDateTime()> source;
    std::function<std::int64_t()> ticks;
    // Fixed when State() is first called, so the built-in tick count starts from there, and Reset
    // does not move it.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
ClockState& State() {
    static ClockState s;
    return s;
}
}  // namespace

namespace Clock {

LocalDateTime Now() {
    if (State().source) return State().source();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_wday};
}

std::int64_t TickMilliseconds() {
    if (State().ticks) return State().ticks();
    // The steady clock never runs backwards, even when the system time is changed.
    auto elapsed = std::chrono::steady_clock::now() - State().start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void SetSource(std::function<LocalDateTime()> source) { State().source = std::move(source); }
void SetTickSource(std::function<std::int64_t()> source) { State().ticks = std::move(source); }
void Reset() {
    State().source = nullptr;
    State().ticks = nullptr;
}

}  // namespace Clock
