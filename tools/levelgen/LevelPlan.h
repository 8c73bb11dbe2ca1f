// What one level should be before it is built: the shape to try first, how many tiles and layers,
// and the numbers that set its difficulty (flower pairs, how many pairs share a face, the seconds
// per pair the full-star time allows).
#pragma once

#include <string>

namespace LevelTools {

struct LevelPlan {
    int level = 0;
    std::string shape;
    int targetTiles = 0;
    int minTiles = 0;
    int maxTiles = 0;
    int minLayers = 1;
    int maxLayers = 1;
    int flowerNum = 0;
    /// Average number of pairs of one ordinary face: fewer pairs per face means more faces. One
    /// pair a face, as many faces as there are, deals best: the greedy bot then meets the stuck
    /// screen in a fraction of the games it meets it in with two pairs a face. Beyond 42 pairs
    /// some faces come twice.
    double pairsPerFace = 1.0;
    double secondsPerPair = 6.0;
};

}  // namespace LevelTools
