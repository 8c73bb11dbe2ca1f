/*
 * Starts a child process with its standard output on a pipe and measures it from outside. The
 * constructor notes the time just before the spawn, and WaitForLine reads the pipe and returns
 * ages counted from that moment. Memory and processor time are looked up in /proc by the child's
 * pid. Stop reaps the child and forgets the pid, so readings have to be taken before it; the
 * destructor calls it and then closes the pipe.
 */
#include "ProcessProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

double MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

ProcessProbe::ProcessProbe(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 puts on its standard
    // output does not inherit the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // These point into the strings of argv and env, so env must be complete before they are
    // filled. Both lists end in a null pointer, as posix_spawn requires.
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    _started = MonotonicSeconds();
    int rc = posix_spawn(&_pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end open, a read would not see the end of the output when
    // the child exits.
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
    }
    _out = pipeFds[0];
}

ProcessProbe::~ProcessProbe() {
    Stop();
    if (_out >= 0) close(_out);
}

double ProcessProbe::Age() const { return MonotonicSeconds() - _started; }

double ProcessProbe::WaitForLine(const std::string& prefix, double timeout) {
    double end = MonotonicSeconds() + timeout;
    char buffer[4096];
    for (;;) {
        std::size_t newline;
        // Lines already buffered are looked at before the clock, and whatever follows the match
        // stays in _pending for the next call.
        while ((newline = _pending.find('\n')) != std::string::npos) {
            std::string line = _pending.substr(0, newline);
            _pending.erase(0, newline + 1);
            _output += line + "\n";
            if (line.rfind(prefix, 0) == 0) return Age();
        }
        double left = end - MonotonicSeconds();
        if (left <= 0 || _out < 0) return -1;
        pollfd p{_out, POLLIN, 0};
        // The extra millisecond rounds up, so a last fraction does not become a busy loop of zero
        // waits. A timeout or an interrupting signal goes back to the deadline check.
        if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        ssize_t n = read(_out, buffer, sizeof buffer);
        if (n <= 0) return -1;  // it ended
        _pending.append(buffer, static_cast<std::size_t>(n));
    }
}

long long ProcessProbe::ResidentBytes() const {
    std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
    std::string key;
    long long kb = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kb;
            return kb * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

double ProcessProbe::CpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(_pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces) start after its closing parenthesis;
    // user and system time are the 14th and 15th fields of the line.
    std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long user = 0, system = 0;
    // The text now begins at field 3: from "12 (a b) S 1" it is "S 1", so counting starts at 3.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoll(field);
        if (i == 15) system = std::stoll(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void ProcessProbe::Stop(double grace) {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    double end = MonotonicSeconds() + grace;
    int status = 0;
    // Zero means the child is still running; the loop looks again every 10 ms until the grace time
    // is over.
    while (waitpid(_pid, &status, WNOHANG) == 0) {
        if (MonotonicSeconds() > end) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    _pid = -1;
}
