#include "data/Chapter.h"

void Chapter::SetCurrent(int value) {
    _current = value;
    if (value > 0) UpdateStatus();
}

void Chapter::UpdateStatus() {
    if (Target <= _current && Status == ChapterStatus::Lock && ChapterID != 1) UpdateStatus(ChapterStatus::UnLock);
}

void Chapter::UpdateStatus(ChapterStatus status) {
    // Only a real opening is news. The re-evaluation after each result opens chapter 1 again
    // whenever the prologue is complete; a chapter 1 that was open at start-up must not be
    // announced then (it would also mark itself as the newest chapter in the chapter list).
    bool opens = status == ChapterStatus::UnLock && Status == ChapterStatus::Lock;
    Status = status;
    if (opens && DelChildChapterUnlockInform) {
        auto inform = std::move(DelChildChapterUnlockInform);
        DelChildChapterUnlockInform = nullptr;
        inform(ChapterID);
    }
}
