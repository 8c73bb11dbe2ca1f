// Base of the single-instance engine components. `Instance()` returns the live component: the one
// it remembered, else the first one in the scene (components whose values are set in the start
// scene are found this way), else a new one on a hidden holder node "_Singleton(<type>)" kept
// across scene loads. `DoDestroy()` (and the application's quit) destroys the component.
// Main thread only, like every component.
#pragma once

#include <mutex>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "framework/SingletonRegistry.h"
#include "framework/TypeName.h"

namespace VantorFramework::Base {

/// Derive as `class GameManager : public SingletonMono<GameManager>`. A class that overrides
/// OnApplicationQuit calls SingletonMono<T>::OnApplicationQuit() from it.
template <class T>
class SingletonMono : public Component {
public:
    static T& Instance() {
        if (T* live = _instance.Live()) return *live;
        Scene& scene = Engine::Current().GetScene();
        T* found = scene.template FindObjectOfType<T>(true);
        if (!found) {
            Node* holder = scene.CreateNode(HolderName());
            holder->SetFlags(HideFlags::HideAndDontSave);
            holder->SetKeptAcrossLoads(true);
            found = holder->template AddComponent<T>();
        }
        _instance = found;
        RegisterOnce();
        return *found;
    }

    /// The remembered component while it lives; it does not look for or create one.
    static T* Existing() { return _instance.Live(); }

    /// Destroys the live component (at the end of the frame, like every destruction) and forgets
    /// it. Its holder node stays: a scene component's node is the scene's, not ours.
    static void DoDestroy() {
        if (T* live = _instance.Live()) live->GetNode().GetScene().Destroy(live);
        _instance.Reset();
    }

    /// "_Singleton(GameConfig)" for GameConfig.
    static std::string HolderName() { return "_Singleton(" + TypeName<T>() + ")"; }

    void OnApplicationQuit() override {
        if (_instance.Get() == this) DoDestroy();
    }

private:
    static void RegisterOnce() {
        static std::once_flag registered;
        std::call_once(registered, [] {
            SingletonRegistry::Register([] {
                bool had = _instance.Get() != nullptr;
                DoDestroy();
                return had;
            });
        });
    }

    static inline Ref<T> _instance;
};

}  // namespace VantorFramework::Base
