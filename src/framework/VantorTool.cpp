#include "framework/VantorTool.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Routine.h"

namespace VantorFramework::VantorTool {

namespace {
// Parameters are copied into the coroutine frame, so the actions live exactly as long as their wait.
Routine Delay(float time, std::function<void()> func) {
    co_await WaitForSeconds{time};
    if (func) func();
}

Routine Wait(std::function<bool()> condition, std::function<void()> func) {
    // A named wait: g++ 12 destroys a temporary holding a std::function twice inside co_await.
    WaitUntil until{std::move(condition)};
    co_await std::move(until);
    if (func) func();
}
}  // namespace

MonoForCorouting& VantorTool::Host() {
    if (MonoForCorouting* live = _mono.Live()) return *live;
    Node* holder = Engine::Current().GetScene().CreateNode("MonoForCorouting");
    holder->SetFlags(HideFlags::HideAndDontSave);
    auto* host = holder->AddComponent<MonoForCorouting>();
    _mono = host;
    return *host;
}

void VantorTool::DelayPlayFunction(float time, std::function<void()> func, LifetimeToken owner) {
    Host().StartRoutine(Delay(time, std::move(func)), std::move(owner));
}

void VantorTool::WaitUntilFunction(std::function<bool()> conditionFunc, std::function<void()> func) {
    if (!conditionFunc) throw std::invalid_argument("VantorTool::WaitUntilFunction: conditionFunc is empty");
    Host().StartRoutine(Wait(std::move(conditionFunc), std::move(func)));
}

}  // namespace VantorFramework::VantorTool
