// Reading the game's small text formats: the levels index ("level_1|level_2") and reward strings
// ("1-2|2-2") are pieces split at one character, holding decimal integers.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

/// Every piece between separators, empty ones included ("a||b" gives "a", "", "b"; "" gives "").
std::vector<std::string_view> SplitText(std::string_view text, char separator);

/// A decimal integer with an optional sign, surrounding spaces, tabs and line breaks allowed (an
/// index file saved with a final line break still reads). None for anything else, and for a value
/// outside the int range.
std::optional<int> ParseDecimal(std::string_view text);
