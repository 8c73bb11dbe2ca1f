// A preference file's bytes through the store: opened from the data folder, read by the keys the
// game uses and by type mismatches, and written back with one change.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/PreferenceStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ClearScratch();
    fuzz::WriteFile(fuzz::ScratchDir() + "/prefs.json", std::string(reinterpret_cast<const char*>(data), size));
    PreferenceStore store(fuzz::ScratchDir());
    // Each key read as every type: a getter must fall back, never misread another type's value.
    for (const char* key : {"Setting_BGM", "Setting_SE", "Notify", "Mission_Status0", "yy", "", "a"}) {
        (void)store.HasKey(key);
        (void)store.GetInt(key, 7);
        (void)store.GetFloat(key, 0.5f);
        (void)store.GetString(key, "x");
    }
    store.SetInt("Level", 42);
    store.Commit();
    // What was written must read back as a store again.
    PreferenceStore reopened(fuzz::ScratchDir());
    if (store.LastWriteSucceeded() && reopened.GetInt("Level") != 42) __builtin_trap();
    return 0;
}
