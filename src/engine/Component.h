// A behaviour attached to a Node. The engine calls its hooks in this order:
//  - Awake: once, when the component first finds itself active in the hierarchy (at once when it is
//    added to an active node; when a template is instantiated, after all its values are set).
//  - OnEnable: right after Awake, and whenever it becomes enabled and active again.
//  - Start: once, before the first Update, in the update phase of the frame after Awake.
//  - Update, then (after routines and tweens) LateUpdate: every frame while enabled and active.
//  - OnDisable: when it is disabled, its node is deactivated, or it is destroyed while enabled.
//  - OnDestroy: at the end of the frame in which Destroy was asked for (after OnDisable), if it
//    was ever awake.
//  - OnApplicationPause(bool) and OnApplicationQuit: to every awake component.
// A routine (StartRoutine) lives on its host: it ends when the host is destroyed or its node is
// deactivated; disabling the component alone does not stop it. A plain object that starts a
// routine on a shared host ties it to its own Lifetime, so the routine ends with it too.
#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // template values, without the whole JSON library

#include "engine/Object.h"
#include "engine/Routine.h"

class Node;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Node& GetNode() const { return *_node; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, awake and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _enableCalled; }
    /// This component, its node or an ancestor of its node is marked for destruction.
    bool IsGoingAway() const override;

    template <class T>
    T* GetComponent() const;

    /// Starts a routine on this host: it runs at once up to its first wait, then once per frame.
    /// Tied to an owner's Lifetime, it also ends (never resuming) once that Lifetime ends.
    RoutineHandle StartRoutine(Routine routine, LifetimeToken owner = {});
    void StopAllRoutines();

    /// Sets the values a template gives this component; called before Awake. The default accepts
    /// only an empty object, so a template cannot set values that a component silently ignores.
    virtual void Configure(const nlohmann::json& values);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Scene;
    friend class Engine;

    /// Calls Awake, OnEnable or OnDisable as the component's state requires.
    void Refresh();

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not yet
    std::vector<std::weak_ptr<RoutineState>> _routines;
};

#include "engine/Node.h"

template <class T>
T* Component::GetComponent() const {
    return _node->GetComponent<T>();
}
