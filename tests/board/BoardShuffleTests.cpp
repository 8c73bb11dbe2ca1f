// The shuffle: the two-column layout of a board with at most one free tile, tower flattening, where
// the partner of an odd tile goes, the odd tile of a layer, the motion with and without `auto`,
// and, over the shipped levels, that every shuffle keeps the layout, the faces and the records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "BoardTest.h"
#include "board/CardConfig.h"
#include "data/ChapterDataModel.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"

namespace {
using Layout = std::map<int, std::set<int>>;  // layer → occupied centres (layers holding tiles)

struct At {
    int face, layer, row, col;
};

Layout LayoutOf(const CardManager& board) {
    Layout layout;
    for (auto& [layer, tiles] : board.CurrentAllLevelsCards())
        for (auto& [index, tile] : tiles) layout[layer].insert(index);
    return layout;
}

Layout LayoutOf(const LevelData& level) {
    Layout layout;
    for (const LayerData& layer : level.IndexListPerLayerList)
        for (int index : layer.LayerIndexList) layout[layer.LayerID].insert(index);
    return layout;
}

std::map<int, int> FaceCounts(const CardManager& board) {
    std::map<int, int> faces;
    for (auto& [layer, tiles] : board.CurrentAllLevelsCards())
        for (auto& [index, tile] : tiles) ++faces[tile->ID];
    return faces;
}

std::set<const BaseCard*> Records(const CardManager& board) {
    std::set<const BaseCard*> records;
    for (auto& [layer, tiles] : board.CurrentAllLevelsCards())
        for (auto& [index, tile] : tiles) records.insert(tile);
    return records;
}

std::vector<BaseCard*> TilesInMapOrder(const CardManager& board, int layer = -1) {
    std::vector<BaseCard*> all;
    for (auto& [l, tiles] : board.CurrentAllLevelsCards())
        if (layer < 0 || l == layer)
            for (auto& [index, tile] : tiles) all.push_back(tile);
    return all;
}

/// Pairing keys in the order of their first occurrence on the board.
std::vector<int> KeysInFirstOccurrence(const CardManager& board) {
    std::vector<int> keys;
    for (BaseCard* tile : TilesInMapOrder(board))
        if (std::find(keys.begin(), keys.end(), CardManager::PairingKey(tile->ID)) == keys.end())
            keys.push_back(CardManager::PairingKey(tile->ID));
    return keys;
}

bool InBlockOf(const BaseCard& tile, int index) {
    auto block = CardManager::Footprint(tile);
    return std::find(block.begin(), block.end(), index) != block.end();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ShippedLevel(int level) {
    return ReadFile(std::string(PAGODA_SOURCE_DIR) + "/assets/StreamingAssets/level_" + std::to_string(level) + ".dat");
}

int ShippedLevelCount() {
    int n = 0;
    while (std::filesystem::exists(std::string(PAGODA_SOURCE_DIR) + "/assets/StreamingAssets/level_" + std::to_string(n + 1) + ".dat")) ++n;
    return n;
}

/// The layout a shuffle may leave besides the one it found: a tower of single tiles flattened onto
/// the lowest layer of the tower, or the two-column layout. Returns what is wrong, or "".
std::string LayoutChange(const Layout& before, const Layout& after, int cols) {
    if (before == after) return "";
    std::size_t tiles = 0;
    for (auto& [layer, points] : before) tiles += points.size();
    Layout columns;
    for (std::size_t k = 0; k < tiles; ++k)
        columns[0].insert(static_cast<int>(2 * (k / 2) + 1) * cols + (cols - 1) / 2 + (k % 2 == 0 ? 0 : 2));
    if (after == columns) return "";

    std::vector<int> changed;
    std::set<int> layers;
    for (auto& [layer, points] : before) layers.insert(layer);
    for (auto& [layer, points] : after) layers.insert(layer);
    for (int layer : layers) {
        auto b = before.find(layer), a = after.find(layer);
        if ((b == before.end()) != (a == after.end()) || (b != before.end() && b->second != a->second)) changed.push_back(layer);
    }
    // From the top: single-tile layers emptied, one right under the other, down to the tower's lowest.
    std::sort(changed.rbegin(), changed.rend());
    const int bottom = changed.back();
    for (std::size_t k = 0; k + 1 < changed.size(); ++k) {
        if (changed[k] != changed[k + 1] + 1) return "the changed layers do not stand one on the other";
        if (before.at(changed[k]).size() != 1 || after.count(changed[k])) return "a layer of the tower did not go down whole";
    }
    if (before.at(bottom).size() != 1 || after.at(bottom).size() != changed.size() || !after.at(bottom).count(*before.at(bottom).begin()))
        return "the tower did not land on its lowest layer";
    return "";
}

class BoardShuffle : public BoardTest {
protected:
    BoardShuffle() { SetUpPlay(); }

    void Build(int rows, int cols, int layers, const std::vector<At>& tiles) {
        SetUpGrid(rows, cols, layers);
        for (const At& t : tiles) PlaceAt(t.face, t.row, t.col, t.layer);
    }
    void SetPrologueDue(bool due) {
        DataModel::Instance().SetLevelTime(ChapterDataModel::Instance().PrologueLevelNum, due ? -1 : 30, true);
        ASSERT_EQ(ChapterDataModel::Instance().NeedPrologue(), due);
    }
    /// A shipped level laid out and dealt by the loader's set-up alone, before its shuffle.
    void SetUpShipped(int level, const std::string& text) {
        // The loader empties the occupancy grids before it reads a file; an empty grid stands in.
        Board().PrepareGrid(2, 2, 0);
        Board().SetUpLevel(text, "level_" + std::to_string(level) + ".dat");
    }
    /// Takes up to `pairs` free pairs off the board as matches do, one after the other.
    void MatchFreePairs(int pairs) {
        for (int p = 0; p < pairs; ++p) {
            Board().UpdateUseableStatus(false);
            std::map<int, BaseCard*> firstOfKey;
            BaseCard* a = nullptr;
            BaseCard* b = nullptr;
            for (auto& [layer, indices] : Board().CurCanUseCardIndex()) {
                for (int index : indices) {
                    BaseCard* tile = Board().FindCard(layer, index);
                    auto [it, fresh] = firstOfKey.emplace(CardManager::PairingKey(tile->ID), tile);
                    if (!fresh) {
                        a = it->second;
                        b = tile;
                        break;
                    }
                }
                if (a) break;
            }
            if (!a) return;
            for (BaseCard* t : {a, b}) {
                t->Status = CardStatus::Used;
                Board().MoveCardsLogicalTo(*t, -1, -1, true, true);
            }
        }
    }
    /// Lets the flights and tints end, in few long frames.
    void Settle() {
        App().SetFrameStep(0.5f);
        App().Step(1.1);
        App().SetFrameStep(0.01f);
    }
};
}  // namespace

TEST_F(BoardShuffle, ABoardWithAtMostOneFreeTileIsLaidOutInTwoColumns) {
    for (int rows : {15, 7})
        for (bool isAuto : {true, false}) {
            SCOPED_TRACE(testing::Message() << rows << " rows, " << (isAuto ? "auto" : "asked for"));
            // A pyramid of six: only its top is free.
            Build(rows, 11, 3, {{1, 0, 3, 3}, {2, 0, 3, 5}, {3, 0, 3, 7}, {1, 1, 3, 4}, {2, 1, 3, 6}, {3, 2, 3, 5}});
            ASSERT_EQ(FreeFaces().size(), 1u);
            std::vector<BaseCard*> tiles = TilesInMapOrder(Board());
            std::vector<int> faces;
            for (BaseCard* t : tiles) faces.push_back(t->ID);

            Board().Shuffle(isAuto);
            for (std::size_t k = 0; k < tiles.size(); ++k) {
                SCOPED_TRACE(k);
                EXPECT_EQ(tiles[k]->Layer, 0);
                EXPECT_EQ(tiles[k]->RowIndex, static_cast<int>(2 * (k / 2) + 1));
                EXPECT_EQ(tiles[k]->ColIndex, k % 2 == 0 ? 5 : 7);
                EXPECT_EQ(tiles[k]->ID, faces[k]) << "the tiles are laid out, not dealt anew";
                EXPECT_EQ(tiles[k]->Status, CardStatus::CanUse);
            }
            EXPECT_EQ(Board().CardsOnBoard(), 6);
            EXPECT_EQ(BoardInconsistency(), "");
            Frames(1);
            for (BaseCard* t : tiles) EXPECT_EQ(t->sprite->SortingOrder(), isAuto ? Board().AssignSortingOrder(*t) : 10000);
            Settle();
            for (BaseCard* t : tiles) EXPECT_EQ(t->cardObj->LocalPosition(), CardManager::HomePosition(*t));
        }
}

TEST_F(BoardShuffle, TwoColumnsTooLongForTheGridStandSideBySideInPairsOfColumns) {
    // Six tiles on a grid of five rows: two columns would need three rows, the grid holds two.
    // Two pairs of columns a point apart hold them within it, every tile free.
    Build(5, 11, 3, {{1, 0, 3, 3}, {2, 0, 3, 5}, {3, 0, 3, 7}, {1, 1, 3, 4}, {2, 1, 3, 6}, {3, 2, 3, 5}});
    ASSERT_EQ(FreeFaces().size(), 1u);
    std::vector<BaseCard*> tiles = TilesInMapOrder(Board());
    Board().Shuffle(false);
    const int rows[] = {1, 1, 1, 1, 3, 3}, cols[] = {1, 3, 6, 8, 1, 3};
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(tiles[k]->Layer, 0);
        EXPECT_EQ(tiles[k]->RowIndex, rows[k]);
        EXPECT_EQ(tiles[k]->ColIndex, cols[k]);
        EXPECT_EQ(tiles[k]->Status, CardStatus::CanUse);
    }
    EXPECT_EQ(BoardInconsistency(), "");
}

TEST_F(BoardShuffle, ATowerOfSingleTilesOnTopIsFlattenedOntoItsLowestLayer) {
    struct Case {
        const char* what;
        std::vector<int> countsFromTop;
        int into;   // the tower's lowest layer, which the tiles above it go down onto; -1: no tower
        int tower;  // layers in the tower
    };
    const std::vector<Case> cases = {
        {"three single layers over a wide one: the upper two go onto the lowest", {1, 1, 1, 5, 4, 4}, 3, 3},
        {"one single layer over a wide one: nothing", {1, 5, 4, 4, 4, 4}, -1, 0},
        {"1, 3, 1, 1, 8: the lone top tile is passed over, layer 2 goes onto layer 1", {1, 3, 1, 1, 8}, 1, 2},
        {"a wide top layer: nothing, whatever stands below it", {3, 1, 1, 5}, -1, 0},
        {"single layers with an emptied layer between them: no tower", {1, 0, 1, 6}, -1, 0},
        {"a board of two single layers: the upper goes onto the lower", {1, 1}, 0, 2},
    };
    for (const Case& c : cases)
        for (bool isAuto : {false, true})
            for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
                SCOPED_TRACE(testing::Message() << c.what << (isAuto ? ", auto" : "") << ", seed " << seed);
                Random::InitState(seed);
                const int layers = static_cast<int>(c.countsFromTop.size());
                // Each layer on a row of its own, its tiles four columns apart: every tile is free.
                std::vector<At> tiles;
                for (int layer = 0; layer < layers; ++layer)
                    for (int k = 0; k < c.countsFromTop[layers - 1 - layer]; ++k)
                        tiles.push_back({static_cast<int>(tiles.size()) / 2, layer, 2 + 3 * layer, 1 + 4 * k});
                const int rows = 3 * layers + 2, cols = 31;
                Build(rows, cols, layers, tiles);
                Layout before = LayoutOf(Board());
                auto faces = FaceCounts(Board());

                Board().Shuffle(isAuto);
                Layout after = LayoutOf(Board());
                EXPECT_EQ(FaceCounts(Board()), faces);
                EXPECT_EQ(BoardInconsistency(), "");
                if (c.into < 0 || isAuto) {
                    EXPECT_EQ(after, before) << "the loading shuffle never flattens";
                    continue;
                }
                for (int layer = 0; layer < layers; ++layer) {
                    if (layer == c.into) continue;
                    if (layer > c.into && layer < c.into + c.tower) {
                        EXPECT_EQ(after.count(layer), 0u) << "layer " << layer << " went down";
                    } else {
                        EXPECT_EQ(after[layer], before[layer]) << "layer " << layer << " keeps its tiles";
                    }
                }
                const std::set<int>& landed = after[c.into];
                ASSERT_EQ(landed.size(), static_cast<std::size_t>(c.tower));
                EXPECT_TRUE(landed.count(*before[c.into].begin())) << "the tower's lowest tile stays";
                // Each tile landed on an interior point that no tile of the layer covered yet.
                for (int p : landed) {
                    EXPECT_GE(p / cols, 1);
                    EXPECT_LE(p / cols, rows - 2);
                    EXPECT_GE(p % cols, 1);
                    EXPECT_LE(p % cols, cols - 2);
                    for (int q : landed) {
                        if (p < q) {
                            EXPECT_TRUE(std::abs(p / cols - q / cols) >= 2 || std::abs(p % cols - q % cols) >= 2) << p << " and " << q;
                        }
                    }
                }
                EXPECT_EQ(LayoutChange(before, after, cols), "");
            }
}

TEST_F(BoardShuffle, ThePartnerOfAnOddTileGoesUnderItOrApartWithSingleFlag) {
    // Three tiles on layer 1 leave an odd one whose partner goes onto layer 0. Layout A: two tiles
    // of layer 0 are free, the three under layer 1 are not. Layout B: layer 0 is a row of five, all
    // covered, so the partner apart goes where a side would be open with the whole row laid: an end.
    struct Layouts {
        std::vector<int> lower, upper;
        std::vector<int> apart;  // where a partner apart may go, before taking out the odd tile's block
    };
    const Layouts a{{41, 45, 49, 82, 86}, {41, 45, 49}, {82, 86}};
    const Layouts b{{40, 42, 44, 46, 48}, {41, 45, 49}, {40, 48}};
    struct Case {
        const char* what;
        const Layouts& layout;
        bool isAuto, prologueDue;
        float cardProbability, cardProbability2;
        bool under;
    };
    const std::vector<Case> cases = {
        {"prologue due, loading", a, true, true, 1, 1, false},
        {"prologue due, asked for", a, false, true, 1, 1, false},
        {"loading, always under", a, true, false, 1, 0, true},
        {"asked for reads the second chance", a, false, false, 1, 0, false},
        {"asked for, always under", a, false, false, 0, 1, true},
        {"prologue due, no free tile below, loading", b, true, true, 1, 1, false},
        {"never under, no free tile below, asked for", b, false, false, 0, 0, false},
    };
    for (const Case& c : cases)
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
            WriteLevel(1, 9, 13, {c.layout.lower, c.layout.upper}, 4);
            Random::SetFixedSeed(seed);
            ASSERT_TRUE(Load(1));
            SetPrologueDue(c.prologueDue);
            CardConfig::Instance().cardProbability = c.cardProbability;
            CardConfig::Instance().cardProbability2 = c.cardProbability2;

            Board().Shuffle(c.isAuto);
            std::map<int, std::vector<BaseCard*>> upperByKey;
            for (BaseCard* t : TilesInMapOrder(Board(), 1)) upperByKey[CardManager::PairingKey(t->ID)].push_back(t);
            BaseCard* odd = nullptr;
            for (auto& [key, tiles] : upperByKey)
                if (tiles.size() == 1) odd = tiles[0];
            ASSERT_NE(odd, nullptr);
            BaseCard* partner = nullptr;
            for (BaseCard* t : TilesInMapOrder(Board(), 0)) {
                if (CardManager::PairingKey(t->ID) == CardManager::PairingKey(odd->ID)) partner = t;
                else EXPECT_FALSE(t->singleFlag) << "only the partner carries the flag";
            }
            ASSERT_NE(partner, nullptr);
            EXPECT_FALSE(odd->singleFlag);
            if (c.under) {
                EXPECT_EQ(partner->Index, odd->Index);
                EXPECT_FALSE(partner->singleFlag);
            } else {
                std::vector<int> allowed;
                for (int i : c.layout.apart)
                    if (!InBlockOf(*odd, i)) allowed.push_back(i);
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), partner->Index), allowed.end()) << partner->Index;
                EXPECT_TRUE(partner->singleFlag);
            }
            EXPECT_EQ(BoardInconsistency(), "");
            Board().UnLoadAllCards();
        }
    Random::SetFixedSeed(std::nullopt);
}

TEST_F(BoardShuffle, ALayerOfFiveWithoutAnOddTileFromAboveGetsOneOfTheFirstGroupOnAFreePointThenTwoPairs) {
    // Layer 2 holds a pair over two tiles of layer 1; layer 1's five tiles stand apart, so three
    // of them are free; layer 0 lies under layer 1.
    const std::vector<int> five = {32, 36, 40, 94, 98};
    const std::set<int> freeOnLayer1 = {36, 94, 98};
    for (bool isAuto : {true, false})
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << (isAuto ? "auto" : "asked for") << ", seed " << seed);
            WriteLevel(1, 11, 15, {five, five, {32, 40}}, 6);
            Random::SetFixedSeed(seed);
            ASSERT_TRUE(Load(1));
            std::vector<int> keyOrder = KeysInFirstOccurrence(Board());

            Board().Shuffle(isAuto);
            std::vector<BaseCard*> top = TilesInMapOrder(Board(), 2);
            ASSERT_EQ(top.size(), 2u);
            const int topKey = CardManager::PairingKey(top[0]->ID);
            EXPECT_EQ(CardManager::PairingKey(top[1]->ID), topKey) << "an even layer with nothing from above: pairs only";
            // The odd tile comes from the first group still holding tiles.
            const int firstKey = keyOrder[0] == topKey ? keyOrder[1] : keyOrder[0];
            std::map<int, std::vector<BaseCard*>> byKey;
            for (BaseCard* t : TilesInMapOrder(Board(), 1)) byKey[CardManager::PairingKey(t->ID)].push_back(t);
            ASSERT_EQ(byKey.size(), 3u);
            ASSERT_EQ(byKey[firstKey].size(), 1u);
            for (auto& [key, tiles] : byKey) {
                if (key != firstKey) {
                    EXPECT_EQ(tiles.size(), 2u) << "then two pairs";
                }
            }
            EXPECT_TRUE(freeOnLayer1.count(byKey[firstKey][0]->Index)) << byKey[firstKey][0]->Index;
            EXPECT_EQ(BoardInconsistency(), "");
            Board().UnLoadAllCards();
        }
    Random::SetFixedSeed(std::nullopt);
}

TEST_F(BoardShuffle, FacesThatDoNotComeInPairsAreStillAllDealtTheOddTileFromTheFirstOddGroup) {
    // Faces 5, 5, 7, 7, 7, 9: the groups in order hold 2, 3 and 1 tiles. Such a board is never
    // loaded, but the deal must neither lose a tile nor stop.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Random::InitState(seed);
        Build(7, 15, 2, {{5, 0, 3, 1}, {5, 0, 3, 5}, {7, 0, 3, 9}, {7, 1, 3, 1}, {7, 1, 3, 5}, {9, 1, 3, 9}});
        auto records = Records(Board());
        auto faces = FaceCounts(Board());
        Board().Shuffle(false);
        std::multiset<int> top;
        for (BaseCard* t : TilesInMapOrder(Board(), 1)) top.insert(t->ID);
        EXPECT_TRUE(top == (std::multiset<int>{5, 5, 7}) || top == (std::multiset<int>{7, 7, 7})) << ::testing::PrintToString(top);
        EXPECT_EQ(Records(Board()), records);
        EXPECT_EQ(FaceCounts(Board()), faces);
        EXPECT_EQ(BoardInconsistency(), "");
    }
}

TEST_F(BoardShuffle, APartnerWithNoCandidatePointTakesAnyPointLeftOnItsLayer) {
    // Layer 1 was cleared in play: the three free tiles of layer 0 all lie in the block of the one
    // tile of layer 2, so no free point is apart from it.
    for (bool under : {false, true})
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << (under ? "under" : "apart") << ", seed " << seed);
            SetPrologueDue(!under);
            CardConfig::Instance().cardProbability2 = 1;
            Random::InitState(seed);
            Build(7, 11, 3, {{1, 0, 3, 4}, {2, 0, 3, 6}, {2, 0, 2, 5}, {1, 2, 3, 5}});
            Layout before = LayoutOf(Board());
            Board().Shuffle(false);
            EXPECT_EQ(LayoutOf(Board()), before);
            EXPECT_EQ(BoardInconsistency(), "");
            BaseCard* odd = Board().FindCard(2, 3 * 11 + 5);
            ASSERT_NE(odd, nullptr);
            int partners = 0;
            for (BaseCard* t : TilesInMapOrder(Board(), 0)) {
                if (CardManager::PairingKey(t->ID) != CardManager::PairingKey(odd->ID)) continue;
                ++partners;
                EXPECT_EQ(t->singleFlag, !under);
            }
            EXPECT_EQ(partners, 1);
        }
}

TEST_F(BoardShuffle, NothingMovesWithAutoAndEveryTileFliesForOneSecondWithoutIt) {
    WriteLevel(1, 9, 13, {{14, 16, 18, 20, 22, 40, 42, 44, 46, 48}, {15, 17, 19, 21, 41, 43}}, 4);
    ASSERT_TRUE(Load(1));
    std::vector<BaseCard*> tiles = TilesInMapOrder(Board());
    auto atRest = [&](BaseCard* t) {
        return t->cardObj->LocalPosition() == CardManager::HomePosition(*t) && t->sprite->SortingOrder() == Board().AssignSortingOrder(*t);
    };
    for (BaseCard* t : tiles) EXPECT_TRUE(atRest(t)) << "after the loading shuffle " << t->Layer << "_" << t->Index;

    Board().Shuffle(true);
    for (BaseCard* t : tiles) EXPECT_TRUE(atRest(t)) << t->Layer << "_" << t->Index;
    Frames(2);
    for (BaseCard* t : tiles) EXPECT_TRUE(atRest(t)) << t->Layer << "_" << t->Index;

    Board().Shuffle(false);
    Frames(1);
    for (BaseCard* t : tiles) EXPECT_EQ(t->sprite->SortingOrder(), 10000) << "flying, even on its own point: " << t->Layer << "_" << t->Index;
    App().Step(0.9);
    for (BaseCard* t : tiles) EXPECT_EQ(t->sprite->SortingOrder(), 10000) << t->Layer << "_" << t->Index;
    App().Step(0.2);
    for (BaseCard* t : tiles) EXPECT_TRUE(atRest(t)) << "home after a second: " << t->Layer << "_" << t->Index;
}

TEST_F(BoardShuffle, TheSelectionStaysWhileTheMarkersHideAndTheShuffleSounds) {
    WriteLevel(1, 9, 13, {{14, 18, 22, 40, 44, 48}}, 3);
    ASSERT_TRUE(Load(1));
    App().Step(3.0);  // the camera settles on the board
    BaseCard* tile = Board().FindCard(0, 14);
    Tap(*tile);
    ASSERT_EQ(Board().SelectedCard(), tile);
    Board().ShowHintsEffect();
    ClearSounds();
    Board().Shuffle(false);
    EXPECT_EQ(Board().SelectedCard(), tile);
    EXPECT_FALSE(Board().HintsShown());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{DataModel::Sound::Sound_SHUFFLE}));
}

TEST_F(BoardShuffle, TakingFromAFaceGroupTakesItsFirstTileAndDropsItWhenEmpty) {
    BaseCard a(3, 0, 1), b(3, 0, 2), c(43, 0, 3);
    CardManager::CardGroups groups;
    groups.Add(3, {&a, &b});
    groups.Add(-1, {&c});
    EXPECT_EQ(Board().GetCardFromTotalCardsGroup(3, groups), &a);
    EXPECT_EQ(groups.Keys(), (std::vector<int>{3, -1}));
    EXPECT_EQ(Board().GetCardFromTotalCardsGroup(3, groups), &b);
    EXPECT_EQ(groups.Keys(), (std::vector<int>{-1}));
    EXPECT_EQ(Board().GetCardFromTotalCardsGroup(3, groups), nullptr) << "a group gone gives nothing";
    EXPECT_EQ(Board().GetCardFromTotalCardsGroup(-1, groups), &c);
    EXPECT_TRUE(groups.Empty());
}

TEST_F(BoardShuffle, EveryLoadEndsWithTheLoadingShuffle) {
    // The same seed gives the same board through the loader as through the set-up and Shuffle(true).
    const std::string text = ShippedLevel(40);
    WriteLevelText(40, text);
    auto board = [&] {
        std::vector<std::pair<int, int>> spots;  // (layer × 1000 + index, face) in map order
        for (BaseCard* t : TilesInMapOrder(Board())) spots.push_back({t->Layer * 1000 + t->Index, t->ID});
        return spots;
    };
    Random::SetFixedSeed(4040);
    ASSERT_TRUE(Load(40));
    auto loaded = board();
    SetUpShipped(40, text);
    auto dealt = board();
    Board().Shuffle(true);
    EXPECT_EQ(board(), loaded);
    EXPECT_NE(dealt, loaded) << "the loader's own deal is replaced";
    Random::SetFixedSeed(std::nullopt);
}

TEST_F(BoardShuffle, EveryShippedLevelKeepsItsPointsFacesAndRecordsThroughTheLoadingShuffle) {
    const int levels = ShippedLevelCount();
    ASSERT_GE(levels, 1);
    for (int level = 1; level <= levels; ++level) {
        const std::string text = ShippedLevel(level);
        // A seed of its own per level: many seeds over the whole set, and fast enough under the sanitizers.
        const std::uint32_t seed = 1000 + level;
        SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
        Random::SetFixedSeed(seed);
        SetUpShipped(level, text);
        auto faces = FaceCounts(Board());
        auto records = Records(Board());
        Board().Shuffle(true);
        EXPECT_EQ(LayoutOf(Board()), LayoutOf(Board().GetCurrentLevelData()));
        EXPECT_EQ(FaceCounts(Board()), faces);
        EXPECT_EQ(Records(Board()), records);
        EXPECT_EQ(BoardInconsistency(), "");
        Settle();
        Board().UnLoadAllCards();
        if (HasFailure()) break;
    }
    Random::SetFixedSeed(std::nullopt);
}

TEST_F(BoardShuffle, ShuffleAfterShuffleThroughPlayKeepsFacesRecordsAndLayout) {
    const int levels = ShippedLevelCount();
    // A sample of the levels, small and large, a few seeds each: fast enough under the sanitizers.
    for (int level = 1; level <= levels; level += 20) {
        const std::string text = ShippedLevel(level);
        for (std::uint32_t seed : {static_cast<std::uint32_t>(2 * level), static_cast<std::uint32_t>(2 * level + 1)}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
            Random::SetFixedSeed(seed);
            SetUpShipped(level, text);
            Board().Shuffle(true);
            for (int round = 0; round < 30 && Board().CardsOnBoard() > 0; ++round) {
                MatchFreePairs(1 + round % 4);
                auto faces = FaceCounts(Board());
                auto records = Records(Board());
                Layout before = LayoutOf(Board());
                Board().Shuffle(round % 3 == 2);
                EXPECT_EQ(FaceCounts(Board()), faces);
                std::map<int, int> byKey;
                for (auto& [face, n] : faces) byKey[CardManager::PairingKey(face)] += n;
                for (auto& [key, n] : byKey) EXPECT_EQ(n % 2, 0) << "key " << key;
                EXPECT_EQ(Records(Board()), records);
                EXPECT_EQ(LayoutChange(before, LayoutOf(Board()), Board().ColNum()), "");
                EXPECT_EQ(BoardInconsistency(), "");
                Settle();
                if (HasFailure()) return;
            }
            Board().UnLoadAllCards();
        }
    }
    Random::SetFixedSeed(std::nullopt);
}

TEST_F(BoardShuffle, AShuffleThatCoversTheSelectedTileLetsTheSelectionGo) {
    // Eight tiles on the bottom layer and two over two of its points: a deal may put the selected
    // face under one of them. A selection still free after the shuffle stays.
    int covered = 0, stayed = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        Build(9, 10, 2, {{1, 0, 1, 0}, {1, 0, 1, 3}, {2, 0, 1, 6}, {2, 0, 1, 9}, {3, 0, 5, 0}, {3, 0, 5, 3},
                         {4, 0, 5, 6}, {4, 0, 5, 9}, {5, 1, 1, 3}, {5, 1, 5, 6}});
        Board().UpdateUseableStatus(false);
        BaseCard* chosen = Board().FindCard(0, 1 * 10 + 0);
        Tap(*chosen);
        ASSERT_EQ(Board().SelectedCard(), chosen);
        Board().Shuffle(false);
        Settle();
        if (chosen->Status == CardStatus::CanUse) {
            ++stayed;
            EXPECT_EQ(Board().SelectedCard(), chosen);
            continue;
        }
        ++covered;
        EXPECT_EQ(Board().SelectedCard(), nullptr);
        EXPECT_EQ(RootsNamed("-2").at(0)->Position(), Vector3(999, 999, 999));
        // A free tile of the same face is now a selection of its own, not a match.
        BaseCard* same = nullptr;
        for (BaseCard* t : TilesInMapOrder(Board()))
            if (t != chosen && t->ID == chosen->ID && t->Status == CardStatus::CanUse) same = t;
        if (!same) continue;
        Tap(*same);
        EXPECT_EQ(chosen->Status, CardStatus::Fixed) << "a covered tile is never matched";
        EXPECT_EQ(same->Status, CardStatus::CanUse);
        EXPECT_EQ(Board().SelectedCard(), same);
    }
    EXPECT_GT(covered, 0);
    EXPECT_GT(stayed, 0);
}

TEST_F(BoardShuffle, UndoAfterAShuffleThatMovedTilesToNewPointsBringsNothingBack) {
    struct Case {
        const char* what;
        std::vector<At> tiles;  // the first two are the pair matched before the shuffle
        bool keepsHistory;
    };
    // The pair stands where the rescue layout puts its first two tiles; beside it a pyramid whose
    // top is its only free tile. Or a tower of two single tiles over a wide layer. Or a shuffle
    // that keeps the layout, after which the match can still be taken back.
    const std::vector<Case> cases = {
        {"the rescue layout", {{20, 0, 1, 5}, {20, 0, 1, 7}, {1, 0, 5, 3}, {2, 0, 5, 5}, {3, 0, 5, 7}, {1, 1, 5, 4}, {2, 1, 5, 6}, {3, 2, 5, 5}}, false},
        {"a flattened tower", {{20, 0, 1, 1}, {20, 0, 1, 9}, {1, 0, 4, 1}, {1, 0, 4, 5}, {2, 0, 4, 9}, {2, 0, 7, 1}, {3, 1, 7, 5}, {3, 2, 7, 8}}, false},
        {"the same points", {{20, 0, 1, 1}, {20, 0, 1, 9}, {1, 0, 4, 1}, {1, 0, 4, 5}, {2, 0, 4, 9}, {2, 0, 7, 1}, {3, 0, 7, 5}, {3, 0, 7, 9}}, true},
    };
    for (const Case& c : cases)
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
            Random::InitState(seed);
            Build(9, 11, 3, c.tiles);
            Board().UpdateUseableStatus(false);
            BaseCard* a = Board().FindCard(0, 1 * 11 + c.tiles[0].col);
            BaseCard* b = Board().FindCard(0, 1 * 11 + c.tiles[1].col);
            Tap(*a);
            Tap(*b);
            ASSERT_EQ(a->Status, CardStatus::Used);
            for (int k = 0; k < 3; ++k) Settle();  // the match flight lands
            Board().Shuffle(false);
            Settle();
            EXPECT_EQ(Board().MoveHistory().empty(), !c.keepsHistory);
            Board().PlayBackStep(2);
            Settle();
            EXPECT_EQ(BoardInconsistency(), "");
            EXPECT_EQ(Board().CardsOnBoard(), c.keepsHistory ? 8 : 6);
            EXPECT_EQ(Board().CurrentLevelList().size(), 8u) << "every record keeps its display object";
        }
}

TEST_F(BoardShuffle, TheRescueLayoutOfALargeBoardFitsTheViewAndEveryTileCanBeTapped) {
    // A 40-tile pyramid of five layers on a 15 × 19 grid: only its top is free. Two columns of 20
    // rows would run far below the grid and the view; the tiles are laid out in pairs of columns
    // instead, and the camera frames them, zoom on or off.
    std::vector<At> tiles;
    auto add = [&](int layer, int firstRow, int rows, int firstCol, int cols) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) tiles.push_back({0, layer, firstRow + 2 * r, firstCol + 2 * c});
    };
    add(0, 3, 4, 5, 5);
    tiles.pop_back();  // a corner of the bottom layer: 40 tiles in all
    add(1, 4, 3, 6, 4);
    add(2, 5, 2, 7, 3);
    add(3, 6, 1, 8, 2);
    add(4, 6, 1, 9, 1);
    ASSERT_EQ(tiles.size(), 40u);
    for (std::size_t k = 0; k < tiles.size(); ++k) tiles[k].face = static_cast<int>(k / 2);
    for (bool zoom : {false, true}) {
        SCOPED_TRACE(zoom ? "zoom on" : "zoom off");
        DataModel::Instance().SetUseZoom(zoom);
        Build(15, 19, 5, tiles);
        Board().CheckCameraPos(true, true);  // framed as a load frames it
        App().Step(3.0);
        ASSERT_EQ(FreeFaces().size(), 1u);

        Board().Shuffle(false);
        App().Step(4.0);  // the flights land and the camera glides onto the new layout
        EXPECT_EQ(BoardInconsistency(), "");
        const Rect view = Camera::Main()->WorldViewRect();
        int outside = 0;
        for (BaseCard* t : TilesInMapOrder(Board())) {
            SCOPED_TRACE(testing::Message() << t->Layer << "_" << t->Index);
            EXPECT_EQ(t->Layer, 0);
            EXPECT_EQ(t->Status, CardStatus::CanUse);
            EXPECT_LT(t->RowIndex, 15) << "on the grid's rows";
            const Vector3 p = t->cardObj->Position();
            if (!view.Contains({p.x - 0.57f, p.y + 0.76f}) || !view.Contains({p.x + 0.73f, p.y - 1.04f})) ++outside;
            EXPECT_EQ(Board().FindTouchedCard(ScreenPointOf(*t)), t) << "a tap on it finds it";
        }
        EXPECT_EQ(outside, 0) << "tiles not wholly in the view";
        EXPECT_TRUE(Board().CheckCardsCanContinue());
    }
}

TEST_F(BoardShuffle, APlayersShuffleAlwaysLeavesAFreePairWhenTheTilesAllowOne) {
    // Endgames met in play. A tower of three over a row of three, beside four loose tiles: the
    // deal puts the partner of the lone top tile under it, and the repair of the bottom layer,
    // which looks at that layer alone, puts pairs on points the tower covers. Or a tile over
    // another: no deal on those points frees both. Every shuffle the player asks for must leave
    // a free pair, dealt again or laid out afresh.
    struct Case {
        const char* what;
        int rows, cols;
        std::vector<At> tiles;
    };
    const std::vector<Case> cases = {
        {"a tower of three over a row of three",
         15,
         15,
         {{0, 0, 9, 10}, {0, 0, 1, 7}, {1, 0, 9, 8}, {1, 0, 11, 5}, {2, 0, 11, 9}, {2, 0, 9, 6}, {3, 0, 11, 7}, {3, 1, 11, 6}, {4, 1, 11, 8}, {4, 2, 11, 7}}},
        {"a tower of three over a column",
         19,
         15,
         {{0, 0, 17, 1}, {0, 0, 11, 3}, {1, 0, 17, 3}, {1, 0, 15, 1}, {2, 0, 13, 1}, {2, 0, 13, 3}, {3, 0, 11, 5}, {3, 0, 15, 3}, {4, 0, 1, 9}, {4, 1, 14, 2},
          {5, 1, 16, 2}, {5, 2, 15, 2}}},
        {"a tile over another", 9, 11, {{4, 0, 5, 5}, {4, 1, 5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int withoutAPair = 0;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            Random::InitState(seed);
            Build(c.rows, c.cols, 3, c.tiles);
            Board().UpdateUseableStatus(false);
            for (int shuffle = 0; shuffle < 3; ++shuffle) {
                Board().Shuffle(false);
                withoutAPair += !Board().CheckCardsCanContinue();
                ASSERT_EQ(BoardInconsistency(), "") << "seed " << seed << ", shuffle " << shuffle;
                Settle();
            }
        }
        EXPECT_EQ(withoutAPair, 0) << "of 60 shuffles";
    }
}

TEST_F(BoardShuffle, TheRescueLayoutFreesAPairOnEverySmallGrid) {
    // A tower of single tiles, each on its own layer over the grid's middle point: only its top is
    // free, so the shuffle lays the tiles out afresh. On every small grid, whatever its tiles, the
    // layout must free a pair whenever the board holds one, and a second shuffle must too. A grid
    // two points wide, or two high and narrower than five, holds no free pair on one layer as it
    // is.
    struct Tiles {
        const char* what;
        std::vector<int> faces;  // bottom first
    };
    const std::vector<Tiles> towers = {
        {"one pair", {3, 3}},
        {"three pairs", {1, 2, 3, 1, 2, 3}},
        {"two pairs of one face", {5, 5, 5, 5}},
        {"seasons", {42, 44}},
        {"an odd tile besides a pair", {1, 1, 2}},
        {"an odd tile under two pairs", {9, 4, 4, 6, 6}},
        {"seven pairs", {1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (int rows = 2; rows <= 5; ++rows)
        for (int cols = 2; cols <= 6; ++cols)
            for (const Tiles& t : towers)
                for (bool isAuto : {false, true}) {
                    SCOPED_TRACE(testing::Message() << rows << " × " << cols << ", " << t.what << (isAuto ? ", loading" : ""));
                    const int layers = static_cast<int>(t.faces.size());
                    SetUpGrid(rows, cols, layers);
                    for (int layer = 0; layer < layers; ++layer) PlaceAt(t.faces[static_cast<std::size_t>(layer)], rows / 2, cols / 2, layer);
                    ASSERT_LE(FreeFaces().size(), 1u);
                    const auto faces = FaceCounts(Board());

                    for (int shuffle = 0; shuffle < 2; ++shuffle) {
                        SCOPED_TRACE(shuffle == 0 ? "the first shuffle" : "the second");
                        Board().Shuffle(isAuto && shuffle == 0);
                        EXPECT_TRUE(Board().CheckCardsCanContinue()) << "a free pair, as the board tells it";
                        EXPECT_EQ(FaceCounts(Board()), faces);
                        ASSERT_EQ(BoardInconsistency(), "");
                        Settle();
                        std::map<int, int> freeKeys;
                        bool pair = false;
                        for (int face : FreeFaces()) pair = pair || ++freeKeys[CardManager::PairingKey(face)] == 2;
                        EXPECT_TRUE(pair) << "a free pair after the statuses are taken again";
                        for (BaseCard* tile : TilesInMapOrder(Board())) {
                            SCOPED_TRACE(testing::Message() << "tile " << tile->Layer << "_" << tile->Index);
                            EXPECT_TRUE(tile->RowIndex >= 0 && tile->RowIndex < Board().RowNum() && tile->ColIndex >= 0 && tile->ColIndex < Board().ColNum())
                                << "on the grid";
                            EXPECT_EQ(tile->cardObj->LocalPosition(), CardManager::HomePosition(*tile));
                            if (tile->Status == CardStatus::CanUse) {
                                EXPECT_EQ(Board().FindTouchedCard(ScreenPointOf(*tile)), tile) << "a tap on a free tile finds it";
                            }
                        }
                    }
                }
}
