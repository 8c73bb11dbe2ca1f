// Runtime composite formatting with positional placeholders: "{0}", "{1}", … (a placeholder may
// carry fmt's formatting options after a colon, "{0:.1f}"; "{{" and "}}" are literal braces).
// Used for texts whose format comes from data, such as localised strings.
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
    /// The common call: FormatWith("LEVEL {0}", {7}). A placeholder without an argument, or a
    /// malformed format, throws std::invalid_argument whose message holds the format text.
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
