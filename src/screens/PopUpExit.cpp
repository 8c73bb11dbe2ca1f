/*
 * Restarts the exit animation and leaves the closing to a delayed callback, which holds the screen
 * by Ref and checks it again before touching it.
 */
#include "screens/PopUpExit.h"

#include "framework/UIManager.h"
#include "framework/VantorTool.h"

void PopUpExit::Play(BaseUI& screen, const AnimArray& animations, std::string path, bool destroy,
                     std::function<void()> then) {
    AnimationManager::Restart(animations, "2");
    Ref<BaseUI> self = &screen;
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(
        SECONDS, [self, path = std::move(path), destroy, then = std::move(then)] {
            BaseUI* live = self.Live();
            if (!live || !live->IsShowing()) return;
            UIManager::Instance().Close(path, destroy);
            // Runs after Close; the default is empty, and calling an empty std::function would
            // throw.
            if (then) then();
        });
}
