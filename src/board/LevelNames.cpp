/*
 * Answers name lookups from a map and fills that map in the background. Find returns a stored name
 * or starts Read as a routine; Read stores its result before raising NameRead, so a subscriber
 * that calls Find again gets an answer.
 */
#include "board/LevelNames.h"

#include <fmt/format.h>

#include "board/LevelData.h"
#include "engine/Log.h"
#include "framework/AssetPathManager.h"
#include "framework/DocumentAccessor.h"
#include "framework/VantorTool.h"

std::optional<std::string> LevelNames::Find(int level) {
    if (auto it = _names.find(level); it != _names.end()) return it->second;
    // The insert succeeds once per level, so asking again while the file is still loading starts
    // no second read. Levels below 1 start none.
    if (level >= 1 && _asked.insert(level).second)
        VantorFramework::VantorTool::VantorTool::Host().StartRoutine(Read(level), _lifetime);
    return std::nullopt;
}

Routine LevelNames::Read(int level) {
    const std::string file = fmt::format("level_{0}.dat", level);
    const std::string path = VantorFramework::AssetPathManager::Instance().GetStreamAssetDataPath(file, true);
    std::string name;
    // The awaited routine is a named local: this compiler mishandles temporaries inside co_await.
    Routine load = VantorFramework::DocumentAccessor::Instance().LoadStreamingAsset(path, [&name, &file](const std::string& text) {
        try {
            name = ParseLevelData(text, file).LevelName;
        } catch (const std::exception& e) {
            Log::Warning(std::string("no name for the level select: ") + e.what());
        }
    });
    try {
        co_await std::move(load);
    } catch (const std::exception& e) {
        Log::Warning(std::string("no name for the level select: ") + e.what());
    }
    // Stored even when empty after a failure: _asked blocks another read, so without an entry Find
    // would return none for good.
    _names[level] = name;
    if (NameRead.HasSubscribers()) NameRead.Raise(level);
}
