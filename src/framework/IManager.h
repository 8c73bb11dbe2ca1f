// The module interface: a module is brought up once at start-up (Install) and can release what it
// set up (Uninstall). The application installs its modules in a fixed order and never uninstalls
// them; tests do, to start each case from nothing.
#pragma once

namespace VantorFramework::Base {

class IManager {
public:
    virtual ~IManager() = default;
    /// Creates the module's containers, finds or creates the scene objects it needs, subscribes to
    /// other modules.
    virtual void Install() = 0;
    /// Releases what Install set up.
    virtual void Uninstall() = 0;
};

}  // namespace VantorFramework::Base
