// Reminders on a Linux desktop through the freedesktop notification service. Each scheduled
// reminder is a small detached process (the `pagoda-notify` helper) that sleeps until its time,
// shows the notification through libnotify and, for a daily reminder, sleeps again; it runs in a
// session of its own, so it outlives the game. The helper needs nothing but the session bus at
// the moment it fires: no timer daemon, no user service manager. Cancelling stops the process
// named by the reminder's record (after checking it is ours) and removes the record, which the
// helper checks before it shows anything. Without the helper the requests are logged.
#pragma once

#include <memory>
#include <string>

#include "services/INotificationPlatform.h"

class DesktopNotifier : public INotificationPlatform {
public:
    static constexpr const char* HELPER_NAME = "pagoda-notify";

    /// `helper` is the helper program's path; records go to `stateDir` (created if missing).
    DesktopNotifier(std::string helper, std::string stateDir);

    /// The helper next to the running program, else in the installed libexec/pagoda beside its
    /// folder, else `fallbackDir`'s; none when there is none.
    static std::string FindHelper(const std::string& fallbackDir);

    void SendNotification(int id, std::int64_t delayMs, const std::string& title, const std::string& message,
                          const NotificationPresentation& presentation) override;
    void SendRepeatingNotification(int id, std::int64_t delayMs, std::int64_t intervalMs, const std::string& title,
                                   const std::string& message, const NotificationPresentation& presentation) override;
    void CancelNotification(int id) override;

    const std::string& StateDir() const { return _stateDir; }
    /// The reminder's waiting process runs.
    bool IsPending(int id) const;

private:
    void Schedule(int id, std::int64_t delayMs, std::int64_t intervalMs, const std::string& title,
                  const std::string& message, const NotificationPresentation& presentation);

    std::string _helper;
    std::string _stateDir;
    std::unique_ptr<INotificationPlatform> _fallback;  // the log, when there is no helper
};
