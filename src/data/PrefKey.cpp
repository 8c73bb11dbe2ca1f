#include "data/PrefKey.h"

#include <string_view>

#include "engine/PreferenceStore.h"

std::string PrefKey::NameFor(int n) const {
    std::string key = name;
    constexpr std::string_view hole = "{0}";
    if (auto at = key.find(hole); at != std::string::npos) key.replace(at, hole.size(), std::to_string(n));
    return key;
}

// The store is looked up at every access: opening another data folder replaces it.
int PrefKey::Get() const { return PreferenceStore::Current().GetInt(name, defaultValue); }
int PrefKey::Get(int n) const { return PreferenceStore::Current().GetInt(NameFor(n), defaultValue); }
void PrefKey::Set(int value) const { PreferenceStore::Current().SetInt(name, value); }
void PrefKey::Set(int n, int value) const { PreferenceStore::Current().SetInt(NameFor(n), value); }
