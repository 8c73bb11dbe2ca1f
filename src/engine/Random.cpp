/*
 * Hands out integers and floats from one process-wide mt19937, so each draw moves on the stream
 * that later draws read, and reseeding restarts it from a known point.
 */
#include "engine/Random.h"

#include <random>

#include "engine/Clock.h"

namespace {
struct Generator {
    std::mt19937 engine{5489u};  // mt19937's output sequence is fixed by the standard
    std::optional<std::uint32_t> fixed;
};
Generator& Gen() {
    static Generator g;
    return g;
}
}  // namespace

namespace Random {

void InitState(std::uint32_t seed) { Gen().engine.seed(seed); }

std::uint32_t SeedForLevel() {
    std::uint32_t seed = Gen().fixed ? *Gen().fixed : static_cast<std::uint32_t>(Clock::TickMilliseconds());
    InitState(seed);
    return seed;
}

// Setting a seed restarts the stream at once; clearing it leaves the stream where it stands.
void SetFixedSeed(std::optional<std::uint32_t> seed) {
    Gen().fixed = seed;
    if (seed) InitState(*seed);
}
std::optional<std::uint32_t> FixedSeed() { return Gen().fixed; }

std::uint32_t Next() { return static_cast<std::uint32_t>(Gen().engine()); }

int Range(int min, int max) {
    if (max <= min) return min;
    // Unbiased: reject the top of the 32-bit range that does not divide evenly.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // With a span of 10, 2^32 % 10 is 6, so limit is 4294967290 and the six draws from there up
    // are redone, leaving each remainder equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do draw = Next();
    while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Value() { return static_cast<float>(Next() / 4294967295.0); }

float Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace Random
