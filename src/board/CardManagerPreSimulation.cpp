// The pre-simulation after every deal: each layer, from the top down, is played out on a private
// copy of its occupancy grid as if the layers above were gone, taking away every group of
// side-free tiles that pair. A layer that jams with three or more tiles left has its remaining tiles
// dealt again among the same points, the largest face group onto the side-free points, up to five
// times. Only which tile stands on which point changes, never the layout. Each layer's tile map is
// rewritten in the order the simulation took the tiles away: hints and gangs break ties by it.
#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "board/CardManager.h"
#include "framework/LDebug.h"

namespace {
constexpr float kFlightSeconds = 1;
constexpr int kMaxRepairs = 5;

/// Tiles grouped by pairing key: ordinary faces in order of first occurrence, then the seasons and
/// the flowers as two groups, in the order asked for.
std::vector<std::vector<BaseCard*>> GroupByKey(const std::vector<BaseCard*>& tiles, bool flowersFirst) {
    std::vector<std::vector<BaseCard*>> ordinary;
    std::vector<int> keys;
    std::vector<BaseCard*> seasons, flowers;
    for (BaseCard* tile : tiles) {
        const int key = CardManager::PairingKey(tile->ID);
        if (key == -1) {
            seasons.push_back(tile);
        } else if (key == -2) {
            flowers.push_back(tile);
        } else {
            auto at = std::find(keys.begin(), keys.end(), key);
            if (at == keys.end()) {
                keys.push_back(key);
                ordinary.push_back({tile});
            } else {
                ordinary[at - keys.begin()].push_back(tile);
            }
        }
    }
    std::vector<BaseCard*>& second = flowersFirst ? flowers : seasons;
    std::vector<BaseCard*>& third = flowersFirst ? seasons : flowers;
    if (!second.empty()) ordinary.push_back(std::move(second));
    if (!third.empty()) ordinary.push_back(std::move(third));
    return ordinary;
}
}  // namespace

void CardManager::PreSimulationAndFix(bool isAuto) {
    const std::vector<int> layers = _currentAllLevelsCards.Keys();
    for (auto layerIt = layers.rbegin(); layerIt != layers.rend(); ++layerIt) {
        const int layer = *layerIt;
        LayerTiles target = _currentAllLevelsCards.At(layer);
        // The simulation reads and counts down only the points of its tiles' blocks, so the copy
        // of the layer's grid holds just those: the same answers for a fraction of the work.
        OccupancyGrid occ;
        if (const OccupancyGrid* grid = _currentAllLayerDict.Find(layer))
            for (auto& [index, tile] : target)
                for (int point : Footprint(*tile))
                    if (const int* count = grid->Find(point); count && !occ.Contains(point)) occ.Add(point, *count);
        LayerTiles removed;
        int repairs = 0;
        std::vector<int> canUse;
        PreUpdateCardStatus(layer, canUse, target, occ);
        auto takeOut = [&](BaseCard* tile, int index) {
            PreRemoveCardsOnlyData(*tile, occ, false);
            target.Remove(index);
            removed.Add(index, tile);
        };

        while (true) {
            // Clearing: every group of side-free tiles that pair leaves at once, three of a key too.
            while (true) {
                std::vector<BaseCard*> sideFree;
                for (auto& [index, tile] : target)
                    if (std::find(canUse.begin(), canUse.end(), index) != canUse.end()) sideFree.push_back(tile);
                std::vector<std::vector<BaseCard*>> groups = GroupByKey(sideFree, false);
                std::erase_if(groups, [](const std::vector<BaseCard*>& g) { return g.size() < 2; });
                if (groups.empty()) break;
                for (auto& group : groups)
                    for (BaseCard* tile : group) takeOut(tile, tile->Index);
                PreUpdateCardStatus(layer, canUse, target, occ);
            }

            // Too few left to jam, or repaired often enough: what is left stays as it stands.
            if (target.Count() < 3 || repairs >= kMaxRepairs) {
                for (auto& [index, tile] : target) removed.Add(index, tile);
                break;
            }

            ++repairs;
            // The partner of an odd tile of a higher layer needs no partner here.
            BaseCard* exempt = nullptr;
            for (auto& [index, tile] : target)
                if (tile->singleFlag) {
                    exempt = tile;
                    break;
                }
            if (exempt) {
                takeOut(exempt, exempt->Index);
                PreUpdateCardStatus(layer, canUse, target, occ);
            }

            std::vector<BaseCard*> rest;
            std::vector<int> positions = canUse;
            for (auto& [index, tile] : target) {
                rest.push_back(tile);
                if (std::find(canUse.begin(), canUse.end(), index) == canUse.end()) positions.push_back(index);
            }
            for (BaseCard* tile : rest) RemoveCardsOnlyData(*tile, false, true);

            // The largest groups first, so they land on the side-free points.
            std::vector<std::vector<BaseCard*>> groups = GroupByKey(rest, true);
            std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
            std::vector<BaseCard*> queue;
            for (auto& group : groups) queue.insert(queue.end(), group.begin(), group.end());

            target.Clear();
            for (std::size_t k = 0; k < positions.size(); ++k) {
                BaseCard& tile = *queue[k];
                MoveCardsLogicalTo(tile, positions[k], layer, true, false);
                EffectMoveTo(tile, kFlightSeconds, !isAuto, false);
                target.Add(positions[k], &tile);
            }
            VantorFramework::LDebug::Log("Done");
            // The same points are taken as before, so the side-free points are too: canUse stands.
        }

        _currentAllLevelsCards.At(layer) = std::move(removed);
    }
}

void CardManager::PreUpdateCardStatus(int layer, std::vector<int>& curreneLayerCanUseList, const LayerTiles& currentLayerTargetList,
                                      const OccupancyGrid& currentLayerAllDict) const {
    curreneLayerCanUseList.clear();
    for (auto& [index, tile] : currentLayerTargetList)
        if (CenterIndexCanUsePerLayer(index, layer, &currentLayerAllDict)) curreneLayerCanUseList.push_back(index);
}

void CardManager::PreRemoveCardsOnlyData(const BaseCard& tile, OccupancyGrid& currentLayerDict, bool /*all*/) const {
    for (int point : Footprint(tile)) PreRemoveOccupyIndex(point, currentLayerDict);
}

void CardManager::PreRemoveOccupyIndex(int index, OccupancyGrid& currentLayerDict) const {
    if (index < 0) return;
    int* count = currentLayerDict.Find(index);
    // Every footprint point was entered when its tile was placed, so a missing one is a broken board.
    if (!count) throw std::out_of_range(fmt::format("Point Index Error: index>{0} is not in the simulated layer's grid ", index));
    *count = std::max(0, *count - 1);
}
