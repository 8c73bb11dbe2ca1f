#include "analysis/BoardSolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "analysis/BoardRule.h"
#include "board/CardManager.h"

// [SECTION] Index
//   Tile sets ............ a fixed bit set wide enough for the board's pool
//   Model ................ the rule, pairing keys, which tiles must go before which
//   Failed positions ..... the transposition table
//   Search ............... forced moves, dead ends, interchangeable tiles, move order

namespace {

// [SECTION] Tile sets

constexpr int WORDS = 3;
constexpr int MAX_TILES = CardManager::POOL_SIZE;
static_assert(MAX_TILES <= 64 * WORDS);

struct TileSet {
    std::array<std::uint64_t, WORDS> w{};

    void Set(int i) { w[i >> 6] |= std::uint64_t{1} << (i & 63); }
    void Reset(int i) { w[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
    bool Test(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
    bool None() const { return (w[0] | w[1] | w[2]) == 0; }
    int Count() const { return std::popcount(w[0]) + std::popcount(w[1]) + std::popcount(w[2]); }
    TileSet operator&(const TileSet& o) const { return {{w[0] & o.w[0], w[1] & o.w[1], w[2] & o.w[2]}}; }
    TileSet operator|(const TileSet& o) const { return {{w[0] | o.w[0], w[1] | o.w[1], w[2] | o.w[2]}}; }
    TileSet Without(const TileSet& o) const { return {{w[0] & ~o.w[0], w[1] & ~o.w[1], w[2] & ~o.w[2]}}; }
    bool operator==(const TileSet&) const = default;
    template <class F>
    void ForEach(F f) const {
        for (int k = 0; k < WORDS; ++k)
            for (std::uint64_t bits = w[k]; bits; bits &= bits - 1) f(k * 64 + std::countr_zero(bits));
    }
};

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// [SECTION] Model

// The rule, the pairing keys, and which tiles must go before which: u must go before t when t is
// not free even with nobody but the two of them left. Freedom only grows as tiles leave, so that
// holds in every position where u remains, and it chains (what holds u down holds t down).
struct BoardSolver::Model {
    explicit Model(const BoardSnapshot& s) : rule(s) {}

    BoardRule rule;
    int n = 0;
    std::vector<int> key;              // dense pairing key per tile
    std::vector<TileSet> keyTiles;     // per key
    std::vector<TileSet> before;       // per tile: tiles that must be gone before it can be free (closed)
    std::vector<TileSet> holds;        // per tile: tiles that cannot be free while it remains (closed)
    std::vector<TileSet> incompatible; // per tile: tiles it can never be taken with, itself included
    std::vector<std::uint64_t> zobrist;
    bool hopeless = false;             // a tile that can never be free, or a key with an odd count
};

BoardSolver::BoardSolver(const BoardSnapshot& s) {
    auto m = std::make_unique<Model>(s);
    const BoardRule& rule = m->rule;
    const int n = rule.TileCount();
    m->n = n;

    std::unordered_map<int, int> keyId;
    m->key.resize(n);
    for (int t = 0; t < n; ++t) {
        auto [it, fresh] = keyId.try_emplace(CardManager::PairingKey(s.tiles[t].face), static_cast<int>(m->keyTiles.size()));
        if (fresh) m->keyTiles.emplace_back();
        m->key[t] = it->second;
        m->keyTiles[it->second].Set(t);
    }
    for (auto& tiles : m->keyTiles) m->hopeless |= tiles.Count() % 2 != 0;

    m->before.assign(n, {});
    for (int t = 0; t < n; ++t) m->hopeless |= !rule.IsFreeWith(t, -1);  // held by the board's counts alone
    for (int u = 0; u < n; ++u)
        for (int t : rule.Dependents(u))
            if (!rule.IsFreeWith(t, u)) m->before[t].Set(u);
    for (bool changed = true; changed;) {
        changed = false;
        for (int t = 0; t < n; ++t) {
            TileSet closed = m->before[t];
            m->before[t].ForEach([&](int u) { closed = closed | m->before[u]; });
            if (!(closed == m->before[t])) {
                m->before[t] = closed;
                changed = true;
            }
        }
    }
    m->holds.assign(n, {});
    for (int t = 0; t < n; ++t) {
        m->hopeless |= m->before[t].Test(t);  // a ring of tiles holding each other down
        m->before[t].ForEach([&](int u) { m->holds[u].Set(t); });
    }
    m->incompatible.resize(n);
    for (int t = 0; t < n; ++t) {
        m->incompatible[t] = m->before[t] | m->holds[t];
        m->incompatible[t].Set(t);
    }

    std::uint64_t seed = 0x5EED0F7A6ull;
    m->zobrist.resize(n);
    for (auto& z : m->zobrist) z = SplitMix(seed);
    _model = std::move(m);
}

BoardSolver::~BoardSolver() = default;

int BoardSolver::TileCount() const { return _model->n; }

bool BoardSolver::IsFree(int tile, const std::vector<bool>& remaining) const {
    if (tile < 0 || tile >= _model->n) throw std::invalid_argument("IsFree: no tile " + std::to_string(tile));
    return _model->rule.IsFree(tile, _model->rule.CountsFor(remaining));
}

const char* BoardSolver::Name(Verdict verdict) {
    switch (verdict) {
        case Verdict::Solvable: return "solvable";
        case Verdict::Unsolvable: return "unsolvable";
        case Verdict::Unknown: return "unknown";
    }
    return "?";
}

// [SECTION] Failed positions

namespace {

// Positions from which no clearing exists, found by a hash of the remaining tiles and confirmed
// by the full set, so a hash collision can never turn a solvable position into a failed one.
class FailedTable {
public:
    FailedTable() : _slots(1 << 12) {}

    bool Contains(std::uint64_t hash, const TileSet& set) const {
        for (std::size_t i = hash & (_slots.size() - 1);; i = (i + 1) & (_slots.size() - 1)) {
            const Slot& slot = _slots[i];
            if (!slot.used) return false;
            if (slot.hash == hash && slot.set == set) return true;
        }
    }
    void Insert(std::uint64_t hash, const TileSet& set) {
        if (2 * (_count + 1) > _slots.size()) Grow();
        Place(hash, set);
        ++_count;
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        TileSet set;
        bool used = false;
    };
    void Place(std::uint64_t hash, const TileSet& set) {
        std::size_t i = hash & (_slots.size() - 1);
        while (_slots[i].used) i = (i + 1) & (_slots.size() - 1);
        _slots[i] = {hash, set, true};
    }
    void Grow() {
        std::vector<Slot> old(_slots.size() * 2);
        old.swap(_slots);
        for (const Slot& slot : old)
            if (slot.used) Place(slot.hash, slot.set);
    }
    std::vector<Slot> _slots;
    std::size_t _count = 0;
};

// [SECTION] Search

using Model = BoardSolver::Model;

class Search {
public:
    Search(const Model& m, long budget)
        : _m(m),
          _budget(budget),
          _raw(m.rule.StartCounts()),
          _left(m.keyTiles.size()),
          _partner(m.n),
          _fourOf(m.keyTiles.size()),
          _ways(m.keyTiles.size(), 7) {
        _remaining = All(m);
        for (int t = 0; t < m.n; ++t) {
            if (m.rule.IsFree(t, _raw)) _free.Set(t);
            _hash ^= m.zobrist[t];
        }
        for (std::size_t k = 0; k < m.keyTiles.size(); ++k) _left[k] = m.keyTiles[k].Count();
    }

    /// True when the board clears; false with Exhausted() when the budget ran out first.
    bool Run() {
        for (std::size_t k = 0; k < _m.keyTiles.size(); ++k)
            if (!KeyCanPair(static_cast<int>(k))) return false;
        return Node(-1);
    }
    bool Exhausted() const { return _exhausted; }
    long Nodes() const { return _nodes; }
    const std::vector<std::pair<int, int>>& Path() const { return _path; }

private:
    struct Undo {
        TileSet free;
        std::size_t path;
        std::uint64_t hash;
    };

    static TileSet All(const Model& m) {
        TileSet all;
        for (int t = 0; t < m.n; ++t) all.Set(t);
        return all;
    }

    void Take(int a, int b) {
        for (int t : {a, b}) {
            _remaining.Reset(t);
            _free.Reset(t);
            _hash ^= _m.zobrist[t];
            _m.rule.Take(t, _raw);
        }
        _left[_m.key[a]] -= 2;
        for (int t : {a, b})
            for (int d : _m.rule.Dependents(t))
                if (_remaining.Test(d) && !_free.Test(d) && _m.rule.IsFree(d, _raw)) _free.Set(d);
        _path.push_back({a, b});
    }
    void Rewind(const Undo& undo) {
        while (_path.size() > undo.path) {
            auto [a, b] = _path.back();
            _path.pop_back();
            for (int t : {a, b}) {
                _remaining.Set(t);
                _m.rule.PutBack(t, _raw);
            }
            _left[_m.key[a]] += 2;
        }
        _free = undo.free;
        _hash = undo.hash;
    }

    // Every tile of a key must at last be taken with one that can be free at the same time, that
    // is neither must go before the other. A tile with no such partner left, or (with four left)
    // a key whose tiles cannot be split into two such pairs, can never be cleared.
    bool KeyCanPair(int k) const {
        TileSet left = _m.keyTiles[k] & _remaining;
        int count = left.Count();
        if (count == 0) return true;
        bool partnered = true;
        std::array<int, 4> four{};
        int i = 0;
        left.ForEach([&](int t) {
            if ((left.Without(_m.incompatible[t])).None()) partnered = false;
            if (i < 4) four[i++] = t;
        });
        if (!partnered || count != 4) return partnered;
        auto ok = [&](int a, int b) { return !_m.incompatible[four[a]].Test(four[b]); };
        return (ok(0, 1) && ok(2, 3)) || (ok(0, 2) && ok(1, 3)) || (ok(0, 3) && ok(1, 2));
    }

    // -- refutation without search
    //
    // Pairs already settled (a key with two tiles left, or four that split into pairs one way
    // only) must leave together. Take, over and over, any free tile whose partner is free too, or
    // any free tile of an unsettled key once another of its key that can go with it is loose,
    // with no regard to faces otherwise. That never does worse than play, since taking a tile
    // never blocks another; a tile it cannot reach can never be taken.
    bool Relaxed() {
        _relaxCounts = _raw;
        TileSet left = _remaining, free = _free;
        auto partnerLoose = [&](int t) { return !(_m.keyTiles[_m.key[t]] & free).Without(_m.incompatible[t]).None(); };
        _queue.clear();
        free.ForEach([&](int t) { _queue.push_back(t); });
        auto take = [&](int t) {
            left.Reset(t);
            _m.rule.Take(t, _relaxCounts);
        };
        auto loosen = [&](int t) {
            for (int d : _m.rule.Dependents(t))
                if (left.Test(d) && !free.Test(d) && _m.rule.IsFree(d, _relaxCounts)) {
                    free.Set(d);
                    // Those of its key that waited for a partner may go now, and so may it.
                    (_m.keyTiles[_m.key[d]] & free & left).ForEach([&](int w) { _queue.push_back(w); });
                }
        };
        while (!_queue.empty()) {
            int t = _queue.back();
            _queue.pop_back();
            if (!left.Test(t)) continue;
            int p = _partner[t];
            if (p >= 0 ? !free.Test(p) : !partnerLoose(t)) continue;  // comes back when a partner is loose
            take(t);
            if (p >= 0) take(p);
            loosen(t);
            if (p >= 0) loosen(p);
        }
        return left.None();
    }

    // A key of four tiles splits into pairs in three ways; way j pairs its first tile with the
    // (j+1)-th. Ways whose pairs could never be free together are out from the start.
    struct Four {
        int key;
        std::array<int, 4> tiles;
        unsigned ways;  // bit j: way j still possible
    };
    void PairUp(const Four& f, int way) {
        int other = way + 1;
        auto pair = [&](int a, int b) {
            _partner[a] = b;
            _partner[b] = a;
        };
        pair(f.tiles[0], f.tiles[other]);
        int rest[2], r = 0;
        for (int j = 1; j < 4; ++j)
            if (j != other) rest[r++] = f.tiles[j];
        pair(rest[0], rest[1]);
    }
    void Unpair(const Four& f) {
        for (int t : f.tiles) _partner[t] = -1;
    }

    // True when the position can be shown hopeless: by the relaxed clearing with the settled
    // pairs, then by trying each way an unsettled key of four can split: a way under which the
    // relaxed clearing fails is out, and a key left with one way is settled. The ways left also
    // tell which moves are worth making (MoveKept).
    bool Refuted() {
        std::fill(_partner.begin(), _partner.end(), -1);
        _fours.clear();
        std::fill(_fourOf.begin(), _fourOf.end(), -1);
        for (std::size_t k = 0; k < _m.keyTiles.size(); ++k) {
            if (_left[k] == 2) {
                int a = -1;
                (_m.keyTiles[k] & _remaining).ForEach([&](int x) {
                    if (a < 0) {
                        a = x;
                    } else {
                        _partner[a] = x;
                        _partner[x] = a;
                    }
                });
            }
            if (_left[k] != 4) continue;
            Four f{static_cast<int>(k), {}, 0};
            int i = 0;
            (_m.keyTiles[k] & _remaining).ForEach([&](int x) { f.tiles[i++] = x; });
            auto ok = [&](int a, int b) { return !_m.incompatible[f.tiles[a]].Test(f.tiles[b]); };
            f.ways = (ok(0, 1) && ok(2, 3) ? 1u : 0u) | (ok(0, 2) && ok(1, 3) ? 2u : 0u) | (ok(0, 3) && ok(1, 2) ? 4u : 0u);
            f.ways &= _ways[k];  // ways found impossible higher up stay impossible: no move touched the key
            if (f.ways == 0) return true;
            if (std::popcount(f.ways) == 1) PairUp(f, std::countr_zero(f.ways));
            _fourOf[k] = static_cast<int>(_fours.size());
            _fours.push_back(f);
        }
        if (!Relaxed()) return true;
        for (bool changed = true; changed;) {
            changed = false;
            for (Four& f : _fours) {
                if (std::popcount(f.ways) < 2) continue;
                for (int way = 0; way < 3; ++way) {
                    if (!(f.ways >> way & 1)) continue;
                    PairUp(f, way);
                    if (!Relaxed()) {
                        f.ways &= ~(1u << way);
                        changed = true;
                    }
                    Unpair(f);
                }
                _ways[f.key] = static_cast<unsigned char>(f.ways);
                if (f.ways == 0) return true;
                if (std::popcount(f.ways) == 1) PairUp(f, std::countr_zero(f.ways));
            }
        }
        return false;
    }
    /// Whether a move of two tiles of a key of four keeps to a way still possible.
    bool MoveKept(int k, int a, int b) const {
        if (_fourOf[k] < 0) return true;
        const Four& f = _fours[_fourOf[k]];
        int mate = a == f.tiles[0] ? b : b == f.tiles[0] ? a : -1;
        if (mate < 0)  // neither is the first tile: it pairs with the one left over
            for (int x : f.tiles)
                if (x != a && x != b && x != f.tiles[0]) mate = x;
        for (int j = 1; j < 4; ++j)
            if (f.tiles[j] == mate) return f.ways >> (j - 1) & 1;
        return true;
    }

    bool Node(int movedKey) {
        if (++_nodes > _budget) {
            _exhausted = true;
            return false;
        }
        if (movedKey >= 0 && !KeyCanPair(movedKey)) return false;
        Undo undo{_free, _path.size(), _hash};
        // What this position learns about the ways of its keys holds below it, not beside it.
        struct KeepWays {
            std::vector<unsigned char>& ways;
            std::vector<unsigned char> saved;
            ~KeepWays() { ways = std::move(saved); }
        } keepWays{_ways, _ways};

        // A key whose remaining tiles are all free goes at once: taking tiles never blocks
        // another, so every clearing stays a clearing with those tiles taken first.
        for (bool again = true; again;) {
            again = false;
            for (std::size_t k = 0; k < _m.keyTiles.size(); ++k) {
                if (_left[k] == 0) continue;
                TileSet freeOfKey = _free & _m.keyTiles[k];
                if (freeOfKey.Count() != _left[k]) continue;
                int first = -1;
                freeOfKey.ForEach([&](int t) {
                    if (first < 0) {
                        first = t;
                    } else {
                        Take(first, t);
                        first = -1;
                    }
                });
                again = true;
            }
        }
        if (_remaining.None()) return true;
        if (_failed.Contains(_hash, _remaining)) {
            Rewind(undo);
            return false;
        }
        if (Refuted()) {
            _failed.Insert(_hash, _remaining);
            Rewind(undo);
            return false;
        }

        // Candidate pairs, key by key. A free tile that holds nothing back ("inert") stays free
        // and matters to nobody, and that never changes: so
        //  - two inert tiles never need to go together before the end, where the forced moves
        //    take them (a clearing can always put such pairs last);
        //  - with two active free tiles a, b of the key, taking a with an inert x never beats
        //    taking a with b (x left behind does what b would, and b gone frees more);
        //  - with one active tile, any inert partner stands for all of them.
        struct Move {
            int a, b, score;
        };
        std::vector<Move> moves;
        std::vector<int> active;
        for (std::size_t k = 0; k < _m.keyTiles.size(); ++k) {
            TileSet freeOfKey = _free & _m.keyTiles[k];
            if (freeOfKey.Count() < 2) continue;
            active.clear();
            int inert = -1;
            freeOfKey.ForEach([&](int t) {
                bool holdsSome = false;
                for (int d : _m.rule.Dependents(t)) holdsSome |= _remaining.Test(d);
                if (holdsSome) active.push_back(t);
                else if (inert < 0) inert = t;
            });
            if (active.size() == 1 && inert >= 0) active.push_back(inert);
            for (std::size_t i = 0; i < active.size(); ++i)
                for (std::size_t j = i + 1; j < active.size(); ++j) {
                    int a = active[i], b = active[j];
                    if (!MoveKept(static_cast<int>(k), a, b)) continue;
                    // Pairs that hold the most tiles down (directly or through others) go first.
                    int score = ((_m.holds[a] | _m.holds[b]) & _remaining).Count();
                    moves.push_back({a, b, score});
                }
        }
        std::stable_sort(moves.begin(), moves.end(), [](const Move& x, const Move& y) { return x.score > y.score; });
        for (const Move& move : moves) {
            Undo inner{_free, _path.size(), _hash};
            Take(move.a, move.b);
            if (Node(_m.key[move.a])) return true;
            Rewind(inner);
            if (_exhausted) break;
        }
        if (!_exhausted) _failed.Insert(_hash, _remaining);
        Rewind(undo);
        return false;
    }

    const Model& _m;
    long _budget;
    long _nodes = 0;
    bool _exhausted = false;
    std::vector<int> _raw;
    std::vector<int> _left;  // tiles left per key
    std::vector<int> _partner;  // per tile: the tile it must leave with, when settled
    std::vector<int> _relaxCounts;
    std::vector<Four> _fours;
    std::vector<int> _fourOf;  // per key: its entry in _fours, or −1
    // Per key of four, the ways to split it not yet found impossible on the path from the root.
    // A way impossible in a position is impossible in every position after it where the key
    // still has the same four tiles: a clearing from there would be one from here.
    std::vector<unsigned char> _ways;
    std::vector<int> _queue;
    TileSet _remaining;
    TileSet _free;
    std::uint64_t _hash = 0;
    std::vector<std::pair<int, int>> _path;
    FailedTable _failed;
};

}  // namespace

BoardSolver::Result BoardSolver::Solve(long budget) const {
    Result result;
    if (_model->hopeless) {
        result.verdict = Verdict::Unsolvable;
        return result;
    }
    Search search(*_model, budget);
    bool cleared = search.Run();
    result.nodes = search.Nodes();
    if (cleared) {
        result.verdict = Verdict::Solvable;
        result.pairs = search.Path();
    } else {
        result.verdict = search.Exhausted() ? Verdict::Unknown : Verdict::Unsolvable;
    }
    return result;
}
