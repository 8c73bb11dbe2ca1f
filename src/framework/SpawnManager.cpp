/*
 * Keeps a reference to one ObjectPool and forwards spawning and despawning to it. Install must
 * come first, and the reference is checked again on each request, so a pool destroyed in the
 * meantime gives an exception instead of a stale pointer.
 */
#include "framework/SpawnManager.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace VantorFramework::VantorPool {

ObjectPool* SpawnManager::DefaultPoolFactory(Scene& scene) {
    return scene.CreateNode("ObjectPool")->AddComponent<ObjectPool>();
}

void SpawnManager::Install() {
    Scene& scene = Engine::Current().GetScene();
    ObjectPool* pool = scene.FindObjectOfType<ObjectPool>(true);
    if (!pool && PoolFactory) pool = PoolFactory(scene);
    if (!pool)
        throw std::runtime_error(
            "SpawnManager: no object pool could be found or created; the pool needs a holder object with a "
            "configured ObjectPool created in advance");
    // Reached only with a pool in hand, so a failed Install leaves the previous reference as it
    // was.
    _pool = pool;
}

void SpawnManager::Uninstall() {
    // The pool component itself is not destroyed here, so a later Install can find it in the scene
    // again.
    if (ObjectPool* pool = _pool.Live()) pool->Clear();
    _pool.Reset();
}

ObjectPool& SpawnManager::RequirePool(const char* operation) const {
    ObjectPool* pool = _pool.Live();
    if (!pool)
        throw std::runtime_error(std::string("SpawnManager::") + operation +
                                 ": no object pool is installed (call Install first, or the pool has been destroyed)");
    return *pool;
}

Node* SpawnManager::SpwanObject(const std::string& name) { return RequirePool("SpwanObject").Spawn(name); }

void SpawnManager::DespawnObject(Node* node) {
    // Tested before RequirePool, so a null node is accepted even when no pool is installed.
    if (!node) return;
    RequirePool("DespawnObject").Despawn(node);
}

}  // namespace VantorFramework::VantorPool
