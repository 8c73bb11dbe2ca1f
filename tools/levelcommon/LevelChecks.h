// Every check one level file must pass before it ships. First the properties the board's loader
// takes for granted (grid, layer numbering, indices, tile count, enough tiles for the faces); then
// the layout rules of our level set (tiles inside the grid, no overlap, nothing floating, fits a
// portrait screen, centred); last, a proof that the layout can be emptied at all.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "levelcommon/LayoutSolver.h"
#include "levelcommon/LevelFault.h"
#include "levelcommon/LevelLayout.h"

namespace LevelTools {

class LevelChecks {
public:
    struct Options {
        /// The level number the file name promises; -1 to skip the comparison.
        int expectedLevelId = -1;
        /// Our own layout rules on top of the loader's invariants.
        bool layoutRules = true;
        bool proveClearable = true;
        long solverBudget = LayoutSolver::DEFAULT_BUDGET;
    };

    static std::vector<LevelFault> Check(const LevelLayout& level, const std::string& file, const Options& options);
    static std::vector<LevelFault> Check(const LevelLayout& level, const std::string& file) {
        return Check(level, file, Options{});
    }

    /// Middle of the drawn board (every tile's full rectangle, layer shift included) in the board
    /// root's coordinates; the offsets that centre the board are its negation.
    static std::pair<double, double> DrawnCentre(const LevelLayout& level);
};

}  // namespace LevelTools
