// The levels' names for the screens that list levels. A name is read from its level's file the
// first time it is asked for, then kept; NameRead tells when one has come in. A file that cannot
// be read or is malformed gives an empty name (the screens show the number alone) and is not read
// again.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "framework/Singleton.h"

class LevelNames : public VantorFramework::Base::Singleton<LevelNames> {
public:
    /// The name of `level` once its file has been read; until then none, and the file is asked
    /// for (once).
    std::optional<std::string> Find(int level);
    /// Raised with the level whose name has just been read (empty when its file gave none).
    Event<int> NameRead;

private:
    Routine Read(int level);

    std::map<int, std::string> _names;
    std::set<int> _asked;
    Lifetime _lifetime;
};
