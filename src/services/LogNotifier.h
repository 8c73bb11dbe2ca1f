// Reminders where the desktop has no notification service: each request is written to the
// game's switchable log (on with the debug switch, like the other services' messages), so a
// maintainer sees what would have been shown and when, while a player's terminal stays quiet.
#pragma once

#include "services/INotificationPlatform.h"

class LogNotifier : public INotificationPlatform {
public:
    void SendNotification(int id, std::int64_t delayMs, const std::string& title, const std::string& message,
                          const NotificationPresentation& presentation) override;
    void SendRepeatingNotification(int id, std::int64_t delayMs, std::int64_t intervalMs, const std::string& title,
                                   const std::string& message, const NotificationPresentation& presentation) override;
    void CancelNotification(int id) override;
};
