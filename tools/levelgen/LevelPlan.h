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
    /// Average number of pairs of one ordinary face: fewer pairs per face means more faces. Past
    /// the prologue the layered deal puts a partner under its odd tile half the time, which a
    /// face of one pair cannot survive: with four to six pairs a face nearly every deal can be
    /// won and the greedy bot is stuck in few games, and fewer pairs a face is harder.
    double pairsPerFace = 2.0;
    double secondsPerPair = 6.0;
    /// An easier level: smaller than the level before it, whatever the curve says.
    bool breather = false;
    /// A chapter's finale: of two boards alike in size, the deeper one.
    bool showpiece = false;
};

}  // namespace LevelTools
