// What a recycling list tells the components of a cell: "you now show item idx". Every component
// on a cell's root node that implements it hears it each time the cell is (re)used or refreshed.
#pragma once

namespace ui {

class IScrollCell {
public:
    virtual ~IScrollCell() = default;
    virtual void ScrollCellIndex(int idx) = 0;
};

}  // namespace ui
