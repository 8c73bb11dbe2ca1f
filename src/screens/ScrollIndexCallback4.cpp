/*
 * Finds the chapter button on its own node once, on waking, and throws if there is none; an index
 * arriving earlier is dropped.
 */
#include "screens/ScrollIndexCallback4.h"

#include <stdexcept>

#include "engine/Node.h"
#include "screens/UIChapterBtnClick.h"

void ScrollIndexCallback4::Awake() {
    chapBtnClick = GetNode().GetComponent<UIChapterBtnClick>();
    if (!chapBtnClick) throw std::runtime_error(GetNode().Name() + ": a chapter cell needs its UIChapterBtnClick");
}

void ScrollIndexCallback4::ScrollCellIndex(int idx) {
    if (chapBtnClick) chapBtnClick->UpdateChapInfo(idx);  // not before the cell has woken
}
