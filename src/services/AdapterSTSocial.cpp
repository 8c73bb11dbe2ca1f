/*
 * Starts the social SDK on construction and passes it each DOT without the tag; those that arrive
 * before it is initialised are dropped by SendSocial.
 */
#include "services/AdapterSTSocial.h"

#include "services/AnalyticsDot.h"
#include "services/ServicePlatforms.h"

AdapterSTSocial::AdapterSTSocial(StatisticManager& mng) : BaseStatistician(mng), _social(ServicePlatforms::Instance().Social()) {
    _social->Init([this] { OnInitComplete(); }, [](bool) {});
}

void AdapterSTSocial::OnInitComplete() {
    AnalyticsDot::AnnounceSocialApp(*_social);
}

void AdapterSTSocial::DOT(const std::string& key, const OptionalText& value, const OptionalText& /*tag*/) {
    AnalyticsDot::SendSocial(*_social, key, value);
}
