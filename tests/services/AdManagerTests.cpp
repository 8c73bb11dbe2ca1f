// Rewarded videos: the ad manager relays its adapter's result and close to the requester's
// callback fields, in the order the SDK raises them, with touch input off in between; the house
// provider is ready after its delay, rewards only a spot watched to the end, and closes on its
// close button (tapped through the real input path).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/ServicesTest.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "framework/InputControlManager.h"
#include "framework/LDebug.h"
#include "services/AdManager.h"
#include "services/BaseAdAdapter.h"
#include "services/HouseVideoSdk.h"
#include "services/HouseVideoSpot.h"
#include "services/ServicePlatforms.h"

namespace {

/// An SDK whose events the test raises itself, to play the orders a real SDK may choose.
class ScriptedSdk : public IMediationSdk {
public:
    // Nothing in this file sets it to false, so a request made over this SDK gets as far as
    // ShowRewardedVideo().
    bool ready = true;
    int shows = 0;
    std::vector<bool> pauses;
    std::string appKey;

    void Init(const std::string& key) override { appKey = key; }
    void ShouldTrackNetworkState(bool) override {}
    void SetConsent(bool) override {}
    bool IsRewardedVideoAvailable() override { return ready; }
    // Counts the call and raises nothing: the ad stays open until the test itself raises a reward,
    // a close or a failure.
    void ShowRewardedVideo() override { ++shows; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void ReleaseAdViews() override {}
};

class AdManagerTest : public ServicesTest {
protected:
    /// Installs the ad manager over `sdk`, with callbacks that record what reaches the requester.
    AdManager& Install(std::shared_ptr<IMediationSdk> sdk) {
        // The SDK goes in first. Install() takes no argument, so the manager can only find the SDK
        // through ServicePlatforms.
        ServicePlatforms::Instance().SetMediation(std::move(sdk));
        AdManager& ads = AdManager::Instance();
        ads.Install();
        Request(ads);
        return ads;
    }
    /// The requester's step 1: both callbacks assigned.
    void Request(AdManager& ads) {
        // The strings keep both the kind of callback and its flag, so one comparison of `heard`
        // checks content, count and order. The lambdas hold the fixture's `this` while the manager
        // is a singleton: they may only run while the test is alive.
        ads.RewardPlayEventHandler = [this](bool succ) { heard.push_back(succ ? "play:true" : "play:false"); };
        ads.RewardShutDownEventHandler = [this](bool succ) { heard.push_back(succ ? "shut:true" : "shut:false"); };
    }
    // Both times are in seconds. `never` makes a provider that stays unready however long the test
    // steps.
    std::shared_ptr<HouseVideoSdk> House(float delay, float length, bool never = false) {
        return std::make_shared<HouseVideoSdk>(HouseVideoSettings{delay, length, never});
    }
    // The input switch as the rest of the game sees it. The manager turns it off when a spot is
    // shown and on again at the result or the close, whichever comes first.
    static bool TouchOn() { return InputControlManager::Instance().IsEnable(); }

    std::vector<std::string> heard;
};

TEST_F(AdManagerTest, WithNothingReadyTheResultIsFalseAtOnceAndNoCloseFollows) {
    struct Case {
        const char* what;
        float delay;
        bool never;
    };
    // The first case is asked 0.5 s into a delay of 2 s. The second has no delay left to wait for,
    // so only `never` can be what refuses it.
    for (Case c : {Case{"before the first video is ready", 2.0f, false}, Case{"videos switched off", 0.0f, true}}) {
        SCOPED_TRACE(c.what);
        // Both rounds share one fixture, so what the first one recorded must go before the second
        // compares.
        heard.clear();
        auto house = House(c.delay, 3, c.never);
        AdManager& ads = Install(house);
        Step(0.5);
        ads.ShowRewardedVedio();
        EXPECT_EQ(heard, std::vector<std::string>{"play:false"});  // before ShowRewardedVedio returned
        EXPECT_FALSE(ads.IsPlayReward());
        EXPECT_TRUE(TouchOn());
        EXPECT_EQ(house->Spot(), nullptr);
        // Gives a late close the time to turn up. The first case is then at 1.5 s of its 2 s
        // delay, still without a video.
        Step(1);
        EXPECT_EQ(heard, std::vector<std::string>{"play:false"});
        // The manager is a singleton: it lets go of this provider before the next round installs
        // it over another.
        ads.Uninstall();
    }
}

TEST_F(AdManagerTest, AHouseSpotWatchedToTheEndRewardsThenClosesOnItsButton) {
    auto house = House(0.5f, 2.0f);
    AdManager& ads = Install(house);
    EXPECT_FALSE(house->IsRewardedVideoAvailable());
    // 0.6 s takes the provider just past its delay of 0.5 s.
    Step(0.6);
    ASSERT_TRUE(house->IsRewardedVideoAvailable());

    ads.ShowRewardedVedio();
    ASSERT_NE(house->Spot(), nullptr);
    EXPECT_TRUE(ads.IsPlayReward());
    EXPECT_FALSE(TouchOn());
    EXPECT_FALSE(house->IsRewardedVideoAvailable());  // one spot at a time
    Step(1.0);
    EXPECT_TRUE(heard.empty());
    // The spot lasts 2.0 s and 1.0 s has been stepped, so 1.0 s is left. The tolerance of 0.05 s
    // allows for time moving in whole frames.
    EXPECT_NEAR(house->Spot()->SecondsLeft(), 1.0, 0.05);
    // Brings the total to 2.1 s, just past the spot's 2.0 s. The result comes from the countdown
    // alone, with no click.
    Step(1.1);
    EXPECT_EQ(heard, std::vector<std::string>{"play:true"});
    EXPECT_TRUE(TouchOn());
    EXPECT_FALSE(ads.IsPlayReward());
    ASSERT_NE(house->Spot(), nullptr);  // the player closes it
    EXPECT_TRUE(house->Spot()->Watched());

    ASSERT_TRUE(ClickWidget("Button_Close"));
    // The close carries false even after a rewarded spot. Whether a reward was earned can only be
    // read from the play callback.
    EXPECT_EQ(heard, (std::vector<std::string>{"play:true", "shut:false"}));
    EXPECT_EQ(house->Spot(), nullptr);
    EXPECT_EQ(GetScene().Find("HouseVideoSpot"), nullptr);
    // The next spot is ready after the provider's delay.
    EXPECT_FALSE(house->IsRewardedVideoAvailable());
    Step(0.6);
    EXPECT_TRUE(house->IsRewardedVideoAvailable());
}

TEST_F(AdManagerTest, ASpotClosedBeforeTheEndOnlyCloses) {
    auto house = House(0, 3);
    AdManager& ads = Install(house);
    Step(0.05);
    ads.ShowRewardedVedio();
    // Half of the 3 s spot, so the click below comes well before the reward is due.
    Step(1.5);
    // The close button answers although the manager has switched touch input off for the length of
    // the spot.
    ASSERT_TRUE(ClickWidget("Button_Close"));
    EXPECT_EQ(heard, std::vector<std::string>{"shut:false"});
    EXPECT_TRUE(TouchOn());
    EXPECT_FALSE(ads.IsPlayReward());
    // 4.5 s after the start the full 3 s have long passed. A countdown that outlived its spot
    // would have rewarded by now.
    Step(3);
    EXPECT_EQ(heard, std::vector<std::string>{"shut:false"});  // no late reward
}

TEST_F(AdManagerTest, EscapeClosesTheSpotLikeItsButton) {
    auto house = House(0, 3);
    AdManager& ads = Install(house);
    Step(0.05);
    ads.ShowRewardedVedio();
    Step(0.5);
    // Only 0.5 s of 3 s has run, so the close can only come from the key, and it arrives without a
    // result before it.
    App().Key(Key::Escape);
    App().Frame();
    App().Frame();
    EXPECT_EQ(heard, std::vector<std::string>{"shut:false"});
    EXPECT_EQ(house->Spot(), nullptr);
}

TEST_F(AdManagerTest, TheCountdownStandsStillWhileTheApplicationIsPaused) {
    auto house = House(0, 2);
    AdManager& ads = Install(house);
    Step(0.05);
    ads.ShowRewardedVedio();
    Step(0.5);
    App().GetEngine().SetPaused(true);
    // Longer than the whole 2 s spot: a countdown that ignored the pause would finish here and
    // record a reward.
    Step(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(ads.IsPlayReward());  // a pause changes nothing in the manager
    // 2 s less the 0.5 s played before the pause.
    EXPECT_NEAR(house->Spot()->SecondsLeft(), 1.5, 0.05);
    App().GetEngine().SetPaused(false);
    // Just over the 1.5 s left, so the reward shows that the countdown went on from where it stood
    // and did not start afresh.
    Step(1.6);
    EXPECT_EQ(heard, std::vector<std::string>{"play:true"});
}

TEST_F(AdManagerTest, ResultAndCloseReachTheRequesterInTheOrderTheSdkRaisesThem) {
    // The scripted SDK can send the reward before or after the close. The manager must pass on
    // both in the order of arrival, without holding one back or dropping the later one.
    for (bool rewardFirst : {true, false}) {
        SCOPED_TRACE(rewardFirst);
        heard.clear();
        auto sdk = std::make_shared<ScriptedSdk>();
        AdManager& ads = Install(sdk);
        ads.ShowRewardedVedio();
        EXPECT_EQ(sdk->shows, 1);
        EXPECT_FALSE(TouchOn());
        if (rewardFirst) sdk->RewardedVideoAdRewarded.Raise("p");
        sdk->RewardedVideoAdClosed.Raise();
        if (!rewardFirst) sdk->RewardedVideoAdRewarded.Raise("p");
        EXPECT_EQ(heard, rewardFirst ? (std::vector<std::string>{"play:true", "shut:false"})
                                     : (std::vector<std::string>{"shut:false", "play:true"}));
        EXPECT_TRUE(TouchOn());
        ads.Uninstall();
    }
}

TEST_F(AdManagerTest, AFailureToShowIsAFalseResultAndIsLogged) {
    // The messages checked at the end are looked for with the debug switch on.
    VantorFramework::LDebug::SetEnable(true);
    auto sdk = std::make_shared<ScriptedSdk>();
    AdManager& ads = Install(sdk);
    ads.ShowRewardedVedio();
    // The error is optional. Without one the log says "error is null" in the place of the text.
    sdk->RewardedVideoAdShowFailed.Raise(std::nullopt);
    // This second failure has no request of its own and is still passed on, which is why `heard`
    // holds two false results.
    sdk->RewardedVideoAdShowFailed.Raise(std::string("network down"));
    EXPECT_EQ(heard, (std::vector<std::string>{"play:false", "play:false"}));
    EXPECT_TRUE(log.Contains("RewardedVideoAdShowFailedEvent  error is null"));
    EXPECT_TRUE(log.Contains("RewardedVideoAdShowFailedEvent  network down"));
    EXPECT_TRUE(log.Contains("==ShowRewardedVedio"));
}

TEST_F(AdManagerTest, NewCallbacksReplaceThePreviousRequesters) {
    auto sdk = std::make_shared<ScriptedSdk>();
    AdManager& ads = Install(sdk);
    std::vector<std::string> second;
    // Install() has already assigned the fixture's callbacks. Each field holds a single callback,
    // so assigning replaces it, and `heard` must stay empty.
    ads.RewardPlayEventHandler = [&](bool) { second.push_back("play"); };
    ads.RewardShutDownEventHandler = [&](bool) { second.push_back("shut"); };
    ads.ShowRewardedVedio();
    sdk->RewardedVideoAdRewarded.Raise("p");
    sdk->RewardedVideoAdClosed.Raise();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"play", "shut"}));
    // Unassigned callbacks are skipped.
    ads.RewardPlayEventHandler = nullptr;
    ads.RewardShutDownEventHandler = nullptr;
    ads.ShowRewardedVedio();
    // With no callback to run, the reward alone must still give touch input back. No close is
    // raised here.
    sdk->RewardedVideoAdRewarded.Raise("p");
    EXPECT_TRUE(TouchOn());
}

TEST_F(AdManagerTest, PausesReachTheSdkAndUninstallLeavesItsEvents) {
    auto sdk = std::make_shared<ScriptedSdk>();
    AdManager& ads = Install(sdk);
    // Pausing the engine is all the test does: the manager hands the change on to the SDK, once
    // for each switch.
    App().GetEngine().SetPaused(true);
    App().GetEngine().SetPaused(false);
    EXPECT_EQ(sdk->pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(sdk->RewardedVideoAdRewarded.HasSubscribers());
    ads.Uninstall();
    // The test's own pointer keeps the SDK alive after the adapter has gone, so its events can
    // still be asked for subscribers.
    EXPECT_EQ(ads.Adapter(), nullptr);
    EXPECT_FALSE(sdk->RewardedVideoAdRewarded.HasSubscribers());
    EXPECT_FALSE(sdk->RewardedVideoAdClosed.HasSubscribers());
    // Asking without an adapter is answered, not left hanging with the input off.
    ads.ShowRewardedVedio();
    // The answer arrives through the callback assigned before Uninstall(), so uninstalling leaves
    // the requester's fields as they were.
    EXPECT_EQ(heard, std::vector<std::string>{"play:false"});
    EXPECT_TRUE(TouchOn());
}

TEST_F(AdManagerTest, UninstallTakesAShownSpotAway) {
    auto house = House(0, 3);
    AdManager& ads = Install(house);
    Step(0.05);
    ads.ShowRewardedVedio();
    ASSERT_NE(house->Spot(), nullptr);
    // Unlike the close button, uninstalling takes the spot off the scene without telling the
    // requester anything: neither a result nor a close is recorded.
    ads.Uninstall();
    Step(0.05);
    EXPECT_EQ(GetScene().Find("HouseVideoSpot"), nullptr);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
