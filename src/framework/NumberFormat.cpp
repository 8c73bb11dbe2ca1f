/*
 * Writes one value as text under a format string. Format is the entry: values that are not
 * numbers, and empty formats, go to Plain; a letter with up to two digits goes to Standard;
 * anything else is split by Sections and one section is rendered by Custom. D, F, N and the custom
 * patterns work on a Decimal, a number held as digit strings by DigitsOf, so they round and group
 * on decimal digits; E and G leave the rounding to fmt. Malformed formats throw
 * std::invalid_argument.
 */
#include "framework/NumberFormat.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace VantorFramework {

namespace {

// [SECTION] Exact decimal digits

/// A number as decimal digits: its sign, the digits before the point (no leading zeros; empty
/// for zero) and those after it.
struct Decimal {
    bool negative = false;
    std::string whole;
    std::string fraction;

    // Judges the digits as they stand, so the answer can change with Round: 0.004 is not zero, but
    // after Round(2) it is.
    bool IsZero() const { return whole.empty() && fraction.find_first_not_of('0') == std::string::npos; }

    /// Keeps `digits` digits after the point, a half rounded away from zero.
    void Round(std::size_t digits) {
        // Whole numbers arrive here with an empty fraction, and the padding is what makes 5 under
        // F2 read 5.00.
        if (fraction.size() <= digits) {
            fraction.append(digits - fraction.size(), '0');
            return;
        }
        bool up = fraction[digits] >= '5';
        fraction.resize(digits);
        if (!up) return;
        // The carry runs over both parts joined, so it can cross the point: 9.996 kept to 2 digits
        // is "999", turns into "000", gains a leading 1 and splits into "10" and "00".
        std::string all = whole + fraction;
        std::size_t i = all.size();
        while (i > 0 && all[i - 1] == '9') all[--i] = '0';
        // Also reached with no digits at all: 0.5 rounded to 0 places leaves an empty string,
        // which becomes "1".
        if (i == 0) all.insert(all.begin(), '1');
        else ++all[i - 1];
        whole = all.substr(0, all.size() - digits);
        fraction = all.substr(all.size() - digits);
    }
    /// Multiplied by 10^n (n ≥ 0).
    void Shift(std::size_t n) {
        // Padding first guarantees that n digits can move across the point.
        fraction.append(n > fraction.size() ? n - fraction.size() : 0, '0');
        whole += fraction.substr(0, n);
        fraction.erase(0, n);
        // Leading zeros go, because IsZero and the width checks rely on `whole` having none: 0.05
        // shifted by 2 gives "05", then "5".
        std::size_t lead = whole.find_first_not_of('0');
        whole = lead == std::string::npos ? "" : whole.substr(lead);
    }
};

bool IsInteger(const FormatArg::Value& v) {
    return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<std::uint64_t>(v);
}

/// The exact digits of a number; `fractionDigits` digits after the point are enough for any
/// rounding asked for, and beyond them a double has no digit that could turn a tie.
Decimal DigitsOf(const FormatArg::Value& v, std::size_t fractionDigits) {
    Decimal d;
    if (auto* i = std::get_if<std::int64_t>(&v)) {
        d.negative = *i < 0;
        // Negated as unsigned, because the smallest int64 has no positive counterpart; this way it
        // yields 9223372036854775808.
        std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
        d.whole = magnitude == 0 ? "" : std::to_string(magnitude);
        return d;
    }
    if (auto* u = std::get_if<std::uint64_t>(&v)) {
        d.whole = *u == 0 ? "" : std::to_string(*u);
        return d;
    }
    double x = std::holds_alternative<float>(v) ? static_cast<double>(std::get<float>(v)) : std::get<double>(v);
    // Infinity and NaN print without a point, so the split below could not work on them.
    if (!std::isfinite(x)) throw std::invalid_argument("a number format needs a finite number");
    d.negative = std::signbit(x);
    // The 25 spare digits show on which side of a half the stored value lies: 1.005 is held as
    // 1.00499999999999989…, so F2 gives 1.00, while 0.125 is exact and gives 0.13.
    std::string text = fmt::format("{:.{}f}", std::fabs(x), fractionDigits + 25);
    std::size_t point = text.find('.');
    d.whole = text.substr(0, point);
    d.fraction = text.substr(point + 1);
    if (d.whole == "0") d.whole.clear();
    return d;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits is still to come: in 1234567 that is
        // before the 2 (six left) and before the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string Plain(const FormatArg::Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) return x;
            else if constexpr (std::is_same_v<T, char>) return std::string(1, x);
            else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
            else if constexpr (std::is_floating_point_v<T>) {
                // fmt writes the shortest digits that read back to the same value. A float is
                // visited as a float, so 0.1f gives 0.1 and not the longer digits of its double.
                std::string s = fmt::format("{}", x);
                if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
                return s;
            } else return std::to_string(x);
        },
        v);
}

// [SECTION] Standard formats

std::string Standard(const FormatArg::Value& v, char letter, int precision) {
    // The case of the letter does not choose the format, but X, E and G still look at `letter` to
    // decide the case of their output.
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // The minus depends on the digits at the time of the call, so after rounding -0.004 under F2
    // reads 0.00, not -0.00.
    auto sign = [](const Decimal& d) { return d.negative && !d.IsZero() ? "-" : ""; };
    switch (kind) {
    case 'D': {
        if (!IsInteger(v)) throw std::invalid_argument("the format D needs a whole number");
        Decimal d = DigitsOf(v, 0);
        std::string digits = d.whole.empty() ? "0" : d.whole;
        // The precision counts digits only, and the sign is added afterwards: -5 under D3 is -005.
        if (precision > static_cast<int>(digits.size())) digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        return sign(d) + digits;
    }
    case 'X': {
        if (!IsInteger(v)) throw std::invalid_argument("the format X needs a whole number");
        // A negative number is written as its 64-bit two's complement, since FormatArg widens
        // signed integers to 64 bits: -1 gives sixteen F.
        std::uint64_t bits = std::holds_alternative<std::int64_t>(v) ? static_cast<std::uint64_t>(std::get<std::int64_t>(v))
                                                                      : std::get<std::uint64_t>(v);
        std::string hex = letter == 'X' ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
        if (precision > static_cast<int>(hex.size())) hex.insert(0, static_cast<std::size_t>(precision) - hex.size(), '0');
        return hex;
    }
    case 'F':
    case 'N': {
        std::size_t digits = precision < 0 ? 2 : static_cast<std::size_t>(precision);
        Decimal d = DigitsOf(v, digits);
        d.Round(digits);
        std::string whole = d.whole.empty() ? "0" : d.whole;
        // Grouping follows rounding because a carry can add a digit: 999.999 under N2 becomes
        // 1,000.00.
        if (kind == 'N') whole = Grouped(whole);
        return sign(d) + whole + (digits ? "." + d.fraction : "");
    }
    case 'E': {
        std::size_t digits = precision < 0 ? 6 : static_cast<std::size_t>(precision);
        double x = IsInteger(v) ? (std::holds_alternative<std::int64_t>(v) ? static_cast<double>(std::get<std::int64_t>(v))
                                                                          : static_cast<double>(std::get<std::uint64_t>(v)))
                                : (std::holds_alternative<float>(v) ? std::get<float>(v) : std::get<double>(v));
        std::string s = fmt::format("{:.{}e}", x, digits);  // d.ddde+XX
        std::size_t e = s.find('e');
        // fmt writes at least two exponent digits and this format at least three, so the exponent
        // is parsed and written anew: 1234.5 under E2 goes from 1.23e+03 to 1.23E+003.
        int exponent = std::stoi(s.substr(e + 1));
        return s.substr(0, e) + (letter == 'E' ? "E" : "e") + (exponent < 0 ? "-" : "+") + fmt::format("{:03}", std::abs(exponent));
    }
    case 'G': {
        if (precision <= 0 || IsInteger(v)) return Plain(v);
        double x = std::holds_alternative<float>(v) ? std::get<float>(v) : std::get<double>(v);
        // Here the precision counts significant digits, and the exponent keeps the width fmt gives
        // it: 1234.5 under G3 is 1.23E+03.
        std::string s = fmt::format("{:.{}g}", x, precision);
        if (auto e = s.find('e'); e != std::string::npos) s[e] = letter == 'G' ? 'E' : 'e';
        return s;
    }
    default:
        throw std::invalid_argument(std::string("unknown number format ") + letter);
    }
}

// [SECTION] Custom patterns

struct Token {
    enum Kind { Zero, Hash, Point, Group, Percent, Literal } kind;
    std::string text;  // of a literal
};

// Splits a pattern into places, marks and literal text. Quoted or escaped characters become
// literals, so a 0 inside quotes is printed and takes no digit. Neighbouring literals are merged
// into one token.
std::vector<Token> Tokens(std::string_view pattern) {
    std::vector<Token> tokens;
    auto literal = [&](std::string text) {
        if (!tokens.empty() && tokens.back().kind == Token::Literal) tokens.back().text += text;
        else tokens.push_back({Token::Literal, std::move(text)});
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        switch (c) {
        case '0': tokens.push_back({Token::Zero, {}}); break;
        case '#': tokens.push_back({Token::Hash, {}}); break;
        case '.': tokens.push_back({Token::Point, {}}); break;
        case ',': tokens.push_back({Token::Group, {}}); break;
        case '%': tokens.push_back({Token::Percent, {}}); break;
        case '\\':
            if (i + 1 < pattern.size()) literal(std::string(1, pattern[++i]));
            break;
        case '\'':
        case '"': {
            std::size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) throw std::invalid_argument("unclosed quote in a number format");
            literal(std::string(pattern.substr(i + 1, end - i - 1)));
            // Leaves i on the closing quote; the loop's own step then passes it.
            i = end;
            break;
        }
        default: literal(std::string(1, c));
        }
    }
    return tokens;
}

std::string Custom(const FormatArg::Value& v, std::string_view pattern, bool withSign) {
    std::vector<Token> tokens = Tokens(pattern);
    // The shape of the pattern: digit places before and after the point.
    int wholePlaces = 0, minWhole = 0, fractionPlaces = 0, minFraction = 0;
    bool point = false, grouped = false, percent = false, seenZero = false;
    for (const Token& t : tokens) {
        if (t.kind == Token::Point) point = true;
        else if (t.kind == Token::Percent) percent = true;
        else if (t.kind == Token::Group && !point && wholePlaces > 0) grouped = true;
        else if (t.kind == Token::Zero || t.kind == Token::Hash) {
            if (point) {
                ++fractionPlaces;
                // The last zero sets the minimum, so a # before it is forced as well: "0.0#0"
                // shows at least three digits.
                if (t.kind == Token::Zero) minFraction = fractionPlaces;
            } else {
                ++wholePlaces;
                if (t.kind == Token::Zero) seenZero = true;
                // From the first zero on, each whole place counts: "#00" needs two digits, "0##"
                // three.
                if (seenZero) ++minWhole;
            }
        }
    }

    // A percent sign moves two digits before the point, so two more are requested. The shift has
    // to come before the rounding: 0.12345 under "0.0%" gives 12.3%, whereas rounding first would
    // leave 10.0%.
    Decimal d = DigitsOf(v, static_cast<std::size_t>(fractionPlaces) + (percent ? 2 : 0));
    if (percent) d.Shift(2);
    d.Round(static_cast<std::size_t>(fractionPlaces));
    // Zeros at the end are dropped down to the required count: 1.5 under "0.0#" is rounded to "50"
    // and trimmed to "5".
    std::string fraction = d.fraction;
    while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0') fraction.pop_back();
    std::string whole = d.whole;
    // Padding comes before grouping so that the added zeros get separators too: 5 under "0,000"
    // gives 0,005.
    if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, static_cast<std::size_t>(minWhole) - whole.size(), '0');
    if (grouped) whole = Grouped(whole);

    // Whole digits fill the places from the right; the ones left over go in at the first place.
    bool roundsToZero = d.whole.empty() && d.fraction.find_first_not_of('0') == std::string::npos;
    std::string out = withSign && d.negative && !roundsToZero ? "-" : "";
    int placesLeft = wholePlaces;
    std::size_t next = 0;  // the next whole digit to write
    std::size_t nextFraction = 0;
    bool afterPoint = false;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        case Token::Percent: out += '%'; break;
        case Token::Group: break;
        case Token::Point:
            // Without fraction digits the point is left out as well, so 5 under "0.##" is 5. Later
            // points in the pattern write nothing.
            if (!afterPoint && !fraction.empty()) out += '.';
            afterPoint = true;
            break;
        case Token::Zero:
        case Token::Hash:
            if (afterPoint) {
                if (nextFraction < fraction.size()) out += fraction[nextFraction++];
            } else {
                // With separators the whole part is written at once, at the first place.
                if (grouped) {
                    if (placesLeft == wholePlaces) out += whole;
                    --placesLeft;
                    break;
                }
                // A place stays empty while fewer digits remain than places; surplus digits all go
                // into the first one. 12345 under "00-00" writes "12" at the first place, then 3,
                // the dash, 4 and 5, giving 123-45.
                std::size_t remaining = whole.size() - next;
                if (static_cast<int>(remaining) >= placesLeft) {
                    std::size_t take = remaining - static_cast<std::size_t>(placesLeft) + 1;
                    out += whole.substr(next, take);
                    next += take;
                }
                --placesLeft;
            }
            break;
        }
    }
    // A pattern such as ".00" has no place for whole digits, so they are put in front, behind a
    // minus if there is one: -12.5 gives -12.50.
    if (wholePlaces == 0 && !whole.empty()) out.insert(withSign && out.rfind('-', 0) == 0 ? 1 : 0, whole);
    return out;
}

// Splits at semicolons that are neither quoted nor escaped; quotes and backslashes stay in the
// pieces for Tokens to interpret. At least one section comes back, possibly empty, and the views
// point into the caller's pattern.
std::vector<std::string_view> Sections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') quote = c;
        else if (c == '\\') ++i;
        else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

// The length limit keeps the precision at 99 or below, so std::stoi in Format cannot overflow.
// "F100" is therefore read as a custom pattern.
bool IsStandard(std::string_view format) {
    if (format.empty() || format.size() > 3 || !std::isalpha(static_cast<unsigned char>(format[0]))) return false;
    for (std::size_t i = 1; i < format.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(format[i]))) return false;
    return true;
}

}  // namespace

std::string NumberFormat::Format(const FormatArg::Value& value, std::string_view format) {
    if (format.empty() || !(IsInteger(value) || std::holds_alternative<float>(value) || std::holds_alternative<double>(value)))
        return Plain(value);
    // A precision of -1 stands for none given, which lets Standard tell "F" (two digits) from
    // "F0".
    if (IsStandard(format)) return Standard(value, format[0], format.size() > 1 ? std::stoi(std::string(format.substr(1))) : -1);
    std::vector<std::string_view> sections = Sections(format);
    if (sections.size() == 1) return Custom(value, sections[0], true);
    Decimal sign = DigitsOf(value, 0);
    bool zero = sign.IsZero();
    // An empty section falls back to the first, and so does zero when there are only two.
    if (zero && sections.size() >= 3 && !sections[2].empty()) return Custom(value, sections[2], false);
    // The negative section gets no automatic minus, as its own text marks the sign: -5 under
    // "0;(0)" gives (5), while under "0;" it falls back and gives -5.
    if (sign.negative && !zero && !sections[1].empty()) return Custom(value, sections[1], false);
    return Custom(value, sections[0], true);
}

}  // namespace VantorFramework
