/*
 * Splits text into views and reads strict decimal integers from them, without copying characters.
 * The pieces point into the caller's text, which must outlive them.
 */
#include "data/DecimalText.h"

#include <charconv>

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // After a trailing separator start equals the text's size, which substr accepts, so
            // "a|" ends with an empty piece.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<int> ParseDecimal(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    // from_chars takes a minus sign but not a plus sign.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this test "+-5" would lose its plus sign and be read as -5.
        if (text.starts_with('-')) return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: ec catches 2147483648 as out of range, while "12a" converts to 12
    // without an error and is caught because end stops at the "a".
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}
