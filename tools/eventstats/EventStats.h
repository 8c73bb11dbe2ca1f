// A summary of the game's analytics event log (analytics.jsonl): how often each event came, and a
// funnel per level — how many times it was entered, won and lost, and the stars of its wins.
// Lines that are not events of the log are counted and named, never fatal.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

struct LevelFunnel {
    int entered = 0;
    int won = 0;
    int failed = 0;
    int stars = 0;  // summed over the wins
};

struct EventStats {
    std::map<std::string, int> counts;        // design ids and "progression:<status>"
    std::map<int, LevelFunnel> levels;        // by level number
    int events = 0;
    std::vector<std::string> problems;        // "file:line: why", in reading order
    int unreadable = 0;

    /// Adds the events of one log text; `source` names it in problems.
    void Read(std::istream& in, const std::string& source);
    /// The plain-text report: the funnel, then the events by count (most frequent first).
    void Print(std::ostream& out) const;
};
