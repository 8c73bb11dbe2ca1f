// The scene-change service: loads another scene asynchronously, behind a fade or not, with a
// loading screen that advances through progress tasks (LoadingTaskModel) or without. The game
// itself runs in one scene and does not call it.
//   no loading screen, no fade: load; at 90 % allow activation; when done, the after-callback
//   no loading screen, fade:    cover; load; at 90 % activate and uncover; when done, the callback
//   loading screen, no fade:    tasks 0 load, 1 wait for 90 % and activate, 100 finish; show it
//   loading screen, fade:       cover; uncover to the loading screen with the tasks above, whose
//                               last one covers again, finishes and uncovers
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/AsyncOperation.h"
#include "framework/Singleton.h"

class IUIManager;
class SceneLoadManager;

class GameFlowController : public VantorFramework::Base::Singleton<GameFlowController> {
public:
    using Action = std::function<void()>;

    GameFlowController();

    void ChangeScene(int sceneID, Action callBackBeforeChanging = {}, Action callBackAfterChanging = {},
                     const std::string& loadingUIPath = {}, bool needFading = true, float fadingTime = 0.5f,
                     bool isHot = false, bool isAdditive = false);
    /// The framework's second screen-manager variant, used when a change asks for it (isHot); the
    /// screen manager itself until one is set.
    void SetHotUIManager(IUIManager* manager) { _hotUIManager = manager; }
    /// The scene load in progress (or the last one).
    const std::shared_ptr<AsyncOperation>& CurrentLoad() const { return _asyncOperation; }

private:
    /// Calls the before-callback and starts the load with its activation held back.
    void StartLoad();
    /// Once the load is prepared: lets the scene in and runs `afterActivation`; once the scene is in
    /// place, the after-callback.
    void ActivateWhenReady(Action afterActivation);

    SceneLoadManager* _sceneLoadMng;
    std::shared_ptr<AsyncOperation> _asyncOperation;
    IUIManager* _iUIManger = nullptr;
    IUIManager* _hotUIManager = nullptr;
    // The arguments of the change in progress.
    int _sceneID = 0;
    bool _isAdditive = false;
    Action _before, _after;
};
