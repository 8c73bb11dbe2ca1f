// Reminders where the desktop has no notification service: each request is written to the log,
// so a player (or a maintainer) sees what would have been shown and when.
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
