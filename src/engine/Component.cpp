/*
 * Turns changes of state into lifecycle hooks and tracks the routines a component hosts. Refresh
 * compares the wanted state with what `_awoken` and `_enableCalled` say has already run, so
 * calling it again without a change does nothing. Routines are held weakly here.
 */
#include "engine/Component.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"

Component::~Component() { StopAllRoutines(); }

bool Component::IsGoingAway() const { return IsDestroying() || (_node && _node->IsGoingAway()); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Refresh();
}

void Component::Refresh() {
    bool active = _node->ActiveInHierarchy() && !IsDestroying();
    if (active && !_awoken) {
        // Set before the call, so a Refresh triggered from inside Awake does not run Awake again.
        _awoken = true;
        Awake();
        // Awake may have deactivated the node or destroyed this component.
        active = _node->ActiveInHierarchy() && !IsDestroying();
    }
    if (!active) StopAllRoutines();
    bool want = active && _enabled;
    if (want && !_enableCalled) {
        // Also set before its hook: if OnEnable disables the component, the nested Refresh sees
        // the flag and calls the matching OnDisable.
        _enableCalled = true;
        // Its Start runs in the next frame, which must therefore come.
        if (!_started && Engine::HasCurrent()) Engine::Current().RequestFrame();
        OnEnable();
    } else if (!want && _enableCalled) {
        _enableCalled = false;
        OnDisable();
    }
}

void Component::Configure(const nlohmann::json& values) {
    if (!values.is_object() || !values.empty())
        throw std::invalid_argument("this component takes no template values");
}

RoutineHandle Component::StartRoutine(Routine routine, LifetimeToken owner) {
    if (!_node->ActiveInHierarchy() || IsDestroying()) {
        // A routine cannot start on an inactive host: it is dropped unrun.
        Log::Warning("a routine could not start: its host " + _node->Name() + " is inactive");
        return RoutineHandle{};
    }
    auto state = Engine::Current().Routines().Start(this, std::move(routine), std::move(owner));
    // Drops entries whose state is gone, so a host that keeps starting routines does not collect
    // dead ones.
    std::erase_if(_routines, [](auto& w) { return w.expired(); });
    _routines.push_back(state);
    return RoutineHandle{state};
}

void Component::StopAllRoutines() {
    // Takes the list away first, so a change to `_routines` while a routine is being stopped
    // cannot upset the loop.
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto& weak : routines)
        if (auto state = weak.lock()) RoutineScheduler::Stop(*state);
}
