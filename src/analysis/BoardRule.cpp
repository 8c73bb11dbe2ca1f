#include "analysis/BoardRule.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "board/CardManager.h"

namespace {

long long PointKey(int layer, int index) { return (static_cast<long long>(layer) << 32) ^ static_cast<std::uint32_t>(index); }

void Validate(const BoardSnapshot& s) {
    if (s.rows < 1 || s.cols < 1) throw std::invalid_argument("a board needs at least one grid row and column");
    if (static_cast<long long>(s.rows) * s.cols > 1'000'000) throw std::invalid_argument("the board's grid is too large");
    if (s.tiles.size() > static_cast<std::size_t>(CardManager::POOL_SIZE))
        throw std::invalid_argument("a board holds at most " + std::to_string(CardManager::POOL_SIZE) + " tiles, not " +
                                    std::to_string(s.tiles.size()));
    std::unordered_map<long long, int> seen;
    for (std::size_t t = 0; t < s.tiles.size(); ++t) {
        const auto& tile = s.tiles[t];
        std::string where = "tile " + std::to_string(t) + " (layer " + std::to_string(tile.layer) + ", index " + std::to_string(tile.index) + ")";
        if (tile.layer < 0 || tile.layer > 1000) throw std::invalid_argument(where + ": layer out of range");
        if (tile.index < 0 || tile.index >= s.rows * s.cols) throw std::invalid_argument(where + ": centre outside the grid");
        if (tile.face < 0 || tile.face > 49) throw std::invalid_argument(where + ": face " + std::to_string(tile.face) + " out of range");
        auto [it, fresh] = seen.emplace(PointKey(tile.layer, tile.index), static_cast<int>(t));
        if (!fresh) throw std::invalid_argument(where + ": shares its centre with tile " + std::to_string(it->second));
    }
}

// The nine points of a tile's block, in the board's plain row-major arithmetic (not clamped: a
// centre in column 0 reaches the end of the row above, one in row 0 negative points).
std::array<int, 9> Block(int centre, int cols) {
    std::array<int, 9> block{};
    int k = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) block[k++] = centre + dr * cols + dc;
    return block;
}

}  // namespace

// Only three points decide a tile: beside its centre on its own layer, and its centre on the next
// layer. Each count falls by one (not below zero) when a tile covering the point leaves, except
// at negative points, which the board never lowers; so a count is a function of which tiles are
// gone, and is kept here as a raw number that may run below zero.
BoardRule::BoardRule(const BoardSnapshot& s) {
    Validate(s);
    const int n = static_cast<int>(s.tiles.size());
    const int gridSize = s.rows * s.cols;

    // The board's counts, or those a fresh board gets when the tiles are placed in order (inside
    // the grid every covering tile counts; outside it the first one creates the point at 0).
    std::unordered_map<long long, int> counts;
    if (!s.counts.empty()) {
        for (auto& c : s.counts) counts[PointKey(c.layer, c.index)] = c.count;
    } else {
        for (auto& tile : s.tiles)
            for (int p : Block(tile.index, s.cols)) {
                auto [it, fresh] = counts.try_emplace(PointKey(tile.layer, p), 0);
                if (!fresh || (p >= 0 && p < gridSize)) ++it->second;
            }
    }

    std::unordered_map<long long, int> pointId;
    auto point = [&](int layer, int index) {
        auto [it, fresh] = pointId.try_emplace(PointKey(layer, index), PointCount());
        if (fresh) {
            auto found = counts.find(PointKey(layer, index));
            _start.push_back(found == counts.end() ? 0 : found->second);  // a point the board lacks reads 0
            _lowers.push_back(index >= 0);
            _coverers.emplace_back();
        }
        return it->second;
    };
    _watch.resize(n);
    for (int t = 0; t < n; ++t) {
        const auto& tile = s.tiles[t];
        _watch[t] = {point(tile.layer, tile.index - 1), point(tile.layer, tile.index + 1), point(tile.layer + 1, tile.index)};
    }
    _touches.resize(n);
    for (int t = 0; t < n; ++t) {
        const auto& tile = s.tiles[t];
        std::vector<std::pair<int, int>> times;  // (point, how often the block lands on it)
        for (int p : Block(tile.index, s.cols)) {
            auto it = pointId.find(PointKey(tile.layer, p));
            if (it == pointId.end()) continue;
            auto same = std::find_if(times.begin(), times.end(), [&](auto& e) { return e.first == it->second; });
            if (same == times.end()) times.push_back({it->second, 1});
            else ++same->second;
        }
        for (auto [p, k] : times) {
            _coverers[p].push_back({t, k});
            if (_lowers[p])
                for (int i = 0; i < k; ++i) _touches[t].push_back(p);
        }
    }
    _dependents.resize(n);
    for (int t = 0; t < n; ++t)
        for (int p : _watch[t])
            for (auto [u, times] : _coverers[p])
                if (u != t && std::find(_dependents[u].begin(), _dependents[u].end(), t) == _dependents[u].end()) _dependents[u].push_back(t);
    _bottom = CountsFor(std::vector<bool>(n, false));
}

bool BoardRule::IsFreeWith(int tile, int other) const {
    auto count = [&](int p) {
        int c = _bottom[p];
        if (_lowers[p])
            for (auto [u, times] : _coverers[p])
                if (u == tile || u == other) c += times;
        return c;
    };
    const auto& [left, right, above] = _watch[tile];
    if (Effective(count(left)) > 1 && Effective(count(right)) > 1) return false;
    return Effective(count(above)) == 0;
}

BoardRule::Counts BoardRule::CountsFor(const std::vector<bool>& remaining) const {
    if (remaining.size() != static_cast<std::size_t>(TileCount()))
        throw std::invalid_argument("CountsFor: one entry per tile is needed, not " + std::to_string(remaining.size()));
    Counts counts = _start;
    for (int p = 0; p < PointCount(); ++p) {
        if (!_lowers[p]) continue;
        for (auto [tile, times] : _coverers[p])
            if (!remaining[tile]) counts[p] -= times;
    }
    return counts;
}
