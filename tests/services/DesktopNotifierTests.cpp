// Reminders on the desktop: each is a detached waiting process with a record in the state folder;
// cancelling stops it and removes the record, a second reminder under an id replaces the first,
// and — under a private session bus with a stand-in notification service — a reminder scheduled
// before the game is gone appears at its time.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "framework/LDebug.h"
#include "services/ServicesTest.h"
#include "services/INotificationPlatform.h"
#include "services/desktop/DesktopNotifier.h"
#include "services/desktop/ReminderRecord.h"

// POSIX leaves the declaration to the program. It is handed to posix_spawn below so that the
// session starts with the test's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

#ifdef PAGODA_NOTIFY_HELPER
// The build supplies the helper's path. Without it the tests of this fixture are skipped in
// SetUp().
constexpr const char* kHelper = PAGODA_NOTIFY_HELPER;
#else
constexpr const char* kHelper = "";
#endif

class DesktopNotifierTest : public ServicesTest {
protected:
    void SetUp() override {
        if (std::string(kHelper).empty()) GTEST_SKIP() << "built without libnotify: no reminder helper";
    }
    std::string StateDir() { return TempDir() + "/reminders"; }
    /// Waits up to `seconds` for `condition`.
    template <class Condition>
    static bool Within(double seconds, Condition condition) {
        // A steady clock, so that setting the system time cannot cut the wait short or stretch it.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            // The condition is tried before the time is looked at, so it is checked at least once,
            // then about every 20 ms.
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // A file that is not there reads as an empty string, so this can be polled before anything has
    // been written.
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DesktopNotifierTest, AReminderWaitsInItsOwnProcessUntilCancelled) {
    DesktopNotifier notifier(kHelper, StateDir());
    // Due in 60 s and then every 24 hours. The first showing is far beyond the length of the test,
    // so the process is sure to be still waiting when it is cancelled.
    notifier.SendRepeatingNotification(2, 60'000, 86'400'000, "Your tiles miss you", "Come back", {});
    ASSERT_TRUE(notifier.IsPending(2));
    std::optional<ReminderRecord> record = ReminderRecord::Read(StateDir(), 2);
    ASSERT_TRUE(record);
    // The session id equals the process id only for the leader of a session. A process in a
    // session of its own does not go down with the game's terminal.
    EXPECT_EQ(getsid(record->pid), record->pid) << "detached: a session of its own";

    notifier.CancelNotification(2);
    EXPECT_FALSE(fs::exists(ReminderRecord::PathFor(StateDir(), 2)));
    // The record file goes at once, but the process may take a moment to end. The copy read
    // earlier still knows which process to ask about.
    EXPECT_TRUE(Within(3, [&] { return !record->IsRunning(); }));
    notifier.CancelNotification(2);  // nothing pending: nothing happens
}

TEST_F(DesktopNotifierTest, ASecondReminderUnderAnIdReplacesTheFirst) {
    DesktopNotifier notifier(kHelper, StateDir());
    notifier.SendNotification(1, 60'000, "first", "one", {});
    std::optional<ReminderRecord> first = ReminderRecord::Read(StateDir(), 1);
    ASSERT_TRUE(first);
    notifier.SendNotification(1, 60'000, "second", "two", {});
    std::optional<ReminderRecord> second = ReminderRecord::Read(StateDir(), 1);
    ASSERT_TRUE(second);
    // The token tells two reminders under the same id apart, as both use the same record file.
    EXPECT_NE(second->token, first->token);
    EXPECT_TRUE(Within(3, [&] { return !first->IsRunning(); }));
    EXPECT_TRUE(second->IsRunning());
    // The second reminder would wait a full minute, so it is cancelled here to leave no process
    // behind the test.
    notifier.CancelNotification(1);
    EXPECT_TRUE(Within(3, [&] { return !second->IsRunning(); }));
}

TEST_F(DesktopNotifierTest, ArgumentsAreNeverReadByAShell) {
    DesktopNotifier notifier(kHelper, StateDir());
    const std::string marker = TempDir() + "/ran";
    // Three ways for a shell to run a command: $( ), backquotes and a semicolon. If any shell read
    // these texts, touch would create the marker file.
    notifier.SendNotification(1, 60'000, "$(touch " + marker + ")", "`touch " + marker + "`; touch " + marker, {});
    ASSERT_TRUE(notifier.IsPending(1));
    notifier.CancelNotification(1);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(DesktopNotifierTest, WithoutTheHelperRemindersGoToTheLog) {
    // Told as the other services' messages are: in the debug switch's log, and nowhere without it.
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "debug on" : "debug off");
        VantorFramework::LDebug::SetEnable(debug);
        // A fresh capture for each round, so the second does not find the first one's messages.
        // The missing helper is reported in both; the lines about the single reminder depend on
        // the switch.
        LogCapture told;
        DesktopNotifier notifier(TempDir() + "/no-such-helper", StateDir());
        notifier.SendNotification(1, 5000, "t", "m", {});
        notifier.CancelNotification(1);
        EXPECT_FALSE(notifier.IsPending(1));
        EXPECT_TRUE(told.Contains("no reminder helper"));
        EXPECT_EQ(told.Contains("reminder 1 in 5000 ms"), debug);
        EXPECT_EQ(told.Contains("reminder 1 cancelled"), debug);
    }
}

#ifdef PAGODA_NOTIFICATION_STAND_IN
TEST_F(DesktopNotifierTest, UnderAPrivateSessionBusAReminderAppearsAfterTheGameHasGone) {
    if (!fs::exists("/usr/bin/dbus-run-session")) GTEST_SKIP() << "no dbus-run-session";
    const std::string shown = TempDir() + "/shown.txt";
    std::string runner = "/usr/bin/dbus-run-session", dashes = "--", server = PAGODA_NOTIFICATION_STAND_IN, out = shown,
                lifetime = "20";
    // posix_spawn wants writable char pointers, so each argument lives in a named string that
    // outlasts the call.
    char* argv[] = {runner.data(), dashes.data(), server.data(), out.data(), lifetime.data(), nullptr};
    pid_t session = 0;
    ASSERT_EQ(posix_spawn(&session, runner.c_str(), nullptr, nullptr, argv, environ), 0);
    ASSERT_TRUE(Within(10, [&] { return fs::exists(shown + ".bus"); })) << "the stand-in never took its name";
    std::istringstream bus(Slurp(shown + ".bus"));
    std::string address;
    pid_t standIn = 0;
    bus >> address >> standIn;
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before setenv, which may invalidate the text getenv returned. Later `before` only
    // tells a variable that was unset from one that was empty.
    std::string saved = before ? before : "";
    // Changed before the reminders are scheduled, so that the processes started for them look for
    // the private bus and not the desktop's own.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    {
        DesktopNotifier game(kHelper, StateDir());
        game.SendNotification(1, 300, "Your tiles miss you", "Come back for a quick game!", {});
        game.SendNotification(2, 600, "never shown", "cancelled", {});
        game.CancelNotification(2);
    }  // the game is gone; its reminder is not
    bool appeared = Within(8, [&] { return Slurp(shown).find("Your tiles miss you\tCome back") != std::string::npos; });
    // By now at least 700 ms have passed since the scheduling, so the cancelled reminder, due at
    // 600 ms, would have shown up if it were still waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    std::string seen = Slurp(shown);

    if (before) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Stopping the stand-in ends the session: its bus goes with it.
    if (standIn > 0) kill(standIn, SIGTERM);
    // Collects the ended child, so it does not stay behind as a zombie.
    waitpid(session, nullptr, 0);

    EXPECT_TRUE(appeared) << "shown: " << seen << "\nhelper log: " << Slurp(StateDir() + "/reminders.log");
    EXPECT_EQ(seen.find("never shown"), std::string::npos);
    EXPECT_FALSE(fs::exists(ReminderRecord::PathFor(StateDir(), 1))) << "a one-off reminder leaves no record once shown";
}
#endif

}  // namespace
