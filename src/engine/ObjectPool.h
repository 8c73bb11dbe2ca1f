// A pool of display objects by template name. Spawn takes a free object of the template (making a
// new one from the template when none is free) and activates it; Despawn re-parents it under the
// pool's node and deactivates it. Templates are found through Resources at `templateFolder` +
// name; preload counts are the pool's scene data.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SlotMap.h"

struct PoolOption {
    std::string templateName;  // "-1", "-2" … for the board
    int preload = 0;           // objects made when the pool wakes
};

class ObjectPool : public Component {
public:
    /// The most objects one pool may preload, for one option and over all of them: far above what
    /// a scene needs (the board's 140 tiles), low enough that a mistyped count cannot take the
    /// machine's memory.
    static constexpr int MAX_PRELOAD = 4096;

    std::string templateFolder = "Prefabs/Board/";
    std::vector<PoolOption> options;

    /// An active object of the template, parented to `parent` (nullptr: a scene root). Throws
    /// std::runtime_error naming the template when there is no such template.
    Node* Spawn(const std::string& templateName, Node* parent = nullptr);
    /// Back to the pool; an object the pool did not make is destroyed instead.
    void Despawn(Node* node);
    /// Forgets every per-template pool and option (the objects stay in the scene until destroyed).
    void Clear();

    std::size_t FreeCount(const std::string& templateName) const;
    std::size_t SpawnedCount(const std::string& templateName) const;

    void Configure(const nlohmann::json& values) override;  // {"templateFolder": …, "options": [{"template": "-1", "preload": 140}]}
    void Awake() override;

private:
    struct PerTemplate {
        std::vector<Ref<Node>> free;
        std::vector<Ref<Node>> spawned;
    };
    /// A new object of the template under `parent`, as the template builds it.
    Node* Make(const std::string& templateName, Node* parent);
    SlotMap<std::string, PerTemplate> _pools;
};
