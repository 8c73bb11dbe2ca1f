// The framework's base of every ad adapter: the two callbacks a concrete adapter raises (the
// result of a rewarded video and its close), and the operations it fills in for its SDK. An
// adapter is live from the moment it exists: Make constructs it and runs Init and the callback
// registration through the virtual slots, which a C++ base constructor cannot do itself.
#pragma once

#include <memory>
#include <utility>

#include "engine/Event.h"
#include "services/IAdPlatform.h"

namespace VantorFramework::Ad {

class BaseAdAdapter : public IAdPlatform {
public:
    ~BaseAdAdapter() override = default;

    /// The result of a rewarded video: true when the reward was earned, false when no video could
    /// be shown or showing it failed.
    Event<bool> RewardShowEventHandler;
    /// The video was closed.
    Event<bool> RewardCloseEventHandler;

    /// A live adapter of kind A: constructed, initialised and subscribed to its SDK.
    template <class A, class... Args>
    static std::unique_ptr<A> Make(Args&&... args) {
        auto adapter = std::make_unique<A>(std::forward<Args>(args)...);
        adapter->Init();
        adapter->InitCallBacks();
        return adapter;
    }

    // -- in slot order
    virtual void Init() = 0;
    void CreateRewarded() override = 0;
    /// Releases the SDK's views (SubDispose), then drops every subscriber of both callbacks.
    void Dispose() override;
    virtual void SubDispose() = 0;
    void HideRewarded() override {}
    virtual void InitRewardedCallBack() = 0;
    void ShowRewarded() override = 0;
    bool IsRewardedVideoAvailable() override = 0;
    virtual void OnApplicationPause(bool /*pause*/) {}

protected:
    BaseAdAdapter() = default;

private:
    /// Every callback registration of the adapter; rewarded videos are the only kind the game shows.
    void InitCallBacks() { InitRewardedCallBack(); }
};

}  // namespace VantorFramework::Ad
