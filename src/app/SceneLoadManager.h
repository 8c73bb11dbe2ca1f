// The game's side of the engine's scene loading: loads by build index, and remembers the last
// asynchronous load it started.
#pragma once

#include <memory>

#include "engine/AsyncOperation.h"
#include "framework/Singleton.h"

class SceneLoadManager : public VantorFramework::Base::Singleton<SceneLoadManager> {
public:
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int sceneID, bool isAdditive);
    void LoadScene(int sceneID, bool isAdditive);
    const std::shared_ptr<AsyncOperation>& LastAsyncLoad() const { return _asyncLoadTask; }

private:
    std::shared_ptr<AsyncOperation> _asyncLoadTask;
};
