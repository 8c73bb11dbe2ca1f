// A stored integer of the player's record: the one place where a key's name and its default are
// spelled. Keys whose name holds "{0}" are per level or per mission: the number is written into
// the name in plain decimal ("LevelTime_{0}" for level 12 is "LevelTime_12").
#pragma once

#include <functional>
#include <string>

struct PrefKey {
    const char* name;
    int defaultValue;

    /// The key's name with `n` in place of "{0}".
    std::string NameFor(int n) const;

    /// The stored value, or the default when the key is absent. Reading never writes.
    int Get() const;
    int Get(int n) const;
    void Set(int value) const;
    void Set(int n, int value) const;

    /// For a per-number key: every stored value with its number, in no particular order. The walk
    /// is bounded by what the store holds, never by a number read from it.
    void ForEachStored(const std::function<void(int n, int value)>& fn) const;

    /// Switches are 1 for on and 0 for off; any other stored value reads as off.
    bool GetSwitch() const { return Get() == 1; }
    void SetSwitch(bool on) const { Set(on ? 1 : 0); }
};
