/*
 * Parses a component's JSON references into typed lists of paths and resolves them on demand.
 * Parse turns each key into a kind with its paths; the getters go through Get, which rejects an
 * unknown key or a wrong kind, and then walk the node tree or ask Resources to load. No resolved
 * node or resource is kept here, so a node lookup sees the tree as it stands at the call. The
 * template check does the same path walk over node specs instead of live nodes, using Parse to
 * validate the shape first.
 */
#include "engine/ui/References.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Template.h"

namespace ui {

namespace {
const char* KindName(References::Kind kind) {
    switch (kind) {
        case References::Kind::Node: return "node";
        case References::Kind::Nodes: return "nodes";
        case References::Kind::Sprite: return "sprite";
        case References::Kind::Sprites: return "sprites";
        case References::Kind::Template: return "template";
    }
    return "";
}

// Walks a template's specs one slash-separated name at a time, as FindPath does for live nodes;
// the two must split paths alike, or a template that passed the check could still fail at run
// time. The first child with a matching name wins, and an empty path gives `from` itself.
const Template::NodeSpec* FindSpec(const Template::NodeSpec& from, std::string_view path) {
    const Template::NodeSpec* at = &from;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Template::NodeSpec* next = nullptr;
        for (const auto& child : at->children)
            if (child.name == name) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// Checks this node's components, then its children depth first, extending nodePath for the
// messages: a child "Scroll" of "Menu" is reported as "Menu/Scroll". The first bad reference
// throws and ends the check.
void CheckSpec(const Template& source, const Template::NodeSpec& desc, const std::string& nodePath) {
    for (const auto& component : desc.components) {
        auto refs = component.values->find("refs");
        if (refs == component.values->end()) continue;
        References parsed;
        std::string where = source.Path() + ": node " + nodePath + ": component " + component.type + ": ";
        try {
            parsed.Parse(*refs);
        } catch (const std::invalid_argument& e) {
            // Parse knows only the reference's key, so its error is thrown again with the
            // template, node and component in front, as a runtime_error like the one for a missing
            // node.
            throw std::runtime_error(where + e.what());
        }
        for (auto& [key, value] : refs->items()) {
            std::vector<std::string> paths;
            // Parse has accepted the entry, so it holds one kind whose value is a string or a list
            // of strings, and these reads cannot fail on type. Sprite and template entries leave
            // `paths` empty and are not looked up here.
            if (value.contains("node")) paths.push_back(value["node"].get<std::string>());
            if (value.contains("nodes")) paths = value["nodes"].get<std::vector<std::string>>();
            for (const auto& path : paths)
                if (!FindSpec(desc, path)) throw std::runtime_error(where + "reference '" + key + "' names no node '" + path + "'");
        }
    }
    for (const auto& child : desc.children) CheckSpec(source, child, nodePath + "/" + child.name);
}
}  // namespace

// Builds the new map aside and moves it in at the end: a throw on a bad entry leaves the earlier
// entries as they were, and success replaces them all rather than adding to them.
void References::Parse(const nlohmann::json& refs) {
    if (!refs.is_object()) throw std::invalid_argument("field 'refs': expected an object, got " + refs.dump());
    std::map<std::string, Entry> entries;
    for (auto& [key, value] : refs.items()) {
        std::string where = "reference '" + key + "': ";
        if (!value.is_object() || value.size() != 1)
            throw std::invalid_argument(where + "expected one of {\"node\": …}, {\"nodes\": […]}, {\"sprite\": …}, {\"sprites\": […]}, "
                                                "{\"template\": …}, got " + value.dump());
        const std::string kindName = value.begin().key();
        const nlohmann::json& target = value.begin().value();
        Entry entry{};
        static const std::pair<const char*, Kind> KINDS[] = {
            {"node", Kind::Node}, {"nodes", Kind::Nodes}, {"sprite", Kind::Sprite}, {"sprites", Kind::Sprites}, {"template", Kind::Template}};
        bool known = false;
        for (auto& [name, kind] : KINDS)
            if (kindName == name) {
                entry.kind = kind;
                known = true;
            }
        if (!known) throw std::invalid_argument(where + "unknown kind '" + kindName + "'");
        bool list = entry.kind == Kind::Nodes || entry.kind == Kind::Sprites;
        if (list) {
            if (!target.is_array()) throw std::invalid_argument(where + "expected a list of paths, got " + target.dump());
            for (const auto& p : target) {
                if (!p.is_string()) throw std::invalid_argument(where + "expected a list of paths, got " + target.dump());
                entry.paths.push_back(p.get<std::string>());
            }
        } else {
            if (!target.is_string()) throw std::invalid_argument(where + "expected a path, got " + target.dump());
            // A single kind stores exactly one path, which is what lets the getters call front()
            // without a check.
            entry.paths.push_back(target.get<std::string>());
        }
        entries.emplace(key, std::move(entry));
    }
    _entries = std::move(entries);
}

const References::Entry& References::Get(const std::string& key, Kind kind) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) throw std::runtime_error("no reference '" + key + "' is listed under \"refs\"");
    if (it->second.kind != kind)
        throw std::runtime_error("reference '" + key + "' is a " + KindName(it->second.kind) + " reference, not a " + KindName(kind) + " one");
    return it->second;
}

Node* References::FindPath(const Node& from, std::string_view path) {
    const Node* at = &from;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        at = at->FindChild(std::string(path.substr(0, slash)));
        if (!at) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(at);
}

Node* References::GetNode(const Node& from, const std::string& key) const {
    const Entry& e = Get(key, Kind::Node);
    Node* node = FindPath(from, e.paths.front());
    if (!node) throw std::runtime_error("node " + from.Name() + ": reference '" + key + "' names no node '" + e.paths.front() + "'");
    return node;
}

// All or nothing: one path without a node throws instead of leaving a gap. An empty list gives an
// empty result.
std::vector<Node*> References::GetNodes(const Node& from, const std::string& key) const {
    std::vector<Node*> nodes;
    for (const auto& path : Get(key, Kind::Nodes).paths) {
        Node* node = FindPath(from, path);
        if (!node) throw std::runtime_error("node " + from.Name() + ": reference '" + key + "' names no node '" + path + "'");
        nodes.push_back(node);
    }
    return nodes;
}

std::shared_ptr<const Sprite> References::GetSprite(const std::string& key) const {
    return Resources::LoadSprite(Get(key, Kind::Sprite).paths.front());
}

// Keeps the listed order and pushes a null for a path holding nothing, so indices match those of
// the "refs" list.
std::vector<std::shared_ptr<const Sprite>> References::GetSprites(const std::string& key) const {
    std::vector<std::shared_ptr<const Sprite>> sprites;
    for (const auto& path : Get(key, Kind::Sprites).paths) sprites.push_back(Resources::LoadSprite(path));
    return sprites;
}

std::shared_ptr<const Template> References::GetTemplate(const std::string& key) const {
    return Resources::LoadTemplate(Get(key, Kind::Template).paths.front());
}

void References::CheckTemplate(const Template& source) { CheckSpec(source, source.Root(), source.Root().name); }

}  // namespace ui
