// Raised when a level file cannot be read as a level: not JSON, a missing or unknown field, a value
// of the wrong type. Carries the fault so callers can report it with the rest.
#pragma once

#include <stdexcept>

#include "levelcommon/LevelFault.h"

namespace LevelTools {

class LevelFileError : public std::runtime_error {
public:
    explicit LevelFileError(LevelFault fault) : std::runtime_error(fault.Message()), _fault(std::move(fault)) {}
    const LevelFault& Fault() const { return _fault; }

private:
    LevelFault _fault;
};

}  // namespace LevelTools
