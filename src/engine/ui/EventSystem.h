// The UI event system: tells whether a screen point lies over a widget that takes pointer input,
// so that input meant for a screen does not reach the board behind it. Widgets that catch the
// pointer register a hit test while they are shown.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SlotMap.h"

namespace ui {

class EventSystem : public Component {
public:
    using HitTest = std::function<bool(Vector2 screenPoint)>;

    /// The first active event system of the current scene, or nullptr.
    static EventSystem* Current();

    /// True when some registered widget covers the point.
    bool IsPointerOverWidget(Vector2 screenPoint) const;

    int AddHitTest(HitTest test);
    void RemoveHitTest(int id);

    void Configure(const nlohmann::json& values) override;

private:
    SlotMap<int, HitTest> _hitTests;
    int _lastId = 0;
};

}  // namespace ui
