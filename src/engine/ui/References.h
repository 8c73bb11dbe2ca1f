// What a component's template lists under "refs": things it needs that it does not look up by
// name — nodes (by their path below the component's node, "Container_Anim/Content"), lists of
// nodes, sprites and templates (by resource path):
//   "refs": {"content": {"node": "Scroll/Content"}, "stars": {"nodes": ["Stars/1", "Stars/2"]},
//            "board": {"sprite": "UI/Board"}, "combos": {"sprites": ["UI/Combo0", "UI/Combo1"]},
//            "itemTemplate": {"template": "Prefabs/UI/Cell_Mission"}}
// CheckTemplate checks every node reference of a template before it is built, so a screen naming
// a node that is not there fails at once with a message naming the template and the node.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Sprite.h"

class Node;
class Template;

namespace ui {

class References {
public:
    enum class Kind { Node, Nodes, Sprite, Sprites, Template };

    /// Reads the "refs" object; a malformed entry throws std::invalid_argument naming it.
    void Parse(const nlohmann::json& refs);
    bool Has(const std::string& key) const { return _entries.count(key) != 0; }
    bool Empty() const { return _entries.empty(); }

    /// The node a "node" reference names, below `from`. An unknown key, another kind of
    /// reference or a path naming no node throws std::runtime_error naming the key and the path.
    Node* GetNode(const Node& from, const std::string& key) const;
    std::vector<Node*> GetNodes(const Node& from, const std::string& key) const;
    /// Sprites and templates load on first use; a path holding nothing gives nullptr.
    std::shared_ptr<const Sprite> GetSprite(const std::string& key) const;
    std::vector<std::shared_ptr<const Sprite>> GetSprites(const std::string& key) const;
    std::shared_ptr<const Template> GetTemplate(const std::string& key) const;

    /// The node at a path of child names below `from` ("" is `from` itself), or nullptr.
    static Node* FindPath(const Node& from, std::string_view path);
    /// Checks the node references of every component of the template; throws std::runtime_error
    /// "<template>: node <path>: component <type>: reference '<key>' names no node '<path>'".
    static void CheckTemplate(const Template& source);

private:
    struct Entry {
        Kind kind;
        std::vector<std::string> paths;
    };
    const Entry& Get(const std::string& key, Kind kind) const;
    std::map<std::string, Entry> _entries;
};

}  // namespace ui
