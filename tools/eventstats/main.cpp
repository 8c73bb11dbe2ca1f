// eventstats: summarises the game's analytics event logs. With no file given it reads the data
// folder's analytics.jsonl and its rotated predecessors, oldest first.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "EventStats.h"

namespace fs = std::filesystem;

namespace {
// An XDG_DATA_HOME that is set but empty counts as unset. With no HOME either, the path starts at
// the working directory.
std::string DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/pagoda";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/pagoda";
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Summarise Pagoda's analytics event log: events by count and a funnel per level"};
    std::vector<std::string> files;
    std::string dataDir = DefaultDataFolder();
    cli.add_option("files", files, "Event log files (JSON Lines); default: the data folder's analytics.jsonl*");
    cli.add_option("--data-dir", dataDir, "The game's data folder")->capture_default_str();
    CLI11_PARSE(cli, argc, argv);

    // Files named on the command line replace the data folder's logs altogether, so --data-dir
    // then has no effect. A log that has not rotated yet lacks the numbered files, and those are
    // skipped.
    if (files.empty())
        for (const char* name : {"analytics.jsonl.2", "analytics.jsonl.1", "analytics.jsonl"})
            if (fs::exists(fs::path(dataDir) / name)) files.push_back((fs::path(dataDir) / name).string());
    if (files.empty()) {
        std::cerr << "eventstats: no event log in " << dataDir << "\n";
        return 1;
    }
    EventStats stats;
    // One EventStats takes in the files in turn, so the summary covers them together. A file that
    // does not open ends the run before any summary is printed.
    for (const std::string& file : files) {
        std::ifstream in(file);
        if (!in) {
            std::cerr << "eventstats: cannot open " << file << "\n";
            return 1;
        }
        stats.Read(in, file);
    }
    stats.Print(std::cout);
    return 0;
}
