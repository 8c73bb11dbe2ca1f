/*
 * Loads a scene with its activation held back, then lets it in once the load has reached 90 %.
 * Without a loading screen two chained per-frame waits do this; with one, numbered tasks in
 * LoadingTaskModel do. The arguments of a change live in members that the fade callbacks and tasks
 * read later, so one change has to finish before the next call overwrites them.
 */
#include "app/GameFlowController.h"

#include "app/LoadingTaskModel.h"
#include "app/SceneLoadManager.h"
#include "framework/UIManager.h"
#include "framework/VantorTool.h"

namespace {
constexpr float ACTIVATION_PROGRESS = 0.9f;

/// Waits until `condition` holds (one check per frame), then runs `then`.
void When(std::function<bool()> condition, std::function<void()> then) {
    VantorFramework::VantorTool::VantorTool::WaitUntilFunction(std::move(condition), std::move(then));
}
}  // namespace

GameFlowController::GameFlowController() : _sceneLoadMng(&SceneLoadManager::Instance()) {}

void GameFlowController::StartLoad() {
    if (_before) _before();
    _asyncOperation = _sceneLoadMng->LoadSceneAsync(_sceneID, _isAdditive);
    _asyncOperation->allowSceneActivation = false;
}

void GameFlowController::ActivateWhenReady(Action afterActivation) {
    // The waits outlive this call, so they hold their own copies of the load and the callback and
    // need neither the members nor this object.
    std::shared_ptr<AsyncOperation> load = _asyncOperation;
    Action after = _after;
    When([load] { return load->progress >= ACTIVATION_PROGRESS; },
         [load, after, afterActivation] {
             // Activation must be allowed before isDone is awaited, since StartLoad switched it
             // off. The uncovering starts right here, while the after-callback waits for the
             // finished load.
             load->allowSceneActivation = true;
             if (afterActivation) afterActivation();
             When([load] { return load->isDone; }, [after] {
                 if (after) after();
             });
         });
}

void GameFlowController::ChangeScene(int sceneID, Action callBackBeforeChanging, Action callBackAfterChanging,
                                     const std::string& loadingUIPath, bool needFading, float fadingTime, bool isHot,
                                     bool isAdditive) {
    _sceneID = sceneID;
    _before = std::move(callBackBeforeChanging);
    _after = std::move(callBackAfterChanging);
    _isAdditive = isAdditive;
    // A hot change without a hot manager set falls back to the ordinary one. The lambdas below
    // capture the local pointer, so one change shows, fades and closes on the same manager.
    _iUIManger = isHot && _hotUIManager ? _hotUIManager : static_cast<IUIManager*>(&UIManager::Instance());
    IUIManager* screens = _iUIManger;
    screens->SetUseFading(needFading);

    if (loadingUIPath.empty()) {
        if (!needFading) {
            // StartLoad has to come first, because ActivateWhenReady copies the operation it
            // stores.
            StartLoad();
            ActivateWhenReady({});
            return;
        }
        screens->ShowFade(fadingTime, [this, screens, fadingTime] {
            StartLoad();
            ActivateWhenReady([screens, fadingTime] { screens->HideFade(fadingTime, nullptr); });
        });
        return;
    }

    // With a loading screen the load runs through its progress tasks.
    auto registerLoadTasks = [this] {
        LoadingTaskModel& tasks = LoadingTaskModel::Instance();
        tasks.AddTask(0, [this] {
            StartLoad();
            return true;
        }, true);
        tasks.AddTask(1, [this] {
            // Returns false while there is no load or it is still below the threshold, so this
            // step is not reported as done too early.
            if (!_asyncOperation || _asyncOperation->progress < ACTIVATION_PROGRESS) return false;
            _asyncOperation->allowSceneActivation = true;
            return true;
        }, true);
    };
    std::string path = loadingUIPath;
    if (!needFading) {
        registerLoadTasks();
        LoadingTaskModel::Instance().AddTask(100, [this, screens, path] {
            LoadingTaskModel::Instance().ClearTask();
            if (_after) _after();
            screens->Close(path, false);
            return true;
        }, true);
        screens->Show(path);
        return;
    }
    screens->ShowFade(fadingTime, [this, screens, path, fadingTime, registerLoadTasks] {
        screens->HideFade(fadingTime, nullptr);
        screens->Show(path);
        registerLoadTasks();
        LoadingTaskModel::Instance().AddTask(100, [this, screens, path, fadingTime] {
            // The task itself returns true at once; clearing the tasks, the after-callback and
            // closing the loading screen wait until this second fade has covered the picture.
            screens->ShowFade(fadingTime, [this, screens, path, fadingTime] {
                LoadingTaskModel::Instance().ClearTask();
                if (_after) _after();
                screens->Close(path, false);
                screens->HideFade(fadingTime, nullptr);
            });
            return true;
        }, true);
    });
}
