// On each level cell: turns the recycling list's "show item idx" into the level it stands for in
// the chapter being shown, and opens a chapter's first level when its list is first shown.
#pragma once

#include "engine/Component.h"
#include "engine/ui/IScrollCell.h"

class UILevelBtnClick;

class ScrollIndexCallback3 : public Component, public ui::IScrollCell {
public:
    void ScrollCellIndex(int idx) override;
    void Awake() override;

private:
    UILevelBtnClick* levelBtnClick = nullptr;  // on the same node, which outlives it
};
