// The engine's scenes by build index. A scene is a builder that fills the running scene with its
// nodes (usually from templates). Loading a scene alone first destroys every root node that is not
// kept across loads; loading it additively keeps them. An asynchronous load prepares the scene
// over a frame, waits at 0.9 while its activation is held back, and puts it in place in a later
// frame; a hidden host kept across loads drives it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"

class Scene;

namespace SceneManager {
using Builder = std::function<void(Scene&)>;

/// Adds (or replaces) the scene with this build index.
void Register(int sceneID, std::string name, Builder build);
/// Forgets every registered scene and the active scene.
void Reset();
bool IsRegistered(int sceneID);
/// The build index of the scene loaded last alone (-1 before any).
int ActiveSceneID();
const std::string& SceneName(int sceneID);

/// Loads at once. An unknown build index throws std::out_of_range naming it.
void LoadScene(int sceneID, bool additive = false);
/// Starts an asynchronous load on the current engine; an unknown index throws as above.
std::shared_ptr<AsyncOperation> LoadSceneAsync(int sceneID, bool additive = false);
}  // namespace SceneManager
