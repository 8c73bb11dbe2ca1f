/*
 * Reads typed fields out of one JSON object and turns a wrong type, an out-of-range value or an
 * unknown name into a ConfigError that names the component. The Read overloads go through Find,
 * which also notes the field as known; Finish then rejects names that were not noted, so it must
 * come after the last Read. An absent field leaves the caller's variable as it was, which is how
 * defaults survive.
 */
#include "data/ConfigFields.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

/// How a value is named in a message: "a string", "the number 1.5".
std::string Describe(const json& value) {
    if (value.is_number()) return "the number " + value.dump();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return std::string("a ") + value.type_name();
}
}  // namespace

ConfigFields::ConfigFields(const json& values, std::string component) : _values(values), _component(std::move(component)) {
    // Refused here because a lookup in a non-object would merely find nothing, and the wrong type
    // would pass as a set of absent fields.
    if (!_values.is_object()) throw ConfigError(fmt::format("{} must be an object of fields, not {}", _component, Describe(_values)));
}

const json* ConfigFields::Find(const char* field) {
    // Noted before the lookup, so a field counts as known whether or not it is present.
    _known.insert(field);
    auto it = _values.find(field);
    return it == _values.end() ? nullptr : &*it;
}

void ConfigFields::Fail(const char* field, const std::string& what) const {
    throw ConfigError(fmt::format("{}.{} {}", _component, field, what));
}

void ConfigFields::Read(const char* field, bool& out) {
    const json* value = Find(field);
    if (!value) return;
    if (!value->is_boolean()) Fail(field, "must be true or false, not " + Describe(*value));
    out = value->get<bool>();
}

void ConfigFields::Read(const char* field, int& out, int min, int max) {
    const json* value = Find(field);
    if (!value) return;
    // Unsigned values count as integers here, but 5.0 is a floating-point number and is refused.
    if (!value->is_number_integer()) Fail(field, "must be a whole number, not " + Describe(*value));
    // Unsigned JSON numbers above the signed range are out of range too.
    bool above = value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(max);
    // The 0 is a placeholder that avoids a wrapping conversion: 18446744073709551615 would become
    // -1 and could pass a negative minimum.
    long long v = above ? 0 : value->get<long long>();
    if (above || v < min || v > max) Fail(field, fmt::format("must be between {} and {}, not {}", min, max, value->dump()));
    out = static_cast<int>(v);
}

void ConfigFields::Read(const char* field, float& out, float min, float max) {
    const json* value = Find(field);
    if (!value) return;
    if (!value->is_number()) Fail(field, "must be a number, not " + Describe(*value));
    double v = value->get<double>();
    // NaN would slip through both comparisons, hence the separate finite test. The range is
    // checked on the double, before narrowing to float can alter the value.
    if (!std::isfinite(v) || v < min || v > max) Fail(field, fmt::format("must be between {} and {}, not {}", min, max, value->dump()));
    out = static_cast<float>(v);
}

void ConfigFields::Read(const char* field, std::string& out) {
    const json* value = Find(field);
    if (!value) return;
    if (!value->is_string()) Fail(field, "must be a string, not " + Describe(*value));
    out = value->get<std::string>();
}

void ConfigFields::Read(const char* field, std::vector<int>& out, int min, int max) {
    const json* value = Find(field);
    if (!value) return;
    if (!value->is_array()) Fail(field, "must be an array of whole numbers, not " + Describe(*value));
    std::vector<int> list;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const json& entry = (*value)[i];
        bool fits = entry.is_number_integer() &&
                    !(entry.is_number_unsigned() && entry.get<std::uint64_t>() > static_cast<std::uint64_t>(max));
        long long v = fits ? entry.get<long long>() : 0;
        // An entry of the wrong kind has v = 0, which may lie within the range, so fits must be
        // tested as well.
        if (!fits || v < min || v > max)
            Fail(field, fmt::format("entry {} must be a whole number between {} and {}, not {}", i, min, max, Describe(entry)));
        list.push_back(static_cast<int>(v));
    }
    // Assigned once all entries have passed: a bad entry leaves the old list intact, and a good
    // array replaces it instead of adding to it. An empty array gives an empty list.
    out = std::move(list);
}

void ConfigFields::Finish() const {
    // Catches misspelt names, which would otherwise look like absent fields and silently keep
    // their defaults.
    for (auto& [name, value] : _values.items())
        if (!_known.count(name)) throw ConfigError(fmt::format("{} has no field \"{}\"", _component, name));
}
