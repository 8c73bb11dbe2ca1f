// The four switches as the player uses them, on the settings dialog and on the pause dialog: each
// tap acts at once (what the audio device is asked, where the camera heads, what the store
// keeps), raises its event only when switching off, and is still so after the game restarts.
#include <gtest/gtest.h>

#include "DialogTest.h"
#include "data/DataModel.h"
#include "engine/AudioDevice.h"
#include "engine/PreferenceStore.h"
#include "framework/AudioManager.h"
#include "screens/SettingSwitches.h"
#include "screens/UISetting.h"
#include "services/INotificationPlatform.h"
#include "services/ServicePlatforms.h"

namespace {
using UI = DataModel::UI;

/// The reminder plugin, recording what it is asked.
struct RecordingNotifier : INotificationPlatform {
    void SendNotification(int id, std::int64_t, const std::string&, const std::string&, const NotificationPresentation&) override {
        calls.push_back("send " + std::to_string(id));
    }
    void SendRepeatingNotification(int id, std::int64_t, std::int64_t, const std::string&, const std::string&,
                                   const NotificationPresentation&) override {
        calls.push_back("repeat " + std::to_string(id));
    }
    void CancelNotification(int id) override { calls.push_back("cancel " + std::to_string(id)); }
    std::vector<std::string> calls;
};

class SettingsJourney : public DialogTest {
protected:
    SettingsJourney() {
    }

    /// The clicks the device was asked to play since the last call, with their volumes.
    std::vector<float> ClickVolumes() {
        std::vector<float> volumes;
        for (const AudioRequest& r : AudioDevice::Current().Requests())
            if (r.kind == AudioRequest::Kind::Play && r.clip == "click") volumes.push_back(r.volume);
        AudioDevice::Current().ClearRequests();
        return volumes;
    }
};
}  // namespace

TEST_F(SettingsJourney, EachSwitchActsAtOnceAndIsKeptAfterARestart) {
    ASSERT_NE(Open(UI::UI_SETTING), nullptr);
    AudioManager& audio = AudioManager::Instance();
    ClickVolumes();

    Tap(UI::UI_SETTING, "Button_Sound");
    EXPECT_EQ(audio.VolumeSE(), 0);
    EXPECT_EQ(ClickVolumes(), std::vector<float>{0}) << "switching sound off clicks silently";
    Tap(UI::UI_SETTING, "Button_Music");
    EXPECT_EQ(audio.VolumeBGM(), 0);
    ASSERT_NE(audio.MusicSource(), nullptr);
    EXPECT_EQ(audio.MusicSource()->Volume(), 0) << "the music falls silent at once";
    Tap(UI::UI_SETTING, "Button_Zoom");
    EXPECT_FALSE(DataModel::Instance().UseZoom());
    // The shipped configuration starts a new player without reminders.
    EXPECT_FALSE(DataModel::Instance().UseNotify());
    Tap(UI::UI_SETTING, "Button_Notification");
    EXPECT_TRUE(DataModel::Instance().UseNotify());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UI_SETTING_SOUND:TURNOFF", "UI_SETTING_MUSIC:TURNOFF", "UI_SETTING_ZOOM:TURNOFF"}));

    Restart();
    EXPECT_EQ(AudioManager::Instance().VolumeSE(), 0);
    EXPECT_EQ(AudioManager::Instance().VolumeBGM(), 0);
    EXPECT_FALSE(DataModel::Instance().UseZoom());
    EXPECT_TRUE(DataModel::Instance().UseNotify()) << "the player's choice outlives the configured default";
    ASSERT_NE(Open(UI::UI_SETTING), nullptr);
    auto* settings = ScreenAs<UISetting>(UI::UI_SETTING);
    ClickVolumes();
    EXPECT_EQ(settings->Switches().ButtonOf(SettingSwitches::Sound)->GetNode().GetComponent<ui::Image>()->GetSprite()->name, "SwitchOff");

    TakeEvents();
    Tap(UI::UI_SETTING, "Button_Sound");
    EXPECT_EQ(AudioManager::Instance().VolumeSE(), 1);
    EXPECT_EQ(ClickVolumes(), std::vector<float>{1}) << "switching sound on clicks audibly";
    EXPECT_TRUE(TakeEvents().empty()) << "nothing is sent when a switch goes on";
    EXPECT_EQ(settings->Switches().ButtonOf(SettingSwitches::Sound)->GetNode().GetComponent<ui::Image>()->GetSprite()->name, "SwitchOn");

    // With reminders on, leaving the game schedules them; switching them off cancels them, and
    // leaving again schedules nothing.
    auto reminders = std::make_shared<RecordingNotifier>();
    ServicePlatforms::Instance().SetNotifications(reminders);
    Game().GetEngine().SetPaused(true);
    EXPECT_EQ(reminders->calls, (std::vector<std::string>{"send 1", "repeat 2"}));
    Game().GetEngine().SetPaused(false);
    reminders->calls.clear();
    Tap(UI::UI_SETTING, "Button_Notification");
    EXPECT_FALSE(DataModel::Instance().UseNotify());
    EXPECT_EQ(reminders->calls, (std::vector<std::string>{"cancel 1", "cancel 2"})) << "what is scheduled is cancelled";
    reminders->calls.clear();
    Game().GetEngine().SetPaused(true);
    EXPECT_TRUE(reminders->calls.empty());
    Game().GetEngine().SetPaused(false);
    EXPECT_EQ(TakeEvents(), std::vector<std::string>{"UI_SETTING_NOTIFY:TURNOFF"});
}
