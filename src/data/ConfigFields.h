// Reads one configuration component's values from its JSON object: a field left out keeps the
// component's default; a wrong type, a value out of range or an unknown (misspelt) field is an
// error naming the component and the field.
#pragma once

#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

/// A configuration value that cannot be used; the message names where it is.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ConfigFields {
public:
    /// `values` must be a JSON object (else ConfigError); `component` prefixes every message.
    ConfigFields(const nlohmann::json& values, std::string component);

    void Read(const char* field, bool& out);
    void Read(const char* field, int& out, int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());
    /// Any finite number that fits a float.
    void Read(const char* field, float& out, float min = std::numeric_limits<float>::lowest(),
              float max = std::numeric_limits<float>::max());
    void Read(const char* field, std::string& out);
    /// An array of integers, each within [min, max].
    void Read(const char* field, std::vector<int>& out, int min = std::numeric_limits<int>::min(),
              int max = std::numeric_limits<int>::max());

    /// Fails for any field of the object that no Read asked for.
    void Finish() const;

private:
    /// The field's value, or nullptr when the object leaves it out.
    const nlohmann::json* Find(const char* field);
    [[noreturn]] void Fail(const char* field, const std::string& what) const;

    const nlohmann::json& _values;
    std::string _component;
    std::set<std::string> _known;
};
