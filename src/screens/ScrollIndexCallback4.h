// On each chapter cell: passes the recycling list's "show item idx" on to the cell's
// UIChapterBtnClick, which shows chapter idx.
#pragma once

#include "engine/Component.h"
#include "engine/ui/IScrollCell.h"

class UIChapterBtnClick;

class ScrollIndexCallback4 : public Component, public ui::IScrollCell {
public:
    void ScrollCellIndex(int idx) override;
    void Awake() override;

private:
    UIChapterBtnClick* chapBtnClick = nullptr;  // on the same node, which outlives it
};
