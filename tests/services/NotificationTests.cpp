// Reminders: a pause schedules the one-off reminder after the configured seconds and the daily one
// at the next configured hour; a resume, and the component's creation, cancel both; with the
// switch off a pause schedules nothing. Driven through the platform interface with a fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/ServicesTest.h"
#include "data/DataModel.h"
#include "data/GameConfig.h"
#include "engine/Clock.h"
#include "services/INotificationPlatform.h"
#include "services/NotificationManager.h"
#include "services/ServicePlatforms.h"

namespace {

/// What the reminder component asked of its platform, in order.
class RecordingPlatform : public INotificationPlatform {
public:
    // One recorded call. Calls without an interval or texts leave those fields zero or empty, so a
    // cancel row carries just its op and id.
    struct Request {
        std::string op;
        int id = 0;
        std::int64_t delayMs = 0, intervalMs = 0;
        std::string title, message;
        NotificationPresentation presentation;
    };
    std::vector<Request> requests;

    void SendNotification(int id, std::int64_t delayMs, const std::string& title, const std::string& message,
                          const NotificationPresentation& p) override {
        requests.push_back({"once", id, delayMs, 0, title, message, p});
    }
    void SendRepeatingNotification(int id, std::int64_t delayMs, std::int64_t intervalMs, const std::string& title,
                                   const std::string& message, const NotificationPresentation& p) override {
        requests.push_back({"daily", id, delayMs, intervalMs, title, message, p});
    }
    void CancelNotification(int id) override { requests.push_back({"cancel", id, 0, 0, "", "", {}}); }
};

class NotificationTest : public ServicesTest {
protected:
    NotificationTest() {
        // The platform goes in before a component can exist, because creating one sends its
        // cancels straight away. The member initialiser below has already run by now, so the
        // pointer is set.
        ServicePlatforms::Instance().SetNotifications(platform);
        // The worked delays of these tests count from 09:30:15.
        SetTime(9, 30, 15);
        GameConfig& config = GameConfig::Instance();
        config.notify_title = "Your tiles miss you";
        config.notify_text = "Come back for a quick game!";
        config.notifyAfterCloseApp = 300;
        config.notifyHours = 12;
    }
    ~NotificationTest() override { Clock::Reset(); }
    static void SetTime(int h, int m, int s) {
        // The source captures the time by value, since it is called after this function has
        // returned. It gives the same moment on every call, so running frames does not shift an
        // expected delay.
        Clock::SetSource([=] { return LocalDateTime{2026, 12, 25, h, m, s, 5}; });
    }
    NotificationManager& Component() {
        // Creation itself asks for two cancels; they are cleared here so that a test sees just
        // what its own pause or resume causes.
        auto& reminders = *GetScene().CreateNode("NotificationManager")->AddComponent<NotificationManager>();
        platform->requests.clear();
        return reminders;
    }
    // Flattens the requests to "op:id" in call order, for example "once:1", so one comparison
    // checks kind, id and sequence together.
    std::vector<std::string> Ops() const {
        std::vector<std::string> ops;
        for (auto& r : platform->requests) ops.push_back(r.op + ":" + std::to_string(r.id));
        return ops;
    }

    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
};

TEST_F(NotificationTest, APauseSchedulesTheOneOffAndTheDailyReminder) {
    // The switch is set before the pause, which is when it decides whether anything is scheduled.
    DataModel::Instance().SetUseNotify(true);
    Component();
    App().GetEngine().SetPaused(true);
    ASSERT_EQ(Ops(), (std::vector<std::string>{"once:1", "daily:2"}));
    const auto& once = platform->requests[0];
    // 300 configured seconds times 1000.
    EXPECT_EQ(once.delayMs, 300'000);
    EXPECT_EQ(once.title, "Your tiles miss you");
    EXPECT_EQ(once.message, "Come back for a quick game!");
    const auto& daily = platform->requests[1];
    // From 09:30:15 to noon is 2 h 29 min 45 s, that is 8985 s or 8,985,000 ms.
    EXPECT_EQ(daily.delayMs, (2 * 3600 + 29 * 60 + 45) * 1000);  // 12:00:00 today
    EXPECT_EQ(daily.intervalMs, 86'400'000);
    EXPECT_EQ(daily.message, once.message);
    for (const auto& r : platform->requests) {
        const NotificationPresentation& p = r.presentation;
        EXPECT_EQ(std::vector<int>({p.red, p.green, p.blue, p.alpha}), std::vector<int>({255, 68, 68, 255}));
        EXPECT_TRUE(p.sound && p.vibrate && p.lights);
        EXPECT_EQ(p.bigIcon, "");
        EXPECT_FALSE(p.soundName);
        EXPECT_EQ(p.channel, "default");
        EXPECT_TRUE(p.actions.empty());
    }
    // Back in the game: both are cancelled, the one-off first, fired or not.
    platform->requests.clear();
    App().GetEngine().SetPaused(false);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"cancel:1", "cancel:2"}));
}

TEST_F(NotificationTest, TheDailyReminderComesAtTheNextConfiguredHour) {
    struct Case {
        int h, m, s;
        std::int64_t delayMs;
    };
    // Noon exactly gives a full day, not zero, so the reminder does not fire at once. Past noon
    // the delay runs into tomorrow: from 15:10:00 it is 8 h 50 min to midnight plus 12 h, 75,000
    // s. One second before noon gives 1,000 ms.
    for (Case c : {Case{9, 30, 15, 8'985'000}, Case{15, 10, 0, 75'000'000}, Case{12, 0, 0, 86'400'000},
                   Case{11, 59, 59, 1'000}, Case{23, 59, 59, 43'201'000}, Case{0, 0, 0, 43'200'000}}) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
        SetTime(c.h, c.m, c.s);
        EXPECT_EQ(NotificationManager::DailyDelayMs(Clock::Now(), 12), c.delayMs);
    }
}

TEST_F(NotificationTest, WithTheSwitchOffAPauseSchedulesNothing) {
    DataModel::Instance().SetUseNotify(false);
    Component();
    App().GetEngine().SetPaused(true);
    EXPECT_TRUE(platform->requests.empty());
    App().GetEngine().SetPaused(false);
    // A resume cancels even though this pause scheduled nothing, so reminders left from a time
    // when the switch was on are removed too.
    EXPECT_EQ(Ops(), (std::vector<std::string>{"cancel:1", "cancel:2"}));
}

TEST_F(NotificationTest, CreatingTheComponentCancelsWhatAnEarlierRunLeftPending) {
    // Built without the Component() helper, which would clear the very cancels this test looks
    // for.
    GetScene().CreateNode("NotificationManager")->AddComponent<NotificationManager>();
    EXPECT_EQ(Ops(), (std::vector<std::string>{"cancel:1", "cancel:2"}));
}

TEST_F(NotificationTest, AOneOffReminderForAPastTimeIsNotSent) {
    NotificationManager::NotificationMessage("late", 9, false);   // 09:00 today, it is 09:30
    NotificationManager::NotificationMessage("soon", 10, false);  // 10:00 today
    // The 09:00 message leaves no request at all, so the single entry is the 10:00 one, due in 29
    // min 45 s.
    ASSERT_EQ(Ops(), std::vector<std::string>{"once:1"});
    EXPECT_EQ(platform->requests[0].delayMs, (29 * 60 + 45) * 1000);
    // A fraction of a second after the pause is kept.
    GameConfig::Instance().notifyAfterCloseApp = 0.5f;
    DataModel::Instance().SetUseNotify(true);
    Component();
    App().GetEngine().SetPaused(true);
    // Component() emptied the list, so entry 0 is the pause's one-off. Cutting 0.5 s to whole
    // seconds before converting would give 0 instead of 500.
    EXPECT_EQ(platform->requests[0].delayMs, 500);
}

}  // namespace
