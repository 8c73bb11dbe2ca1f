// Builds the shipped level set from a seed: for each level, the planned shape (or, failing that,
// another) at the size that comes closest to the planned tile count, made even, checked against
// every level rule, and proven clearable. The same seed always gives the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "levelcommon/LevelLayout.h"
#include "levelgen/Cell.h"
#include "levelgen/LevelPlan.h"

namespace LevelTools {

class LevelGenerator {
public:
    static constexpr std::uint64_t DEFAULT_SEED = 0x50A60DA;
    static constexpr int DEFAULT_LEVEL_COUNT = 299;

    struct Built {
        LevelLayout layout;
        std::string shape;  // the shape the level was built from
        std::string recipe; // how it was built: level, shape, size, depth and variant
    };

    /// Decides whether a finished level, which passed every check of its own, deals fairly; the
    /// recipe names the candidate. A refused candidate is passed over for the next.
    using Judge = std::function<bool(const LevelLayout& level, const std::string& recipe)>;

    explicit LevelGenerator(std::uint64_t seed = DEFAULT_SEED, int count = DEFAULT_LEVEL_COUNT);

    /// Candidates known to deal unfairly, by recipe, passed over without asking the judge: the
    /// record of earlier judgements that makes the set reproducible without the board.
    void SetRefused(std::set<std::string> recipes) { _refused = std::move(recipes); }
    void SetJudge(Judge judge) { _judge = std::move(judge); }
    /// The refused recipes of a record file: the first word of every line not starting with '#'.
    static std::set<std::string> ReadRefused(const std::string& text);

    /// Levels 1 to `upTo` in order, each unlike every level before it. Throws std::runtime_error
    /// when no shape can make a level.
    std::vector<Built> BuildAll(int upTo) const;
    /// One level; it depends on the levels before it, which are built too.
    Built Build(int level) const { return BuildAll(level).back(); }
    /// Writes level_1.dat to level_N.dat and levels.dat into `folder`, which must exist.
    void WriteAll(const std::filesystem::path& folder, std::vector<Built>* built = nullptr) const;

    const std::vector<LevelPlan>& Plans() const { return _plans; }
    int Count() const { return _count; }

    /// A finished stack as a level file: grid, layers, counts, offsets that centre it.
    static LevelLayout ToLayout(const Stack& stack, const LevelPlan& plan);

    /// The bottom layer's outline, wherever it stands: equal for two levels that share one.
    static std::string Outline(const Stack& stack);
    /// A full rectangle of tiles on one grid of whole-tile steps.
    static bool PlainRectangle(const Cells& layer);
    /// `title`, or with the first numeral that makes it a name not yet taken; the name is taken.
    static std::string UniqueName(const std::string& title, std::set<std::string>& taken);

private:
    /// What the levels built so far hold, which the next one must not repeat.
    struct SetSoFar {
        std::set<std::string> outlines;
        std::map<std::string, int> uses;  // levels per shape
        std::set<std::string> names;
        std::string previousShape;
        int previousTiles = 0;
    };
    Built BuildOne(int level, SetSoFar& soFar) const;
    std::vector<std::string> ShapeOrder(int level, const LevelPlan& plan, const SetSoFar& soFar) const;

    std::uint64_t _seed;
    int _count;
    std::vector<LevelPlan> _plans;
    std::set<std::string> _refused;
    Judge _judge;
};

}  // namespace LevelTools
