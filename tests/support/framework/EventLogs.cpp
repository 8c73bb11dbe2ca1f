/*
 * Turns the app events of social.jsonl into text rows, skipping other kinds; a missing file gives
 * no rows.
 */
#include "EventLogs.h"

#include <fstream>

#include <nlohmann/json.hpp>

std::vector<std::string> EventLogs::AppEvents(const std::string& dataDir) {
    std::vector<std::string> rows;
    std::ifstream in(dataDir + "/social.jsonl");
    for (std::string line; std::getline(in, line);) {
        // A malformed line throws, failing the test instead of losing an event.
        nlohmann::json e = nlohmann::json::parse(line);
        if (e.value("kind", "") != "app_event") continue;
        std::string row = e["name"].get<std::string>();
        if (e.contains("parameters")) row += " " + e["parameters"]["parameter"].get<std::string>();
        rows.push_back(row);
    }
    return rows;
}
