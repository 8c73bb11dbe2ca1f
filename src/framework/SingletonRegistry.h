// One list of reset functions for every process-wide single instance (and the few class-wide
// settings that live as long), so a single call brings the process back to a clean state. Tests
// call ResetAll between cases; the game calls it once before the engine shuts down.
#pragma once

#include <functional>

namespace VantorFramework::Base {

class SingletonRegistry {
public:
    /// A reset function returns whether it had anything to reset. Each singleton type registers
    /// its DoDestroy once, when its instance is first created.
    static void Register(std::function<bool()> reset);
    /// Calls every reset function, the most recently registered first (later singletons tend to
    /// stand on earlier ones). A destructor may ask for another singleton and so create it anew;
    /// passes repeat until one finds nothing left to reset.
    static void ResetAll();
};

}  // namespace VantorFramework::Base
