// What a browser test needs to play the board by taps: the tiles left and, for each free tile,
// its pairing group and a point where it shows, as fractions of the screen from the top-left
// corner (so the test maps them onto the page's canvas whatever its size).
#pragma once

#include <string>

namespace BoardProbe {
/// {"tiles": N, "free": [{"group": G, "x": 0.41, "y": 0.37}, …]}; two free tiles of one group pair.
std::string Json();
}
