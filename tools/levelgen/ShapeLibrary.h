// The named shapes levels are built from: the drawn motifs and the shapes raised by rule. Each shape raises a stack of layers from a size knob, a
// wanted number of layers and a random stream for its variants (direction, proportions); the
// generator tries sizes until the tile count suits the level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "levelgen/Cell.h"
#include "levelgen/GenRandom.h"

namespace LevelTools {

struct ShapeInfo {
    std::string name;
    /// Sizes 0 to maxSize are meaningful; larger sizes grow the shape (not always monotonically).
    int maxSize;
    std::function<Stack(int size, int depth, GenRandom& random)> build;
    /// The names of the levels built from this shape, the first level's first. When
    /// `sizesPerTitle` is set, each run of that many sizes is a figure of its own (a letter, a
    /// number) named by its own title instead.
    std::vector<std::string> titles;
    int sizesPerTitle = 0;
    /// A showpiece kept for the level that plans it: never picked for another.
    bool reserved = false;

    /// The name for the `use`-th level (from 0) built from this shape at `size`: the titles in
    /// turn (the generator adds a numeral to a name already taken).
    std::string Title(int use, int size) const;
};

class ShapeLibrary {
public:
    static const std::vector<ShapeInfo>& All();
    /// Throws std::invalid_argument for an unknown name.
    static const ShapeInfo& Find(const std::string& name);
    /// The shape's place in All(); throws std::invalid_argument for an unknown name.
    static int IndexOf(const std::string& name);
};

}  // namespace LevelTools
