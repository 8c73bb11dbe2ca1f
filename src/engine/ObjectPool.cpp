/*
 * Recycles scene nodes by template name so that repeated spawning need not build them anew.
 * Configure reads the preload list, Awake builds those nodes inactive under the pool's own node,
 * and then Spawn and Despawn move handles between a template's free and spawned lists. The lists
 * hold Refs and own nothing: the scene tree keeps the nodes alive, and any of them may be
 * destroyed behind the pool's back, which is why the handles are checked with Live.
 */
#include "engine/ObjectPool.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"

void ObjectPool::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"templateFolder", "options"});
    templateFolder = TemplateValues::GetString(values, "templateFolder", templateFolder);
    auto list = values.find("options");
    // Without an options field the current list stays as it is.
    if (list == values.end()) return;
    if (!list->is_array()) throw std::invalid_argument("field 'options': expected an array, got " + list->dump());
    // Collected aside, so a bad entry throws before the existing options are touched.
    std::vector<PoolOption> parsed;
    long long total = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        try {
            TemplateValues::CheckFields(entry, {"template", "preload"});
            if (!TemplateValues::Has(entry, "template")) throw std::invalid_argument("missing field 'template'");
            PoolOption option{TemplateValues::GetString(entry, "template", ""), TemplateValues::GetInt(entry, "preload", 0)};
            if (option.preload < 0) throw std::invalid_argument("field 'preload': a count cannot be negative");
            if (option.preload > MAX_PRELOAD)
                throw std::invalid_argument("field 'preload': at most " + std::to_string(MAX_PRELOAD) + ", not " +
                                            std::to_string(option.preload));
            total += option.preload;
            // The limit covers the sum as well: 4000 followed by 200 passes each single check but
            // fails here at 4200.
            if (total > MAX_PRELOAD)
                throw std::invalid_argument("field 'preload': " + std::to_string(option.preload) + " would take the pool past " +
                                            std::to_string(MAX_PRELOAD) + " objects made in advance");
            parsed.push_back(std::move(option));
        } catch (const std::invalid_argument& e) {
            // Adds the position of the entry, as in "options[2]: missing field 'template'".
            throw std::invalid_argument("options[" + std::to_string(i) + "]: " + e.what());
        }
    }
    options = std::move(parsed);
}

void ObjectPool::Awake() {
    for (const auto& option : options) {
        // Caught per option: a failure gives up the remaining copies of that template, and the
        // next option still gets its turn.
        try {
            for (int i = 0; i < option.preload; ++i) {
                Node* made = Make(option.templateName, &GetNode());
                made->SetActive(false);
                _pools[option.templateName].free.emplace_back(made);
            }
        } catch (const std::exception& e) {
            // A missing template shows again, as an exception, at the first Spawn that needs it.
            Log::Error("object pool " + GetNode().Name() + " could not preload '" + option.templateName + "': " + e.what());
        }
    }
}

Node* ObjectPool::Make(const std::string& templateName, Node* parent) {
    // Plain concatenation, so the folder must end in its slash: "Prefabs/Board/" and "-1" give
    // "Prefabs/Board/-1".
    auto source = Resources::LoadTemplate(templateFolder + templateName);
    if (!source) throw std::runtime_error("no template named '" + templateName + "' in " + templateFolder);
    Node* made = Instantiate(*source, parent);
    _pools[templateName];  // known from now on, so Despawn recognises what it made
    return made;
}

Node* ObjectPool::Spawn(const std::string& templateName, Node* parent) {
    Node* node = nullptr;
    if (PerTemplate* pool = _pools.Find(templateName)) {
        // The most recently returned first; objects destroyed while pooled are dropped.
        while (!node && !pool->free.empty()) {
            // Live is also null for a node whose ancestor is being destroyed. The handle is popped
            // either way, so dead ones leave the list here.
            node = pool->free.back().Live();
            pool->free.pop_back();
        }
    }
    if (node) {
        // Moved while still inactive, so activation happens under the new parent. Local position,
        // scale and rotation remain as they were when the node was returned.
        node->SetParent(parent);
        node->SetActive(true);
    } else {
        node = Make(templateName, parent);
        node->SetActive(true);
    }
    // Looked up afresh because the pool pointer above is null on a template's first spawn; Make
    // has added the entry by now.
    auto& spawned = _pools.At(templateName).spawned;
    // Objects destroyed without a Despawn would otherwise pile up in this list.
    std::erase_if(spawned, [](const Ref<Node>& r) { return !r.Live(); });
    spawned.emplace_back(node);
    return node;
}

void ObjectPool::Despawn(Node* node) {
    if (!node) return;
    for (auto& [name, pool] : _pools) {
        // Compares with Get, not Live, so a node already marked for destruction is still found and
        // its record removed.
        auto it = std::find_if(pool.spawned.begin(), pool.spawned.end(), [node](const Ref<Node>& r) { return r.Get() == node; });
        if (it != pool.spawned.end()) {
            pool.spawned.erase(it);
            // It will be gone at the end of the frame, so it must not be offered again.
            if (node->IsDestroying()) return;
            // Deactivated before the move, so it is never active under the pool's node.
            node->SetActive(false);
            node->SetParent(&GetNode());
            pool.free.emplace_back(node);
            return;
        }
        // A second return is refused: listed twice, the same node would be handed to two callers.
        if (std::any_of(pool.free.begin(), pool.free.end(), [node](const Ref<Node>& r) { return r.Get() == node; })) {
            Log::Warning("object pool " + GetNode().Name() + ": " + node->Name() + " was already returned");
            return;
        }
    }
    // Not one of ours: it has no pool to go back to.
    node->GetScene().Destroy(node);
}

void ObjectPool::Clear() {
    // Nodes made earlier are no longer recognised afterwards, so passing one to Despawn destroys
    // it.
    _pools.Clear();
    options.clear();
}

std::size_t ObjectPool::FreeCount(const std::string& templateName) const {
    const PerTemplate* pool = _pools.Find(templateName);
    if (!pool) return 0;
    // Counts live handles instead of taking the list's size, since dead ones stay until a Spawn
    // reaches them.
    return static_cast<std::size_t>(std::count_if(pool->free.begin(), pool->free.end(), [](const Ref<Node>& r) { return r.Live() != nullptr; }));
}

// Leaves out objects destroyed since the last Spawn of this template, whose handles are still
// listed.
std::size_t ObjectPool::SpawnedCount(const std::string& templateName) const {
    const PerTemplate* pool = _pools.Find(templateName);
    if (!pool) return 0;
    return static_cast<std::size_t>(
        std::count_if(pool->spawned.begin(), pool->spawned.end(), [](const Ref<Node>& r) { return r.Live() != nullptr; }));
}
