/*
 * Ties a key's name and number to one integer in the current PreferenceStore. The numbered Get and
 * Set spell the name through NameFor, while ForEachStored goes the other way and recovers the
 * number from each stored name.
 */
#include "data/PrefKey.h"

#include <charconv>
#include <string_view>

#include "engine/PreferenceStore.h"

std::string PrefKey::NameFor(int n) const {
    std::string key = name;
    constexpr std::string_view hole = "{0}";
    // A name without the hole comes back unchanged, so every number would share one key.
    if (auto at = key.find(hole); at != std::string::npos) key.replace(at, hole.size(), std::to_string(n));
    return key;
}

// The store is looked up at every access: opening another data folder replaces it.
int PrefKey::Get() const { return PreferenceStore::Current().GetInt(name, defaultValue); }
int PrefKey::Get(int n) const { return PreferenceStore::Current().GetInt(NameFor(n), defaultValue); }
void PrefKey::Set(int value) const { PreferenceStore::Current().SetInt(name, value); }
void PrefKey::Set(int n, int value) const { PreferenceStore::Current().SetInt(NameFor(n), value); }

void PrefKey::ForEachStored(const std::function<void(int n, int value)>& fn) const {
    const std::string_view full = name;
    const auto hole = full.find("{0}");
    if (hole == std::string_view::npos) return;
    const std::string prefix(full.substr(0, hole));
    const std::string_view suffix = full.substr(hole + 3);
    PreferenceStore::Current().ForEachInt(prefix, [&](const std::string& key, int value) {
        std::string_view rest = std::string_view(key).substr(prefix.size());
        // At least one character must be left for the number: "Mission_Current_3" leaves "3" after
        // the prefix, while "Mission_Current_" alone is skipped.
        if (rest.size() <= suffix.size() || rest.substr(rest.size() - suffix.size()) != suffix) return;
        std::string_view digits = rest.substr(0, rest.size() - suffix.size());
        int n = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The whole rest must be a number that fits an int; "12x" stops early and is skipped.
        if (ec != std::errc{} || end != digits.data() + digits.size()) return;
        // Only the name NameFor(n) spells: "LevelStarNum_012" or "LevelStarNum_+1" is another key.
        if (NameFor(n) == key) fn(n, value);
    });
}
