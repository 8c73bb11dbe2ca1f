// The deal report's picture: per level, the share of deals the solver proves solvable and the
// share of games each bot gets stuck in, the game's deal against the loader's plain deal. Written
// as SVG text, so it needs no image library.
#pragma once

#include <string>
#include <vector>

#include "DealReport.h"

class SvgPlot {
public:
    static std::string Render(const std::vector<DealReport::Level>& levels, int seeds);
};
