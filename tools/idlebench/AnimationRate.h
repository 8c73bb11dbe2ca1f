// Frames presented per second while the board animates, in a real window: the flight of a matched
// pair, and a combo (quick matches in a row, whose gauge drains on screen until it runs out).
#pragma once

#include <cstdint>
#include <string>

struct AnimationRates {
    std::string renderer;
    int targetRate = 0;   // frames a second the game asks for
    double flight = 0;    // presented a second during a pair's flight
    double combo = 0;     // presented a second while a combo runs
    long long stillFrames = 0;  // presented in a second of the board at rest, after it all
};

/// Plays level `level` in a window of `width` × `height` points (a display must be there) and
/// measures. Throws on failure.
AnimationRates MeasureAnimation(const std::string& assetsDir, const std::string& mediaDir, int level, std::uint32_t seed,
                                bool software, int width = 540, int height = 960);
