/*
 * Compares two frames' item lists and yields the rectangles to redraw. Between trims the common
 * start and end, MatchCommon pairs up what it can of the middle, and the bounds of unpaired items
 * go through Merge, which keeps the rectangles few and free of overlap. A full redraw is the
 * answer when the frames differ too much for this to pay.
 */
#include "engine/sdl/FrameDamage.h"

#include <algorithm>
#include <cstddef>

namespace {
/// Adds `box` to `rects`, first taking in every rectangle it overlaps (and those the union then
/// overlaps), so none overlap.
void Insert(std::vector<PixelBox>& rects, PixelBox box) {
    // The scan starts over after each union, because the grown box may now overlap rectangles
    // already passed. Each round removes one rectangle, so it ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (rects[i].Overlaps(box)) {
                box = box.Union(rects[i]);
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                grew = true;
                break;
            }
    }
    rects.push_back(box);
}

/// Marks the items of before[first, first + n) and after[first, first + m) that belong to the
/// longest common run of the two (Myers' difference algorithm); false when the two differ by more
/// than `mostEdits` items added and removed.
bool MatchCommon(const FrameList& before, const FrameList& after, std::size_t first, int n, int m, int mostEdits,
                 std::vector<bool>& matchedBefore, std::vector<bool>& matchedAfter) {
    const auto& a = before.Items();
    const auto& b = after.Items();
    auto same = [&](int x, int y) {
        return after.Same(b[first + static_cast<std::size_t>(y)], before, a[first + static_cast<std::size_t>(x)]);
    };
    const int most = std::min(n + m, mostEdits);
    const int offset = most + 1;
    // For each diagonal k = x - y this holds the furthest x reached, x counting items of before
    // and y items of after. Diagonals run from -most - 1 to most + 1: with most = 2 there are 7
    // cells, and k = -3 is cell 0.
    std::vector<int> v(static_cast<std::size_t>(2 * most + 3), 0);
    std::vector<std::vector<int>> trace;
    auto at = [&](std::vector<int>& row, int k) -> int& { return row[static_cast<std::size_t>(k + offset)]; };
    int found = -1;
    for (int d = 0; d <= most && found < 0; ++d) {
        // Saved before round d changes it, since the way back needs the row that round d started
        // from.
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            // Either an item of after is added (from k + 1, x stays) or one of before is removed
            // (from k - 1, x grows by one), whichever gets further. With n = 1 and m = 0, round 1
            // reaches the end on k = 1.
            int x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1) : at(v, k - 1) + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) ++x, ++y;
            at(v, k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) return false;
    // Back along the path from the end: its diagonal steps are the matched pairs.
    int x = n, y = m;
    for (int d = found; d >= 0; --d) {
        std::vector<int>& row = trace[static_cast<std::size_t>(d)];
        const int k = x - y;
        // Must make the same choice as the forward pass, or the path read back is not the one
        // taken.
        const int previousK = (k == -d || (k != d && at(row, k - 1) < at(row, k + 1))) ? k + 1 : k - 1;
        const int previousX = at(row, previousK), previousY = previousX - previousK;
        while (x > previousX && y > previousY) {
            --x, --y;
            matchedBefore[first + static_cast<std::size_t>(x)] = true;
            matchedAfter[first + static_cast<std::size_t>(y)] = true;
        }
        x = previousX;
        y = previousY;
    }
    return true;
}
}  // namespace

long long FrameDamage::Area() const {
    long long area = 0;
    for (const PixelBox& r : rects) area += r.Area();
    return area;
}

std::vector<PixelBox> FrameDamage::Merge(std::vector<PixelBox> boxes) {
    std::vector<PixelBox> rects;
    for (const PixelBox& box : boxes) {
        // An empty box has nothing to redraw and would only stretch a union.
        if (box.Empty()) continue;
        Insert(rects, box);
        // Applied after every insertion, so the pair search below never sees more than MOST_RECTS
        // + 1 rectangles.
        while (rects.size() > static_cast<std::size_t>(MOST_RECTS)) {
            std::size_t bestI = 0, bestJ = 1;
            long long bestGrowth = -1;
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    // The extra area a union would redraw: two 10 by 10 boxes side by side with a
                    // gap of 10 give 300 - 200 = 100. Rectangles here do not overlap, so growth is
                    // not negative and -1 can mean none yet.
                    long long growth = rects[i].Union(rects[j]).Area() - rects[i].Area() - rects[j].Area();
                    if (bestGrowth < 0 || growth < bestGrowth) {
                        bestGrowth = growth;
                        bestI = i;
                        bestJ = j;
                    }
                }
            PixelBox joined = rects[bestI].Union(rects[bestJ]);
            // The later index goes first, so that bestI still points at its rectangle.
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestI));
            Insert(rects, joined);
        }
    }
    return rects;
}

FrameDamage FrameDamage::Between(const FrameList& before, const FrameList& after) {
    FrameDamage damage;
    if (before.Width() != after.Width() || before.Height() != after.Height() || before.atlasVersion != after.atlasVersion) {
        damage.full = true;
        return damage;
    }
    const auto& a = before.Items();
    const auto& b = after.Items();
    // Frames a moment apart mostly share their start and their end.
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && after.Same(b[first], before, a[first])) ++first;
    // Stopping at first keeps an item from being matched twice: for A, A against A, the start
    // takes one pair and the other A stays as removed.
    std::size_t endA = a.size(), endB = b.size();
    while (endA > first && endB > first && after.Same(b[endB - 1], before, a[endA - 1])) --endA, --endB;

    std::vector<bool> matchedBefore(a.size(), true), matchedAfter(b.size(), true);
    std::fill(matchedBefore.begin() + static_cast<std::ptrdiff_t>(first), matchedBefore.begin() + static_cast<std::ptrdiff_t>(endA), false);
    std::fill(matchedAfter.begin() + static_cast<std::ptrdiff_t>(first), matchedAfter.begin() + static_cast<std::ptrdiff_t>(endB), false);
    if (!MatchCommon(before, after, first, static_cast<int>(endA - first), static_cast<int>(endB - first), MOST_EDITS, matchedBefore,
                     matchedAfter)) {
        damage.full = true;
        return damage;
    }
    // A changed item counts as removed and added, so both its old and its new place are redrawn.
    std::vector<PixelBox> boxes;
    for (std::size_t i = first; i < endA; ++i)
        if (!matchedBefore[i]) boxes.push_back(a[i].bounds);
    for (std::size_t i = first; i < endB; ++i)
        if (!matchedAfter[i]) boxes.push_back(b[i].bounds);
    damage.rects = Merge(std::move(boxes));
    // Multiplied as double, so a large target cannot overflow int.
    const double target = static_cast<double>(after.Width()) * after.Height();
    if (static_cast<double>(damage.Area()) > LARGEST_SHARE * target) {
        damage.full = true;
        // Every full result leaves rects empty, so a caller must check full before reading no
        // rectangles as no change.
        damage.rects.clear();
    }
    return damage;
}
