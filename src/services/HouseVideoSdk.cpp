/*
 * Runs a cycle around one flag, _loaded: LoadNext starts a delayed routine that sets it,
 * ShowRewardedVideo uses it up by opening a spot, and the spot's close callback calls LoadNext
 * again. The spot reports back through two callbacks, which become the provider's events. Routines
 * and callbacks reach the provider through a weak pointer to _self, so they may outlast it.
 */
#include "services/HouseVideoSdk.h"

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "framework/VantorTool.h"
#include "services/HouseVideoSpot.h"

namespace {
// The parameters are taken by value because the coroutine goes on after its caller has returned,
// when references to the caller's arguments would dangle.
Routine WhenReady(float seconds, std::weak_ptr<HouseVideoSdk*> self, std::function<void(HouseVideoSdk&)> step) {
    co_await WaitForSecondsRealtime{seconds};
    if (auto live = self.lock(); live && *live) step(**live);
}
}  // namespace

HouseVideoSdk::HouseVideoSdk(HouseVideoSettings settings)
    : _settings(settings), _self(std::make_shared<HouseVideoSdk*>(this)) {}

HouseVideoSdk::~HouseVideoSdk() {
    *_self = nullptr;
    if (Engine::HasCurrent()) ReleaseAdViews();
}

void HouseVideoSdk::Init(const std::string& /*appKey: the house provider needs none*/) {
    if (_initialised) return;
    _initialised = true;
    LoadNext();
}

void HouseVideoSdk::LoadNext() {
    if (_settings.neverAvailable) return;
    // A local class has the access of the member function around it, so it may set the private
    // _loaded.
    struct Ready {
        void operator()(HouseVideoSdk& sdk) const {
            sdk._loaded = true;
            sdk.RewardedVideoAvailabilityChanged.Raise(sdk.IsRewardedVideoAvailable());
        }
    };
    VantorFramework::VantorTool::VantorTool::Host().StartRoutine(
        WhenReady(_settings.availableAfterSeconds, _self, Ready{}));
}

HouseVideoSpot* HouseVideoSdk::Spot() const { return _spot.Live(); }

bool HouseVideoSdk::IsRewardedVideoAvailable() { return _loaded && !_settings.neverAvailable && !_spot.Live(); }

void HouseVideoSdk::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        RewardedVideoAdShowFailed.Raise(std::string(_settings.neverAvailable ? "videos are switched off" : "no video is ready yet"));
        return;
    }
    std::weak_ptr<HouseVideoSdk*> self = _self;
    auto call = [self](void (HouseVideoSdk::*step)()) {
        return [self, step] {
            if (auto live = self.lock(); live && *live) ((**live).*step)();
        };
    };
    HouseVideoSpot* spot = HouseVideoSpot::Open(_settings.lengthSeconds, call(&HouseVideoSdk::OnSpotWatched),
                                                call(&HouseVideoSdk::OnSpotClosed));
    if (!spot) {
        RewardedVideoAdShowFailed.Raise(std::string("the video card cannot be drawn (") + HouseVideoSpot::TEMPLATE_PATH + " is missing)");
        return;
    }
    // The state changes before the events go out, so a listener that asks for availability already
    // gets false.
    _spot = spot;
    _loaded = false;
    // A new spot starts unpaused, so a pause that began earlier has to be handed on.
    spot->SetPaused(_paused);
    RewardedVideoAvailabilityChanged.Raise(false);
    RewardedVideoAdOpened.Raise();
    RewardedVideoAdStarted.Raise();
}

void HouseVideoSdk::OnSpotWatched() {
    RewardedVideoAdEnded.Raise();
    RewardedVideoAdRewarded.Raise("house");
}

void HouseVideoSdk::OnSpotClosed() {
    // Let go before Closed is raised, so listeners find no spot; the wait for the next video
    // starts only after they have run.
    _spot.Reset();
    RewardedVideoAdClosed.Raise();
    LoadNext();
}

void HouseVideoSdk::OnApplicationPause(bool paused) {
    _paused = paused;
    if (HouseVideoSpot* spot = _spot.Live()) spot->SetPaused(paused);
}

void HouseVideoSdk::ReleaseAdViews() {
    if (HouseVideoSpot* spot = _spot.Live()) spot->Dismiss();
    _spot.Reset();
}
