// The one component through which the game shows rewarded videos, and the home of the analytics
// senders. It never talks to an ad SDK itself: it owns an adapter (AdapterMediation) and relays
// its two callbacks to the current requester's callback fields. While a video is requested the
// whole touch input is off. Installed first of all modules; the video, analytics and social
// services come up 0.1 s later.
//
// A requester (the stuck screen, the video mission) assigns both callback fields every time, then
// calls ShowRewardedVedio; the result callback's bool is the only sign of a reward, the close
// callback carries none. Both fields are single-assignment: the last assigner wins.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "framework/IManager.h"
#include "framework/SingletonMono.h"
#include "services/AnalyticsDot.h"

namespace VantorFramework::Ad {
class BaseAdAdapter;
}
class IAnalyticsSdk;
class ISocialSdk;

class AdManager : public VantorFramework::Base::SingletonMono<AdManager>, public VantorFramework::Base::IManager {
public:
    static constexpr float SERVICES_DELAY = 0.1f;  // seconds from Install to the SDKs coming up

    AdManager();
    ~AdManager() override;

    std::function<void(bool)> RewardPlayEventHandler;
    std::function<void(bool)> RewardShutDownEventHandler;

    void Install() override;
    void Uninstall() override;

    /// From the request until the adapter reports a result or a close.
    bool IsPlayReward() const { return _isPlayReward; }
    /// Asks for a rewarded video. With nothing to show the result callback runs with false before
    /// this returns.
    void ShowRewardedVedio();
    VantorFramework::Ad::BaseAdAdapter* Adapter() const { return _adapter.get(); }

    // -- analytics
    /// SetSocialDOT, then SetAnalyticsDOT, with the same name and value.
    void DOT_EVENT(const std::string& name, const std::optional<std::string>& value = std::nullopt, bool progress = false);
    /// An app event to the social SDK (dropped until it has initialised); `progress` is ignored.
    void SetSocialDOT(const std::string& name, const std::optional<std::string>& value = std::nullopt, bool progress = false);
    /// A design event, or with `progress` a level progression event, to the analytics SDK.
    void SetAnalyticsDOT(const std::string& name, const std::optional<std::string>& value = std::nullopt, bool progress = false);
    void SetAnalyticsDOTProgress(const std::vector<std::string>& parts);
    /// The cloud analytics sender sends nothing.
    void InitCloud() {}
    void SetCloudDOT(const std::string&, const std::optional<std::string>& = std::nullopt, bool = false) {}
    /// Starts the social SDK; OnInitComplete runs when it is up.
    void InitSocial();
    void OnInitComplete();

    /// "CHR<nn>:LEVEL<levelID>" for a level already written with four digits: LevelFormat("0012")
    /// is "CHR01:LEVEL0012".
    static std::string LevelFormat(const std::string& levelID);
    /// LevelFormat of a level number written with four digits.
    static std::string LevelLabel(int level);
    /// The level written with at least four digits ("0007").
    static std::string LevelDigits(int level);
    static int GetAnalyticsCHRNum(int level);
    /// The same for a level written in decimal; text that is not a number counts as level 0.
    static int GetAnalyticsCHRNum(const std::string& level);
    static int GetCHRNum_Real(int level);

    void OnApplicationPause(bool paused) override;

private:
    void RewardShowEventHandler(bool succ);
    void RewardCloseEventHandler(bool succ);
    /// The delayed step of Install.
    void StartServices();

    bool _isPlayReward = false;
    std::unique_ptr<VantorFramework::Ad::BaseAdAdapter> _adapter;
    EventToken _showToken = 0, _closeToken = 0;
    AnalyticsDot::ProgressSlots _analyticsProgressFormat;
    std::shared_ptr<IAnalyticsSdk> _analytics;
    std::shared_ptr<ISocialSdk> _social;
};
