// Placeholder until the tween system lands.
#pragma once
#include "engine/Time.h"
class TweenManager {
public:
    void Advance(const FrameTime&) {}
    void KillAll() {}
};
