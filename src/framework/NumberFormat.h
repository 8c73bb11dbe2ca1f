// Writes one argument of a composite format with its number format (the part after the colon of
// "{0:00}"): standard formats are a letter and an optional precision — D (digits, integers only),
// F (fixed), N (fixed with thousands separators), E (exponent), G (general), X (hex, integers
// only); anything else is a custom pattern of '0' (a digit always shown), '#' (a digit shown when
// significant), '.', ',' (thousands separators), '%' (times a hundred), quoted or '\'-escaped
// literals and up to three ';'-separated sections (positive; negative; zero). Halves round away
// from zero, on the exact value of the number. Texts, characters and switches ignore the format.
#pragma once

#include <string>
#include <string_view>

#include "framework/FormatArg.h"

namespace VantorFramework {

class NumberFormat {
public:
    /// The argument as text with `format` (empty: its plain form). A standard format that does not
    /// fit the argument (D or X of a fraction) or an unknown letter with a precision throws
    /// std::invalid_argument.
    static std::string Format(const FormatArg::Value& value, std::string_view format);
};

}  // namespace VantorFramework
