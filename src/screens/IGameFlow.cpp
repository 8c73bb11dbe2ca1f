/*
 * Turns the nullable registered flow into a reference, throwing when unset.
 */
#include "screens/IGameFlow.h"

#include <stdexcept>

IGameFlow& IGameFlow::Get() {
    if (!_current) throw std::logic_error("no game flow: the application component is not running");
    return *_current;
}
