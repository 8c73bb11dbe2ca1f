#include "engine/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace ui {

EventSystem* EventSystem::Current() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetScene().FindObjectOfType<EventSystem>();
}

bool EventSystem::IsPointerOverWidget(Vector2 screenPoint) const {
    for (auto& [id, test] : _hitTests)
        if (test(screenPoint)) return true;
    return false;
}

int EventSystem::AddHitTest(HitTest test) {
    _hitTests.Add(++_lastId, std::move(test));
    return _lastId;
}

void EventSystem::RemoveHitTest(int id) { _hitTests.Remove(id); }

void EventSystem::Configure(const nlohmann::json& values) { Component::Configure(values); }

}  // namespace ui
