// Reminds the player to come back. When the application is put away (paused) it schedules two
// local notifications through the notification platform: a one-off reminder a while later (id 1)
// and a daily one at a fixed hour (id 2, repeating every day). When the application comes back,
// and when the component is created, both are cancelled. Nothing is scheduled while the player
// has switched reminders off. Times are the clock's local time.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/Clock.h"
#include "framework/SingletonMono.h"

class INotificationPlatform;
struct NotificationPresentation;

class NotificationManager : public VantorFramework::Base::SingletonMono<NotificationManager> {
public:
    static constexpr int ONE_OFF_ID = 1;
    static constexpr int DAILY_ID = 2;
    static constexpr std::int64_t DAY_MS = 86'400'000;

    /// The presentation of every reminder.
    static const NotificationPresentation& Presentation();

    /// Today's date at `hour`:00:00 local time, then as below.
    static void NotificationMessage(const std::string& message, int hour, bool isRepeatDay);
    /// One-off (`isRepeatDay` false): reminder 1 at `newDate`, unless that is not later than now.
    /// Daily: reminder 2 at the next newDate-hour:00:00 (today or tomorrow), then every day.
    static void NotificationMessage(const std::string& message, const LocalDateTime& newDate, bool isRepeatDay);
    /// The same with a time to the millisecond (the one-off reminder of a pause).
    static void NotificationMessage(const std::string& message, std::chrono::local_time<std::chrono::milliseconds> newDate,
                                    bool isRepeatDay);
    /// Cancels reminder 1, then reminder 2.
    static void CleanNotification();

    /// Milliseconds from `now` to the next `hour`:00:00 (24 h when it is that time exactly).
    static std::int64_t DailyDelayMs(const LocalDateTime& now, int hour);

    void Awake() override;
    void OnApplicationPause(bool paused) override;
};
