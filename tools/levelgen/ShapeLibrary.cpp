/*
 * Builds the shape library of the level generator: each builder turns a size index, a wanted
 * number of layers and a random source into a stack of tile layers, lowest first. Cells are kept
 * in half-tile units, so the tile in column x and row y is {2 * y, 2 * x}, and an odd coordinate
 * means a half-tile offset. Most builders draw a base and hand it to Raise with a rule that
 * derives the next layer; Bridge, Spiral and Fortress run their own loop. ShapeLibrary::All puts
 * these builders and the motifs into one table built on first use, which Find and IndexOf search
 * by name.
 */
#include "levelgen/ShapeLibrary.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "levelgen/MotifShapes.h"
#include "levelgen/StackOps.h"

// Sizes are in tiles unless said otherwise; the generator normalises the position of the result,
// so shapes are built wherever it is convenient (often around column 0).

namespace LevelTools {
namespace {

using Ops = StackOps;

// Grows a stack from the base by calling up with the top layer and the index of the layer to make,
// starting at 1. The depth is an upper limit: the first empty layer ends the stack, so callers can
// get fewer layers, though never less than the base. The rule runs once per layer in rising order,
// which lets some builders keep state in it.
template <typename Up>
Stack Raise(Cells base, int depth, Up up) {
    Stack stack{std::move(base)};
    while (static_cast<int>(stack.size()) < depth) {
        Cells next = up(stack.back(), static_cast<int>(stack.size()));
        if (next.empty()) break;
        stack.push_back(std::move(next));
    }
    return stack;
}

// Only identical cells fall together here. Two tiles half a tile apart would both stay and
// overlap, so the sets passed in must share a grid or lie apart.
Cells Union(Cells a, const Cells& b) {
    a.insert(b.begin(), b.end());
    return a;
}

Cells Minus(Cells a, const Cells& b) {
    for (const Cell& cell : b) a.erase(cell);
    return a;
}

// Half-tile pyramid step where the layer is thick enough for it, else half-tile steps along its
// lines, so thin shapes still gain depth.
Cells Up(const Cells& below) {
    // The limit is a third of the layer below. A 3 by 3 block has 9 tiles and gives 4 squares, and
    // 4 * 3 >= 9 keeps the plain pyramid step; a line of 5 tiles gives no square, so the steps
    // along the lines are taken instead. An empty layer gives an empty result.
    Cells quad = Ops::Quad(below);
    if (quad.size() * 3 >= below.size()) return quad;
    return Ops::Merge(quad, Ops::Merge(Ops::PairH(below), Ops::PairV(below)));
}

// --- pyramid: a rectangle with half-offset layers, each resting on four ----------------------
// Base proportions by size, smallest first; wider than tall only while small.
const std::vector<std::array<int, 2>>& PyramidDims() {
    // Widths 2, 3 and 4 give 3, 4 and 5 heights, and widths 5 to 9 give 3 each, 27 entries in all.
    // For w = 4 the heights run from 2 to 6, for w = 9 from 9 to 11. The order is what a size
    // index means, so a new entry in the middle shifts all later sizes.
    static const std::vector<std::array<int, 2>> DIMS = [] {
        std::vector<std::array<int, 2>> dims;
        for (int w = 2; w <= 9; ++w)
            for (int h = std::max(2, w - (w <= 4 ? 2 : 0)); h <= std::min(11, w + 2); ++h) dims.push_back({w, h});
        return dims;
    }();
    return DIMS;
}

Stack Pyramid(int size, int depth, GenRandom& random) {
    // The size is compared as an unsigned number, so an index past the end, or a negative one,
    // lands on the last and largest entry. The other tables of this kind are read the same way.
    const auto [w, h] = PyramidDims()[std::min<std::size_t>(size, PyramidDims().size() - 1)];
    const bool ridge = random.Chance(35);  // a long ridge on top instead of the last small square
    Cells base = Ops::Rect(0, 0, w, h);
    // One of three bases: whole, corners off, or a well. If the rectangle is too small for the cut
    // that was drawn, it simply stays whole.
    const int cut = random.Range(0, 3);
    if (cut == 1 && w >= 4 && h >= 4) {
        // Corners taken off: an octagon rather than a box.
        for (const Cell& corner : {Cell{0, 0}, Cell{0, 2 * (w - 1)}, Cell{2 * (h - 1), 0}, Cell{2 * (h - 1), 2 * (w - 1)}})
            base.erase(corner);
    } else if (cut == 2 && w >= 5 && h >= 5) {
        // A well in the middle that the upper layers step down into.
        base.erase({2 * (h / 2), 2 * (w / 2)});
        // An even height has two middle rows, so both lose a tile: h = 6 opens rows 3 and 2, while
        // h = 5 opens row 2 alone.
        if (h % 2 == 0) base.erase({2 * (h / 2 - 1), 2 * (w / 2)});
    }
    return Raise(base, depth, [&](const Cells& below, int layer) {
        // The ridge applies to the last wanted layer only. If narrowing from the sides leaves
        // nothing, the normal step is used, so the ridge itself never costs a layer.
        if (ridge && layer == depth - 1) {
            Cells ridgeTop = Ops::ErodeH(below);
            if (!ridgeTop.empty()) return ridgeTop;
        }
        return Ops::Quad(below);
    });
}

// --- ziggurat: straight-up steps, every layer one tile in from each edge ---------------------
Stack Ziggurat(int size, int depth, GenRandom& random) {
    // The remainder picks an odd width of 3, 5, 7 or 9 and the quotient adds rows. Size 6 gives w
    // = 3 + 2 * 2 = 7 and h = 7 + 1 = 8; the height is capped at 11 rows.
    const int w = 3 + (size % 4) * 2, h = std::min(11, w + size / 4);
    const bool sideSteps = random.Chance(50);  // alternate: in from the sides only, then all round
    return Raise(Ops::Rect(0, 0, w, h), depth, [&](const Cells& below, int layer) {
        return sideSteps && layer % 2 == 1 ? Ops::ErodeH(below) : Ops::Erode4(below);
    });
}

// --- terraces: layers stepping back from one side, like a hillside -------------------------
Stack Terraces(int size, int depth, GenRandom& random) {
    const int w = 3 + size % 6, h = std::min(11, w + size / 6);
    const int direction = random.Range(0, 4);  // rising right, left, down, diagonally
    const bool half = random.Chance(50);
    // Measures in half tiles how far a cell lies up the slope, 0 at the low edge. Each layer keeps
    // the cells whose key reaches its threshold, so the direction changes nothing but this
    // function, the range and the pairing.
    auto key = [&](const Cell& p) {
        switch (direction) {
        case 0: return p.c;
        case 1: return 2 * (w - 1) - p.c;
        case 2: return p.r;
        default: return (p.c + p.r) / 2;
        }
    };
    // The largest key a base cell can have. On the diagonal it is half of 2 * (w - 1) + 2 * (h -
    // 1), matching the halved sum in key.
    const int range = direction == 2 ? 2 * (h - 1) : direction == 3 ? (w - 1) + (h - 1) : 2 * (w - 1);
    // Range divided by depth + 1, rounded up, and at least one whole tile so that each layer steps
    // back. With w = 7, rising right, and depth 3, the range is 12 and the step (12 + 3) / 4 = 3,
    // so layers 1 and 2 start at columns 3 and 6. With w = 3 and depth 5 the step is 2, layer 3
    // would need column 6 of at most 4, and the stack ends after three layers.
    const int step = std::max(2, (range + depth) / (depth + 1));
    return Raise(Ops::Rect(0, 0, w, h), depth, [&](const Cells& below, int layer) {
        // The half-tile shift runs along the slope: vertical when rising downwards, horizontal
        // otherwise, the diagonal included.
        Cells raised = half ? (direction == 2 ? Ops::PairV(below) : Ops::PairH(below)) : below;
        Cells out;
        for (const Cell& p : raised)
            if (key(p) >= layer * step) out.insert(p);
        return out;
    });
}

// --- towers: two stout towers on a common foot, stepping in as they rise, each under a roof ----
Stack Towers(int size, int depth, GenRandom& random) {
    // Three or four tiles across, so a tower reads as a building and not as a stick.
    const int tw = 3 + random.Range(0, 2);
    const int th = std::min(9, 3 + size);
    // At least one free column stays between the towers, so no pair or square can join them. The
    // whole is 7 to 9 tiles wide.
    const int gap = tw == 4 ? 1 : 1 + random.Range(0, 2);
    const int width = 2 * tw + gap;
    const int footRows = 1 + (size % 2);
    Cells towers = Union(Ops::Rect(0, 0, tw, th), Ops::Rect(tw + gap, 0, tw, th));
    Cells base = Union(towers, Ops::Rect(0, th, width, footRows));
    // The rule ignores the layer below and works from prev, which starts as the towers without the
    // foot. The foot therefore stays on the ground and does not fill the gap higher up. prev lives
    // inside the lambda and carries over from call to call.
    return Raise(base, depth, [&, prev = towers](const Cells&, int layer) mutable {
        // Each course half a tile in on every square of four; the top one a roof along the ridge.
        Cells next = layer == depth - 1 && layer >= 2 ? Ops::PairH(prev) : Ops::Quad(prev);
        // Needed when a tower is down to one row before it is down to one column: 4 by 3 goes to 3
        // by 2, then 2 by 1, which holds no square but still one pair. A single tile gives no pair
        // either, and Raise stops.
        if (next.empty()) next = Ops::PairH(prev);
        prev = next;
        return next;
    });
}

// --- bridge: a deck on two pillars, the deck rising in half-offset courses ------------------
Stack Bridge(int size, int depth, GenRandom& random) {
    const int w = random.Chance(50) ? 9 : 7;
    const int deckRows = 1 + random.Range(0, 2);
    // Deck and pillars together stay within 11 rows.
    const int ph = std::min(11 - deckRows, 2 + size);
    const bool middle = w == 9 && random.Chance(50);
    Cells deck = Ops::Rect(0, 0, w, deckRows);
    Cells pillars = Union(Ops::Rect(0, deckRows, 2, ph), Ops::Rect(w - 2, deckRows, 2, ph));
    if (middle) pillars = Union(pillars, Ops::Rect(w / 2, deckRows, 1, ph));
    // One tile on the inner side of each pillar, right under the deck. They belong to the base
    // only, since the loop raises deck and pillars from their own sets.
    Cells arch{{2 * deckRows, 4}, {2 * deckRows, 2 * (w - 3)}};  // the shoulders of the arch
    Stack stack{Union(Union(deck, pillars), arch)};
    for (int layer = 1; layer < depth; ++layer) {
        // The deck loses one column per course, 9 to 8 to 7, and so alternates between whole and
        // half offsets, while the pillars go straight up.
        deck = Ops::PairH(deck);
        Cells posts;
        // Drops the lowest pillar row on each layer, so the feet step back towards the deck. With
        // deckRows = 1 and ph = 4 the pillars fill rows 1 to 4; layer 1 keeps cells with r < 8,
        // which is rows 1 to 3.
        for (const Cell& p : pillars)
            if (p.r < 2 * (deckRows + ph - layer)) posts.insert(p);
        pillars = posts;
        Cells next = Ops::Merge(deck, pillars);
        if (next.empty()) break;
        stack.push_back(next);
    }
    return stack;
}

// --- heart ------------------------------------------------------------------------------------
Stack Heart(int size, int depth, GenRandom& random) {
    static const std::vector<std::vector<std::string>> ARTS = {
        {".#.#.", "#####", "#####", ".###.", "..#.."},
        {".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."},
        {".##.##.", "#######", "#######", "#######", ".#####.", "..###..", "...#..."},
        {".###.###.", "#########", "#########", "#########", ".#######.", "..#####..", "...###...", "....#...."},
        {".###.###.", "#########", "#########", "#########", "#########", ".#######.", "..#####..", "...###...",
         "....#...."},
        {".##...##.", "####.####", "#########", "#########", "#########", "#########", ".#######.", "..#####..",
         "...###...", "....#...."},
    };
    const bool straight = random.Chance(30);  // first course straight up on the inner tiles
    // Without the straight course each layer goes through Up, so the thin tip and the lobes can
    // keep rising where a pure pyramid step would lose them.
    return Raise(Ops::Art(ARTS[std::min<std::size_t>(size, ARTS.size() - 1)]), depth,
                 [&](const Cells& below, int layer) {
                     if (straight && layer == 1) return Ops::Erode4(below);
                     return Up(below);
                 });
}

// --- butterfly: four wings round a body that stands up high ---------------------------------
Stack Butterfly(int size, int depth, GenRandom&) {
    struct Art {
        std::vector<std::string> wings;
        int bodyFrom, bodyTo;
        Cells antennae;
    };
    static const std::vector<Art> ARTS = {
        {{"##...##", "###.###", "###.###", ".#...#.", "##...##"}, 1, 4, {{0, 4}, {0, 8}}},
        {{"##.....##", "###...###", "####.####", "####.####", ".##...##.", "###...###", "##.....##"}, 1, 6,
         {{0, 6}, {0, 10}}},
        {{"#.......#", "##.....##", "###...###", "####.####", "####.####", ".###.###.", "..#...#..", ".##...##.",
          "###...###", "##.....##"},
         2, 8, {{2, 6}, {2, 10}, {0, 4}, {0, 12}}},
    };
    const Art& art = ARTS[std::min<std::size_t>(size, ARTS.size() - 1)];
    // The pictures have an odd width, so this is a whole tile: 7 characters give column 6, the
    // fourth tile.
    const int mid = static_cast<int>(art.wings[0].size()) - 1;  // grid column of the middle tile
    Cells body;
    for (int y = art.bodyFrom; y <= art.bodyTo; ++y) body.insert({2 * y, mid});
    Cells base = Union(Union(Ops::Art(art.wings), body), art.antennae);
    Cells wings = Minus(Minus(base, body), art.antennae);
    // Body and wings are kept apart between calls because they rise differently: the body goes
    // straight up while the wings take pyramid steps. The antennae are in neither set and stay on
    // the ground.
    return Raise(base, depth, [&](const Cells&, int) {
        Cells shorter;
        // Takes one tile off each end of the body per layer while more than two are left. A body
        // of 4 becomes 2 and then keeps that length.
        if (body.size() > 2) shorter = Cells(std::next(body.begin()), std::prev(body.end()));
        body = shorter.empty() ? body : shorter;
        Cells next = Ops::Merge(body, Ops::Quad(wings));
        // The wings are read back from the merged layer, so the next step rests only on wing tiles
        // that are really there. Once none are left the empty result ends the stack, so the body
        // never rises alone.
        wings = Minus(next, body);
        return wings.empty() ? Cells{} : next;
    });
}

// --- spiral: a corridor winding inwards, climbing a layer at a time towards its heart -------
Stack Spiral(int size, int depth, GenRandom& random) {
    static const std::array<std::array<int, 2>, 6> DIMS = {{{5, 5}, {5, 7}, {7, 7}, {7, 9}, {9, 9}, {9, 11}}};
    const auto [w, h] = DIMS[std::min<std::size_t>(size, DIMS.size() - 1)];
    std::vector<Cell> path{{0, 0}};
    int x = 0, y = 0;
    static const std::array<std::array<int, 2>, 4> STEP = {{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
    // Walks right, down, left and up in turn, with lengths that shrink so that a free lane stays
    // between the arms. For 5 by 5 the lengths are 4, 4, 4, 2, 2 and then 0, which ends the walk
    // in the middle after 17 tiles.
    for (int segment = 0;; ++segment) {
        const int j = segment / 2;
        const int len = segment % 2 == 0 ? w - 1 - 2 * std::max(0, j - 1) : h - 1 - 2 * j;
        if (len <= 0) break;
        for (int i = 0; i < len; ++i) {
            x += STEP[segment % 4][0];
            y += STEP[segment % 4][1];
            path.push_back({2 * y, 2 * x});
        }
    }
    Stack stack{Cells(path.begin(), path.end())};
    const int n = static_cast<int>(path.size());
    for (int layer = 1; layer < depth; ++layer) {
        Cells next;
        // Each layer lies straight above the path but starts further along it. With 17 tiles and
        // depth 4 the layers start at 17 / 5 = 3, 34 / 5 = 6 and 51 / 5 = 10. As layer is below
        // depth + 1, the start is always before the end and no layer is empty.
        for (int i = n * layer / (depth + 1); i < n; ++i) next.insert(path[i]);
        stack.push_back(next);
    }
    if (random.Chance(50)) stack = Ops::MirrorCols(stack);
    if (random.Chance(50)) stack = Ops::MirrorRows(stack);
    return stack;
}

// --- cross: a plus or a long cross, its middle built up into a tower ------------------------
Stack Cross(int size, int depth, GenRandom& random) {
    // Arm thickness, width and height. In each row all three are odd or all three are even, so the
    // arms centre on whole tiles; a new row has to keep to that.
    static const std::array<std::array<int, 3>, 11> DIMS = {{{1, 3, 3},
                                                             {1, 5, 5},
                                                             {1, 5, 7},
                                                             {1, 7, 7},
                                                             {2, 6, 6},
                                                             {2, 6, 8},
                                                             {3, 7, 7},
                                                             {2, 8, 8},
                                                             {3, 7, 9},
                                                             {3, 9, 9},
                                                             {3, 9, 11}}};
    const auto [a, w, h] = DIMS[std::min<std::size_t>(size, DIMS.size() - 1)];
    const bool latin = h > w && random.Chance(60);
    // The long cross has its bar one row above the middle: for {3, 7, 9} row 2 instead of row 3.
    const int barY = latin ? (h - a) / 2 - 1 : (h - a) / 2;
    Cells base = Union(Ops::Rect((w - a) / 2, 0, a, h), Ops::Rect(0, barY, w, a));
    // Counts over all calls of the rule. At most two single tiles are added this way, so a cross
    // can end below the wanted depth.
    int singles = 0;
    return Raise(base, depth, [&](const Cells& below, int) {
        Cells next = Ops::Quad(below);
        if (next.empty()) next = Ops::Erode4(below);
        if (next.empty() && singles < 2 && !below.empty()) {
            // A short tower on the middle tile.
            ++singles;
            // The middle is taken by position in the ordered set; with one tile below, it is that
            // same tile again.
            next.insert(*std::next(below.begin(), static_cast<long>(below.size() / 2)));
        }
        return next;
    });
}

// --- arrow: a head and a shaft, pointing up, down, left or right ----------------------------
Stack Arrow(int size, int depth, GenRandom& random) {
    static const std::array<std::array<int, 3>, 9> DIMS = {
        {{3, 1, 3}, {4, 2, 3}, {5, 1, 4}, {5, 3, 3}, {6, 2, 4}, {7, 3, 3}, {7, 3, 4}, {8, 2, 3}, {9, 3, 2}}};
    const auto [head, shaft, length] = DIMS[std::min<std::size_t>(size, DIMS.size() - 1)];
    std::vector<int> widths;
    for (int i = 1; i <= head; ++i) widths.push_back(i);
    for (int i = 0; i < length; ++i) widths.push_back(shaft);
    // Raised while still pointing up and turned afterwards, because the rule pairs along rows: the
    // steps then run across the arrow whichever way it points. A row of n tiles lasts n layers, so
    // for {3, 1, 3} the shaft stays on the ground and the head rises to three layers.
    Stack stack = Raise(Ops::Rows(widths, 0), depth, [](const Cells& below, int) { return Ops::PairH(below); });
    switch (random.Range(0, 4)) {
    case 1: stack = Ops::MirrorRows(stack); break;
    // Transposing turns the upward arrow to the left; the mirror then makes it point right.
    case 2: stack = Ops::MirrorCols(Ops::Transpose(stack)); break;
    case 3: stack = Ops::Transpose(stack); break;
    default: break;
    }
    return stack;
}

// --- fortress: walls with battlements, corner towers and a keep -----------------------------
Stack Fortress(int size, int depth, GenRandom& random) {
    static const std::array<std::array<int, 2>, 6> DIMS = {{{5, 5}, {5, 7}, {7, 7}, {7, 9}, {9, 9}, {9, 11}}};
    const auto [w, h] = DIMS[std::min<std::size_t>(size, DIMS.size() - 1)];
    Cells ring;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) ring.insert({2 * y, 2 * x});
    Cells corners = Union(Union(Ops::Rect(0, 0, 2, 2), Ops::Rect(w - 2, 0, 2, 2)),
                          Union(Ops::Rect(0, h - 2, 2, 2), Ops::Rect(w - 2, h - 2, 2, 2)));
    // The keep begins two tiles in, which leaves a court one tile wide inside the wall, or two
    // wide with the smaller keep below.
    Cells keep = w >= 7 ? Ops::Rect(2, 2, w - 4, h - 4) : Ops::Rect(2, 2, 1, h - 4);
    if (w >= 9 && random.Chance(50)) keep = Ops::Rect(3, 3, w - 6, h - 6);
    // Corners are taken out first, so the four wall runs do not touch and battlements form only
    // along each run. A run of three tiles gets two; on a side of 5 a single wall tile is left,
    // which gives none.
    Cells walls = Minus(ring, corners);
    Cells battlements;
    for (const Cells& part : {Ops::PairH(walls), Ops::PairV(walls)}) battlements = Union(battlements, part);
    Stack stack{Union(Union(ring, corners), keep)};
    for (int layer = 1; layer < depth; ++layer) {
        keep = Ops::Quad(keep);
        // Corner towers rise straight as 2 by 2 blocks, and from layer 2 on the last layer closes
        // each with one tile. They are present on every layer, so the loop needs no check for an
        // empty one even after the keep has run out.
        Cells towers = layer == depth - 1 && layer >= 2 ? Ops::Quad(corners) : corners;
        Cells next = Ops::Merge(towers, keep);
        if (layer == 1) next = Ops::Merge(next, battlements);
        stack.push_back(next);
    }
    return stack;
}

// --- letter: a letter of the game's name and others, strokes raised half a tile -------------
Stack Letter(int size, int depth, GenRandom& random) {
    // The order must match the titles of the "letter" entry in ShapeLibrary::All, which are picked
    // by size, one per glyph.
    static const std::vector<std::vector<std::string>> GLYPHS = {
        {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."},  // P
        {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
        {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
        {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
        {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
        {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
        {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
        {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."},  // G
        {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"},  // M
        {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"},  // W
        {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
        {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
        {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"},  // Z
        {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
        // Bold letters of the game's name: strokes two tiles thick, so they take a pyramid step.
        {"######.", "#######", "##...##", "##...##", "#######", "######.", "##.....", "##.....", "##....."},  // P
        {"..###..", ".#####.", "##...##", "##...##", "#######", "#######", "##...##", "##...##", "##...##"},  // A
        {".#####.", "#######", "##.....", "##.....", "##..###", "##..###", "##...##", "#######", ".#####."},  // G
        {".#####.", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "#######", ".#####."},  // O
        {"#####..", "######.", "##..###", "##...##", "##...##", "##...##", "##..###", "######.", "#####.."},  // D
    };
    const bool downFirst = random.Chance(50);
    const auto& glyph = GLYPHS[std::min<std::size_t>(size, GLYPHS.size() - 1)];
    // Thin glyphs are 5 wide and bold ones 7. Thin strokes hold no square of four, so they are
    // raised by pairs, and the coin decides which direction Merge is given first.
    const bool bold = glyph[0].size() > 5;
    return Raise(Ops::Art(glyph), depth, [&](const Cells& below, int) {
        if (bold) return Up(below);
        return downFirst ? Ops::Merge(Ops::PairV(below), Ops::PairH(below))
                         : Ops::Merge(Ops::PairH(below), Ops::PairV(below));
    });
}

// --- diamond: staggered rows, wide in the middle ----------------------------------------------
Stack Diamond(int size, int depth, GenRandom& random) {
    static const std::array<std::array<int, 2>, 15> DIMS = {{{2, 0},
                                                             {2, 1},
                                                             {3, 0},
                                                             {2, 2},
                                                             {3, 1},
                                                             {4, 0},
                                                             {3, 2},
                                                             {4, 1},
                                                             {5, 0},
                                                             {3, 3},
                                                             {4, 2},
                                                             {5, 1},
                                                             {4, 3},
                                                             {5, 2},
                                                             {5, 3}}};
    const auto [n, extra] = DIMS[std::min<std::size_t>(size, DIMS.size() - 1)];
    std::vector<int> widths;
    // The rows widen by one to the middle row n and narrow again: n = 2 with no extra gives 1, 2,
    // 3, 2, 1. The extra widens each row, and the table stays within 11 rows and 9 tiles.
    for (int y = 0; y <= 2 * n; ++y) widths.push_back(n + 1 - std::abs(n - y) + extra);
    const bool hollow = random.Chance(30) && widths[n] >= 5;  // an open eye in the middle course
    return Raise(Ops::Rows(widths, 0), depth, [&](const Cells& below, int layer) {
        Cells next = Ops::PairH(below);
        // A middle row of 6 gives five tiles in layer 1, one of them exactly at column 0. A row of
        // 5 gives four with none in the centre, so the one beside it at column 1 goes. Later
        // layers pair what is left, so the eye carries on upwards.
        if (hollow && layer == 1) next.erase({2 * n, widths[n] % 2 == 0 ? 0 : 1});
        return next;
    });
}

// --- ring: a rounded frame, thick enough to build on --------------------------------------
Stack Ring(int size, int depth, GenRandom& random) {
    static const std::array<std::array<int, 2>, 6> DIMS = {{{5, 5}, {5, 7}, {7, 7}, {7, 9}, {9, 9}, {9, 11}}};
    const auto [w, h] = DIMS[std::min<std::size_t>(size, DIMS.size() - 1)];
    // The band needs at least two tiles so that Up finds squares. The 7 by 7 ring has 36 tiles and
    // gives 16 squares, enough for a pyramid step; that layer is one tile thick, and the next
    // rises along its lines.
    const int t = w >= 9 && random.Chance(40) ? 3 : 2;
    Cells base;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool band = x < t || y < t || x >= w - t || y >= h - t;
            const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
            if (band && !corner) base.insert({2 * y, 2 * x});
        }
    return Raise(base, depth, [](const Cells& below, int) { return Up(below); });
}

// --- pagoda: tiered roofs with eaves half a tile proud of the walls --------------------------
Stack Pagoda(int size, int depth, GenRandom&) {
    // size = tiers (2 to 4), first roof 3 or 5 wide, spire one or two tall, foundation or not.
    const int tiers = 2 + (size / 8) % 3, firstRoof = size % 2 == 0 ? 3 : 5;
    const bool tallSpire = (size / 2) % 2 == 1, foundation = (size / 4) % 2 == 1;
    std::vector<int> widths{1};
    if (tallSpire) widths.push_back(1);
    for (int t = 0; t < tiers; ++t) {
        const int roof = std::min(9, firstRoof + 2 * t);
        widths.push_back(roof);
        widths.push_back(roof - 1);
    }
    // The last entry is the lowest wall, so the one before it is the lowest roof, and the
    // foundation gets that width.
    if (foundation) widths.push_back(widths[widths.size() - 2]);
    return Raise(Ops::Rows(widths, 0), depth, [](const Cells& below, int) { return Ops::PairH(below); });
}

// --- wave: a band swinging up and down across the board --------------------------------------
Stack Wave(int size, int depth, GenRandom& random) {
    // One full swing in 16 steps, in thousandths, so the height can be worked out in whole
    // numbers.
    static const std::array<int, 16> SINE = {0,    383,  707,  924,  1000,  924,  707,  383,
                                             0,    -383, -707, -924, -1000, -924, -707, -383};
    const int w = 5 + (size % 3) * 2, t = 3 + size / 3;
    // Gentle swings: neighbouring columns differ by a row or two, so the band reads as one piece.
    const int amplitude = random.Range(2, 4), phase = random.Range(0, 16), stepPerColumn = random.Range(1, 3);
    Cells base;
    for (int x = 0; x < w; ++x) {
        const int s = SINE[static_cast<std::size_t>((phase + x * stepPerColumn) % 16)] * amplitude;
        // Rounds to the nearest half tile. Division drops the fraction towards zero, so the 500
        // has to carry the sign: 2121 becomes 2 and -2121 becomes -2.
        const int top = (s >= 0 ? s + 500 : s - 500) / 1000;
        for (int k = 0; k < t; ++k) base.insert({top + 2 * k, 2 * x});
    }
    // Neighbouring columns may be shifted against each other, so only pairs within a column can be
    // relied on. Each layer takes one tile off every column, which limits the stack to t layers.
    return Raise(base, depth, [](const Cells& below, int) { return Ops::PairV(below); });
}

}  // namespace

const std::vector<ShapeInfo>& ShapeLibrary::All() {
    // Built once, on the first call, and kept until the program ends, so references into it stay
    // valid. MotifShapes::All must not call back into this function, as that would re-enter the
    // initialisation.
    static const std::vector<ShapeInfo> SHAPES = [] {
        // The number after the name is the largest size its builder tells apart, counted from 0: 5
        // for the six hearts, 23 for the 24 pagodas. When a builder's table grows, this number has
        // to grow with it.
        std::vector<ShapeInfo> shapes = {
            {"pyramid", 26, Pyramid, {"Step Pyramid", "Stone Steps", "Jade Mound", "Old Terrace", "Palace Floor", "Great Mound",
                                      "Stepped Hall", "Courtyard"}},
            {"ziggurat", 15, Ziggurat, {"Ziggurat", "Stone Stairs", "Altar"}},
            {"terraces", 29, Terraces, {"Rice Terraces", "Hillside", "Tea Slopes", "Vineyard"}},
            {"towers", 6, Towers, {"Twin Towers", "Gate Towers", "Bell Towers", "Watch Posts", "Drum Towers"}},
            {"bridge", 8, Bridge, {"Stone Bridge", "Moon Bridge", "Arched Bridge", "Viaduct", "Garden Bridge"}},
            {"heart", 5, Heart, {"Heart", "Sweetheart", "Open Heart", "Valentine", "Kind Heart"}},
            {"butterfly", 2, Butterfly, {"Butterfly", "Swallowtail", "Moth", "Silk Moth"}},
            {"spiral", 5, Spiral, {"Spiral", "Whirlpool", "Labyrinth", "Coil", "Maze Walk"}},
            {"cross", 10, Cross, {"Crossroads", "Plus", "Compass", "Market Cross", "Four Winds"}},
            {"arrow", 8, Arrow, {"Arrow", "Signpost", "Way North", "Arrowhead", "Weather Vane"}},
            {"fortress", 5, Fortress, {"Fortress", "Keep", "Citadel", "Stronghold", "Walled City"}},
            {"letter", 18, Letter,
             {"Letter P", "Letter T", "Letter H", "Letter A", "Letter E", "Letter O", "Letter D", "Letter G", "Letter M",
              "Letter W", "Letter R", "Letter S", "Letter Z", "Letter K", "Bold P", "Bold A", "Bold G", "Bold O", "Bold D"},
             1},
            {"diamond", 14, Diamond, {"Diamond", "Gemstone", "Jade Gem", "Lozenge", "Kite"}},
            {"ring", 5, Ring, {"Jade Ring", "Round Window", "Wreath", "Well", "Halo"}},
            {"pagoda", 23, Pagoda, {"Little Pagoda", "Pagoda", "Five Roofs", "Hill Pagoda", "Temple Roofs", "Tower of Bells"}},
            {"wave", 11, Wave, {"Great Wave", "Ripples", "Rolling Sea", "Tide", "Swell"}},
        };
        // Motifs go after the built-in shapes, so adding one leaves the indices of the shapes
        // above unchanged.
        for (ShapeInfo& motif : MotifShapes::All()) shapes.push_back(std::move(motif));
        return shapes;
    }();
    return SHAPES;
}

// Titles follow the size when sizesPerTitle is set, otherwise they take turns by use. Letter size
// 15 gives "Bold A"; the tenth pyramid, use 9, gives 9 % 8 = 1, "Stone Steps". The use must not be
// negative, since the remainder would be too.
std::string ShapeInfo::Title(int use, int size) const {
    if (titles.empty()) return name;
    const int n = static_cast<int>(titles.size());
    return titles[static_cast<std::size_t>(sizesPerTitle > 0 ? std::clamp(size / sizesPerTitle, 0, n - 1) : use % n)];
}

// An unknown name throws from IndexOf before the table is indexed.
const ShapeInfo& ShapeLibrary::Find(const std::string& name) { return All()[static_cast<std::size_t>(IndexOf(name))]; }

// Searches from the front, so if two shapes had the same name the earlier one would be found. The
// result is a position in All and changes when entries are put in before it.
int ShapeLibrary::IndexOf(const std::string& name) {
    const auto& shapes = All();
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (name == shapes[i].name) return static_cast<int>(i);
    throw std::invalid_argument("no shape named \"" + name + "\"");
}

}  // namespace LevelTools
