// What the game asks of an advertising platform for rewarded videos. The framework's base adapter
// implements it; a platform's own adapter fills in the SDK calls.
#pragma once

namespace VantorFramework::Ad {

class IAdPlatform {
public:
    virtual ~IAdPlatform() = default;
    /// Prepares a rewarded video (an SDK that loads videos by itself does nothing here).
    virtual void CreateRewarded() = 0;
    /// Shows a rewarded video; the outcome comes back through the adapter's callbacks.
    virtual void ShowRewarded() = 0;
    virtual void HideRewarded() = 0;
    /// A rewarded video can be shown now.
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void Dispose() = 0;
};

}  // namespace VantorFramework::Ad
