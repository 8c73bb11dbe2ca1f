/*
 * Turns the mediation SDK's events into the two adapter callbacks: rewarded and show-failed become
 * the result, closed becomes the close, and the other four are just logged. Each subscription
 * leaves behind a function that undoes it, and these run on disposal or destruction, whichever
 * comes first.
 */
#include "services/AdapterMediation.h"

#include "data/GameConfig.h"
#include "framework/LDebug.h"

using VantorFramework::LDebug;

namespace {
/// Subscribes `handler` to `event` and returns how to leave it again.
template <class... Args, class Handler>
std::function<void()> Join(Event<Args...>& event, Handler handler) {
    // The returned function refers to the event itself, so the SDK that owns the event must still
    // exist when it runs; the adapter's shared _sdk sees to that.
    EventToken token = event.Subscribe(std::move(handler));
    return [&event, token] { event.Unsubscribe(token); };
}
}  // namespace

AdapterMediation::~AdapterMediation() { Unsubscribe(); }

void AdapterMediation::Init() {
    _sdk->Init(GameConfig::Instance().MediationAppKey);
    _sdk->ShouldTrackNetworkState(true);
    _sdk->SetConsent(true);
}

void AdapterMediation::SubDispose() {
    _sdk->ReleaseAdViews();
    Unsubscribe();
}

// Emptying the list lets SubDispose and the destructor both call this without leaving an event
// twice.
void AdapterMediation::Unsubscribe() {
    for (auto& leave : _leaveEvents) leave();
    _leaveEvents.clear();
}

void AdapterMediation::InitRewardedCallBack() {
    _leaveEvents.push_back(Join(_sdk->RewardedVideoAvailabilityChanged,
                                [](bool) { LDebug::Log("RewardedVideoAvailabilityChangedEvent"); }));
    _leaveEvents.push_back(Join(_sdk->RewardedVideoAdOpened, [] { LDebug::Log("RewardedVideoAdOpenedEvent"); }));
    _leaveEvents.push_back(Join(_sdk->RewardedVideoAdStarted, [] { LDebug::Log("RewardedVideoAdStartedEvent"); }));
    _leaveEvents.push_back(Join(_sdk->RewardedVideoAdEnded, [] { LDebug::Log("RewardedVideoAdEndedEvent"); }));
    _leaveEvents.push_back(Join(_sdk->RewardedVideoAdRewarded, [this](const std::string&) {
        LDebug::Log("RewardedVideoAdRewardedEvent");
        RewardShowEventHandler.Raise(true);
    }));
    _leaveEvents.push_back(Join(_sdk->RewardedVideoAdShowFailed, [this](const std::optional<std::string>& error) {
        LDebug::Log("RewardedVideoAdShowFailedEvent  " + (error ? *error : std::string("error is null")));
        RewardShowEventHandler.Raise(false);
    }));
    _leaveEvents.push_back(Join(_sdk->RewardedVideoAdClosed, [this] {
        LDebug::Log("RewardedVideoAdClosedEvent");
        RewardCloseEventHandler.Raise(false);
    }));
}

void AdapterMediation::ShowRewarded() {
    LDebug::Log("==ShowRewardedVedio");
    // With no video ready the failure is raised here, before this returns, so the request still
    // gets its result.
    if (IsRewardedVideoAvailable()) _sdk->ShowRewardedVideo();
    else RewardShowEventHandler.Raise(false);
}

bool AdapterMediation::IsRewardedVideoAvailable() { return _sdk->IsRewardedVideoAvailable(); }

void AdapterMediation::OnApplicationPause(bool pause) {
    BaseAdAdapter::OnApplicationPause(pause);
    _sdk->OnApplicationPause(pause);
}
