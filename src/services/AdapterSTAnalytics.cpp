/*
 * Feeds each dispatched DOT to the analytics SDK, with progression slots of its own, separate from
 * the ad manager's.
 */
#include "services/AdapterSTAnalytics.h"

#include "services/ServicePlatforms.h"

AdapterSTAnalytics::AdapterSTAnalytics(StatisticManager& mng)
    : BaseStatistician(mng), _analytics(ServicePlatforms::Instance().Analytics()) {
    _analytics->Initialize();
    _analytics->SetSubmitErrors(false);
}

void AdapterSTAnalytics::DOT(const std::string& key, const OptionalText& value, const OptionalText& tag) {
    // Just the presence of a tag counts: its text is not sent, and even an empty one selects a
    // progression report.
    AnalyticsDot::SendAnalytics(*_analytics, key, value, tag.has_value(), _analyticsProgressFormat);
}

void AdapterSTAnalytics::SetAnalyticsDOTProgress(const std::vector<std::string>& parts) {
    AnalyticsDot::SendProgress(*_analytics, parts, _analyticsProgressFormat);
}
