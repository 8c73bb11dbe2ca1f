/*
 * Reads a log with one JSON event per line, sorts each into a count by name and, for progress
 * through a level, into that level's funnel, and prints the sums as text tables. Read adds to the
 * members and resets none, so several logs can be read one after another before a single Print. A
 * line that fits no known kind is noted with its place and reading goes on.
 */
#include "EventStats.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <ostream>

#include <fmt/format.h>
#include <fmt/ostream.h>
#include <nlohmann/json.hpp>

namespace {
// Limits only what Print shows; the problems vector keeps them all.
constexpr std::size_t kProblemsShown = 10;

/// "LEVEL0012" → 12.
bool LevelNumber(const std::string& text, int& level) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (text.rfind("LEVEL", 0) != 0) return false;
    const char* first = text.data() + 5;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, level);
    // The digits have to reach the end of the text: "LEVEL12a" is refused, though level may
    // already hold 12 by then, so callers use it only after a true result.
    return ec == std::errc() && end == last && first != last;
}
}  // namespace

void EventStats::Read(std::istream& in, const std::string& source) {
    int lineNumber = 0;
    auto problem = [&](const std::string& why) {
        ++unreadable;
        problems.push_back(fmt::format("{}:{}: {}", source, lineNumber, why));
    };
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // Blank lines are no problem, but they were counted above, so reported line numbers match
        // the file.
        if (line.empty()) continue;
        // The false turns parse exceptions off; broken text gives a discarded value, tested next.
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object()) {
            problem("not a JSON object");
            continue;
        }
        std::string kind = event.value("kind", "");
        if (kind == "design" && event.contains("id") && event["id"].is_string()) {
            ++counts[event["id"].get<std::string>()];
        } else if (kind == "progression" && event.contains("status") && event["status"].is_string()) {
            std::string status = event["status"].get<std::string>();
            ++counts["progression:" + status];
            const nlohmann::json& steps = event.value("progression", nlohmann::json::array());
            int level = 0;
            // The level's name is the second step. Without a readable one the event still counts
            // by status but enters no funnel.
            if (steps.is_array() && steps.size() > 1 && steps[1].is_string() && LevelNumber(steps[1].get<std::string>(), level)) {
                LevelFunnel& funnel = levels[level];
                if (status == "start") ++funnel.entered;
                else if (status == "fail") ++funnel.failed;
                else if (status == "complete") {
                    ++funnel.won;
                    if (event.contains("score") && event["score"].is_number_integer()) funnel.stars += event["score"].get<int>();
                }
            }
        } else if (kind == "social_id") {
            ++counts["social id"];
        } else {
            problem("not an event of the analytics log");
            continue;
        }
        ++events;
    }
}

void EventStats::Print(std::ostream& out) const {
    fmt::print(out, "{} events\n", events);
    if (!levels.empty()) {
        fmt::print(out, "\n{:>6} {:>8} {:>6} {:>6} {:>9} {:>10}\n", "level", "entered", "won", "lost", "win rate", "stars/win");
        for (const auto& [level, f] : levels) {
            // The rate is taken over finished games, not entries: 10 entered, 6 won and 2 lost
            // give 6 / 8, or 75 %.
            int finished = f.won + f.failed;
            std::string rate = finished ? fmt::format("{:.0f} %", 100.0 * f.won / finished) : "-";
            std::string stars = f.won ? fmt::format("{:.1f}", static_cast<double>(f.stars) / f.won) : "-";
            fmt::print(out, "{:>6} {:>8} {:>6} {:>6} {:>9} {:>10}\n", level, f.entered, f.won, f.failed, rate, stars);
        }
    }
    std::vector<std::pair<std::string, int>> byCount(counts.begin(), counts.end());
    // The map delivers names in alphabetical order, and the stable sort keeps that order among
    // equal counts.
    std::stable_sort(byCount.begin(), byCount.end(), [](auto& a, auto& b) { return a.second > b.second; });
    if (!byCount.empty()) fmt::print(out, "\n{:>7}  event\n", "count");
    for (const auto& [name, count] : byCount) fmt::print(out, "{:>7}  {}\n", count, name);
    if (unreadable) {
        fmt::print(out, "\n{} lines skipped:\n", unreadable);
        for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) fmt::print(out, "  {}\n", problems[i]);
        if (problems.size() > kProblemsShown) fmt::print(out, "  … and {} more\n", problems.size() - kProblemsShown);
    }
}
