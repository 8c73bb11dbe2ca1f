/*
 * Builds the layers of a level as sets of tile centres on a half-tile grid, where a tile is two
 * points wide and high. Base patterns give a layer to start from, the raising rules derive the
 * next one from the layer below, and Settle then removes tiles that break the stacking rules. No
 * state is held between calls.
 */
#include "levelgen/StackOps.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace LevelTools {
namespace {

bool Has(const Cells& cells, int r, int c) { return cells.count({r, c}) > 0; }

// The result is a set, so f must send different cells to different places or tiles would vanish.
template <typename F>
Stack MapStack(const Stack& stack, F f) {
    Stack out;
    for (const Cells& layer : stack) {
        Cells next;
        for (const Cell& cell : layer) next.insert(f(cell));
        out.push_back(std::move(next));
    }
    return out;
}

// With no tile at all the starting values remain, so minR == INT_MAX tells callers the stack is
// empty before they subtract.
void Bounds(const Stack& stack, int& minR, int& maxR, int& minC, int& maxC) {
    minR = minC = INT_MAX;
    maxR = maxC = INT_MIN;
    for (const Cells& layer : stack)
        for (const Cell& cell : layer) {
            minR = std::min(minR, cell.r);
            maxR = std::max(maxR, cell.r);
            minC = std::min(minC, cell.c);
            maxC = std::max(maxC, cell.c);
        }
}

}  // namespace

Cells StackOps::Rect(int x0, int y0, int w, int h) {
    Cells out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.insert({2 * (y0 + y), 2 * (x0 + x)});
    return out;
}

Cells StackOps::Art(const std::vector<std::string>& lines) {
    Cells out;
    for (std::size_t y = 0; y < lines.size(); ++y) {
        const std::string& line = lines[y];
        // The marker takes up a character of its own, so it is subtracted again below: in ">#" the
        // tile at x = 1 lands on column 2 * 0 + 1 = 1.
        const int shift = !line.empty() && line[0] == '>' ? 1 : 0;
        for (std::size_t x = static_cast<std::size_t>(shift); x < line.size(); ++x)
            if (line[x] == '#') out.insert({2 * static_cast<int>(y), 2 * static_cast<int>(x - shift) + shift});
    }
    return out;
}

// Around axis 5 a width of 3 gives columns 3, 5, 7 and a width of 2 gives 4, 6.
Cells StackOps::Rows(const std::vector<int>& widths, int axis) {
    Cells out;
    for (std::size_t y = 0; y < widths.size(); ++y)
        for (int i = 0; i < widths[y]; ++i) out.insert({2 * static_cast<int>(y), axis - (widths[y] - 1) + 2 * i});
    return out;
}

// p is the top left tile of the four. All results share one shift, so they overlap only where
// tiles below already do; Merge then keeps the first of each clash.
Cells StackOps::Quad(const Cells& below) {
    Cells out;
    for (const Cell& p : below)
        if (Has(below, p.r, p.c + 2) && Has(below, p.r + 2, p.c) && Has(below, p.r + 2, p.c + 2))
            out.insert({p.r + 1, p.c + 1});
    return Merge({}, out);
}

Cells StackOps::PairH(const Cells& below) {
    Cells out;
    for (const Cell& p : below)
        if (Has(below, p.r, p.c + 2)) out.insert({p.r, p.c + 1});
    return Merge({}, out);
}

Cells StackOps::PairV(const Cells& below) {
    Cells out;
    for (const Cell& p : below)
        if (Has(below, p.r + 2, p.c)) out.insert({p.r + 1, p.c});
    return Merge({}, out);
}

// Neighbours must be exactly two points away; one shifted by half a tile does not count.
Cells StackOps::Erode4(const Cells& below) {
    Cells out;
    for (const Cell& p : below)
        if (Has(below, p.r, p.c - 2) && Has(below, p.r, p.c + 2) && Has(below, p.r - 2, p.c) && Has(below, p.r + 2, p.c))
            out.insert(p);
    return out;
}

Cells StackOps::ErodeH(const Cells& below) {
    Cells out;
    for (const Cell& p : below)
        if (Has(below, p.r, p.c - 2) && Has(below, p.r, p.c + 2)) out.insert(p);
    return out;
}

bool StackOps::Overlaps(const Cell& a, const Cell& b) { return std::abs(a.r - b.r) < 2 && std::abs(a.c - b.c) < 2; }

// Looks up the nine centres within one point, the same reach as Overlaps, instead of scanning the
// layer.
bool StackOps::Covered(const Cell& point, const Cells& layer) {
    for (int r = point.r - 1; r <= point.r + 1; ++r)
        for (int c = point.c - 1; c <= point.c + 1; ++c)
            if (Has(layer, r, c)) return true;
    return false;
}

// Tiles of rest are also tested against those accepted earlier, so the first visited of two
// clashing ones wins. The tiles of first are taken unchecked.
Cells StackOps::Merge(const Cells& first, const Cells& rest) {
    Cells out = first;
    for (const Cell& cell : rest) {
        bool clash = false;
        for (int r = cell.r - 1; r <= cell.r + 1 && !clash; ++r)
            for (int c = cell.c - 1; c <= cell.c + 1 && !clash; ++c) clash = Has(out, r, c);
        if (!clash) out.insert(cell);
    }
    return out;
}

void StackOps::Settle(Stack& stack) {
    // An erased tile can leave one above it floating or one below it open, so both rules repeat
    // until a pass changes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        // Going upwards carries a removal through the layers above in one pass. An empty layer
        // clears everything over it, so empty layers end up only on top.
        for (std::size_t l = 1; l < stack.size(); ++l)
            for (auto it = stack[l].begin(); it != stack[l].end();) {
                if (!Covered(*it, stack[l - 1])) {
                    it = stack[l].erase(it);
                    changed = true;
                } else {
                    ++it;
                }
            }
        for (std::size_t l = 0; l + 2 < stack.size(); ++l)
            for (const Cell& low : stack[l]) {
                if (Covered(low, stack[l + 1])) continue;
                for (std::size_t m = l + 2; m < stack.size(); ++m)
                    for (auto it = stack[m].begin(); it != stack[m].end();) {
                        if (std::abs(it->r - low.r) <= 1 && std::abs(it->c - low.c) <= 1) {
                            it = stack[m].erase(it);
                            changed = true;
                        } else {
                            ++it;
                        }
                    }
            }
    }
    while (!stack.empty() && stack.back().empty()) stack.pop_back();
}

void StackOps::Normalise(Stack& stack) {
    int minR, maxR, minC, maxC;
    Bounds(stack, minR, maxR, minC, maxC);
    if (minR == INT_MAX) return;
    stack = MapStack(stack, [&](const Cell& p) { return Cell{p.r - minR + 1, p.c - minC + 1}; });
}

Stack StackOps::Transpose(const Stack& stack) {
    return MapStack(stack, [](const Cell& p) { return Cell{p.c, p.r}; });
}

// Columns may turn negative here; Normalise brings them back to start at 1.
Stack StackOps::MirrorCols(const Stack& stack) {
    return MapStack(stack, [](const Cell& p) { return Cell{p.r, -p.c}; });
}

Stack StackOps::MirrorRows(const Stack& stack) {
    return MapStack(stack, [](const Cell& p) { return Cell{-p.r, p.c}; });
}

int StackOps::Count(const Stack& stack) {
    int n = 0;
    for (const Cells& layer : stack) n += static_cast<int>(layer.size());
    return n;
}

int StackOps::SpanRows(const Stack& stack) {
    int minR, maxR, minC, maxC;
    Bounds(stack, minR, maxR, minC, maxC);
    return minR == INT_MAX ? 0 : maxR - minR;
}

int StackOps::SpanCols(const Stack& stack) {
    int minR, maxR, minC, maxC;
    Bounds(stack, minR, maxR, minC, maxC);
    return minR == INT_MAX ? 0 : maxC - minC;
}

// The middle comes from the bounds of the whole stack, so every layer must mirror about the same
// column: with columns 1 to 7, a tile at 3 needs one at 5. An empty stack counts as symmetric.
bool StackOps::Symmetric(const Stack& stack) {
    int minR, maxR, minC, maxC;
    Bounds(stack, minR, maxR, minC, maxC);
    for (const Cells& layer : stack)
        for (const Cell& p : layer)
            if (!Has(layer, p.r, minC + maxC - p.c)) return false;
    return true;
}

}  // namespace LevelTools
