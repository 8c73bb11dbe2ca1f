// Component types by the name templates give them ("SpriteRenderer"), and the readers components
// use in Configure for their template values. Registration is explicit (RegisterEngineComponents,
// and each game library its own): registrars in static initialisers are dropped from static
// libraries by the linker.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"

class ComponentRegistry {
public:
    using Factory = std::function<Component&(Node&)>;

    /// Registers T under `typeName`. Registering the same type again does nothing; another type
    /// under a name already taken is a programmer error (std::logic_error).
    template <class T>
    static void Register(const std::string& typeName) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        Add(typeName, typeid(T), [](Node& node) -> Component& { return *node.AddComponent<T>(); });
    }
    static bool Has(const std::string& typeName);
    static std::vector<std::string> TypeNames();

    /// Adds a component of the named type to `node` and calls its Configure(values). An unknown
    /// type throws std::invalid_argument; what Configure throws passes through.
    static Component& Create(const std::string& typeName, Node& node, const nlohmann::json& values);

private:
    static void Add(const std::string& typeName, std::type_index type, Factory factory);
};

/// Registers the engine's own components (SpriteRenderer, BoxCollider, Camera, ObjectPool,
/// AudioSource). Safe to call any number of times; Resources and Instantiate call it on first use.
void RegisterEngineComponents();

/// Readers for template values. Each throws std::invalid_argument naming the field when the value
/// has the wrong type; a missing field gives the fallback.
namespace TemplateValues {
/// `values` must be an object whose fields are all among `known`.
void CheckFields(const nlohmann::json& values, std::initializer_list<const char*> known);
bool Has(const nlohmann::json& values, const char* key);
bool GetBool(const nlohmann::json& values, const char* key, bool fallback);
int GetInt(const nlohmann::json& values, const char* key, int fallback);
float GetFloat(const nlohmann::json& values, const char* key, float fallback);
std::string GetString(const nlohmann::json& values, const char* key, const std::string& fallback);
/// [x, y]
Vector2 GetVector2(const nlohmann::json& values, const char* key, Vector2 fallback);
/// [x, y] or [x, y, z]; a missing z is `fallback.z`.
Vector3 GetVector3(const nlohmann::json& values, const char* key, Vector3 fallback);
/// [r, g, b] or [r, g, b, a] with channels in 0–1, or "#rrggbb" / "#rrggbbaa".
Color GetColor(const nlohmann::json& values, const char* key, Color fallback);
Color ToColor(const nlohmann::json& value);
}  // namespace TemplateValues
