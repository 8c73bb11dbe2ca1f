/*
 * Installs the framework's pool on the first spawn, caches a reference to it and sends spawns and
 * despawns through one check that the pool still exists.
 */
#include "board/SpawnManager.h"

#include <stdexcept>

#include "framework/SpawnManager.h"

Node* SpawnManager::SpawnObject(SpwanType /*type*/, const std::string& name) {
    if (!_isInit) {
        auto& wrapper = VantorFramework::VantorPool::SpawnManager::Instance();
        wrapper.Install();
        _pool = wrapper.Pool();
        // Set last, so an exception from the lines above leaves the next spawn to start over.
        _isInit = true;
    }
    return PoolOrThrow().Spawn(name);
}

void SpawnManager::DespawnObject(Node* obj) {
    if (!obj) return;
    PoolOrThrow().Despawn(obj);
}

ObjectPool& SpawnManager::PoolOrThrow() const {
    ObjectPool* pool = _pool.Live();
    if (!pool)
        throw std::runtime_error(_isInit ? "SpawnManager: the object pool has been destroyed"
                                         : "SpawnManager: nothing has been spawned yet, so there is no pool to return an object to");
    return *pool;
}
