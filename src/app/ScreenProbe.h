// What a browser test needs to play the game by taps, as a player sees it: the buttons shown now
// and, on a board, the tiles left and, for each free tile, its pairing group and a point where it
// shows. Points are fractions of the screen from the top-left corner, so the test maps them onto
// the page's canvas whatever its size.
#pragma once

#include <string>

namespace ScreenProbe {
/// {"tiles": N, "free": [{"group": G, "x": 0.41, "y": 0.37}, …],
///  "buttons": [{"name": "Button_Exit", "x": 0.5, "y": 0.8, "alpha": 1}, …],
///  "demand": "a playing tween"}
/// Two free tiles of one group pair. Buttons are the interactable ones drawn now, in drawing
/// order (the last is on top); alpha is what the fades above them leave of it. Demand tells what
/// keeps frames coming ("" when the game is still).
std::string Json();
}  // namespace ScreenProbe
