// The ad-mediation SDK as the mediation adapter sees it: initialised with an application key, it
// loads rewarded videos by itself; a show request is answered by exactly one of Rewarded or
// ShowFailed, and a shown video by Closed once the player closes it. Events are raised on the main
// thread.
#pragma once

#include <optional>
#include <string>

#include "engine/Event.h"

class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;

    virtual void Init(const std::string& appKey) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual void SetConsent(bool consent) = 0;
    /// True only when a video can be shown now.
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    /// Releases whatever the SDK shows.
    virtual void ReleaseAdViews() = 0;

    Event<bool> RewardedVideoAvailabilityChanged;
    Event<> RewardedVideoAdOpened;
    Event<> RewardedVideoAdStarted;
    Event<> RewardedVideoAdEnded;
    Event<std::string> RewardedVideoAdRewarded;                  // the placement
    Event<std::optional<std::string>> RewardedVideoAdShowFailed;  // the error's description, if any
    Event<> RewardedVideoAdClosed;
};
