/*
 * Forks one child per job, lets each write its results to a temporary file of JSON lines, and
 * merges the files in the parent once the children have ended. The files carry the results because
 * a child's memory is separate after the fork, while its exit status tells whether it failed. A
 * map keyed by level then restores the caller's order. With one job, no child or file is involved.
 */
#include "dealcheck/ForkedLevels.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// With 7 levels and 3 jobs, worker 1 measures those at indices 1 and 4.
void Share(const std::vector<int>& levels, int worker, int jobs, const ForkedLevels::MakeWork& make, const std::string& out) {
    ForkedLevels::Work work = make();
    std::ofstream file(out);
    for (std::size_t i = static_cast<std::size_t>(worker); i < levels.size(); i += static_cast<std::size_t>(jobs))
        file << nlohmann::json{{"level", levels[i]}, {"result", work(levels[i])}}.dump() << "\n" << std::flush;
}

}  // namespace

std::vector<nlohmann::json> ForkedLevels::Run(const std::vector<int>& levels, int jobs, const MakeWork& make) {
    // The inner max keeps the upper bound at 1 for an empty list, since std::clamp needs its
    // bounds in order; 8 jobs for 3 levels become 3.
    jobs = std::clamp(jobs, 1, std::max(1, static_cast<int>(levels.size())));
    if (jobs == 1) {
        Work work = make();
        std::vector<nlohmann::json> results;
        for (int level : levels) results.push_back(work(level));
        return results;
    }
    std::vector<std::string> parts;
    std::vector<pid_t> children;
    for (int w = 0; w < jobs; ++w) {
        parts.push_back((std::filesystem::temp_directory_path() / ("pagoda-levels-" + std::to_string(::getpid()) + "-" + std::to_string(w) + ".jsonl")).string());
        const pid_t child = ::fork();
        if (child < 0) throw std::runtime_error("cannot start a worker process");
        if (child == 0) {
            int status = 0;
            try {
                Share(levels, w, jobs, make, parts.back());
            } catch (const std::exception& e) {
                std::cerr << "worker " << w << ": " << e.what() << "\n";
                status = 1;
            }
            // Ends the child without running static destructors or exit handlers, which it
            // inherited from the parent, and without returning into the parent's loop.
            std::_Exit(status);
        }
        children.push_back(child);
    }
    bool failed = false;
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        failed |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    std::map<int, nlohmann::json> byLevel;
    for (const std::string& part : parts) {
        std::ifstream in(part);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) {
                nlohmann::json entry = nlohmann::json::parse(line);
                byLevel[entry.at("level").get<int>()] = entry.at("result");
            }
        std::filesystem::remove(part);
    }
    if (failed) throw std::runtime_error("a worker failed; see above");
    std::vector<nlohmann::json> results;
    for (int level : levels) results.push_back(byLevel.at(level));
    return results;
}
