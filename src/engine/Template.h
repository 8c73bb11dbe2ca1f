// A template: a node tree with components and their values, parsed and checked from JSON
// ({"name", "tag", "active", "position", "scale", "rotation", "components", "children"}), and
// Instantiate, which builds it in the scene with every value in place before any Awake.
// Screens and board objects are templates under assets/Resources/Prefabs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // component values, without the whole JSON library

#include "engine/Math.h"

class Node;

class Template {
public:
    struct ComponentSpec {
        std::string type;                                // the registered type name
        std::shared_ptr<const nlohmann::json> values;    // the component's object without "type"
    };
    struct NodeSpec {
        std::string name;
        std::string tag = "Untagged";
        bool active = true;
        Vector3 position;
        Vector3 scale = Vector3::One();
        float rotation = 0;  // degrees about z
        std::vector<ComponentSpec> components;
        std::vector<NodeSpec> children;
    };

    /// Parses and checks a template; `path` names it in messages ("Prefabs/Board/-1.json").
    /// Throws std::runtime_error "<path>: …" for invalid JSON (with its position), an unknown
    /// field or a value of the wrong type ("<path>: node -1/Marker: unknown field 'colour'").
    static std::shared_ptr<const Template> Parse(std::string_view text, std::string path);

    const std::string& Path() const { return _path; }
    const NodeSpec& Root() const { return _root; }

private:
    std::string _path;
    NodeSpec _root;
};

/// Builds the template under `parent` (nullptr: a scene root of the current engine) and returns
/// its root. Components are made through the ComponentRegistry and configured before any of them
/// wakes. On failure (an unknown component type, values a component refuses) nothing of the
/// subtree stays and std::runtime_error names the template, the node and the component.
Node* Instantiate(const Template& source, Node* parent = nullptr);
