// The one concrete ad adapter: drives the ad-mediation SDK. Rewarded videos load by themselves
// once the SDK is initialised; the SDK's events become the adapter's two callbacks.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "services/BaseAdAdapter.h"
#include "services/IMediationSdk.h"

class AdapterMediation : public VantorFramework::Ad::BaseAdAdapter {
public:
    /// The adapter keeps the SDK alive and leaves its events when destroyed.
    explicit AdapterMediation(std::shared_ptr<IMediationSdk> sdk) : _sdk(std::move(sdk)) {}
    ~AdapterMediation() override;

    void Init() override;
    void CreateRewarded() override {}
    void SubDispose() override;
    void InitRewardedCallBack() override;
    void ShowRewarded() override;
    bool IsRewardedVideoAvailable() override;
    void OnApplicationPause(bool pause) override;

private:
    void Unsubscribe();

    std::shared_ptr<IMediationSdk> _sdk;
    std::vector<std::function<void()>> _leaveEvents;  // one per SDK event it subscribed to
};
