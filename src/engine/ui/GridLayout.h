// Arranges a node's active children in a grid of equal cells: cell size, spacing, padding, a fixed
// number of columns or rows (or as many columns as fit), and where the block sits in the
// rectangle. A ScrollList drives the grid of its content itself (only the cells in view exist)
// and reads these settings for it.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace ui {

class GridLayout : public Component {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { _cellSize = size; }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { _spacing = spacing; }
    const Padding& GetPadding() const { return _padding; }
    void SetPadding(Padding p) { _padding = p; }
    TextAnchor ChildAlignment() const { return _alignment; }
    void SetChildAlignment(TextAnchor a) { _alignment = a; }
    Constraint GetConstraint() const { return _constraint; }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraint(Constraint c, int count = 1);

    /// Columns for `count` cells in a rectangle `width` wide.
    int Columns(int count, float width) const;
    /// The size a block of `count` cells takes, padding included.
    Vector2 BlockSize(int count, float width) const;
    /// Cell `index`'s top-left corner from the rectangle's top-left corner (x right, y down).
    Vector2 CellOffset(int index, int count, Vector2 rectSize) const;

    /// Places the active children in the cells (nothing while a list drives it).
    void Arrange();
    void SetDriven(bool driven) { _driven = driven; }
    bool Driven() const { return _driven; }

    /// {"cellSize": [w, h], "spacing": [x, y], "padding": [left, right, top, bottom],
    ///  "childAlignment": "UpperLeft", "constraint": "Flexible" | "FixedColumnCount" |
    ///  "FixedRowCount", "constraintCount": 1}
    void Configure(const nlohmann::json& values) override;

private:
    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    Padding _padding;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 1;
    bool _driven = false;
};

}  // namespace ui
