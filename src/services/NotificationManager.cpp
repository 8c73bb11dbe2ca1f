/*
 * Schedules reminders on pause and cancels them on return, using two fixed ids. The
 * NotificationMessage overloads pass a request along until it has the form it needs: daily
 * requests end in the LocalDateTime overload, which uses only the hour, and one-off requests end
 * in the millisecond overload, which works out a delay. Both ask ServicePlatforms for the platform
 * at each call.
 */
#include "services/NotificationManager.h"

#include "data/DataModel.h"
#include "data/GameConfig.h"
#include "data/LanguageModel.h"
#include "services/INotificationPlatform.h"
#include "services/ServicePlatforms.h"

namespace {
using namespace std::chrono;
using LocalMs = local_time<milliseconds>;

LocalMs ToLocal(const LocalDateTime& t) {
    // The variable day hides the chrono type of the same name inside its own initialiser, hence
    // the full std::chrono::day.
    local_days day{year{t.year} / month{static_cast<unsigned>(t.month)} / std::chrono::day{static_cast<unsigned>(t.day)}};
    return LocalMs{day} + hours{t.hour} + minutes{t.minute} + seconds{t.second};
}

std::string Title() { return LanguageModel::Instance().GetString(GameConfig::Instance().notify_title); }
}  // namespace

const NotificationPresentation& NotificationManager::Presentation() {
    static const NotificationPresentation presentation;
    return presentation;
}

void NotificationManager::Awake() { CleanNotification(); }

void NotificationManager::OnApplicationPause(bool paused) {
    if (!paused) {
        CleanNotification();
        return;
    }
    // Only scheduling depends on the player's setting; the cancelling above runs either way.
    if (!DataModel::Instance().UseNotify()) return;
    GameConfig& config = GameConfig::Instance();
    LanguageModel& text = LanguageModel::Instance();
    // The setting is in seconds: 3600 becomes 3,600,000 ms.
    auto later = milliseconds{static_cast<std::int64_t>(static_cast<double>(config.notifyAfterCloseApp) * 1000.0)};
    NotificationMessage(text.GetString(config.notify_text), ToLocal(Clock::Now()) + later, false);
    NotificationMessage(text.GetString(config.notify_text), config.notifyHours, true);
}

void NotificationManager::NotificationMessage(const std::string& message, int hour, bool isRepeatDay) {
    LocalDateTime target = Clock::Now();
    target.hour = hour;
    target.minute = 0;
    target.second = 0;
    NotificationMessage(message, target, isRepeatDay);
}

void NotificationManager::NotificationMessage(const std::string& message, const LocalDateTime& newDate, bool isRepeatDay) {
    if (isRepeatDay) {
        auto& platform = *ServicePlatforms::Instance().Notifications();
        platform.SendRepeatingNotification(DAILY_ID, DailyDelayMs(Clock::Now(), newDate.hour), DAY_MS, Title(), message,
                                           Presentation());
        return;
    }
    NotificationMessage(message, ToLocal(newDate), false);
}

void NotificationManager::NotificationMessage(const std::string& message, LocalMs newDate, bool isRepeatDay) {
    if (isRepeatDay) {
        // The time since midnight is cut down to whole hours, so 20:45 gives a daily reminder at
        // 20:00.
        NotificationMessage(message, static_cast<int>(floor<hours>(newDate - floor<days>(newDate)).count()), true);
        return;
    }
    // Both times are local and pass through ToLocal or start from it, so their difference is the
    // delay in milliseconds; a time that is now or past sends nothing.
    std::int64_t delay = (newDate - ToLocal(Clock::Now())).count();
    if (delay <= 0) return;
    ServicePlatforms::Instance().Notifications()->SendNotification(ONE_OFF_ID, delay, Title(), message, Presentation());
}

std::int64_t NotificationManager::DailyDelayMs(const LocalDateTime& now, int hour) {
    // For hour 20, 18:30:15 gives 2 * 3600 - 1800 - 15 = 5385 s, later today. At 21:10:00 the
    // other branch gives 86400 - 3600 - 600 = 82200 s, which is 20:00 tomorrow. The same hour also
    // takes that branch, so the result is never negative for valid times.
    std::int64_t seconds = now.hour < hour ? (hour - now.hour) * 3600 - now.minute * 60
                                           : 86400 - (now.hour - hour) * 3600 - now.minute * 60;
    return (seconds - now.second) * 1000;
}

void NotificationManager::CleanNotification() {
    auto& platform = *ServicePlatforms::Instance().Notifications();
    platform.CancelNotification(ONE_OFF_ID);
    platform.CancelNotification(DAILY_ID);
}
