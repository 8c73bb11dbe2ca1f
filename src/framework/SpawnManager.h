// The framework's wrapper around the scene's object pool: Install finds the pool (or makes a
// holder node with a new one), and spawning by template name and handing objects back go through
// it. The game reaches it through its own facade (board/SpawnManager.h), which installs it lazily.
#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/ObjectPool.h"
#include "framework/IManager.h"
#include "framework/Singleton.h"

class Scene;

namespace VantorFramework::VantorPool {

class SpawnManager : public Base::Singleton<SpawnManager>, public Base::IManager {
public:
    /// Makes the pool when the scene has none. The default puts a new ObjectPool on a new node
    /// "ObjectPool"; a factory returning nullptr stands for a scene where no pool can be made.
    std::function<ObjectPool*(Scene&)> PoolFactory = DefaultPoolFactory;

    /// Pool = the first pool in the scene, else one made by PoolFactory. Throws
    /// std::runtime_error when there is still none.
    void Install() override;
    /// Empties the pool's per-template tables and options and drops it.
    void Uninstall() override;

    /// The installed pool while it lives, else nullptr.
    ObjectPool* Pool() const { return _pool.Live(); }

    /// An object of template `name` from the pool. Throws std::runtime_error when no pool is
    /// installed (this wrapper does not install itself).
    Node* SpwanObject(const std::string& name);
    /// Hands `node` back to the pool (re-parented under the pool's node). A null node does nothing.
    void DespawnObject(Node* node);

    static ObjectPool* DefaultPoolFactory(Scene& scene);

private:
    ObjectPool& RequirePool(const char* operation) const;

    Ref<ObjectPool> _pool;
};

}  // namespace VantorFramework::VantorPool
