// One chapter of the level list: its levels, the stars it needs, the stars collected as last
// computed, and whether it is open. It tells its one-time callback when it opens.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

enum class ChapterStatus : std::int32_t { Lock = 0, UnLock = 1 };

class Chapter {
public:
    /// Told once, with ChapterID, when the chapter opens; cleared once it has been told.
    std::function<void(int)> DelChildChapterUnlockInform;

    int ChapterID = 0;
    int Target = 0;  // stars needed
    ChapterStatus Status = ChapterStatus::Lock;
    std::array<int, 2> levelsRange{};  // first and last level, inclusive

    int Current() const { return _current; }
    /// Takes the stars collected; a positive count lets the chapter open by stars.
    void SetCurrent(int value);
    /// Opens the chapter when its stars are reached, it is still locked and it is not chapter 1
    /// (which opens with the prologue instead).
    void UpdateStatus();
    /// Sets the status. Opening a locked chapter tells the callback, which is then cleared; a
    /// chapter that is already open tells nothing again.
    void UpdateStatus(ChapterStatus status);

private:
    int _current = 0;
};
