// The game's object-pool facade: spawns display objects by template name and takes them back.
// The framework's pool wrapper is installed by the first spawn, not at start-up. It sits with the
// board, its chief user (tiles, markers, the match puff), below the application layer.
#pragma once

#include <string>

#include "board/SpwanType.h"
#include "engine/Object.h"
#include "engine/ObjectPool.h"
#include "framework/Singleton.h"

class Node;

class SpawnManager : public VantorFramework::Base::Singleton<SpawnManager> {
public:
    /// An active object of template `name`, a scene root (the pool makes one from the template
    /// when none is free). The first call installs the pool; an install failure propagates and
    /// the next call tries again.
    Node* SpawnObject(SpwanType type, const std::string& name);
    /// Back to the pool, re-parented under the pool's node. A null object does nothing; before
    /// the first spawn there is no pool and it throws std::runtime_error.
    void DespawnObject(Node* obj);

    bool IsInit() const { return _isInit; }

private:
    ObjectPool& PoolOrThrow() const;

    bool _isInit = false;
    Ref<ObjectPool> _pool;  // cached at the first spawn
};
