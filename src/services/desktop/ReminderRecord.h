// The record a scheduled reminder leaves in the state folder while it waits: "reminder-<id>.pid",
// holding the waiting process's id and the token it was started with. The game cancels a reminder
// by its record; the waiting process checks that its record is still its own before it shows
// anything, so a cancelled or replaced reminder never appears even if the process outlived it.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

struct ReminderRecord {
    pid_t pid = 0;
    std::string token;

    static std::string PathFor(const std::string& stateDir, int id);
    /// The record, or none when there is none or it cannot be read.
    static std::optional<ReminderRecord> Read(const std::string& stateDir, int id);
    /// Written to a temporary file and renamed over the old record; false when it cannot be.
    bool Write(const std::string& stateDir, int id) const;
    static void Remove(const std::string& stateDir, int id);
    /// The process `pid` is alive and was started with this token on its command line (a pid the
    /// system has given to another program since is not ours to stop).
    bool IsRunning() const;
};
