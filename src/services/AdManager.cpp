/*
 * Relays a rewarded video request to the adapter and its result and close back to the requester,
 * and sends tracking points to the social and analytics SDKs. Install wires the adapter and
 * fetches the SDKs at once, but leaves starting them to the delayed StartServices. Uninstall drops
 * the adapter, and a null adapter is how StartServices, ShowRewardedVedio and OnApplicationPause
 * tell that nothing is installed. A request turns touch input off and sets the playing flag, and
 * either callback undoes both before the requester hears of it.
 */
#include "services/AdManager.h"

#include <fmt/format.h>

#include "data/ChapterDataModel.h"
#include "data/DecimalText.h"
#include "data/GameConfig.h"
#include "data/MissionDataModel.h"
#include "framework/InputControlManager.h"
#include "framework/LDebug.h"
#include "framework/VantorTool.h"
#include "services/AdapterMediation.h"
#include "services/IAnalyticsSdk.h"
#include "services/ISocialSdk.h"
#include "services/ServicePlatforms.h"

using VantorFramework::LDebug;

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::Install() {
    _isPlayReward = false;
    ServicePlatforms& platforms = ServicePlatforms::Instance();
    _adapter = VantorFramework::Ad::BaseAdAdapter::Make<AdapterMediation>(platforms.Mediation());
    _showToken = _adapter->RewardShowEventHandler.Subscribe([this](bool succ) { RewardShowEventHandler(succ); });
    _closeToken = _adapter->RewardCloseEventHandler.Subscribe([this](bool succ) { RewardCloseEventHandler(succ); });
    _analytics = platforms.Analytics();
    _social = platforms.Social();
    // The daily missions report through the same senders.
    MissionDataModel::Instance().DelSendDOT = [](const std::string& name, const std::string& value) {
        if (AdManager* ads = AdManager::Existing()) ads->DOT_EVENT(name, value, false);
    };
    // The delayed step can come due after the manager is gone, so it holds a Ref and asks it for
    // the live object instead of capturing this.
    Ref<AdManager> self = this;
    VantorFramework::VantorTool::VantorTool::DelayPlayFunction(SERVICES_DELAY, [self] {
        if (AdManager* live = self.Live()) live->StartServices();
    });
}

void AdManager::StartServices() {
    if (!_adapter) return;  // uninstalled in the meantime
    _adapter->CreateRewarded();
    _analytics->Initialize();
    _analytics->SetSubmitErrors(false);
    InitSocial();
}

void AdManager::Uninstall() {
    // A second call finds no adapter and does nothing. Resetting the adapter below also makes a
    // StartServices that is still pending return at once.
    if (!_adapter) return;
    _adapter->RewardShowEventHandler.Unsubscribe(_showToken);
    _adapter->RewardCloseEventHandler.Unsubscribe(_closeToken);
    _adapter->Dispose();
    _adapter.reset();
    if (MissionDataModel::HasInstance()) MissionDataModel::Instance().DelSendDOT = nullptr;
}

void AdManager::ShowRewardedVedio() {
    LDebug::Log("==ShowRewardedVedio");
    // Input and flag change before the adapter is asked, because with no video ready it reports
    // false inside ShowRewarded. Set afterwards, they would overwrite what RewardShowEventHandler
    // had just restored and leave the touch input off.
    InputControlManager::Instance().SetIsEnable(false);
    _isPlayReward = true;
    if (_adapter) {
        _adapter->ShowRewarded();
    } else {
        LDebug::LogError("no rewarded video: the ad manager is not installed");
        RewardShowEventHandler(false);
    }
}

void AdManager::RewardShowEventHandler(bool succ) {
    // State is restored before the requester's callback runs, so a callback that asks for another
    // video does not have its request undone here.
    _isPlayReward = false;
    InputControlManager::Instance().SetIsEnable(true);
    if (RewardPlayEventHandler) RewardPlayEventHandler(succ);
}

void AdManager::RewardCloseEventHandler(bool succ) {
    _isPlayReward = false;
    InputControlManager::Instance().SetIsEnable(true);
    if (RewardShutDownEventHandler) RewardShutDownEventHandler(succ);
}

void AdManager::OnApplicationPause(bool paused) {
    if (_adapter) _adapter->OnApplicationPause(paused);
}

// [SECTION] Analytics

void AdManager::DOT_EVENT(const std::string& name, const std::optional<std::string>& value, bool progress) {
    SetSocialDOT(name, value, false);
    SetAnalyticsDOT(name, value, progress);
}

void AdManager::SetSocialDOT(const std::string& name, const std::optional<std::string>& value, bool /*progress*/) {
    if (_social) AnalyticsDot::SendSocial(*_social, name, value);
}

void AdManager::SetAnalyticsDOT(const std::string& name, const std::optional<std::string>& value, bool progress) {
    if (_analytics) AnalyticsDot::SendAnalytics(*_analytics, name, value, progress, _analyticsProgressFormat);
}

void AdManager::SetAnalyticsDOTProgress(const std::vector<std::string>& parts) {
    if (_analytics) AnalyticsDot::SendProgress(*_analytics, parts, _analyticsProgressFormat);
}

void AdManager::InitSocial() {
    if (!_social) return;
    Ref<AdManager> self = this;
    _social->Init(
        [self] {
            if (AdManager* live = self.Live()) live->OnInitComplete();
        },
        [](bool) {});
}

void AdManager::OnInitComplete() {
    AnalyticsDot::AnnounceSocialApp(*_social);
    _analytics->SetSocialId(GameConfig::Instance().SocialAppID);
}

// The text is parsed to a number just to find the chapter and is then used as it stands, so
// padding survives: LevelLabel(7) passes "0007" and the result ends in LEVEL0007.
std::string AdManager::LevelFormat(const std::string& levelID) {
    return fmt::format("CHR{:02d}:LEVEL{}", GetAnalyticsCHRNum(levelID), levelID);
}

std::string AdManager::LevelDigits(int level) { return fmt::format("{:04d}", level); }

std::string AdManager::LevelLabel(int level) { return LevelFormat(LevelDigits(level)); }

int AdManager::GetAnalyticsCHRNum(int level) { return ChapterDataModel::GetAnalyticsCHRNum(level); }

int AdManager::GetAnalyticsCHRNum(const std::string& level) { return GetAnalyticsCHRNum(ParseDecimal(level).value_or(0)); }

int AdManager::GetCHRNum_Real(int level) { return ChapterDataModel::Instance().GetCHRNum_Real(level); }
