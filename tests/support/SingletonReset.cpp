#include "SingletonReset.h"

#include "framework/SingletonRegistry.h"

SingletonReset::SingletonReset() { VantorFramework::Base::SingletonRegistry::ResetAll(); }

// Runs before EngineTest's destructor: component singletons are destroyed in their own engine.
SingletonReset::~SingletonReset() { VantorFramework::Base::SingletonRegistry::ResetAll(); }
