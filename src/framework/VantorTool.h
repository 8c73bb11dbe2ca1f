// Small framework utilities, all class-wide: run an action after a delay or once a condition
// holds. Both run as routines on one hidden host (MonoForCorouting), created on first use and
// re-created if it has been destroyed. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/Lifetime.h"
#include "engine/Object.h"
#include "framework/MonoForCorouting.h"
#include "framework/SingletonMono.h"

namespace ui {
class Text;
}

namespace VantorFramework::VantorTool {

class VantorTool : public Base::SingletonMono<VantorTool> {
public:
    /// Runs `func` once, in the first frame at least `time` seconds (game time) from now.
    /// Every call is independent; nothing cancels a delay, but destroying the host ends every
    /// delay and wait still pending on it (they never run), and a delay tied to an owner's
    /// Lifetime never runs once that Lifetime has ended.
    static void DelayPlayFunction(float time, std::function<void()> func, LifetimeToken owner = {});
    /// Runs `func` once, in the first later frame in which `conditionFunc` returns true; the
    /// condition is asked once per frame. An empty condition is a programmer error (it throws
    /// std::invalid_argument).
    static void WaitUntilFunction(std::function<bool()> conditionFunc, std::function<void()> func);

    /// Shows `contents` in `target` with a line of `style` over it as wide as the text: a copy of
    /// the label hung below it holds `style` n + 1 times, n being the label's width over one
    /// style's, rounded half to even. Nothing happens without a target. (LinkStyle.cpp)
    static void CreateLinkStyle(ui::Text* target, const std::string& contents, const std::string& style = "_",
                                bool alignByGeometry = false);

    /// The hidden host, created when missing: other modules run their routines on it too.
    static MonoForCorouting& Host();

private:
    // The host is kept as a Ref so a destroyed host is noticed and replaced. (The last wait made
    // is not kept: a wait here is a plain value inside its routine, and holding on to a condition
    // would keep its captures alive for no one.)
    static inline Ref<MonoForCorouting> _mono;
};

}  // namespace VantorFramework::VantorTool
