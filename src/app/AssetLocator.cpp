#include "app/AssetLocator.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The files a complete copy of the game's assets holds; the face pictures stand for the art the
// build generates, so a folder with only the source tree's data does not count.
constexpr const char* REQUIRED_FILES[] = {
    "StreamingAssets/levels.dat",
    "config/game.json",
    "Resources/Prefabs/Board/ObjectPool.json",
    "Resources/Faces/0.png",
};

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<std::string> SplitPathList(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream stream(list);
    for (std::string part; std::getline(stream, part, ':');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

std::vector<AssetLocator::Candidate> AssetLocator::Candidates(const AssetSearch& search) {
    std::vector<Candidate> candidates;
    if (!search.option.empty()) candidates.push_back({search.option, "--assets-dir"});
    if (!search.environment.empty()) candidates.push_back({search.environment, "PAGODA_ASSETS"});
    if (!search.executableDir.empty()) {
        fs::path exe(search.executableDir);
        // A build tree or an installed prefix keeps them in ../share/pagoda; an unpacked archive
        // may keep them in a folder beside the executable.
        candidates.push_back({(exe.parent_path() / "share" / "pagoda").string(), "next to the executable"});
        candidates.push_back({(exe / "assets").string(), "next to the executable"});
    }
    if (!search.installDataDir.empty()) candidates.push_back({search.installDataDir, "the install prefix"});
    for (const std::string& dir : search.xdgDataDirs)
        candidates.push_back({(fs::path(dir) / "pagoda").string(), "XDG_DATA_DIRS"});
    return candidates;
}

bool AssetLocator::HoldsGameFiles(const std::string& folder) {
    for (const char* file : REQUIRED_FILES)
        if (!IsRegularFile(fs::path(folder) / file)) return false;
    return true;
}

std::string AssetLocator::Find(const AssetSearch& search) {
    std::vector<Candidate> candidates = Candidates(search);
    for (const Candidate& candidate : candidates) {
        if (HoldsGameFiles(candidate.folder)) return fs::path(candidate.folder).lexically_normal().string();
        // A folder the player named does not fall through to another copy of the game.
        if (candidate.source == "--assets-dir" || candidate.source == "PAGODA_ASSETS")
            throw std::runtime_error(candidate.source + " names " + candidate.folder +
                                     ", which does not hold the game's files (it needs StreamingAssets/levels.dat, "
                                     "config/game.json and Resources/ with the generated art)");
    }
    std::string message = "cannot find the game's files; looked in:";
    for (const Candidate& candidate : candidates) message += "\n  " + candidate.folder + " (" + candidate.source + ")";
    message += "\nname the folder with --assets-dir DIR or PAGODA_ASSETS";
    throw std::runtime_error(message);
}

AssetSearch AssetLocator::ForThisProcess(const std::string& option, const char* argv0) {
    AssetSearch search;
    search.option = option;
    if (const char* env = std::getenv("PAGODA_ASSETS")) search.environment = env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 && *argv0) exe = fs::absolute(argv0, ec);
    if (!exe.empty()) search.executableDir = exe.parent_path().string();
#ifdef PAGODA_INSTALL_DATADIR
    search.installDataDir = PAGODA_INSTALL_DATADIR;
#endif
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    search.xdgDataDirs = SplitPathList(xdg && *xdg ? xdg : "/usr/local/share:/usr/share");
    return search;
}
