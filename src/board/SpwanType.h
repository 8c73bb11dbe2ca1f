// What a spawn request is for; passed with every spawn through the game's pool facade, which
// accepts it and does not use it.
#pragma once

#include <cstdint>

enum class SpwanType : std::int32_t {
    BaseCards = 0,  // tiles and tile markers
    Effect = 1,     // the match puff
    Image = 2,
};
