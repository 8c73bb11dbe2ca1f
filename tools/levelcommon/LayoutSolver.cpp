#include "levelcommon/LayoutSolver.h"

#include <algorithm>
#include <unordered_set>

namespace LevelTools {
namespace {

// Depth-first search over the tiles still present, remembering sets already known to jam. Taking
// a tile never blocks another, so a free tile stays free until it is taken; the search only has to
// choose which free tiles go together.
class Search {
public:
    Search(const TileGraph& graph, long budget) : _graph(graph), _budget(budget) {}

    bool Run(const TileSet& remaining) {
        if (remaining.none()) return true;
        if (_failed.count(remaining)) return false;
        if (++_nodes > _budget) {
            _exhausted = true;
            return false;
        }
        // Free tiles, those that hold others back first: taking them opens the layout up.
        std::vector<std::pair<int, int>> scored;  // (score, tile)
        std::vector<int> inert;
        for (int t = 0; t < _graph.Count(); ++t) {
            if (!remaining.test(t) || !_graph.IsFree(t, remaining)) continue;
            int holds = 0;
            for (int d : _graph.Dependents(t)) holds += remaining.test(d) ? 1 : 0;
            if (holds == 0)
                inert.push_back(t);
            else
                scored.push_back({holds * 16 + _graph.Tiles()[t].layer, t});
        }
        std::sort(scored.begin(), scored.end(),
                  [](auto a, auto b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
        std::vector<int> candidates;
        for (auto [score, t] : scored) candidates.push_back(t);
        // Free tiles that hold nothing back are interchangeable: which of them stays on the board
        // never matters, so two of them stand for all.
        for (std::size_t i = 0; i < inert.size() && i < 2; ++i) candidates.push_back(inert[i]);
        if (candidates.size() < 2) {
            _failed.insert(remaining);
            return false;
        }
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            for (std::size_t j = i + 1; j < candidates.size(); ++j) {
                TileSet next = remaining;
                next.reset(candidates[i]);
                next.reset(candidates[j]);
                if (Run(next)) {
                    _pairs.push_back({candidates[i], candidates[j]});
                    return true;
                }
                if (_exhausted) return false;
            }
        }
        _failed.insert(remaining);
        return false;
    }

    long Nodes() const { return _nodes; }
    bool Exhausted() const { return _exhausted; }
    std::vector<std::pair<int, int>> TakePairs() {
        std::reverse(_pairs.begin(), _pairs.end());
        return std::move(_pairs);
    }

private:
    const TileGraph& _graph;
    long _budget;
    long _nodes = 0;
    bool _exhausted = false;
    std::unordered_set<TileSet> _failed;
    std::vector<std::pair<int, int>> _pairs;
};

}  // namespace

LayoutSolver::Result LayoutSolver::Solve(const TileGraph& graph, long budget) {
    Search search(graph, budget);
    Result result;
    bool cleared = search.Run(graph.All());
    result.nodes = search.Nodes();
    if (cleared) {
        result.outcome = Outcome::Cleared;
        result.pairs = search.TakePairs();
    } else {
        result.outcome = search.Exhausted() ? Outcome::Undecided : Outcome::Stuck;
    }
    return result;
}

int LayoutSolver::FreeAtStart(const TileGraph& graph) {
    TileSet all = graph.All();
    int free = 0;
    for (int t = 0; t < graph.Count(); ++t) free += graph.IsFree(t, all) ? 1 : 0;
    return free;
}

}  // namespace LevelTools
