// Every tile stays on the grid: small levels made by rule (towers of single tiles, scattered
// layers, lattices, a single row, few faces, flower pairs alone) are loaded from their files as
// the game loads them, shuffled by the player, matched and taken back, and after each step every
// tile's centre and place are inside the grid and the board's data agree with each other.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "BoardTest.h"
#include "board/CardConfig.h"
#include "engine/Node.h"
#include "engine/Random.h"

namespace {

struct SmallLevel {
    std::string what;
    int rows = 0, cols = 0;
    std::vector<std::vector<int>> layers;  // centres per layer, bottom first
    int colorNum = 0, flowerNum = 0;

    int Tiles() const {
        int n = 0;
        for (auto& l : layers) n += static_cast<int>(l.size());
        return n;
    }
};

/// Distinct random points of a rows × cols grid, at most `most` of them.
std::vector<int> Scatter(std::mt19937& rng, int rows, int cols, int most) {
    std::vector<int> points(static_cast<std::size_t>(rows * cols));
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = static_cast<int>(i);
    std::shuffle(points.begin(), points.end(), rng);
    points.resize(std::min<std::size_t>(points.size(), static_cast<std::size_t>(most)));
    return points;
}

/// A level made by rule from its number: the shape by the number, the sizes and faces by the draw.
SmallLevel MakeLevel(int n) {
    std::mt19937 rng(static_cast<std::uint32_t>(n) * 2654435761u);
    auto draw = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    SmallLevel level;
    level.rows = draw(2, 9);
    level.cols = draw(2, 9);
    const int points = level.rows * level.cols;
    switch (n % 5) {
        case 0: {  // a tower of single tiles, alone or over a layer of several
            level.what = "tower";
            const int at = draw(0, points - 1);
            if (draw(0, 1)) level.layers.push_back(Scatter(rng, level.rows, level.cols, draw(2, 8)));
            for (int k = draw(2, 6); k > 0; --k) level.layers.push_back({at});
            break;
        }
        case 1:  // layers of points anywhere, blocks overlapping or not
            level.what = "scatter";
            for (int k = draw(1, 5); k > 0; --k) level.layers.push_back(Scatter(rng, level.rows, level.cols, draw(0, 12)));
            break;
        case 2: {  // a lattice two points apart, each layer shifted by half a tile on the one below
            level.what = "lattice";
            for (int k = 0, layers = draw(1, 4); k < layers; ++k) {
                std::vector<int> layer;
                for (int r = k; r < level.rows; r += 2)
                    for (int c = k; c < level.cols; c += 2)
                        if (draw(0, 3) > 0) layer.push_back(r * level.cols + c);
                level.layers.push_back(layer);
            }
            break;
        }
        case 3: {  // one row of tiles side by side
            level.what = "row";
            std::vector<int> row;
            const int r = draw(0, level.rows - 1);
            for (int c = draw(0, 1); c < level.cols; c += 2) row.push_back(r * level.cols + c);
            level.layers.push_back(row);
            break;
        }
        default:  // a full grid of points on two layers
            level.what = "crowd";
            level.layers.push_back(Scatter(rng, level.rows, level.cols, points));
            level.layers.push_back(Scatter(rng, level.rows, level.cols, points / 2));
            break;
    }
    // A level holds an even number of tiles, at least two and at most the pool's.
    int total = level.Tiles();
    for (auto it = level.layers.rbegin(); it != level.layers.rend() && (total % 2 != 0 || total > MAX_LEVEL_TILES); ++it)
        while (!it->empty() && (total % 2 != 0 || total > MAX_LEVEL_TILES)) {
            it->pop_back();
            --total;
        }
    if (total == 0) {
        level.layers.push_back({0, points - 1});
        total = 2;
    }
    // Few faces or many; now and then flower pairs, or nothing but them.
    const int pairs = total / 2;
    level.flowerNum = draw(0, 4) == 0 ? pairs : draw(0, 2) == 0 ? draw(0, pairs) : 0;
    const int ordinaryPairs = pairs - level.flowerNum;
    level.colorNum = ordinaryPairs == 0 ? 0 : draw(0, 1) ? 1 : draw(1, std::min(42, ordinaryPairs));
    level.what += fmt::format(" {}×{}, {} tiles on {} layers, {} faces, {} flower pairs", level.rows, level.cols, total,
                              level.layers.size(), level.colorNum, level.flowerNum);
    return level;
}

class BoardBounds : public BoardTest {
protected:
    BoardBounds() { SetUpPlay(); }
    ~BoardBounds() override { Random::SetFixedSeed(std::nullopt); }

    /// What is wrong with the board, or "": each tile is on the grid, drawn at its place once
    /// it has landed, and the data agree; the tiles are those the level was dealt.
    std::string Fault(bool landed) {
        const int R = Board().RowNum(), C = Board().ColNum();
        for (auto& [layer, tiles] : Board().CurrentAllLevelsCards())
            for (auto& [index, tile] : tiles) {
                const std::string at = fmt::format("tile {}_{}", layer, index);
                if (index < 0 || index >= R * C || layer < 0) return at + " is off the grid";
                if (tile->RowIndex < 0 || tile->RowIndex >= R || tile->ColIndex < 0 || tile->ColIndex >= C)
                    return fmt::format("{} stands on row {}, column {}", at, tile->RowIndex, tile->ColIndex);
                if (!Board().CurrentAllLayerDict().Contains(layer)) return at + " is on a layer without a grid";
                if (landed && tile->cardObj->LocalPosition() != CardManager::HomePosition(*tile)) return at + " is not drawn at its place";
            }
        if (std::string inconsistency = BoardInconsistency(); !inconsistency.empty()) return inconsistency;
        if (Board().CurrentLevelList().size() != _dealt.size()) return "a tile lost its display object";
        std::multiset<int> faces;
        for (BaseCard* tile : Board().CurrentLevelList()) faces.insert(tile->ID);
        if (faces != _dealt) return "the faces are not those dealt";
        return "";
    }

    void Load(const SmallLevel& level, std::uint32_t seed) {
        Board().UnLoadAllCards();  // as the shell does before it loads a level
        Random::SetFixedSeed(seed);
        WriteLevel(1, level.rows, level.cols, level.layers, level.colorNum, level.flowerNum);
        ASSERT_TRUE(BoardTest::Load(1)) << Board().LoadError();
        _dealt.clear();
        for (BaseCard* tile : Board().CurrentLevelList()) _dealt.insert(tile->ID);
        ASSERT_EQ(static_cast<int>(_dealt.size()), level.Tiles());
    }

    void Settle() {
        App().SetFrameStep(0.5f);
        App().Step(1.1);
        App().SetFrameStep(0.01f);
    }

    /// Matches a free pair by taps and lets its flight land; false when no free pair can be tapped.
    bool MatchAFreePair() {
        Board().UpdateUseableStatus(false);
        std::map<int, BaseCard*> firstOfKey;
        for (auto& [layer, indices] : Board().CurCanUseCardIndex())
            for (int index : indices) {
                BaseCard* tile = Board().FindCard(layer, index);
                if (Board().FindTouchedCard(ScreenPointOf(*tile)) != tile) continue;
                auto [it, fresh] = firstOfKey.emplace(CardManager::PairingKey(tile->ID), tile);
                if (fresh) continue;
                BaseCard* first = it->second;
                Tap(*first);
                Tap(*tile);
                if (tile->Status != CardStatus::Used) return false;
                for (int k = 0; k < 3; ++k) Settle();
                return true;
            }
        return false;
    }

    std::multiset<int> _dealt;
};

}  // namespace

TEST_F(BoardBounds, TheRescueLayoutOfATowerOnASmallGridStaysOnTheGrid) {
    // Four tiles one on the other in the middle of a 3 × 3 grid: only the top one is free, so the
    // load lays the tiles out afresh, and the grid holds two free tiles a layer at most. Or a
    // tile over another on a grid of two rows (which the rescue grows by a row), on a grid two
    // columns wide, or a board too wide for its rows.
    struct Case {
        const char* what;
        int rows, cols;
        std::vector<std::vector<int>> layers;
        int colorNum;
    };
    const std::vector<Case> cases = {
        {"a tower of four on 3 × 3", 3, 3, {{4}, {4}, {4}, {4}}, 2},
        {"a tower of four on 3 × 3, one face", 3, 3, {{4}, {4}, {4}, {4}}, 1},
        {"a tower of six on 3 × 4", 3, 4, {{5}, {5}, {5}, {5}, {5}, {5}}, 3},
        {"a tile over another on 2 × 5", 2, 5, {{2}, {2}}, 1},
        {"a tile over another on 2 × 3", 2, 3, {{1}, {1}}, 1},
        {"a tower of four on 6 × 2", 6, 2, {{4}, {4}, {6}, {6}}, 2},
        {"a pyramid of ten on 5 × 7", 5, 7, {{8, 10, 12, 22, 24, 26}, {16, 18}, {17}, {17}}, 3},
    };
    for (const Case& c : cases)
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
            Load({c.what, c.rows, c.cols, c.layers, c.colorNum, 0}, seed);
            if (HasFatalFailure()) return;
            EXPECT_EQ(Fault(true), "");
            EXPECT_TRUE(Board().CheckCardsCanContinue()) << "the top layer holds a free pair";
            Board().Shuffle(false);
            Settle();
            EXPECT_EQ(Fault(true), "");
            EXPECT_TRUE(Board().CheckCardsCanContinue());
        }
}

TEST_F(BoardBounds, LoadsShufflesMatchesAndUndoesOfSmallLevelsKeepEveryTileOnTheGrid) {
    int undone = 0, runs = 0;
    for (int n = 0; n < 150; ++n) {
        const SmallLevel level = MakeLevel(n);
        for (std::uint32_t seed : {11u, 12u}) {
            SCOPED_TRACE(testing::Message() << "level " << n << " (" << level.what << "), seed " << seed);
            ++runs;
            Load(level, seed);
            if (HasFatalFailure()) return;
            ASSERT_EQ(Fault(true), "") << "after the load";

            if (MatchAFreePair()) {
                ASSERT_EQ(Fault(true), "") << "after a match";
                const int left = Board().CardsOnBoard();
                Board().PlayBackStep(2);
                Settle();
                ASSERT_EQ(Fault(true), "") << "after the undo";
                EXPECT_EQ(Board().CardsOnBoard(), left + 2) << "the pair came back";
                ++undone;
            }
            for (int shuffle = 0; shuffle < 3; ++shuffle) {
                Board().Shuffle(false);
                ASSERT_EQ(Fault(false), "") << "after shuffle " << shuffle;
                Settle();
                ASSERT_EQ(Fault(true), "") << "once shuffle " << shuffle << " has landed";
                // Faces come in pairs: a shuffle the player asks for leaves a free one, however
                // small the grid.
                EXPECT_TRUE(Board().CheckCardsCanContinue()) << "shuffle " << shuffle;
            }
            // A match, a shuffle, then an undo: it brings the pair back only where the shuffle
            // kept the layout, and the board holds together either way.
            if (MatchAFreePair()) {
                Board().Shuffle(false);
                Settle();
                Board().PlayBackStep(2);
                Settle();
                ASSERT_EQ(Fault(true), "") << "after a shuffle and an undo";
            }
        }
    }
    EXPECT_GT(undone, runs / 2) << "most runs matched and took back a pair";
}

TEST_F(BoardBounds, ABoardOfAnOddNumberOfTilesIsShuffledOnTheGrid) {
    // Boards built in code need not hold whole pairs: a tower of three, a row of five, one tile.
    struct Case {
        const char* what;
        int rows, cols;
        std::vector<std::pair<int, int>> tiles;  // face, layer at the centre point
    };
    const std::vector<Case> cases = {
        {"a tower of three", 3, 3, {{1, 0}, {1, 1}, {2, 2}}},
        {"a tower of five", 3, 5, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}}},
        {"a lone tile", 2, 2, {{7, 0}}},
    };
    for (const Case& c : cases)
        for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
            Random::InitState(seed);
            SetUpGrid(c.rows, c.cols, static_cast<int>(c.tiles.size()));
            const int centre = (c.rows / 2) * c.cols + c.cols / 2;
            _dealt.clear();
            for (auto [face, layer] : c.tiles) {
                Place(face, layer, centre);
                _dealt.insert(face);
            }
            for (bool isAuto : {true, false, false}) {
                Board().Shuffle(isAuto);
                Settle();
                ASSERT_EQ(Fault(true), "") << (isAuto ? "after the loading shuffle" : "after a shuffle");
            }
        }
}
