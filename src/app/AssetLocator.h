// Finds the game's files at run time, so a moved build, an unpacked archive and an installed copy
// each read their own assets and never those of the source tree they were built from.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// Where to look, in order of preference. Empty fields are skipped.
struct AssetSearch {
    std::string option;                    // --assets-dir
    std::string environment;               // PAGODA_ASSETS
    std::string executableDir;             // the folder holding the running executable
    std::string installDataDir;            // the install prefix's share/pagoda
    std::vector<std::string> xdgDataDirs;  // each entry of XDG_DATA_DIRS (…/pagoda is looked at)
};

class AssetLocator {
public:
    /// The folders that would be tried, in order, each with why it is a candidate.
    struct Candidate {
        std::string folder;
        std::string source;  // "--assets-dir", "PAGODA_ASSETS", "next to the executable", …
    };
    static std::vector<Candidate> Candidates(const AssetSearch& search);

    /// The first candidate that holds the game's files. An explicit --assets-dir or PAGODA_ASSETS
    /// that does not is an error of its own (the player asked for that folder). Throws
    /// std::runtime_error listing every folder looked at when none holds them.
    static std::string Find(const AssetSearch& search);

    /// Whether `folder` holds the game's files: the levels index, the configuration and the
    /// templates, and the generated pictures.
    static bool HoldsGameFiles(const std::string& folder);

    /// The search a started game makes: `option`, the environment, the executable's folder (from
    /// /proc/self/exe, else argv[0]) and the install locations.
    static AssetSearch ForThisProcess(const std::string& option, const char* argv0);
};
