// The outside services the game reports to and asks of, each behind its platform interface: the
// ad-mediation SDK, the analytics SDK, the social SDK and the local-notification plugin. Each is
// made on first use from the local implementations (the house video provider, event logs in the
// data folder, reminders in the log) unless the application or a test has put another in place.
// Shared ownership: an adapter or a component that outlives this singleton by a frame keeps its
// platform alive.
#pragma once

#include <memory>
#include <optional>

#include "framework/Singleton.h"
#include "services/HouseVideoSettings.h"
#include "services/IAnalyticsSdk.h"
#include "services/IMediationSdk.h"
#include "services/INotificationPlatform.h"
#include "services/ISocialSdk.h"

class ServicePlatforms : public VantorFramework::Base::Singleton<ServicePlatforms> {
public:
    /// How the default house video provider behaves, when not as the configuration says (the
    /// command line's video options); read when it is made.
    std::optional<HouseVideoSettings> HouseVideo;

    std::shared_ptr<IMediationSdk> Mediation();
    std::shared_ptr<IAnalyticsSdk> Analytics();
    std::shared_ptr<ISocialSdk> Social();
    std::shared_ptr<INotificationPlatform> Notifications();

    void SetMediation(std::shared_ptr<IMediationSdk> sdk) { _mediation = std::move(sdk); }
    void SetAnalytics(std::shared_ptr<IAnalyticsSdk> sdk) { _analytics = std::move(sdk); }
    void SetSocial(std::shared_ptr<ISocialSdk> sdk) { _social = std::move(sdk); }
    void SetNotifications(std::shared_ptr<INotificationPlatform> platform) { _notifications = std::move(platform); }

    /// Where the event logs go: the data folder.
    static std::string EventLogPath(const char* fileName);

private:
    std::shared_ptr<IMediationSdk> _mediation;
    std::shared_ptr<IAnalyticsSdk> _analytics;
    std::shared_ptr<ISocialSdk> _social;
    std::shared_ptr<INotificationPlatform> _notifications;
};
