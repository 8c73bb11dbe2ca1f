// One argument of a runtime composite format (CSExtention::FormatWith): an integer, a float, a
// double, a bool, a character or a text, converted implicitly so a braced list of mixed values
// reads naturally: FormatWith("{0} of {1}", {3, "stars"}).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace VantorFramework {

class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, char, std::string>;

    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    FormatArg(I value) {  // NOLINT: implicit on purpose
        if constexpr (std::is_signed_v<I>) _value = static_cast<std::int64_t>(value);
        else _value = static_cast<std::uint64_t>(value);
    }
    FormatArg(float value) : _value(value) {}         // NOLINT
    FormatArg(double value) : _value(value) {}        // NOLINT
    FormatArg(bool value) : _value(value) {}          // NOLINT
    FormatArg(char value) : _value(value) {}          // NOLINT
    FormatArg(std::string value) : _value(std::move(value)) {}          // NOLINT
    FormatArg(std::string_view value) : _value(std::string(value)) {}   // NOLINT
    /// A null text is written as nothing.
    FormatArg(const char* value) : _value(std::string(value ? value : "")) {}  // NOLINT

    const Value& Get() const { return _value; }
    /// The length of a text argument; numbers count 0 (they are short, the buffer grows).
    std::size_t TextLength() const {
        auto* text = std::get_if<std::string>(&_value);
        return text ? text->size() : 0;
    }

private:
    Value _value;
};

}  // namespace VantorFramework
