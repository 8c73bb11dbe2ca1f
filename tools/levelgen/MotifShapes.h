// The hand-drawn motifs of the level set: animals, things of the house and the festival, the sky
// and the garden, buildings, numbers, and the showpieces whose upper layers make figures of their
// own. Each is a picture per size, raised by a rule of its own; asymmetric ones also come mirrored.
#pragma once

#include <vector>

#include "levelgen/ShapeLibrary.h"

namespace LevelTools {

class MotifShapes {
public:
    static std::vector<ShapeInfo> All();
};

}  // namespace LevelTools
