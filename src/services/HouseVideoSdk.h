// The local rewarded-video provider behind the mediation adapter: the game's own "house" spot.
// A spot is ready a configurable while after Init (and again after each spot has closed); showing
// it puts a full-screen card over the game (HouseVideoSpot) with a countdown and a close button.
// Events, in the order the adapter relies on: Opened, Started, then — only when the countdown
// reaches zero — Ended and Rewarded; Closed when the player closes the spot, watched or not. A show
// request with nothing ready gets ShowFailed at once.
#pragma once

#include <memory>

#include "engine/Object.h"
#include "services/HouseVideoSettings.h"
#include "services/IMediationSdk.h"

class HouseVideoSpot;

class HouseVideoSdk : public IMediationSdk {
public:
    explicit HouseVideoSdk(HouseVideoSettings settings = {});
    ~HouseVideoSdk() override;

    void Init(const std::string& appKey) override;
    void ShouldTrackNetworkState(bool) override {}
    void SetConsent(bool) override {}
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;
    void ReleaseAdViews() override;

    const HouseVideoSettings& Settings() const { return _settings; }
    /// The spot on screen, or none.
    HouseVideoSpot* Spot() const;
    bool IsInitialised() const { return _initialised; }

private:
    /// A spot becomes ready availableAfterSeconds (real time) from now.
    void LoadNext();
    void OnSpotWatched();
    void OnSpotClosed();

    HouseVideoSettings _settings;
    bool _initialised = false;
    bool _loaded = false;
    bool _paused = false;
    Ref<HouseVideoSpot> _spot;
    /// Delayed steps and the spot hold this weakly, so nothing calls a provider that is gone.
    std::shared_ptr<HouseVideoSdk*> _self;
};
