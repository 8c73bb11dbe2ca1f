// A vertical recycling list: of `TotalCount` items only the rows in view (and one more) have cells;
// a cell scrolled out is hidden and reused for the next item coming in, which its components hear
// through IScrollCell::ScrollCellIndex. The list's first child is its content node; a GridLayout
// there gives cell size, spacing, padding and columns (else one column of the cell template's
// size). The content's anchored y is the scroll offset (0: the top). Dragging scrolls it, with
// inertia after release; it can glide to an item at a given speed. What lies outside the list's
// rectangle is clipped, for drawing and for taps.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/References.h"

class Template;

namespace ui {

class GridLayout;
class RectTransform;

class ScrollList : public Component {
public:
    int TotalCount() const { return _totalCount; }
    /// Items beyond the new count lose their cells; new items in view get theirs.
    void SetTotalCount(int count);
    /// Back to the top (or to the row of `startItem`) with every visible cell told its item anew.
    void RefillCells(int startItem = 0);
    /// Every visible cell is told its item again (the data behind it changed).
    void RefreshCells();
    /// Glides until item `index`'s row is at the top (as far as the list goes), at `speed` canvas
    /// units a second; a drag stops it. At the top, no part of the row before it is in view: cells
    /// that draw beyond their rectangle (a caption under a tile) need the grid's spacing to hold
    /// what they draw there.
    void ScrollToCell(int index, float speed);
    /// Glides `units` further down the list (up when negative), as the mouse wheel does: a glide
    /// under way is extended, so quick notches add up into one smooth movement.
    void ScrollBy(float units);
    /// How long a wheel glide takes, however far it goes.
    static constexpr float SCROLL_BY_SECONDS = 0.16f;
    bool IsGliding() const { return _gliding; }
    /// The list is moving by itself (gliding, or coasting after a drag): it wants frames drawn.
    bool IsMoving() const { return _gliding || (!_dragging && _velocity != 0); }

    /// The first child: the node the cells live under.
    Node* Content() const;
    /// How far the content is scrolled up, in canvas units (0: the top).
    float ScrollOffset() const;
    void SetScrollOffset(float offset);
    float MaxScrollOffset() const;

    /// Raised at the end of the list's own enable step.
    Event<> DelOnActivated;

    /// The template of the cells; its references are checked as a screen's are.
    void SetCellTemplate(std::shared_ptr<const Template> cell);
    /// (item, cell) for every item that has a cell, by item.
    std::vector<std::pair<int, Node*>> VisibleCells() const;
    /// Cells made so far (in view or waiting for reuse).
    int CellsMade() const { return _made; }
    bool Clips() const { return _clip; }
    bool Inertia() const { return _inertia; }
    float Velocity() const { return _velocity; }

    // -- from the event system
    void OnBeginDrag();
    /// The pointer moved by `screenDelta` pixels (y up).
    void OnDrag(Vector2 screenDelta);
    void OnEndDrag();

    /// Sizes the content and places the cells (the canvas's layout pass).
    void PositionCells();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// {"refs": {"cell": {"template": "Prefabs/UI/Cell_Level"}}, "totalCount": 0, "inertia": true,
    ///  "decelerationRate": 0.135, "clip": true, "cellSize": [w, h] (without a grid)}
    void Configure(const nlohmann::json& values) override;

private:
    struct Geometry {
        int columns = 1;
        Vector2 cell{100, 100};
        Vector2 spacing;
        float padLeft = 0, padTop = 0, padBottom = 0, alignX = 0;
        float viewHeight = 0, viewWidth = 0, contentHeight = 0;
        float Pitch() const { return cell.y + spacing.y; }
    };
    Geometry Measure() const;
    /// The scroll offset at which item `item`'s row is at the top, as far as the list goes.
    float RowAtTop(int item, const Geometry& g) const;
    /// Gives the rows in view their cells and takes them from rows out of view.
    void UpdateCells();
    Node* TakeCell();
    void Release(int item);
    void Tell(Node& cell, int item);
    void Place(Node& cell, int item, const Geometry& g);
    RectTransform* ContentRect() const;
    float Scale() const;

    int _totalCount = 0;
    std::shared_ptr<const Template> _cellTemplate;
    References _refs;
    Vector2 _cellSize{100, 100};
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    bool _clip = true;
    std::map<int, Ref<Node>> _cells;
    std::vector<Ref<Node>> _spare;
    int _made = 0;
    bool _dragging = false;
    float _velocity = 0;      // canvas units a second, positive scrolling down the list
    float _previousOffset = 0;  // last frame's, to measure the drag's speed
    bool _gliding = false;
    float _glideTarget = 0, _glideSpeed = 0;
};

}  // namespace ui
