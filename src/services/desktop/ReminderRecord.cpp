/*
 * Keeps each record as one line, "pid token", in a file named by the reminder's id. Write replaces
 * that file in one step, so Read meets the old record or the new one, not a half-written one.
 */
#include "services/desktop/ReminderRecord.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

std::string ReminderRecord::PathFor(const std::string& stateDir, int id) {
    return stateDir + "/reminder-" + std::to_string(id) + ".pid";
}

std::optional<ReminderRecord> ReminderRecord::Read(const std::string& stateDir, int id) {
    std::ifstream in(PathFor(stateDir, id));
    ReminderRecord record;
    long long pid = 0;
    // kill treats 0 and negative pids as process groups, so such a record counts as none.
    if (!(in >> pid >> record.token) || pid <= 0 || record.token.empty()) return std::nullopt;
    record.pid = static_cast<pid_t>(pid);
    return record;
}

bool ReminderRecord::Write(const std::string& stateDir, int id) const {
    std::string path = PathFor(stateDir, id);
    std::string temp = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::trunc);
        out << pid << ' ' << token << '\n';
        // Flushing here brings a write error out before the rename can replace a good record.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void ReminderRecord::Remove(const std::string& stateDir, int id) { std::remove(PathFor(stateDir, id).c_str()); }

bool ReminderRecord::IsRunning() const {
    // Signal 0 only tests that the pid exists; EPERM means it does, under another user.
    if (pid <= 0 || (kill(pid, 0) != 0 && errno != EPERM)) return false;
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::stringstream cmdline;
    cmdline << in.rdbuf();
    // Arguments are separated by NUL bytes: look for "--token" followed by exactly this token.
    std::string wanted = std::string("--token") + '\0' + token + '\0';
    // The closing NUL keeps token "ab" from matching "abc".
    return cmdline.str().find(wanted) != std::string::npos;
}
