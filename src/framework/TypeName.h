// The short name of a type, without namespaces ("VantorFramework::Base::Foo" → "Foo"), taken from
// the compiler's own spelling of the function signature, so no type has to spell its name twice.
#pragma once

#include <string>
#include <string_view>

namespace VantorFramework::Base {

namespace type_name_detail {
/// "…[with T = ns::Foo<int>; …]" (g++) or "…[T = ns::Foo<int>]" (clang) → "Foo<int>".
inline std::string ShortName(std::string_view pretty) {
    auto start = pretty.find("T = ");
    if (start == std::string_view::npos) return std::string(pretty);
    start += 4;
    // The type ends at the first ';' or ']' outside template brackets.
    int depth = 0;
    std::size_t end = start;
    for (; end < pretty.size(); ++end) {
        char c = pretty[end];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && (c == ';' || c == ']')) break;
    }
    std::string_view full = pretty.substr(start, end - start);
    // Strip the namespaces (and enclosing classes) in front of the name, not those inside
    // template arguments.
    std::size_t bracket = full.find('<');
    std::string_view head = full.substr(0, bracket);
    std::size_t colons = head.rfind("::");
    if (colons != std::string_view::npos) full.remove_prefix(colons + 2);
    return std::string(full);
}
}  // namespace type_name_detail

template <class T>
const std::string& TypeName() {
    static const std::string name = type_name_detail::ShortName(__PRETTY_FUNCTION__);
    return name;
}

}  // namespace VantorFramework::Base
