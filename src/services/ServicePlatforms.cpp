/*
 * Creates each platform the first time it is asked for and returns that same object afterwards. A
 * replacement set before the first request keeps the default from being made; one set later
 * reaches only callers that ask again, as earlier ones still share the old object. Setting null
 * brings the default back on the next request.
 */
#include "services/ServicePlatforms.h"

#include "data/GameConfig.h"
#include "engine/Application.h"
#include "framework/AssetPathManager.h"
#include "services/HouseVideoSdk.h"
#include "services/LocalAnalyticsSdk.h"
#include "services/LocalSocialSdk.h"
#include "services/LogNotifier.h"

std::string ServicePlatforms::EventLogPath(const char* fileName) {
    const std::string& folder = VantorFramework::AssetPathManager::Instance().PersistentDataPath();
    // Without a data folder there is nowhere to keep events: the empty path fails on the first
    // event with one warning, and play goes on.
    return folder.empty() ? std::string() : folder + "/" + fileName;
}

std::shared_ptr<IMediationSdk> ServicePlatforms::Mediation() {
    if (!_mediation) {
        const GameConfig& config = GameConfig::Instance();
        _mediation = std::make_shared<HouseVideoSdk>(
            HouseVideo.value_or(HouseVideoSettings{config.HouseVideoDelay, config.HouseVideoLength, config.HouseVideoOff}));
    }
    return _mediation;
}

std::shared_ptr<IAnalyticsSdk> ServicePlatforms::Analytics() {
    if (!_analytics) _analytics = std::make_shared<LocalAnalyticsSdk>(EventLogPath(LocalAnalyticsSdk::FILE_NAME));
    return _analytics;
}

std::shared_ptr<ISocialSdk> ServicePlatforms::Social() {
    if (!_social) _social = std::make_shared<LocalSocialSdk>(EventLogPath(LocalSocialSdk::FILE_NAME), Application::Identifier());
    return _social;
}

std::shared_ptr<INotificationPlatform> ServicePlatforms::Notifications() {
    if (!_notifications) _notifications = std::make_shared<LogNotifier>();
    return _notifications;
}
