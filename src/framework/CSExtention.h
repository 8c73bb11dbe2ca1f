// Runtime composite formatting, the way the game's texts are written: "{0}", "{1}", … with an
// optional width after a comma ("{0,5}" pads on the left, "{0,-5}" on the right) and an optional
// number format after a colon. Number formats are standard ("D4", "F1", "N0", "X2", "E2", "G",
// "P0": a letter and a precision) or custom ("00", "0000", "#,##0", "0.0#", "0%"), with halves
// rounded away from zero. "{{" and "}}" are literal braces. Texts whose format comes from data
// (localised strings, mission names) go through here.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/FormatArg.h"

namespace VantorFramework {

class CSExtention {
public:
    /// The common call: FormatWith("LEVEL {0:0000}", {7}) gives "LEVEL 0007". A placeholder
    /// without an argument, a malformed format or a number format that does not fit its argument
    /// throws std::invalid_argument whose message holds the format text.
    static std::string FormatWith(std::string_view format, std::initializer_list<FormatArg> args);
    static std::string FormatWith(std::string_view format, const std::vector<FormatArg>& args);
    /// FormatWith("LEVEL {0}", level).
    template <class... A>
        requires((std::is_constructible_v<FormatArg, const A&> && !std::is_same_v<A, std::nullptr_t>) && ...)
    static std::string FormatWith(std::string_view format, const A&... args) {
        return FormatWith(format, std::initializer_list<FormatArg>{FormatArg(args)...});
    }

    /// For callers whose format or arguments may be missing (nullptr): a missing one throws
    /// std::invalid_argument naming "format" or "args".
    static std::string FormatWith(const std::string* format, const std::vector<FormatArg>* args);
    /// A literal nullptr format would otherwise become a string_view of a null pointer.
    static std::string FormatWith(std::nullptr_t, std::initializer_list<FormatArg>) = delete;
};

}  // namespace VantorFramework
