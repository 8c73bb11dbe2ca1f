// The generator's own random stream (splitmix64), with our own range mapping: the standard
// library's distributions differ between implementations, and a level number must mean the same
// layout on every machine that regenerates the set.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace LevelTools {

class GenRandom {
public:
    explicit GenRandom(std::uint64_t seed) : _state(seed) {}

    /// A seed for one sub-task (a level, a shape attempt) derived from a parent seed, so changing
    /// how one level is built never shifts the numbers of another.
    static std::uint64_t Derive(std::uint64_t seed, std::uint64_t salt) {
        GenRandom mix(seed ^ (salt * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull));
        mix.Next();
        return mix.Next();
    }

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// An integer in [lo, hi); hi <= lo gives lo.
    int Range(int lo, int hi) {
        if (hi <= lo) return lo;
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo);
        return lo + static_cast<int>(Next() % span);  // the bias over a 64-bit draw is far below notice
    }
    bool Chance(int percent) { return Range(0, 100) < percent; }

    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(Range(0, static_cast<int>(i)))]);
    }

private:
    std::uint64_t _state;
};

}  // namespace LevelTools
