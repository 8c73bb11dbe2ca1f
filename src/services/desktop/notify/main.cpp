// pagoda-notify: one scheduled reminder. Started by the game with the reminder's values as
// arguments, it detaches (a session of its own, no terminal, its record in the state folder),
// lets the game go on at once, sleeps until the reminder's time by the wall clock — so a machine
// that sleeps in between still gets it at its time — and shows it through the desktop's
// notification service. A daily reminder then sleeps until the next day. Before each showing it
// checks that its record is still its own: a cancelled or replaced reminder ends quietly.
#include <CLI/CLI.hpp>
#include <libnotify/notify.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>

#include "services/desktop/ReminderRecord.h"

namespace {

struct Reminder {
    std::string stateDir;
    int id = 0;
    std::string token;
    std::int64_t delayMs = 0;
    std::int64_t repeatMs = 0;
    std::string title;
    std::string message;
    std::string appName = "Pagoda";
    bool silent = false;
};

/// One line in the state folder's reminders.log: what happened to which reminder.
void Note(const Reminder& r, const std::string& what) {
    std::ofstream log(r.stateDir + "/reminders.log", std::ios::app);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
    log << stamp << " reminder " << r.id << ": " << what << "\n";
}

bool StillOurs(const Reminder& r) {
    std::optional<ReminderRecord> record = ReminderRecord::Read(r.stateDir, r.id);
    return record && record->token == r.token && record->pid == getpid();
}

void SleepUntil(std::chrono::system_clock::time_point due) {
    auto since = due.time_since_epoch();
    timespec at{};
    at.tv_sec = static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    at.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() % 1'000'000'000);
    while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

bool Show(const Reminder& r) {
    if (!notify_is_initted() && !notify_init(r.appName.c_str())) {
        Note(r, "the notification library could not start");
        return false;
    }
    NotifyNotification* note = notify_notification_new(r.title.c_str(), r.message.c_str(), nullptr);
    notify_notification_set_urgency(note, NOTIFY_URGENCY_NORMAL);
    notify_notification_set_category(note, "x-pagoda.reminder");
    if (r.silent) notify_notification_set_hint(note, "suppress-sound", g_variant_new_boolean(TRUE));
    GError* error = nullptr;
    bool shown = notify_notification_show(note, &error);
    Note(r, shown ? "shown: " + r.title : std::string("not shown: ") + (error ? error->message : "no notification service"));
    if (error) g_error_free(error);
    g_object_unref(note);
    return shown;
}

[[noreturn]] void Wait(const Reminder& r, std::chrono::system_clock::time_point due) {
    for (;;) {
        SleepUntil(due);
        if (!StillOurs(r)) _exit(0);  // cancelled or replaced while asleep
        Show(r);
        if (r.repeatMs <= 0) break;
        due += std::chrono::milliseconds(r.repeatMs);
    }
    ReminderRecord::Remove(r.stateDir, r.id);
    _exit(0);
}

/// Forks the waiting process and returns once it has written its record: 0 when it has.
int Detach(const Reminder& r) {
    auto due = std::chrono::system_clock::now() + std::chrono::milliseconds(r.delayMs);
    int ready[2];
    if (pipe(ready) != 0) return 1;
    pid_t child = fork();
    if (child < 0) return 1;
    if (child > 0) {
        close(ready[1]);
        char ok = 0;
        ssize_t got = read(ready[0], &ok, 1);
        return got == 1 && ok == 1 ? 0 : 1;
    }
    close(ready[0]);
    setsid();
    signal(SIGHUP, SIG_IGN);
    int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (null > STDERR_FILENO) close(null);
    }
    char ok = ReminderRecord{getpid(), r.token}.Write(r.stateDir, r.id) ? 1 : 0;
    if (!ok) Note(r, "its record cannot be written in " + r.stateDir);
    [[maybe_unused]] ssize_t sent = write(ready[1], &ok, 1);
    close(ready[1]);
    if (!ok) _exit(1);
    Wait(r, due);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Shows one Pagoda reminder at its time, through the desktop's notification service"};
    Reminder r;
    cli.add_option("--state-dir", r.stateDir, "Folder of the reminder records")->required();
    cli.add_option("--id", r.id, "The reminder's id")->required()->check(CLI::Range(1, 1000));
    cli.add_option("--token", r.token, "What makes this reminder's record its own")->required();
    cli.add_option("--delay-ms", r.delayMs, "Milliseconds until it is shown")->required()->check(CLI::NonNegativeNumber);
    cli.add_option("--repeat-ms", r.repeatMs, "Then again every this many milliseconds")->check(CLI::PositiveNumber);
    cli.add_option("--title", r.title, "The notification's title")->required();
    cli.add_option("--message", r.message, "The notification's text")->required();
    cli.add_option("--app-name", r.appName, "The application named to the notification service");
    cli.add_flag("--silent", r.silent, "Ask for no sound");
    CLI11_PARSE(cli, argc, argv);
    if (r.repeatMs > 0 && r.repeatMs < 1000) {
        std::cerr << "pagoda-notify: --repeat-ms must be at least 1000\n";
        return 2;
    }
    return Detach(r);
}
