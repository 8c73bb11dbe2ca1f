/*
 * Turns JSON text into a checked tree of node specs, and builds such a tree as live nodes. Parse
 * reads the text under a depth limit, then Parser walks the result and copies it into the specs,
 * so a finished Template needs no further look at its node fields. Component types and values are
 * only stored at that point; they are tested when Build hands them to the ComponentRegistry during
 * Instantiate. Both halves report errors as std::runtime_error with the template's path and the
 * node's place in the tree.
 */
#include "engine/Template.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace {
// Far above any screen, far below what exhausts the stack or the memory: each level of nodes is
// two levels of JSON (the node and its "children" array).
constexpr int MAX_JSON_DEPTH = 128;
// Counted over the whole tree, since the depth limit alone doesn't bound how wide a template is.
constexpr std::size_t MAX_NODES = 20000;

/// nlohmann's messages open with "[json.exception.parse_error.101] "; the rest says where and why.
std::string WithoutExceptionId(const std::string& what) {
    if (!what.empty() && what[0] == '[') {
        auto close = what.find("] ");
        if (close != std::string::npos) return what.substr(close + 2);
    }
    return what;
}

// Made afresh for each Parse call, because the node count runs on through the recursion.
class Parser {
public:
    explicit Parser(const std::string& path) : _path(path) {}

    // Fills `out` in place and recurses into the children. Until the name is known, errors use
    // `label` (such as "child 2 of node A/B"); after that they use the node's own path.
    void ParseNode(const nlohmann::json& j, const std::string& label, const std::string& parentPath, Template::NodeSpec& out) {
        if (++_nodes > MAX_NODES) Fail(label, "a template holds at most " + std::to_string(MAX_NODES) + " nodes");
        if (!j.is_object()) Fail(label, "a node is an object, got " + std::string(j.type_name()));
        auto name = j.find("name");
        if (name == j.end()) Fail(label, "missing field 'name'");
        if (!name->is_string()) Fail(label, "field 'name': expected a string, got " + name->dump());
        out.name = name->get<std::string>();
        std::string nodePath = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        std::string here = "node " + nodePath;

        try {
            // The TemplateValues helpers know only the field, so their std::invalid_argument is
            // caught below and thrown again with the file and node in front.
            TemplateValues::CheckFields(j, {"name", "tag", "active", "position", "scale", "rotation", "components", "children"});
            out.tag = TemplateValues::GetString(j, "tag", out.tag);
            out.active = TemplateValues::GetBool(j, "active", out.active);
            out.position = TemplateValues::GetVector3(j, "position", out.position);
            // A single number scales evenly: 2 becomes (2, 2, 2). Anything else must pass as a
            // vector.
            if (auto s = j.find("scale"); s != j.end() && s->is_number())
                out.scale = Vector3::One() * TemplateValues::GetFloat(j, "scale", 1);
            else
                out.scale = TemplateValues::GetVector3(j, "scale", out.scale);
            out.rotation = TemplateValues::GetFloat(j, "rotation", out.rotation);
        } catch (const std::invalid_argument& e) {
            Fail(here, e.what());
        }

        if (auto components = j.find("components"); components != j.end()) {
            if (!components->is_array()) Fail(here, "field 'components': expected an array, got " + components->dump());
            for (std::size_t i = 0; i < components->size(); ++i) out.components.push_back(ParseComponent((*components)[i], here, i));
        }
        if (auto children = j.find("children"); children != j.end()) {
            if (!children->is_array()) Fail(here, "field 'children': expected an array, got " + children->dump());
            // Sized before the recursion, so the vector doesn't grow while a child is being filled
            // through its reference.
            out.children.resize(children->size());
            for (std::size_t i = 0; i < children->size(); ++i)
                ParseNode((*children)[i], "child " + std::to_string(i) + " of node " + nodePath, nodePath, out.children[i]);
        }
    }

private:
    Template::ComponentSpec ParseComponent(const nlohmann::json& j, const std::string& here, std::size_t index) {
        std::string label = here + ": component " + std::to_string(index);
        if (!j.is_object()) Fail(label, "a component is an object, got " + std::string(j.type_name()));
        auto type = j.find("type");
        if (type == j.end()) Fail(label, "missing field 'type'");
        if (!type->is_string()) Fail(label, "field 'type': expected a string, got " + type->dump());
        // A copy, because the source is const and "type" has to go: it names the component and
        // isn't one of its fields.
        auto values = std::make_shared<nlohmann::json>(j);
        values->erase("type");
        return {type->get<std::string>(), std::move(values)};
    }

    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw std::runtime_error(_path + ": " + where + ": " + what);
    }

    // A reference, so the string must outlive the parser.
    const std::string& _path;
    std::size_t _nodes = 0;
};

// Expects the node to exist already and fills it: own values first, then components, then children
// by recursion.
void Build(Node& node, const Template::NodeSpec& desc, const std::string& nodePath, const std::string& file) {
    node.SetTag(desc.tag);
    node.SetLocalPosition(desc.position);
    node.SetLocalScale(desc.scale);
    node.SetLocalRotation(desc.rotation);
    for (const auto& component : desc.components) {
        std::string where = file + ": node " + nodePath + ": ";
        // Tested ahead of the try block, so this message isn't wrapped a second time by the catch.
        if (!ComponentRegistry::Has(component.type)) throw std::runtime_error(where + "unknown component type '" + component.type + "'");
        try {
            ComponentRegistry::Create(component.type, node, *component.values);
        } catch (const std::exception& e) {
            throw std::runtime_error(where + "component " + component.type + ": " + e.what());
        }
    }
    for (const auto& child : desc.children) {
        Node* made = node.GetScene().CreateNode(child.name, &node);
        Build(*made, child, nodePath + "/" + child.name, file);
    }
    // Still inside the build, so deactivating wakes and disables nothing.
    if (!desc.active) node.SetActive(false);
}

}  // namespace

std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string path) {
    nlohmann::json j;
    // The depth is bounded while reading, before anything walks the tree by recursion.
    auto bounded = [&path](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // With a limit of 128 JSON levels the message speaks of 64 levels of nodes.
        if (depth > MAX_JSON_DEPTH)
            throw std::runtime_error(path + ": nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
                                     " levels; a template is a tree of at most " + std::to_string(MAX_JSON_DEPTH / 2) + " levels of nodes");
        // True keeps the value just read; the callback filters nothing out.
        return true;
    };
    try {
        // The depth error is a std::runtime_error, not one of nlohmann's, so it passes the catch
        // below unchanged with its path already in place.
        j = nlohmann::json::parse(text, bounded);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax errors: a number too large for a double ("1e999") is an out_of_range.
        throw std::runtime_error(path + ": " + WithoutExceptionId(e.what()));
    }
    auto result = std::make_shared<Template>();
    // Moved only now: the depth callback and the catch above still read `path`.
    result->_path = std::move(path);
    Parser(result->_path).ParseNode(j, "the root node", "", result->_root);
    return result;
}

Node* Instantiate(const Template& source, Node* parent) {
    // Comes before the build, which looks component types up in the registry.
    RegisterEngineComponents();
    const auto& root = source.Root();
    // A parent decides the scene; the current engine is needed here only when there is none.
    Scene& scene = parent ? parent->GetScene() : Engine::Current().GetScene();
    // CreateBuilt destroys the half-built subtree when Build throws, then lets the error through.
    return scene.CreateBuilt(root.name, parent, [&](Node& node) { Build(node, root, root.name, source.Path()); });
}
