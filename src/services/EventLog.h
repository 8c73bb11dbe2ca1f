// An append-only event log of JSON Lines: one JSON object a line, each stamped with the wall-clock
// time ("time", UTC, ISO 8601 with milliseconds). Every line is flushed as it is written, so a
// crash loses nothing written before it. When a line would take the file past its size limit the
// file is rotated first: name.1 becomes name.2, the file becomes name.1, and a new one is begun.
// A write that fails (folder missing or not writable, disk full) drops the event and logs one
// warning; later events try again, quietly, and a success ends the failure.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class EventLog {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::uintmax_t DEFAULT_LIMIT = 1024 * 1024;
    static constexpr int KEPT_OLD_FILES = 2;

    explicit EventLog(std::string path, std::uintmax_t limitBytes = DEFAULT_LIMIT, WallClock clock = {});
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Adds "time" to `event` (an object) and appends it; returns whether the line was written.
    bool Append(nlohmann::json event);

    const std::string& Path() const { return _path; }
    /// The last append failed (one warning has been logged for the failure).
    bool Failing() const { return _failing; }
    /// Events dropped since the log was opened.
    std::uint64_t Dropped() const { return _dropped; }

    /// "2026-12-25T14:03:07.042Z".
    static std::string FormatTime(std::chrono::system_clock::time_point time);

private:
    bool Write(const std::string& line);
    bool Open();
    void Close();
    void Rotate();
    void Fail(const std::string& why);

    std::string _path;
    std::uintmax_t _limit;
    WallClock _clock;
    std::FILE* _file = nullptr;
    std::uintmax_t _size = 0;
    bool _failing = false;
    bool _rotationFailed = false;  // tried once; not again on every event
    std::uint64_t _dropped = 0;
};
