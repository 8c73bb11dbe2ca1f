// Paths into the platform's special folders: the streaming-assets folder (shipped data), the
// persistent-data folder and the temporary cache, in the plain form or in the address form the
// asynchronous file loader takes on each platform. The folders themselves are settings; the
// application sets them at start-up from its asset and data folders.
#pragma once

#include <string>

#include "framework/Singleton.h"

namespace VantorFramework {

class AssetPathManager : public Base::Singleton<AssetPathManager> {
public:
    AssetPathManager();

    /// forLoader on iOS and the macOS editor: "file:///" + folder + "/" + filePath; otherwise
    /// folder + "/" + filePath (on Android the folder is already in the loader's own form).
    std::string GetStreamAssetDataPath(const std::string& filePath, bool forLoader = false);
    /// forLoader: a prefix ("file:" on Android, "file:///" on iOS and the macOS editor, "file:/"
    /// elsewhere) + folder + "/" + filePath. Otherwise folder + separator + filePath, the
    /// separator being "//" when useFile is set outside iOS and the macOS editor, else "/".
    std::string GetPersistentDataPath(const std::string& filePath, bool forLoader = false, bool useFile = false);
    /// folder + "/" + filePath.
    std::string GetTemporaryCachePath(const std::string& filePath);

    void SetStreamingAssetsPath(std::string folder) { _streamingAssetsPath = std::move(folder); }
    void SetPersistentDataPath(std::string folder) { _persistentDataPath = std::move(folder); }
    void SetTemporaryCachePath(std::string folder) { _temporaryCachePath = std::move(folder); }
    const std::string& StreamingAssetsPath() const { return _streamingAssetsPath; }
    const std::string& PersistentDataPath() const { return _persistentDataPath; }
    const std::string& TemporaryCachePath() const { return _temporaryCachePath; }

    /// $XDG_DATA_HOME/pagoda, or ~/.local/share/pagoda when XDG_DATA_HOME is unset or empty.
    static std::string DefaultDataFolder();

private:
    // One buffer reused by every call (so the class is for one thread only).
    std::string _sBuilder;
    std::string _streamingAssetsPath = "assets/StreamingAssets";
    std::string _persistentDataPath;
    std::string _temporaryCachePath = "/tmp/pagoda";
};

}  // namespace VantorFramework
