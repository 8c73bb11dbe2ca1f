// A program started for measuring: its standard output read line by line (to see when it has shown
// its first frame), and its resident memory and processor time read from /proc.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class ProcessProbe {
public:
    /// Starts `argv` (argv[0] a path) with `extraEnv` ("NAME=value") added to this environment.
    /// Throws std::runtime_error when it cannot start.
    ProcessProbe(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv);
    ~ProcessProbe();
    ProcessProbe(const ProcessProbe&) = delete;
    ProcessProbe& operator=(const ProcessProbe&) = delete;

    /// Seconds from the start to the first output line that begins with `prefix`; -1 when the
    /// program ends or `timeout` seconds pass first. Lines before it are kept in Output().
    double WaitForLine(const std::string& prefix, double timeout);
    const std::string& Output() const { return _output; }
    /// Seconds since the program was started.
    double Age() const;
    /// Resident memory in bytes; 0 once it has ended.
    long long ResidentBytes() const;
    /// Processor time used so far by all its threads, user and system, in seconds.
    double CpuSeconds() const;
    /// Asks it to quit (SIGTERM) and waits for it, killing it after `grace` seconds.
    void Stop(double grace = 3);

private:
    pid_t _pid = -1;
    int _out = -1;
    double _started = 0;
    std::string _output, _pending;
};

/// Seconds on a monotonic clock.
double MonotonicSeconds();
