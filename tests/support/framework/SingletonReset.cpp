#include "SingletonReset.h"

#include "engine/AudioDevice.h"
#include "framework/SingletonRegistry.h"

namespace {
void ResetProcessState() {
    VantorFramework::Base::SingletonRegistry::ResetAll();
    AudioDevice::Reset();  // back to the silent recorder, with no requests left from another test
}
}  // namespace

SingletonReset::SingletonReset() { ResetProcessState(); }

// Runs before EngineTest's destructor: component singletons are destroyed in their own engine.
SingletonReset::~SingletonReset() { ResetProcessState(); }
