// UTF-8 helpers for text layout: code points of a string and back. A malformed byte stands for
// U+FFFD, so text from a file can never make a loop run off the end of a string.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui::Utf8 {

std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(const std::vector<char32_t>& codePoints, std::size_t begin, std::size_t end);

}  // namespace ui::Utf8
