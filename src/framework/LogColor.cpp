/*
 * Gives each colour the lower-case name that LDebug writes into its colour tag.
 */
#include "framework/LogColor.h"

namespace VantorFramework {

std::string ToString(LogColor color) {
    switch (color) {
        case LogColor::black: return "black";
        case LogColor::white: return "white";
        case LogColor::red: return "red";
        case LogColor::yellow: return "yellow";
        case LogColor::green: return "green";
        case LogColor::blue: return "blue";
        case LogColor::purple: return "purple";
        case LogColor::orange: return "orange";
        case LogColor::grey: return "grey";
    }
    // The switch has no default label, so a compiler can warn about a colour without a case; a
    // cast value such as 12 ends here as "12".
    return std::to_string(static_cast<std::int32_t>(color));
}

}  // namespace VantorFramework
