// Which levels each chapter holds: the prologue is 1 to P, chapter 1 runs from P + 1 to 99, and
// chapter k >= 2 holds 100 (k - 1) to 100 (k - 1) + 99. The game's chapter list uses the same rule,
// so the shipped set must fill these ranges.
#pragma once

#include <utility>

namespace LevelTools {

class ChapterRanges {
public:
    static constexpr int DEFAULT_PROLOGUE_LEVEL_NUM = 10;

    explicit ChapterRanges(int prologueLevelNum = DEFAULT_PROLOGUE_LEVEL_NUM) : _prologue(prologueLevelNum) {}

    /// First and last level of a chapter, both included.
    std::pair<int, int> Range(int chapter) const {
        if (chapter <= 0) return {1, _prologue};
        if (chapter == 1) return {_prologue + 1, 99};
        return {100 * (chapter - 1), 100 * (chapter - 1) + 99};
    }
    int ChapterOf(int level) const { return level <= _prologue ? 0 : level / 100 + 1; }
    int PrologueLevelNum() const { return _prologue; }

private:
    int _prologue;
};

}  // namespace LevelTools
