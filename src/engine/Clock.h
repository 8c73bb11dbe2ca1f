// The local date and time and the millisecond tick count. Both can be replaced (tests cross
// midnight or set the clock back); game code never reads the system clock itself.
#pragma once

#include <cstdint>
#include <functional>

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;  // month 1–12, day 1–31
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;                     // 0 Sunday … 6 Saturday
};

namespace Clock {
LocalDateTime Now();
/// Milliseconds since the process started (or the injected count).
std::int64_t TickMilliseconds();
/// Replaces the source of Now; an empty function restores the system clock.
void SetSource(std::function<LocalDateTime()> source);
void SetTickSource(std::function<std::int64_t()> source);
void Reset();
}  // namespace Clock
