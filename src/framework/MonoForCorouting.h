// The hidden host of the framework's timed sequences (delays, waits, the board's loading routine).
// It has no state of its own: it exists so those routines have a component to live on, one that
// no screen or level change takes down.
#pragma once

#include "engine/Component.h"

namespace VantorFramework::VantorTool {

class MonoForCorouting : public Component {
public:
    /// The host survives scene loads from the moment it exists.
    void Awake() override { GetNode().SetKeptAcrossLoads(true); }
};

}  // namespace VantorFramework::VantorTool
