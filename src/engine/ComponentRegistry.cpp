/*
 * Maps type names to factories that put a component on a node, and reads typed values out of JSON
 * for them. Create finds the factory by name, lets it add the component, then hands the values to
 * its Configure, which calls back into the TemplateValues readers. Those look a key up through
 * Field: a missing key yields the caller's fallback, and a value of the wrong type or out of range
 * throws std::invalid_argument. A type must be registered before Create can find it.
 */
#include "engine/ComponentRegistry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ObjectPool.h"
#include "engine/SpriteRenderer.h"

namespace {
// The type is kept to tell a repeated registration from two types claiming one name.
struct Entry {
    std::type_index type;
    ComponentRegistry::Factory factory;
};
std::map<std::string, Entry>& Entries() {
    // A local static is built on first use, so registration works whatever the order in which
    // other static objects are constructed.
    static std::map<std::string, Entry> entries;
    return entries;
}
}  // namespace

void ComponentRegistry::Add(const std::string& typeName, std::type_index type, Factory factory) {
    auto& entries = Entries();
    auto it = entries.find(typeName);
    if (it != entries.end()) {
        // The first factory stays in place, which makes repeated registration harmless.
        if (it->second.type == type) return;
        throw std::logic_error("component type name '" + typeName + "' is already taken by another type");
    }
    entries.emplace(typeName, Entry{type, std::move(factory)});
}

bool ComponentRegistry::Has(const std::string& typeName) { return Entries().count(typeName) != 0; }

// The names come out in alphabetical order, because the map is sorted by key.
std::vector<std::string> ComponentRegistry::TypeNames() {
    std::vector<std::string> names;
    for (auto& [name, entry] : Entries()) names.push_back(name);
    return names;
}

Component& ComponentRegistry::Create(const std::string& typeName, Node& node, const nlohmann::json& values) {
    auto it = Entries().find(typeName);
    if (it == Entries().end()) throw std::invalid_argument("unknown component type '" + typeName + "'");
    // The component is attached before its values are read; if Configure throws, it is not removed
    // here.
    Component& component = it->second.factory(node);
    component.Configure(values);
    return component;
}

void RegisterEngineComponents() {
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<ObjectPool>("ObjectPool");
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] template values

namespace TemplateValues {

namespace {
const nlohmann::json* Field(const nlohmann::json& values, const char* key) {
    if (!values.is_object()) throw std::invalid_argument("values must be an object");
    auto it = values.find(key);
    // The pointer leads into `values` and is good only while that object lives unchanged. Null
    // means the key is missing; a JSON null is a present value, which Has reports as true and the
    // typed readers refuse.
    return it == values.end() ? nullptr : &*it;
}
[[noreturn]] void Wrong(const char* key, const char* expected, const nlohmann::json& value) {
    throw std::invalid_argument(std::string("field '") + key + "': expected " + expected + ", got " + value.dump());
}
float NumberAt(const nlohmann::json& array, std::size_t i, const char* key, const char* expected) {
    const auto& v = array[i];
    if (!v.is_number()) Wrong(key, expected, array);
    double d = v.get<double>();
    // Checked while still a double, since casting a value beyond float's range, such as 1e39, is
    // undefined. The error shows the whole array rather than the one element.
    if (std::fabs(d) > std::numeric_limits<float>::max()) Wrong(key, expected, array);
    return static_cast<float>(d);
}
}  // namespace

// Refusing unknown keys turns a misspelt field into an error instead of a silently used fallback.
// An empty object passes.
void CheckFields(const nlohmann::json& values, std::initializer_list<const char*> known) {
    if (!values.is_object()) throw std::invalid_argument("values must be an object, got " + values.dump());
    for (auto& [key, value] : values.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) throw std::invalid_argument("unknown field '" + key + "'");
    }
}

bool Has(const nlohmann::json& values, const char* key) { return Field(values, key) != nullptr; }

bool GetBool(const nlohmann::json& values, const char* key, bool fallback) {
    const auto* v = Field(values, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Wrong(key, "true or false", *v);
    return v->get<bool>();
}

int GetInt(const nlohmann::json& values, const char* key, int fallback) {
    const auto* v = Field(values, key);
    if (!v) return fallback;
    // The test is on how the number is stored, so 2.0 is refused although it is whole.
    if (!v->is_number_integer()) Wrong(key, "an integer", *v);
    // Large unsigned values must be compared as unsigned: 18446744073709551615 read as a signed
    // 64-bit number would be -1 and would pass the range check. Other integers are tested against
    // both ends of int.
    if (v->is_number_unsigned() ? v->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                : v->get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                      v->get<std::int64_t>() > std::numeric_limits<int>::max())
        Wrong(key, "an integer in range", *v);
    return static_cast<int>(v->get<std::int64_t>());
}

float GetFloat(const nlohmann::json& values, const char* key, float fallback) {
    const auto* v = Field(values, key);
    if (!v) return fallback;
    if (!v->is_number()) Wrong(key, "a number", *v);
    double d = v->get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) Wrong(key, "a number in range", *v);
    return static_cast<float>(d);
}

std::string GetString(const nlohmann::json& values, const char* key, const std::string& fallback) {
    const auto* v = Field(values, key);
    if (!v) return fallback;
    if (!v->is_string()) Wrong(key, "a string", *v);
    return v->get<std::string>();
}

Vector2 GetVector2(const nlohmann::json& values, const char* key, Vector2 fallback) {
    const auto* v = Field(values, key);
    if (!v) return fallback;
    const char* expected = "[x, y]";
    if (!v->is_array() || v->size() != 2) Wrong(key, expected, *v);
    return {NumberAt(*v, 0, key, expected), NumberAt(*v, 1, key, expected)};
}

Vector3 GetVector3(const nlohmann::json& values, const char* key, Vector3 fallback) {
    const auto* v = Field(values, key);
    if (!v) return fallback;
    const char* expected = "[x, y] or [x, y, z]";
    // Two elements are enough: [3, 4] with a fallback z of 0.2 gives (3, 4, 0.2).
    if (!v->is_array() || v->size() < 2 || v->size() > 3) Wrong(key, expected, *v);
    return {NumberAt(*v, 0, key, expected), NumberAt(*v, 1, key, expected),
            v->size() == 3 ? NumberAt(*v, 2, key, expected) : fallback.z};
}

Color ToColor(const nlohmann::json& value) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        // Each digit is checked beforehand because std::stoi is more lenient: it accepts a sign,
        // as in "+5", and stops quietly at the first bad character. The search starts at 1 to skip
        // the '#'.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) throw std::invalid_argument("a colour is \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
        // Reads two hex digits as 0–255 and scales them to 0–1: "#ff8000" gives 1, about 0.502 and
        // 0, with alpha 1 because no fourth pair follows.
        auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1, so an array of three channels is opaque.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            // An element that is not a number leaves the loop for the general error at the end;
            // the return inside is reached only once the last element has been accepted.
            if (!value[i].is_number()) break;
            double d = value[i].get<double>();
            if (!(d >= 0 && d <= 1)) throw std::invalid_argument("colour channels lie in 0–1, got " + value.dump());
            c[i] = static_cast<float>(d);
            if (i + 1 == value.size()) return {c[0], c[1], c[2], c[3]};
        }
    }
    throw std::invalid_argument("a colour is [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + value.dump());
}

Color GetColor(const nlohmann::json& values, const char* key, Color fallback) {
    const auto* v = Field(values, key);
    if (!v) return fallback;
    try {
        return ToColor(*v);
    } catch (const std::invalid_argument& e) {
        // ToColor does not know which field it reads, so its message is thrown again with the
        // field's name in front, as the other readers give it.
        throw std::invalid_argument(std::string("field '") + key + "': " + e.what());
    }
}

}  // namespace TemplateValues
