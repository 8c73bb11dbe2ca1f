#include "framework/CSExtention.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <stdexcept>
#include <variant>

namespace VantorFramework {

namespace {
std::string Format(std::string_view format, const FormatArg* first, std::size_t count) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    std::size_t length = format.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::visit([&store](const auto& value) { store.push_back(value); }, first[i].Get());
        length += first[i].TextLength();
    }
    try {
        fmt::memory_buffer out;
        out.reserve(length);
        fmt::vformat_to(std::back_inserter(out), fmt::string_view(format.data(), format.size()), store);
        return fmt::to_string(out);
    } catch (const fmt::format_error& e) {
        throw std::invalid_argument("FormatWith: cannot format \"" + std::string(format) + "\" with " + std::to_string(count) +
                                    " argument(s): " + e.what());
    }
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
