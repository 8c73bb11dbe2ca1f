// The text colours of the framework's log lines. The value names are written into the lines
// ("<color=red>…</color>"), so they are spelled exactly so, in lower case.
#pragma once

#include <cstdint>
#include <string>

namespace VantorFramework {

enum class LogColor : std::int32_t { black = 0, white = 1, red = 2, yellow = 3, green = 4, blue = 5, purple = 6, orange = 7, grey = 8 };

/// "red" for LogColor::red; a value outside the list is written as its number.
std::string ToString(LogColor color);

}  // namespace VantorFramework
