/*
 * Turns each reminder request into one run of the helper program and keeps track of it only
 * through the record file in the state folder. Scheduling first cancels the reminder under the
 * same id, then starts the helper and waits for its exit code. Cancelling and the pending check
 * read the record back, so they also reach reminders started by an earlier run of the game. When
 * the constructor finds no helper, _fallback takes the requests instead.
 */
#include "services/desktop/DesktopNotifier.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "services/LogNotifier.h"
#include "services/desktop/ReminderRecord.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
std::string NewToken() {
    std::random_device entropy;
    // Two 32-bit draws, each padded to eight hex digits, give 16 characters without a space: 0x1f
    // and 0xabc make "0000001f00000abc". ReminderRecord::Read ends a token at whitespace.
    return fmt::format("{:08x}{:08x}", entropy(), entropy());
}
}  // namespace

DesktopNotifier::DesktopNotifier(std::string helper, std::string stateDir)
    : _helper(std::move(helper)), _stateDir(std::move(stateDir)) {
    std::error_code ec;
    // With ec, exists reports an error as false instead of throwing, so a path that cannot be
    // checked also leads to _fallback.
    if (!_helper.empty() && !fs::exists(_helper, ec)) _helper.clear();
    if (_helper.empty()) {
        Log::Warning("no reminder helper (" + std::string(HELPER_NAME) + "): reminders go to the log");
        _fallback = std::make_unique<LogNotifier>();
        return;
    }
    fs::create_directories(_stateDir, ec);
}

std::string DesktopNotifier::FindHelper(const std::string& fallbackDir) {
    std::error_code ec;
    // For a program in /usr/bin the folders tried are /usr/bin, /usr/libexec/pagoda and
    // fallbackDir. If the link cannot be read, bin is empty and only fallbackDir is left.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Beside the program (a build), in the installed tree's libexec folder, then the build's own.
    fs::path bin = ec ? fs::path() : self.parent_path();
    for (const fs::path& dir : {bin, bin.empty() ? fs::path() : bin.parent_path() / "libexec" / "pagoda", fs::path(fallbackDir)}) {
        if (dir.empty()) continue;
        fs::path candidate = dir / HELPER_NAME;
        if (fs::exists(candidate, ec)) return candidate.string();
    }
    return {};
}

void DesktopNotifier::SendNotification(int id, std::int64_t delayMs, const std::string& title, const std::string& message,
                                       const NotificationPresentation& presentation) {
    if (_fallback) return _fallback->SendNotification(id, delayMs, title, message, presentation);
    Schedule(id, delayMs, 0, title, message, presentation);
}

void DesktopNotifier::SendRepeatingNotification(int id, std::int64_t delayMs, std::int64_t intervalMs,
                                                const std::string& title, const std::string& message,
                                                const NotificationPresentation& presentation) {
    if (_fallback) return _fallback->SendRepeatingNotification(id, delayMs, intervalMs, title, message, presentation);
    Schedule(id, delayMs, intervalMs, title, message, presentation);
}

void DesktopNotifier::Schedule(int id, std::int64_t delayMs, std::int64_t intervalMs, const std::string& title,
                               const std::string& message, const NotificationPresentation& presentation) {
    CancelNotification(id);  // a reminder sent again under its id replaces the pending one
    // Every value is one argument of the helper: nothing here passes through a shell.
    std::vector<std::string> args = {_helper, "--state-dir", _stateDir, "--id", std::to_string(id), "--token", NewToken(),
                                     "--delay-ms", std::to_string(delayMs), "--title", title, "--message", message};
    // The helper refuses a --repeat-ms below 1000, so a one-time reminder, with interval 0, leaves
    // the option out.
    if (intervalMs > 0) args.insert(args.end(), {"--repeat-ms", std::to_string(intervalMs)});
    if (!presentation.sound) args.emplace_back("--silent");
    // argv points into the strings of args, so args must not change until posix_spawn has
    // returned.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t launcher = 0;
    int rc = posix_spawn(&launcher, _helper.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning(fmt::format("reminder {} not scheduled: {} did not start ({})", id, _helper, std::strerror(rc)));
        return;
    }
    // The launcher returns as soon as the waiting process has written its record.
    int status = 0;
    while (waitpid(launcher, &status, 0) < 0 && errno == EINTR) {
    }
    // A launcher ended by a signal has no exit code, so WIFEXITED is tested first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Log::Warning(fmt::format("reminder {} not scheduled: {} failed (see its log in {})", id, _helper, _stateDir));
}

void DesktopNotifier::CancelNotification(int id) {
    if (_fallback) return _fallback->CancelNotification(id);
    std::optional<ReminderRecord> record = ReminderRecord::Read(_stateDir, id);
    if (!record) return;
    // The record goes first: a helper that wakes in between finds it gone and shows nothing.
    ReminderRecord::Remove(_stateDir, id);
    // The copy read above still holds pid and token although the file is gone; IsRunning keeps the
    // signal from a process that has since been given the same pid.
    if (record->IsRunning()) kill(record->pid, SIGTERM);
}

bool DesktopNotifier::IsPending(int id) const {
    if (_fallback) return false;
    std::optional<ReminderRecord> record = ReminderRecord::Read(_stateDir, id);
    // A one-time reminder removes its record after its showing; a repeating one keeps it between
    // showings and stays pending.
    return record && record->IsRunning();
}
