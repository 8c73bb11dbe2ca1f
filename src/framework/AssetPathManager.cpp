/*
 * Builds file paths by joining a configured folder and a relative path, with an address prefix or
 * a doubled separator where the platform calls for it. The methods assemble the result in one
 * shared buffer and return a copy, so an earlier result survives the next call.
 */
#include "framework/AssetPathManager.h"

#include <cstdlib>

#include "engine/Application.h"

namespace VantorFramework {

namespace {
// The platforms whose loader wants a full "file:///" address.
bool WantsFileUrl(RuntimePlatform p) { return p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::OSXEditor; }
}  // namespace

// The environment is read once, here; SetPersistentDataPath replaces the result.
AssetPathManager::AssetPathManager() : _persistentDataPath(DefaultDataFolder()) {}

std::string AssetPathManager::DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/pagoda";
    const char* home = std::getenv("HOME");
    // Without a usable HOME the folder lies under the current directory.
    return std::string(home && *home ? home : ".") + "/.local/share/pagoda";
}

std::string AssetPathManager::GetStreamAssetDataPath(const std::string& filePath, bool forLoader) {
    _sBuilder.clear();
    if (forLoader && WantsFileUrl(Application::Platform())) _sBuilder += "file:///";
    _sBuilder += _streamingAssetsPath;
    _sBuilder += '/';
    _sBuilder += filePath;
    return _sBuilder;
}

std::string AssetPathManager::GetPersistentDataPath(const std::string& filePath, bool forLoader, bool useFile) {
    _sBuilder.clear();
    RuntimePlatform platform = Application::Platform();
    if (forLoader) {
        // On Android "/data/x" and "a.txt" give "file:/data/x/a.txt".
        if (platform == RuntimePlatform::Android) _sBuilder += "file:";
        else if (WantsFileUrl(platform)) _sBuilder += "file:///";
        else _sBuilder += "file:/";
        _sBuilder += _persistentDataPath;
        _sBuilder += '/';
    } else {
        _sBuilder += _persistentDataPath;
        // useFile counts only in the plain form: "/d" and "a.txt" give "/d//a.txt", but "/d/a.txt"
        // on iOS and the macOS editor.
        _sBuilder += useFile && !WantsFileUrl(platform) ? "//" : "/";
    }
    _sBuilder += filePath;
    return _sBuilder;
}

std::string AssetPathManager::GetTemporaryCachePath(const std::string& filePath) {
    _sBuilder.clear();
    _sBuilder += _temporaryCachePath;
    _sBuilder += '/';
    _sBuilder += filePath;
    return _sBuilder;
}

}  // namespace VantorFramework
