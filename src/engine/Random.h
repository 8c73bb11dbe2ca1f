// The engine's random generator: one process-wide stream. The board seeds it once when a level
// file has been read (SeedForLevel) and nothing else reseeds it; a fixed seed (--seed, tests)
// makes every deal of the run reproducible. The stream and the range mappings are our own, so a
// seed means the same numbers on every compiler.
#pragma once

#include <cstdint>
#include <optional>

namespace Random {
void InitState(std::uint32_t seed);
/// Reseeds for a new level: with the fixed seed when one is set, else from the millisecond tick
/// count. Returns the seed used.
std::uint32_t SeedForLevel();
void SetFixedSeed(std::optional<std::uint32_t> seed);
std::optional<std::uint32_t> FixedSeed();
/// An integer in [min, max): the upper end is excluded; max <= min gives min.
int Range(int min, int max);
/// A float in [min, max], both ends included.
float Range(float min, float max);
/// A float in [0, 1].
float Value();
/// A raw 32-bit draw.
std::uint32_t Next();
}  // namespace Random
