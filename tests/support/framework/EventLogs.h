// The game's local event logs read back by a test: one row a line, in the order they were written.
#pragma once

#include <string>
#include <vector>

namespace EventLogs {

/// The social log's app events in the data folder: "<name>", or "<name> <parameter>".
std::vector<std::string> AppEvents(const std::string& dataDir);

}  // namespace EventLogs
