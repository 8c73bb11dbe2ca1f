// The local-notification plugin as the reminder component sees it: one-off and repeating
// notifications by id, after a delay in milliseconds, and cancelling by id. A notification sent
// under an id that is pending replaces it. The plugin shows a notification after its delay even
// when the game is no longer running.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// How a notification is presented; every reminder of the game uses the defaults.
struct NotificationPresentation {
    std::uint8_t red = 255, green = 68, blue = 68, alpha = 255;
    bool sound = true;
    bool vibrate = true;
    bool lights = true;
    std::string bigIcon;                   // none
    std::optional<std::string> soundName;  // none: the channel's own sound
    std::string channel = "default";
    std::vector<std::string> actions;      // none
};

class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;
    virtual void SendNotification(int id, std::int64_t delayMs, const std::string& title, const std::string& message,
                                  const NotificationPresentation& presentation) = 0;
    virtual void SendRepeatingNotification(int id, std::int64_t delayMs, std::int64_t intervalMs, const std::string& title,
                                           const std::string& message, const NotificationPresentation& presentation) = 0;
    virtual void CancelNotification(int id) = 0;
};
