// A map whose enumeration follows a stable slot order: entries are visited in slot order, a new
// entry takes the most recently vacated slot, else a new slot at the end. The board's tie-breaks
// (hints, gangs, shuffles) read its maps in this order, so it must never depend on hashing.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V, class Hash = std::hash<K>>
class SlotMap {
public:
    using value_type = std::pair<const K, V>;

    template <bool Const>
    class Iter {
        using Slots = std::conditional_t<Const, const std::vector<std::optional<value_type>>,
                                         std::vector<std::optional<value_type>>>;

    public:
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        Iter(Slots* slots, std::size_t i) : _slots(slots), _i(i) { Skip(); }
        reference operator*() const { return *(*_slots)[_i]; }
        auto* operator->() const { return &*(*_slots)[_i]; }
        Iter& operator++() {
            ++_i;
            Skip();
            return *this;
        }
        bool operator==(const Iter& o) const { return _i == o._i; }

    private:
        void Skip() {
            while (_i < _slots->size() && !(*_slots)[_i]) ++_i;
        }
        Slots* _slots;
        std::size_t _i;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    iterator begin() { return {&_slots, 0}; }
    iterator end() { return {&_slots, _slots.size()}; }
    const_iterator begin() const { return {&_slots, 0}; }
    const_iterator end() const { return {&_slots, _slots.size()}; }

    std::size_t Count() const { return _index.size(); }
    bool Empty() const { return _index.empty(); }
    bool Contains(const K& key) const { return _index.count(key) != 0; }

    /// Adds a new entry; adding a key that is present is a programmer error (it throws).
    V& Add(const K& key, V value) {
        if (Contains(key)) throw std::invalid_argument("SlotMap: an entry with the same key has already been added");
        return Place(key, std::move(value));
    }
    /// Sets the value of a key, adding it in a slot of its own when new (an existing key keeps its slot).
    V& Set(const K& key, V value) {
        if (V* found = Find(key)) return *found = std::move(value);
        return Place(key, std::move(value));
    }
    V& operator[](const K& key) {
        if (V* found = Find(key)) return *found;
        return Place(key, V{});
    }
    /// The value of a key; a missing key throws, like an indexer on a dictionary.
    V& At(const K& key) {
        V* found = Find(key);
        if (!found) throw std::out_of_range("SlotMap: the given key was not present");
        return *found;
    }
    const V& At(const K& key) const { return const_cast<SlotMap*>(this)->At(key); }
    V* Find(const K& key) {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : &_slots[it->second]->second;
    }
    const V* Find(const K& key) const { return const_cast<SlotMap*>(this)->Find(key); }

    /// Removes a key; returns whether it was present. Its slot becomes the first one reused.
    bool Remove(const K& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        std::size_t slot = it->second;
        _index.erase(it);
        _slots[slot].reset();
        _free.push_back(slot);
        return true;
    }
    void Clear() {
        _slots.clear();
        _free.clear();
        _index.clear();
    }
    /// Keys in enumeration order.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(Count());
        for (auto& [k, v] : *this) keys.push_back(k);
        return keys;
    }

private:
    V& Place(const K& key, V value) {
        std::size_t slot;
        if (!_free.empty()) {
            slot = _free.back();
            _free.pop_back();
            _slots[slot].emplace(key, std::move(value));
        } else {
            slot = _slots.size();
            _slots.emplace_back(std::in_place, key, std::move(value));
        }
        _index.emplace(key, slot);
        return _slots[slot]->second;
    }

    std::vector<std::optional<value_type>> _slots;
    std::vector<std::size_t> _free;  // vacated slots, most recent last
    std::unordered_map<K, std::size_t, Hash> _index;
};
