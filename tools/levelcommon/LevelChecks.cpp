/*
 * Judges one parsed level and returns every fault it finds instead of stopping at the first. Check
 * first tests the numbers a loader depends on, and in doing so turns the raw indices into tiles
 * with a row and a column. The layout rules then work on those tiles, and the solver comes last,
 * on the level itself. Two flags, gridOk and indicesOk, carry the results forward, so that a stage
 * is skipped when its input would make no sense. DrawnCentre also stands alone, for finding the
 * offsets that centre a board.
 */
#include "levelcommon/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "levelcommon/LevelRules.h"
#include "levelcommon/TileGraph.h"

namespace LevelTools {
namespace {

// Gathers the faults of one file, so that the checks need not repeat the file name.
class Collector {
public:
    explicit Collector(const std::string& file) : _file(file) {}

    // A value of -1 means the fault has no layer, entry or grid index of its own.
    // LevelFault::Message leaves out the parts that are negative.
    void Add(FaultKind kind, std::string text, int layer = -1, int position = -1, int index = -1) {
        _faults.push_back({kind, _file, layer, position, index, std::move(text)});
    }
    // Moves the list out, so it is meant to be called once, at the end.
    std::vector<LevelFault> Take() { return std::move(_faults); }

private:
    // Held by reference: the string given to the constructor must outlive the collector.
    const std::string& _file;
    std::vector<LevelFault> _faults;
};

// One tile with its place in the file and on the grid: position is the entry within its layer's
// list, index is the grid point stored there, and row and col are worked out from index.
struct Placed {
    int layer, position, index, row, col;
};

// A tile is two grid steps wide and high, so two tiles share area when their centres differ by at
// most one step in both directions. Centres (4, 4) and (5, 3) are near; (4, 4) and (4, 6) only
// touch.
bool Near(const Placed& a, const Placed& b) { return std::abs(a.row - b.row) <= 1 && std::abs(a.col - b.col) <= 1; }

// A span between outermost centres, in grid points, as a width in tiles ("9" or "8.5").
std::string InTiles(int span) { return std::to_string(span / 2 + 1) + (span % 2 ? ".5" : ""); }

std::string Point(const Placed& t) {
    return "row " + std::to_string(t.row) + ", column " + std::to_string(t.col);
}

}  // namespace

std::pair<double, double> LevelChecks::DrawnCentre(const LevelLayout& level) {
    // The box starts inside out, with its minimum above its maximum, so the first tile replaces
    // all four sides.
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
    // Keeps the division below from dividing by zero when the level has no valid column count.
    const int cols = std::max(level.ColNum, 1);
    for (std::size_t l = 0; l < level.IndexListPerLayerList.size(); ++l) {
        for (int index : level.IndexListPerLayerList[l].LayerIndexList) {
            int row = index / cols, col = index % cols;
            // One column or row moves a tile by half its size. Each layer is also shifted by the
            // two offsets, and y falls as the row number grows.
            double x = LevelRules::CARDS_HALFWIDTH * col - LevelRules::CARDS_XOFFSET * static_cast<double>(l);
            double y = LevelRules::CARDS_YOFFSET * static_cast<double>(l) - LevelRules::CARDS_HALFHEIGHT * row;
            // The box takes in whole tiles, not just centres. Two tiles of layer 0 in columns 0
            // and 4 reach from -1 to 5 half-widths, so the middle is at 2.
            minX = std::min(minX, x - LevelRules::CARDS_HALFWIDTH);
            maxX = std::max(maxX, x + LevelRules::CARDS_HALFWIDTH);
            minY = std::min(minY, y - LevelRules::CARDS_HALFHEIGHT);
            maxY = std::max(maxY, y + LevelRules::CARDS_HALFHEIGHT);
        }
    }
    // Still inside out means there was no tile; the origin is returned in place of a meaningless
    // middle.
    if (minX > maxX) return {0.0, 0.0};
    return {(minX + maxX) / 2.0, (minY + maxY) / 2.0};
}

std::vector<LevelFault> LevelChecks::Check(const LevelLayout& level, const std::string& file, const Options& options) {
    Collector out(file);

    if (options.expectedLevelId >= 0 && level.LevelID != options.expectedLevelId)
        out.Add(FaultKind::LevelIdMismatch, "LevelID is " + std::to_string(level.LevelID) + " but the file is level " +
                                                std::to_string(options.expectedLevelId));

    // --- Loader invariants, worded as the board's loader words them ---------------------------------
    const std::string grid = std::to_string(level.RowNum) + " × " + std::to_string(level.ColNum);
    // gridOk guards every later step that needs rows and columns. A grid that is too large clears
    // it as well, so no tile is placed on it.
    bool gridOk = level.RowNum >= 2 && level.ColNum >= 2;
    if (!gridOk) out.Add(FaultKind::GridTooSmall, "the grid must be at least 2 × 2, not " + grid);
    if (gridOk && (level.RowNum > LevelRules::MAX_GRID_SIDE || level.ColNum > LevelRules::MAX_GRID_SIDE)) {
        out.Add(FaultKind::GridTooLarge, "the " + grid + " grid is larger than " +
                                             std::to_string(LevelRules::MAX_GRID_SIDE) + " on a side");
        gridOk = false;
    }

    const auto& layers = level.IndexListPerLayerList;
    if (level.LayerNum != static_cast<int>(layers.size()))
        out.Add(FaultKind::LayerCountMismatch, "LayerNum is " + std::to_string(level.LayerNum) + " but the file has " +
                                                   std::to_string(layers.size()) + " layers");
    // Later steps go by an entry's place in the list, counted from 0, and not by its LayerID, so a
    // wrong id is reported without disturbing them.
    for (std::size_t l = 0; l < layers.size(); ++l)
        if (layers[l].LayerID != static_cast<int>(l))
            out.Add(FaultKind::LayerIdMismatch,
                    "layer entry " + std::to_string(l) + " has LayerID " + std::to_string(layers[l].LayerID),
                    static_cast<int>(l));

    // Widened before multiplying, because this also runs for rejected grids: 100000 × 100000 would
    // not fit in a 32-bit int.
    const std::int64_t gridPoints = static_cast<std::int64_t>(level.RowNum) * level.ColNum;
    // Becomes false on a bad grid, an index outside it or a repeated index. The size and centring
    // rules and the solver run only while it is true.
    bool indicesOk = gridOk;
    std::vector<Placed> tiles;
    // Holds the same tiles as the flat list, grouped by layer. Empty layers keep their slot, so a
    // layer number can be used directly as a subscript.
    std::vector<std::vector<Placed>> byLayer(layers.size());
    for (std::size_t l = 0; l < layers.size(); ++l) {
        std::set<int> seen;
        const auto& list = layers[l].LayerIndexList;
        for (std::size_t p = 0; p < list.size(); ++p) {
            const int index = list[p], layer = static_cast<int>(l), position = static_cast<int>(p);
            // Without a usable grid the range cannot be judged, but repeated indices are still
            // looked for, since they need no grid.
            if (gridOk && (index < 0 || index >= gridPoints)) {
                out.Add(FaultKind::IndexOutOfGrid,
                        "layer " + std::to_string(layer) + " holds index " + std::to_string(index) + ", outside the " +
                            grid + " grid",
                        layer, position, index);
                indicesOk = false;
                continue;
            }
            if (!seen.insert(index).second) {
                out.Add(FaultKind::DuplicateCentre,
                        "layer " + std::to_string(layer) + " holds two tiles at index " + std::to_string(index), layer,
                        position, index);
                indicesOk = false;
                // The repeat is not placed, so the overlap rule below does not report the same
                // pair a second time.
                continue;
            }
            if (!gridOk) continue;
            // Indices run row by row: with 20 columns, index 47 is row 2, column 7.
            Placed t{layer, position, index, index / level.ColNum, index % level.ColNum};
            tiles.push_back(t);
            byLayer[l].push_back(t);
        }
    }

    // The count comes from the level and not from the placed tiles, which lack the rejected
    // entries and are empty on a bad grid.
    const int total = level.TileCount();
    if (total == 0) out.Add(FaultKind::NoTiles, "the level holds no tiles");
    if (total % 2 != 0)
        out.Add(FaultKind::OddTileCount, "the level holds an odd number of tiles (" + std::to_string(total) + ")");
    if (total > LevelRules::MAX_TILES)
        out.Add(FaultKind::TooManyTiles, "the level holds " + std::to_string(total) + " tiles, more than " +
                                             std::to_string(LevelRules::MAX_TILES));

    // The face arithmetic is done only with both counts in range, so one bad count does not cause
    // a second, misleading fault.
    bool countsOk = true;
    if (level.ColorNum < 0 || level.ColorNum > LevelRules::ALL_COLORS_NUM) {
        out.Add(FaultKind::ColorNumRange, "ColorNum " + std::to_string(level.ColorNum) + " is outside 0 to " +
                                              std::to_string(LevelRules::ALL_COLORS_NUM));
        countsOk = false;
    }
    if (level.FlowerNum < 0) {
        out.Add(FaultKind::FlowerNumRange, "FlowerNum " + std::to_string(level.FlowerNum) + " is negative");
        countsOk = false;
    }
    if (countsOk) {
        // The loader gives every chosen face at least one pair and spreads the rest by pairs, so the
        // ordinary tiles must cover ColorNum pairs; with no ordinary faces there must be no ordinary
        // tiles either.
        const std::int64_t ordinary = static_cast<std::int64_t>(total) - 2 * static_cast<std::int64_t>(level.FlowerNum);
        // With 60 tiles, FlowerNum 4 and ColorNum 20, the 52 ordinary tiles cover the 40 needed.
        // With 40 tiles only 32 are left, which is too few.
        const std::int64_t needed = 2 * static_cast<std::int64_t>(level.ColorNum);
        if (ordinary < 0)  // the face choice itself refuses this, with its own words
            out.Add(FaultKind::FaceSupply, "Colors/Flowers pairs are too many:" + std::to_string(level.ColorNum) + "/" +
                                               std::to_string(2 * static_cast<std::int64_t>(level.FlowerNum)) + "/" +
                                               std::to_string(ordinary));
        else if (ordinary < needed)
            out.Add(FaultKind::FaceSupply, std::to_string(ordinary) + " ordinary tiles are too few for " +
                                               std::to_string(level.ColorNum) + " faces of at least one pair each");
        else if (level.ColorNum == 0 && ordinary > 0)
            out.Add(FaultKind::FaceSupply,
                    std::to_string(ordinary) + " tiles are left for ordinary faces but ColorNum is 0");
    }

    // --- Layout rules of our set -----------------------------------------------------------------
    if (options.layoutRules && gridOk) {
        // An empty layer also leaves the tiles of the layer above with nothing under them, so they
        // are reported as floating too.
        for (std::size_t l = 0; l < layers.size(); ++l)
            if (layers[l].LayerIndexList.empty())
                out.Add(FaultKind::EmptyLayer, "the layer holds no tiles", static_cast<int>(l));

        for (const Placed& t : tiles) {
            // On the border the 3 x 3 block leaves the grid, and the row-major arithmetic then lets the
            // side test see tiles at the other end of the neighbouring row.
            if (t.row == 0 || t.col == 0 || t.row == level.RowNum - 1 || t.col == level.ColNum - 1)
                out.Add(FaultKind::BlockOutsideGrid,
                        "the tile's block reaches outside the grid (" + Point(t) + " is on the border)", t.layer,
                        t.position, t.index);
        }
        // Only tiles of one layer are compared, each pair once, and the fault goes to the later
        // entry. In the same row, columns 3 and 4 overlap while 3 and 5 do not.
        for (const auto& layer : byLayer)
            for (std::size_t a = 0; a < layer.size(); ++a)
                for (std::size_t b = a + 1; b < layer.size(); ++b)
                    if (std::abs(layer[a].row - layer[b].row) < 2 && std::abs(layer[a].col - layer[b].col) < 2)
                        out.Add(FaultKind::Overlap,
                                "overlaps entry " + std::to_string(layer[a].position) + " (grid index " +
                                    std::to_string(layer[a].index) + "): centres of one layer must be two rows or two "
                                    "columns apart",
                                layer[b].layer, layer[b].position, layer[b].index);

        // Tells whether some tile of the given layer shares area with t. It serves for the layer
        // below as well as those above, and a layer number past the top gives false.
        auto coveredBy = [&](const Placed& t, std::size_t layer) {
            if (layer >= byLayer.size()) return false;
            return std::any_of(byLayer[layer].begin(), byLayer[layer].end(), [&](const Placed& u) { return Near(t, u); });
        };
        for (const Placed& t : tiles) {
            // The bottom layer needs no support, and the test for it also keeps -1 from being
            // turned into a huge unsigned layer number.
            if (t.layer > 0 && !coveredBy(t, static_cast<std::size_t>(t.layer - 1)))
                out.Add(FaultKind::Floating, "no tile of layer " + std::to_string(t.layer - 1) + " lies under its centre",
                        t.layer, t.position, t.index);
            // The board looks one layer up only, so a tile covered from two layers up with the layer
            // between open would be free while it looks buried.
            if (!coveredBy(t, static_cast<std::size_t>(t.layer + 1)))
                for (std::size_t m = static_cast<std::size_t>(t.layer) + 2; m < byLayer.size(); ++m)
                    if (coveredBy(t, m)) {
                        out.Add(FaultKind::HiddenUnderHigherLayer,
                                "layer " + std::to_string(m) + " covers the tile but layer " +
                                    std::to_string(t.layer + 1) + " does not, so the board would let it be taken",
                                t.layer, t.position, t.index);
                        // One fault per tile is enough; it names the lowest layer that covers the
                        // tile.
                        break;
                    }
        }

        // An empty list would give minmax_element nothing to point at. The indices must be good
        // because DrawnCentre reads the raw lists, including entries that were not placed.
        if (!tiles.empty() && indicesOk) {
            auto [minRow, maxRow] = std::minmax_element(tiles.begin(), tiles.end(),
                                                        [](const Placed& a, const Placed& b) { return a.row < b.row; });
            auto [minCol, maxCol] = std::minmax_element(tiles.begin(), tiles.end(),
                                                        [](const Placed& a, const Placed& b) { return a.col < b.col; });
            // Spans run from centre to centre in half tiles, so a span of 16 columns is 9 tiles
            // wide and one of 15 is 8.5.
            int spanRows = maxRow->row - minRow->row, spanCols = maxCol->col - minCol->col;
            if (spanCols > LevelRules::MAX_CENTRE_SPAN_COLS || spanRows > LevelRules::MAX_CENTRE_SPAN_ROWS)
                out.Add(FaultKind::TooLarge,
                        "the board is " + InTiles(spanCols) + " tiles wide and " + InTiles(spanRows) +
                            " tall; a portrait screen shows about 9 by 11");
            auto [cx, cy] = DrawnCentre(level);
            // The offsets must cancel the middle: a board centred on (1.5, -0.5) needs offsets of
            // -1.5 and 0.5, within the tolerance.
            double dx = cx + level.GridOffsetX, dy = cy + level.GridOffsetY;
            if (std::abs(dx) > LevelRules::CENTRE_TOLERANCE || std::abs(dy) > LevelRules::CENTRE_TOLERANCE)
                out.Add(FaultKind::NotCentred, "with GridOffsetX/Y the board's middle lands at (" + std::to_string(dx) +
                                                   ", " + std::to_string(dy) + "), not at the world origin");
        }
        if (level.FullStarTime <= 0)
            out.Add(FaultKind::FullStarTime, "FullStarTime is " + std::to_string(level.FullStarTime) +
                                                 "; it must be a positive number of seconds");
    }

    // --- Can the layout be emptied at all? ---------------------------------------------------------
    if (options.proveClearable && indicesOk && total > 0 && total % 2 == 0 && total <= LevelRules::MAX_TILES) {
        // An odd total could not be emptied in pairs and already has its own fault. Breaking a
        // layout rule does not prevent the proof.
        TileGraph graph(level);
        LayoutSolver::Result result = LayoutSolver::Solve(graph, options.solverBudget);
        // Stuck means the search ran out of choices, Undecided that it ran out of budget. Both
        // refuse the level under the same kind, so only a completed proof passes; the text tells
        // them apart.
        if (result.outcome == LayoutSolver::Outcome::Stuck)
            out.Add(FaultKind::NotClearable,
                    "the layout cannot be cleared: every order of taking free tiles two at a time jams with tiles "
                    "left (" + std::to_string(result.nodes) + " positions searched)");
        else if (result.outcome == LayoutSolver::Outcome::Undecided)
            out.Add(FaultKind::NotClearable, "could not prove the layout can be cleared within " +
                                                 std::to_string(options.solverBudget) + " search positions");
    }
    return out.Take();
}

}  // namespace LevelTools
