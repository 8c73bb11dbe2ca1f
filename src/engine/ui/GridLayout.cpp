/*
 * Places a node's active children in a grid of equal cells. Arrange collects the cells and asks
 * CellOffset for the place of each; CellOffset takes the number of columns from Columns and the
 * size of the whole block from BlockSize, and both must get the same count and width to agree.
 * Offsets run right and down from the rectangle's top-left corner until Arrange converts them to
 * anchored positions, where y points up.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace ui {

void GridLayout::SetConstraint(Constraint c, int count) {
    _constraint = c;
    // At least 1, because Columns divides by this count and CellOffset by the columns that come of
    // it.
    _constraintCount = std::max(1, count);
}

int GridLayout::Columns(int count, float width) const {
    switch (_constraint) {
        case Constraint::FixedColumnCount: return _constraintCount;
        // Rounded up: 7 cells in 3 rows need (7 + 2) / 3 = 3 columns. No cells would give 0, hence
        // the minimum of 1.
        case Constraint::FixedRowCount: return std::max(1, (count + _constraintCount - 1) / _constraintCount);
        case Constraint::Flexible: break;
    }
    // One spacing is added because n cells have only n − 1 gaps: width 340 with cells of 100,
    // spacing 20 and no padding gives 360 / 120 = 3 columns.
    float inner = width - _padding.left - _padding.right + _spacing.x;
    float pitch = _cellSize.x + _spacing.x;
    // The small addition keeps a quotient such as 2.99999, a rounding error, from losing a column.
    // A pitch of zero or less falls back to one column.
    return pitch > 0 ? std::max(1, static_cast<int>(std::floor(inner / pitch + 1e-4f))) : 1;
}

Vector2 GridLayout::BlockSize(int count, float width) const {
    int cols = Columns(count, width);
    int rows = count > 0 ? (count + cols - 1) / cols : 0;
    // Counts only columns in use: two cells in a three-column grid make a block two cells wide, so
    // centring goes by what is there.
    int usedCols = std::min(cols, std::max(count, 0));
    auto span = [](int n, float cell, float gap) { return n > 0 ? static_cast<float>(n) * cell + static_cast<float>(n - 1) * gap : 0.0f; };
    return {span(usedCols, _cellSize.x, _spacing.x) + _padding.left + _padding.right,
            span(rows, _cellSize.y, _spacing.y) + _padding.top + _padding.bottom};
}

Vector2 GridLayout::CellOffset(int index, int count, Vector2 rectSize) const {
    int cols = Columns(count, rectSize.x);
    Vector2 block = BlockSize(count, rectSize.x);
    // The block inside the padded area, by the alignment's column and row.
    int column = static_cast<int>(_alignment) % 3, row = static_cast<int>(_alignment) / 3;
    // The block already includes the padding, so this is the space truly left: a rectangle 400
    // wide and a block of 340 leave 60, which shifts the start by 0, 30 or 60. A block larger than
    // the rectangle gives a negative value and, when centred, sticks out on both sides.
    float freeX = rectSize.x - block.x, freeY = rectSize.y - block.y;
    float startX = _padding.left + (column == 0 ? 0 : column == 1 ? freeX / 2 : freeX);
    float startY = _padding.top + (row == 0 ? 0 : row == 1 ? freeY / 2 : freeY);
    // Cells fill row by row: index 7 in 3 columns lands in column 1, row 2. An incomplete last row
    // starts at the block's left edge under every alignment.
    int c = index % cols, r = index / cols;
    return {startX + static_cast<float>(c) * (_cellSize.x + _spacing.x), startY + static_cast<float>(r) * (_cellSize.y + _spacing.y)};
}

void GridLayout::Arrange() {
    // While _driven is set, the children's anchors, sizes and positions are left as they are.
    if (_driven) return;
    Node& node = GetNode();
    std::vector<RectTransform*> cells;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.GetChild(i);
        // A skipped child takes no cell, so the ones after it close up.
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) cells.push_back(rect);
    }
    Vector2 size = RectTransform::Of(node).Size();
    int count = static_cast<int>(cells.size());
    for (int i = 0; i < count; ++i) {
        RectTransform* cell = cells[static_cast<std::size_t>(i)];
        Vector2 at = CellOffset(i, count, size);
        Vector2 pivot = cell->Pivot();
        // Both anchors sit on the parent's top-left corner, which makes the size delta the cell's
        // actual size and the position an offset from that corner.
        cell->SetAnchors({0, 1}, {0, 1});
        cell->SetSizeDelta(_cellSize);
        // Moves from the cell's top-left corner to its pivot and flips y: offset (120, 0) with a
        // 100 × 100 cell and a centred pivot gives (170, −50).
        cell->SetAnchoredPosition({at.x + _cellSize.x * pivot.x, -(at.y + _cellSize.y * (1 - pivot.y))});
    }
}

void GridLayout::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"cellSize", "spacing", "padding", "childAlignment", "constraint", "constraintCount"});
    _cellSize = TemplateValues::GetVector2(values, "cellSize", _cellSize);
    _spacing = TemplateValues::GetVector2(values, "spacing", _spacing);
    if (auto it = values.find("padding"); it != values.end()) {
        // The bound is tested on the double, before the value is narrowed to float.
        auto fits = [](const nlohmann::json& v) { return v.is_number() && std::fabs(v.get<double>()) <= 1e6; };
        if (!it->is_array() || it->size() != 4 || !std::all_of(it->begin(), it->end(), fits))
            throw std::invalid_argument("field 'padding': expected [left, right, top, bottom], got " + it->dump());
        auto at = [&](std::size_t i) { return static_cast<float>((*it)[i].get<double>()); };
        _padding = {at(0), at(1), at(2), at(3)};
    }
    if (TemplateValues::Has(values, "childAlignment")) {
        static const char* NAMES[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
        std::string name = TemplateValues::GetString(values, "childAlignment", "");
        auto found = std::find_if(std::begin(NAMES), std::end(NAMES), [&](const char* n) { return name == n; });
        if (found == std::end(NAMES)) throw std::invalid_argument("field 'childAlignment': \"" + name + "\" is not one of UpperLeft … LowerRight");
        // The position in NAMES is the enum value, so the order must not change. CellOffset splits
        // it by three: MiddleRight is 5, thus column 2 and row 1.
        _alignment = static_cast<TextAnchor>(found - std::begin(NAMES));
    }
    // An absent constraint means Flexible, whatever was set before, while an absent
    // constraintCount keeps the current count.
    std::string constraint = TemplateValues::GetString(values, "constraint", "Flexible");
    if (constraint == "Flexible") _constraint = Constraint::Flexible;
    else if (constraint == "FixedColumnCount") _constraint = Constraint::FixedColumnCount;
    else if (constraint == "FixedRowCount") _constraint = Constraint::FixedRowCount;
    else throw std::invalid_argument("field 'constraint': \"" + constraint + "\" is not Flexible, FixedColumnCount or FixedRowCount");
    int count = TemplateValues::GetInt(values, "constraintCount", _constraintCount);
    if (count < 1 || count > 10000) throw std::invalid_argument("field 'constraintCount': must be from 1 to 10000");
    _constraintCount = count;
}

}  // namespace ui
