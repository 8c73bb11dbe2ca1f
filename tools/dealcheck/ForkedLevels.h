// Spreads work on levels over worker processes. The engine's random stream and the board are one
// per process, so each worker is forked before any engine exists, builds its own, and measures its
// share of the levels (every jobs-th one); the results come back as JSON, one line per level.
#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

class ForkedLevels {
public:
    /// What a worker does per level; made once inside each worker, so the engine it holds is its own.
    using Work = std::function<nlohmann::json(int level)>;
    using MakeWork = std::function<Work()>;

    /// The results of every level in `levels`, in the order given. One job runs in this process.
    /// Throws std::runtime_error when a worker fails (its message goes to standard error).
    static std::vector<nlohmann::json> Run(const std::vector<int>& levels, int jobs, const MakeWork& make);
};
