// The named shapes levels are built from. Each shape raises a stack of layers from a size knob, a
// wanted number of layers and a random stream for its variants (direction, proportions); the
// generator tries sizes until the tile count suits the level.
#pragma once

#include <string>
#include <vector>

#include "levelgen/Cell.h"
#include "levelgen/GenRandom.h"

namespace LevelTools {

struct ShapeInfo {
    const char* name;
    /// Sizes 0 to maxSize are meaningful; larger sizes grow the shape (not always monotonically).
    int maxSize;
    Stack (*build)(int size, int depth, GenRandom& random);
};

class ShapeLibrary {
public:
    static const std::vector<ShapeInfo>& All();
    /// Throws std::invalid_argument for an unknown name.
    static const ShapeInfo& Find(const std::string& name);
};

}  // namespace LevelTools
