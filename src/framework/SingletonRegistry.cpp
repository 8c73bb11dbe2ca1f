#include "framework/SingletonRegistry.h"

#include <mutex>
#include <stdexcept>
#include <vector>

namespace VantorFramework::Base {

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<std::function<bool()>> resets;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
// Destructors that keep re-creating each other would never settle; that is a programmer error.
constexpr int MAX_PASSES = 16;
}  // namespace

void SingletonRegistry::Register(std::function<bool()> reset) {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.resets.push_back(std::move(reset));
}

void SingletonRegistry::ResetAll() {
    auto& r = TheRegistry();
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        // A snapshot: the resets run without the lock, because a destructor may create (and so
        // register) a singleton of a type not seen before.
        std::vector<std::function<bool()>> resets;
        {
            std::lock_guard lock(r.mutex);
            resets = r.resets;
        }
        bool any = false;
        for (auto it = resets.rbegin(); it != resets.rend(); ++it)
            if ((*it)()) any = true;
        if (!any) return;
    }
    throw std::logic_error("SingletonRegistry::ResetAll: singletons keep re-creating each other as they are destroyed");
}

}  // namespace VantorFramework::Base
