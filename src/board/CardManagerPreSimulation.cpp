// The pre-simulation after every deal: each layer, from the top down, is played out on a private
// copy of its occupancy grid as if the layers above were gone, taking away every group of
// side-free tiles that pair. A layer that jams with three or more tiles left has its remaining tiles
// dealt again among the same points, the largest face group onto the side-free points, up to five
// times. Only which tile stands on which point changes, never the layout. Each layer's tile map is
// rewritten in the order the simulation took the tiles away: hints and gangs break ties by it.
#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "board/BoardConstants.h"
#include "board/CardManager.h"
#include "framework/LDebug.h"

namespace {
using BoardConstants::kFlightSeconds;
constexpr int kMaxRepairs = 5;
}  // namespace

void CardManager::PreSimulationAndFix(bool isAuto) {
    const std::vector<int> layers = _currentAllLevelsCards.Keys();
    for (auto layerIt = layers.rbegin(); layerIt != layers.rend(); ++layerIt) {
        const int layer = *layerIt;
        LayerSimulation sim(layer, _currentAllLevelsCards.At(layer));
        sim.occ = SimulatedGrid(layer, sim.target);
        PreUpdateCardStatus(layer, sim.canUse, sim.target, sim.occ);
        int repairs = 0;
        while (true) {
            SimulateClearing(sim);
            // Too few left to jam, or repaired often enough: what is left stays as it stands.
            if (sim.target.Count() < 3 || repairs >= kMaxRepairs) {
                for (auto& [index, tile] : sim.target) sim.removed.Add(index, tile);
                break;
            }
            ++repairs;
            RepairSimulatedLayer(sim, isAuto);
        }
        _currentAllLevelsCards.At(layer) = std::move(sim.removed);
    }
}

CardManager::OccupancyGrid CardManager::SimulatedGrid(int layer, const LayerTiles& target) const {
    // The simulation reads and counts down only the points of its tiles' blocks, so the copy of
    // the layer's grid holds just those: the same answers for a fraction of the work.
    OccupancyGrid occ;
    if (const OccupancyGrid* grid = _currentAllLayerDict.Find(layer))
        for (auto& [index, tile] : target)
            for (int point : Footprint(*tile))
                if (const int* count = grid->Find(point); count && !occ.Contains(point)) occ.Add(point, *count);
    return occ;
}

void CardManager::SimulateTakeOut(LayerSimulation& sim, BaseCard* tile) const {
    PreRemoveCardsOnlyData(*tile, sim.occ, false);
    sim.target.Remove(tile->Index);
    sim.removed.Add(tile->Index, tile);
}

void CardManager::SimulateClearing(LayerSimulation& sim) const {
    // Every group of side-free tiles that pair leaves at once, three of a key too.
    while (true) {
        std::vector<BaseCard*> sideFree;
        for (auto& [index, tile] : sim.target)
            if (std::find(sim.canUse.begin(), sim.canUse.end(), index) != sim.canUse.end()) sideFree.push_back(tile);
        bool cleared = false;
        for (auto& [key, group] : GroupByPairingKey(sideFree, false)) {
            if (group.size() < 2) continue;
            for (BaseCard* tile : group) SimulateTakeOut(sim, tile);
            cleared = true;
        }
        if (!cleared) return;
        PreUpdateCardStatus(sim.layer, sim.canUse, sim.target, sim.occ);
    }
}

void CardManager::RepairSimulatedLayer(LayerSimulation& sim, bool isAuto) {
    // The partner of an odd tile of a higher layer needs no partner here.
    BaseCard* exempt = nullptr;
    for (auto& [index, tile] : sim.target)
        if (tile->singleFlag) {
            exempt = tile;
            break;
        }
    if (exempt) {
        SimulateTakeOut(sim, exempt);
        PreUpdateCardStatus(sim.layer, sim.canUse, sim.target, sim.occ);
    }

    std::vector<BaseCard*> rest;
    std::vector<int> positions = sim.canUse;
    for (auto& [index, tile] : sim.target) {
        rest.push_back(tile);
        if (std::find(sim.canUse.begin(), sim.canUse.end(), index) == sim.canUse.end()) positions.push_back(index);
    }
    for (BaseCard* tile : rest) RemoveCardsOnlyData(*tile, false, true);

    // The largest groups first, so they land on the side-free points.
    std::vector<std::vector<BaseCard*>> groups;
    for (auto& [key, group] : GroupByPairingKey(rest, true)) groups.push_back(std::move(group));
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::vector<BaseCard*> queue;
    for (auto& group : groups) queue.insert(queue.end(), group.begin(), group.end());

    sim.target.Clear();
    for (std::size_t k = 0; k < positions.size(); ++k) {
        BaseCard& tile = *queue[k];
        MoveCardsLogicalTo(tile, positions[k], sim.layer, true, false);
        EffectMoveTo(tile, kFlightSeconds, !isAuto, false);
        sim.target.Add(positions[k], &tile);
    }
    VantorFramework::LDebug::Log("Done");
    // The same points are taken as before, so the side-free points are too: canUse stands.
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
