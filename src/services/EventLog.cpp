/*
 * Appends events to a file that is opened on the first write and kept open. Append stamps and
 * serialises an event, Write opens or rotates the file as needed, and _size follows the file's
 * length so that a write need not ask the disk for it. Close resets _file, which makes the next
 * Write open the path again, both after a rotation and after a failure.
 */
#include "services/EventLog.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace fs = std::filesystem;

EventLog::EventLog(std::string path, std::uintmax_t limitBytes, WallClock clock)
    : _path(std::move(path)), _limit(limitBytes), _clock(clock ? std::move(clock) : WallClock(&std::chrono::system_clock::now)) {}

EventLog::~EventLog() { Close(); }

std::string EventLog::FormatTime(std::chrono::system_clock::time_point time) {
    auto ms = std::chrono::time_point_cast<std::chrono::milliseconds>(time);
    auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(ms);
    auto fraction = (ms - seconds).count();
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03d}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(seconds)),
                       static_cast<int>(fraction));
}

bool EventLog::Append(nlohmann::json event) {
    event["time"] = FormatTime(_clock());
    if (Write(event.dump() + "\n")) return true;
    ++_dropped;
    return false;
}

bool EventLog::Write(const std::string& line) {
    if (!_file && !Open()) return false;
    // An empty file takes a line of any length, since rotating would not help. With the default
    // limit of 1048576, a 100-byte line at size 1048500 rotates first, as 1048600 is over.
    if (_size > 0 && _size + line.size() > _limit && !_rotationFailed) {
        Rotate();
        if (!_file && !Open()) return false;
    }
    errno = 0;
    // fwrite may just fill the buffer, so a full disk can show up first in fflush; both must
    // succeed.
    if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() || std::fflush(_file) != 0) {
        Fail(std::strerror(errno ? errno : EIO));
        Close();  // opened again for the next event: the disk may have room by then
        return false;
    }
    _size += line.size();
    _failing = false;
    return true;
}

bool EventLog::Open() {
    errno = 0;
    _file = std::fopen(_path.c_str(), "ab");
    if (!_file) {
        Fail(std::strerror(errno ? errno : EIO));
        return false;
    }
    std::error_code ec;
    auto size = fs::is_regular_file(_path, ec) ? fs::file_size(_path, ec) : 0;
    _size = ec ? 0 : size;
    return true;
}

void EventLog::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
    _size = 0;
}

void EventLog::Rotate() {
    Close();
    std::error_code ec;
    // Oldest first, so that no file is overwritten before it has moved: .1 goes to .2, and then
    // the current file to .1.
    for (int n = KEPT_OLD_FILES; n > 1; --n) {
        std::string older = fmt::format("{}.{}", _path, n - 1);
        if (fs::exists(older, ec)) fs::rename(older, fmt::format("{}.{}", _path, n), ec);
    }
    fs::rename(_path, _path + ".1", ec);
    if (!ec) return;
    // From here on Write skips rotation and goes on appending to the same path.
    _rotationFailed = true;
    Log::Warning(fmt::format("{}: could not be rotated ({}); the file grows past its limit", _path, ec.message()));
}

void EventLog::Fail(const std::string& why) {
    if (_failing) return;
    _failing = true;
    Log::Warning(fmt::format("{}: events cannot be written ({}); they are dropped until it can be", _path, why));
}
