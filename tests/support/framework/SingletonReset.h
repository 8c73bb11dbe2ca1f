// A fixture for tests that touch the process-wide singletons: every singleton (and the framework's
// class-wide settings) is reset before the test and again after it, while the test's engine still
// runs, so no test sees another's instances and nothing is left for LeakSanitizer.
#pragma once

#include "EngineTest.h"

class SingletonReset : public EngineTest {
protected:
    SingletonReset();
    ~SingletonReset() override;
};
