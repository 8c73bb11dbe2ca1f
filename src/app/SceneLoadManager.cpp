/*
 * Forwards both kinds of load to the engine; only the asynchronous one replaces the handle
 * LastAsyncLoad returns.
 */
#include "app/SceneLoadManager.h"

#include "engine/SceneManager.h"

std::shared_ptr<AsyncOperation> SceneLoadManager::LoadSceneAsync(int sceneID, bool isAdditive) {
    _asyncLoadTask = SceneManager::LoadSceneAsync(sceneID, isAdditive);
    return _asyncLoadTask;
}

void SceneLoadManager::LoadScene(int sceneID, bool isAdditive) { SceneManager::LoadScene(sceneID, isAdditive); }
