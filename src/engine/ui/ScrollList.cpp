/*
 * Shows a long vertical list with only the cells that the view needs, recycling nodes as it
 * scrolls. The node's first child is the content; its anchored y is the scroll offset, and there
 * is no separate copy that drives the layout. Measure derives the geometry afresh from the view
 * and an optional GridLayout, UpdateCells turns offset and geometry into a range of items, and
 * Release and TakeCell move nodes between the shown map and the spare stack. Dragging, gliding and
 * inertia share the velocity and glide state, and all move the content through SetScrollOffset.
 * Each of them needs requested frames to go on.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/IScrollCell.h"
#include "engine/ui/RectTransform.h"

namespace ui {

namespace {
constexpr float STOP_SPEED = 1;  // canvas units a second below which inertia ends
}

// [SECTION] Geometry

Node* ScrollList::Content() const {
    Node& node = GetNode();
    return node.ChildCount() > 0 ? node.GetChild(0) : nullptr;
}

RectTransform* ScrollList::ContentRect() const {
    Node* content = Content();
    return content ? &RectTransform::Of(*content) : nullptr;
}

// Screen pixels per canvas unit along y, by which drags are divided. Falls back to 1 without
// content or at zero scale, so the division stays valid.
float ScrollList::Scale() const {
    Node* content = Content();
    float s = content ? std::fabs(content->LossyScale().y) : 1.0f;
    return s > 0 ? s : 1.0f;
}

ScrollList::Geometry ScrollList::Measure() const {
    Geometry g;
    Vector2 view = RectTransform::Of(GetNode()).Size();
    g.viewWidth = view.x;
    g.viewHeight = view.y;
    const GridLayout* grid = Content() ? Content()->GetComponent<GridLayout>() : nullptr;
    int rows = 0;
    if (grid) {
        g.cell = grid->CellSize();
        g.spacing = grid->Spacing();
        g.padLeft = grid->GetPadding().left;
        g.padTop = grid->GetPadding().top;
        g.padBottom = grid->GetPadding().bottom;
        g.columns = grid->Columns(_totalCount, view.x);
        // Whole rows are laid out across the width as the grid would place them.
        Vector2 block = grid->BlockSize(std::max(_totalCount, g.columns), view.x);
        int column = static_cast<int>(grid->ChildAlignment()) % 3;
        float free = view.x - block.x;
        g.alignX = column == 0 ? 0 : column == 1 ? free / 2 : free;
    } else {
        g.cell = {view.x, _cellSize.y};
        g.columns = 1;
    }
    g.columns = std::max(1, g.columns);
    // Rounds up, so a part-filled row counts whole: 10 items in 3 columns give 12 / 3 = 4 rows,
    // with 3 gaps between them in the height below.
    rows = (_totalCount + g.columns - 1) / g.columns;
    g.contentHeight = g.padTop + g.padBottom + (rows > 0 ? static_cast<float>(rows) * g.cell.y + static_cast<float>(rows - 1) * g.spacing.y : 0);
    return g;
}

float ScrollList::RowAtTop(int item, const Geometry& g) const {
    const int row = std::clamp(item, 0, std::max(0, _totalCount - 1)) / g.columns;
    // A row at the top stands where the first row stands at the list's top, the padding above it,
    // unless the padding is deeper than the gap between rows: the foot of the row before would
    // then show at the edge, so the row stands a gap below it instead.
    const float offset = row == 0 ? 0 : g.padTop + static_cast<float>(row) * g.Pitch() - std::min(g.padTop, g.spacing.y);
    return std::clamp(offset, 0.0f, std::max(0.0f, g.contentHeight - g.viewHeight));
}

float ScrollList::MaxScrollOffset() const {
    Geometry g = Measure();
    return std::max(0.0f, g.contentHeight - g.viewHeight);
}

float ScrollList::ScrollOffset() const {
    RectTransform* content = ContentRect();
    return content ? content->AnchoredPosition().y : 0;
}

void ScrollList::SetScrollOffset(float offset) {
    RectTransform* content = ContentRect();
    if (!content) return;
    offset = std::clamp(offset, 0.0f, MaxScrollOffset());
    content->SetAnchoredPosition({content->AnchoredPosition().x, offset});
    UpdateCells();
}

// [SECTION] Cells

void ScrollList::SetCellTemplate(std::shared_ptr<const Template> cell) {
    // Checked before it is stored: a throw leaves the previous template in place.
    if (cell) References::CheckTemplate(*cell);
    _cellTemplate = std::move(cell);
}

std::vector<std::pair<int, Node*>> ScrollList::VisibleCells() const {
    std::vector<std::pair<int, Node*>> out;
    for (auto& [item, ref] : _cells)
        if (Node* n = ref.Live()) out.emplace_back(item, n);
    return out;
}

// Hands the item index to each IScrollCell component. A receiver may destroy the cell or change
// its components, so the cell's life is checked before each step and the list is walked by index
// rather than by iterator.
void ScrollList::Tell(Node& cell, int item) {
    Ref<Node> keep(&cell);
    for (std::size_t i = 0; i < cell.Components().size(); ++i) {
        if (!keep.Live()) return;
        if (auto* receiver = dynamic_cast<IScrollCell*>(cell.Components()[i].get())) receiver->ScrollCellIndex(item);
    }
}

// Reuses the most recently released cell, dropping spares whose node has died meanwhile, and
// instantiates only when none is left. Gives nullptr without content or a template.
Node* ScrollList::TakeCell() {
    while (!_spare.empty()) {
        Node* cell = _spare.back().Live();
        _spare.pop_back();
        if (cell) {
            cell->SetActive(true);
            return cell;
        }
    }
    Node* content = Content();
    if (!content || !_cellTemplate) return nullptr;
    Node* cell = Instantiate(*_cellTemplate, content);
    ++_made;
    return cell;
}

// Hides the cell and keeps it for TakeCell. A dead node only loses its entry, which lets
// UpdateCells make a new cell for that item.
void ScrollList::Release(int item) {
    auto it = _cells.find(item);
    if (it == _cells.end()) return;
    if (Node* cell = it->second.Live()) {
        cell->SetActive(false);
        _spare.emplace_back(cell);
    }
    _cells.erase(it);
}

void ScrollList::Place(Node& cell, int item, const Geometry& g) {
    RectTransform& rect = RectTransform::Of(cell);
    int column = item % g.columns, row = item / g.columns;
    float x = g.padLeft + g.alignX + static_cast<float>(column) * (g.cell.x + g.spacing.x);
    float y = g.padTop + static_cast<float>(row) * g.Pitch();
    Vector2 pivot = rect.Pivot();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetSizeDelta(g.cell);
    // y is measured downwards from the content's top while the canvas counts upwards, hence the
    // minus. The pivot terms move from the cell's top-left corner to its pivot: a cell 100 high at
    // y 0 with pivot 0.5 stands at -50.
    rect.SetAnchoredPosition({x + g.cell.x * pivot.x, -(y + g.cell.y * (1 - pivot.y))});
}

// Brings the shown cells in line with the scroll offset. Cells still in range are left alone,
// neither placed nor told again, so calling it every frame is cheap; PositionCells and
// RefreshCells cover those.
void ScrollList::UpdateCells() {
    if (!Content()) return;
    Geometry g = Measure();
    float offset = std::clamp(ScrollOffset(), 0.0f, std::max(0.0f, g.contentHeight - g.viewHeight));
    int first = 0, end = 0;
    if (_totalCount > 0 && g.Pitch() > 0) {
        int firstRow = std::max(0, static_cast<int>(std::floor((offset - g.padTop) / g.Pitch())));
        // The row at the lower edge is included. With a Pitch() of 100, no padding, a view of 250
        // and an offset of 120, rows 1 to 3 show; with 2 columns that is items 2 up to, not
        // including, 8.
        int lastRow = std::max(firstRow, static_cast<int>(std::floor((offset + g.viewHeight - g.padTop) / g.Pitch())));
        first = std::min(_totalCount, firstRow * g.columns);
        end = std::min(_totalCount, (lastRow + 1) * g.columns);
    }
    // Collected first because Release erases from _cells, which would invalidate the iterator of a
    // loop over it. Releasing before taking also lets the cells that left serve the items that
    // came in.
    std::vector<int> gone;
    for (auto& [item, ref] : _cells)
        if (item < first || item >= end || !ref.Live()) gone.push_back(item);
    for (int item : gone) Release(item);
    for (int item = first; item < end; ++item) {
        if (_cells.count(item)) continue;
        Node* cell = TakeCell();
        if (!cell) break;
        // Entered before Tell, so that an UpdateCells called from within a receiver finds the item
        // taken and makes no second cell for it.
        _cells[item] = cell;
        Place(*cell, item, g);
        Tell(*cell, item);
    }
}

// Pins the content to the view's top edge at full width, so that an offset of 0 is the top of the
// list and a growing one moves the content up. Cells are placed again because the geometry may
// have changed.
void ScrollList::PositionCells() {
    RectTransform* content = ContentRect();
    if (!content) return;
    Geometry g = Measure();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, g.contentHeight});
    for (auto& [item, ref] : _cells)
        if (Node* cell = ref.Live()) Place(*cell, item, g);
}

// A shorter list may end above the current offset, which is then pulled back to the new end. Cells
// that stay in range keep what they show; RefreshCells tells them again.
void ScrollList::SetTotalCount(int count) {
    _totalCount = std::max(0, count);
    if (RectTransform* content = ContentRect(); content && ScrollOffset() > MaxScrollOffset())
        content->SetAnchoredPosition({content->AnchoredPosition().x, MaxScrollOffset()});
    UpdateCells();
}

// Releases every cell, so the ones shown afterwards are all told their item anew, and ends a glide
// or inertia that would carry the list away from startItem.
void ScrollList::RefillCells(int startItem) {
    std::vector<int> all;
    for (auto& [item, ref] : _cells) all.push_back(item);
    for (int item : all) Release(item);
    _gliding = false;
    _velocity = 0;
    if (RectTransform* content = ContentRect()) content->SetAnchoredPosition({content->AnchoredPosition().x, RowAtTop(startItem, Measure())});
    PositionCells();
    UpdateCells();
}

void ScrollList::RefreshCells() {
    UpdateCells();
    for (auto& [item, cell] : VisibleCells()) Tell(*cell, item);
}

// Sets only the target, in canvas units, and a speed of at least 1 unit a second, so that a zero
// or negative speed still arrives; Update does the moving.
void ScrollList::ScrollToCell(int index, float speed) {
    _glideTarget = RowAtTop(index, Measure());
    _glideSpeed = std::max(speed, 1.0f);
    _gliding = true;
    _velocity = 0;
    Engine::Current().RequestFrame();
}

void ScrollList::ScrollBy(float units) {
    // Counts from the pending target during a glide, so quick repeats add up: two calls of 100
    // from offset 0 aim at 200, wherever the first has got to. The speed below spreads the
    // remaining way over SCROLL_BY_SECONDS.
    float from = _gliding ? _glideTarget : ScrollOffset();
    _glideTarget = std::clamp(from + units, 0.0f, MaxScrollOffset());
    _glideSpeed = std::max(std::fabs(_glideTarget - ScrollOffset()) / SCROLL_BY_SECONDS, 1.0f);
    _gliding = true;
    _velocity = 0;
    Engine::Current().RequestFrame();
}

// [SECTION] Dragging

void ScrollList::OnBeginDrag() {
    _dragging = true;
    _gliding = false;
    _velocity = 0;
}

void ScrollList::OnDrag(Vector2 screenDelta) {
    if (!_dragging) return;
    // Dragging up (y grows) pulls the content up: further down the list.
    SetScrollOffset(ScrollOffset() + screenDelta.y / Scale());
}

void ScrollList::OnEndDrag() {
    _dragging = false;
    Engine::Current().RequestFrame();  // the inertia takes over from here
}

// [SECTION] Frames

void ScrollList::Awake() {
    RectTransform::Of(GetNode());
    // A template set from code before Awake wins over the "cell" reference.
    if (_refs.Has("cell") && !_cellTemplate) {
        _cellTemplate = _refs.GetTemplate("cell");
        if (!_cellTemplate) throw std::runtime_error("ScrollList on " + GetNode().Name() + ": reference 'cell' names no template");
    }
    // A cell naming a node it does not have fails here, naming its template, not when first shown.
    if (_cellTemplate) References::CheckTemplate(*_cellTemplate);
    if (Node* content = Content())
        if (auto* grid = content->GetComponent<GridLayout>()) grid->SetDriven(true);
    _previousOffset = ScrollOffset();
    // Lays out the content only; the first cells are taken when UpdateCells runs from OnEnable.
    PositionCells();
}

void ScrollList::OnEnable() {
    UpdateCells();
    DelOnActivated.Raise();
}

// Moves the content by one cause a frame: a glide first, then a held drag, which is only measured
// here, then inertia.
void ScrollList::Update() {
    float dt = Engine::Current().GetTime().unscaledDeltaTime;
    if (dt <= 0) return;
    if (_gliding) {
        float offset = ScrollOffset();
        float step = _glideSpeed * dt;
        // Lands exactly on the target once it is within a step, rather than swinging around it:
        // from 480 towards 500 with a step of 50, next is 500.
        float next = std::fabs(_glideTarget - offset) <= step ? _glideTarget : offset + (_glideTarget > offset ? step : -step);
        SetScrollOffset(next);
        // An offset other than `next` means that the clamp stopped it at an end of the list, so
        // the target is out of reach and the glide would otherwise go on for good.
        if (next == _glideTarget || ScrollOffset() != next) _gliding = false;
        return;
    }
    if (_dragging) {
        // How fast the content follows the pointer, smoothed over a few frames.
        float now = ScrollOffset();
        float speed = (now - _previousOffset) / dt;
        // At 60 frames a second each frame takes over about a sixth of the new speed, so one jerky
        // frame hardly changes the release speed.
        _velocity = Mathf::Lerp(_velocity, speed, std::min(1.0f, dt * 10));
        _previousOffset = now;
        return;
    }
    _previousOffset = ScrollOffset();
    if (!_inertia || std::fabs(_velocity) < STOP_SPEED) {
        _velocity = 0;
        return;
    }
    float before = ScrollOffset();
    SetScrollOffset(before + _velocity * dt);
    float after = ScrollOffset();
    _previousOffset = after;
    // The rate is the share of speed left after a second, whatever the frame rate: 0.25 leaves
    // half after half a second. A rate of 0 ends the motion after one step.
    _velocity *= std::pow(_decelerationRate, dt);
    if (after == 0 || after == MaxScrollOffset()) _velocity = 0;  // stopped by an end of the list
}

void ScrollList::LateUpdate() {
    // Also catches moves of the content made without SetScrollOffset.
    UpdateCells();
    // A held drag keeps measuring the pointer's speed (it falls while the pointer rests), and a
    // glide or the inertia moves the content: each needs the next frame.
    if (_dragging || _gliding || _velocity != 0) Engine::Current().RequestFrame();
}

void ScrollList::OnDestroy() {
    _cells.clear();
    _spare.clear();
}

// An absent totalCount sets the count to 0, while the other absent values keep their current
// setting. A rate of 1 or more is refused because the inertia would then never slow down.
void ScrollList::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"refs", "totalCount", "inertia", "decelerationRate", "clip", "cellSize"});
    if (auto it = values.find("refs"); it != values.end()) _refs.Parse(*it);
    int count = TemplateValues::GetInt(values, "totalCount", 0);
    if (count < 0) throw std::invalid_argument("field 'totalCount': must not be negative");
    _totalCount = count;
    _inertia = TemplateValues::GetBool(values, "inertia", _inertia);
    float rate = TemplateValues::GetFloat(values, "decelerationRate", _decelerationRate);
    if (rate < 0 || rate >= 1) throw std::invalid_argument("field 'decelerationRate': must lie in 0 up to (not including) 1");
    _decelerationRate = rate;
    _clip = TemplateValues::GetBool(values, "clip", _clip);
    _cellSize = TemplateValues::GetVector2(values, "cellSize", _cellSize);
    if (_cellSize.x <= 0 || _cellSize.y <= 0) throw std::invalid_argument("field 'cellSize': both sides must be positive");
}

}  // namespace ui
