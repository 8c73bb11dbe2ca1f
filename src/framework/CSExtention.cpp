/*
 * Expands composite formats in one left-to-right pass: plain characters are copied, doubled braces
 * become single ones, and each placeholder is parsed, turned into text by NumberFormat and padded.
 * The public overloads reduce their arguments to a pointer and a count for that one routine. Every
 * rejected format ends in the same exception, which quotes the whole format and the argument
 * count.
 */
#include "framework/CSExtention.h"

#include <cctype>
#include <stdexcept>

#include "framework/NumberFormat.h"

namespace VantorFramework {

namespace {

[[noreturn]] void Fail(std::string_view format, std::size_t count, const std::string& why) {
    throw std::invalid_argument("FormatWith: cannot format \"" + std::string(format) + "\" with " + std::to_string(count) +
                                " argument(s): " + why);
}

/// Reads a run of decimal digits at `i` (none: -1).
long ReadNumber(std::string_view s, std::size_t& i) {
    // Starting at -1 tells "no digits" from a written 0; "007" still reads as 7.
    long n = -1;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        n = (n < 0 ? 0 : n) * 10 + (s[i++] - '0');
        if (n > 1000000) return n;  // far beyond any argument or width; rejected by the caller
    }
    return n;
}

void SkipSpaces(std::string_view s, std::size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

std::string Format(std::string_view format, const FormatArg* first, std::size_t count) {
    // Sized in advance to the format and the texts that go into it.
    std::size_t length = format.size();
    // The sum only sizes the reservation; padding or a longer number format can still make the
    // string grow.
    for (std::size_t i = 0; i < count; ++i) length += first[i].TextLength();
    std::string out;
    out.reserve(length);

    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            Fail(format, count, "a '}' without its '{' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Tested before a placeholder is parsed, so "{{0}}" yields the literal text "{0}" and uses
        // no argument.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,width][:format]}
        ++i;
        SkipSpaces(format, i);
        long index = ReadNumber(format, i);
        if (index < 0) Fail(format, count, "a placeholder needs an argument number");
        if (static_cast<std::size_t>(index) >= count) Fail(format, count, "no argument " + std::to_string(index));
        SkipSpaces(format, i);
        long width = 0;
        bool left = false;
        // For "{0,-5}" the minus sets left and the width becomes 5; without a comma the width
        // stays 0 and nothing is padded.
        if (i < format.size() && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            if (i < format.size() && format[i] == '-') {
                left = true;
                ++i;
            }
            width = ReadNumber(format, i);
            if (width < 0 || width > 10000) Fail(format, count, "a width after ',' must be a number up to 10000");
            SkipSpaces(format, i);
        }
        std::string_view numberFormat;
        if (i < format.size() && format[i] == ':') {
            // The number format runs to the next brace, so it cannot contain one: "{0:0.0#}" gives
            // "0.0#". The index is left on the '}' so that the check below serves placeholders
            // with and without a format.
            std::size_t end = format.find_first_of("{}", ++i);
            if (end == std::string_view::npos || format[end] == '{') Fail(format, count, "a placeholder without its '}'");
            numberFormat = format.substr(i, end - i);
            i = end;
        }
        if (i >= format.size() || format[i] != '}') Fail(format, count, "a placeholder without its '}'");
        ++i;

        std::string text;
        try {
            text = NumberFormat::Format(first[index].Get(), numberFormat);
        } catch (const std::invalid_argument& e) {
            // Rethrown through Fail so the message names the whole text, not just the number
            // format that did not fit.
            Fail(format, count, e.what());
        }
        std::size_t shown = 0;  // characters, not bytes: "∞" is one
        // Skips UTF-8 continuation bytes (10xxxxxx): "∞" takes three bytes but counts once, so
        // width 5 adds four spaces.
        for (unsigned char b : text) shown += (b & 0xC0) != 0x80;
        // Compared before subtracting because the unsigned difference would wrap; text longer than
        // its width is kept whole.
        std::size_t pad = static_cast<std::size_t>(width) > shown ? static_cast<std::size_t>(width) - shown : 0;
        if (!left) out.append(pad, ' ');
        out += text;
        if (left) out.append(pad, ' ');
    }
    return out;
}

}  // namespace

std::string CSExtention::FormatWith(std::string_view format, std::initializer_list<FormatArg> args) {
    return Format(format, args.begin(), args.size());
}

std::string CSExtention::FormatWith(std::string_view format, const std::vector<FormatArg>& args) {
    return Format(format, args.data(), args.size());
}

std::string CSExtention::FormatWith(const std::string* format, const std::vector<FormatArg>* args) {
    if (!format) throw std::invalid_argument("FormatWith: argument missing: format");
    if (!args) throw std::invalid_argument("FormatWith: argument missing: args");
    return Format(*format, args->data(), args->size());
}

}  // namespace VantorFramework
