// The dispatcher's analytics back-end: initialises the analytics SDK (error reports off) when made
// and sends each DOT as a design event, or as a progression event when it carries a tag.
#pragma once

#include <memory>

#include "services/AnalyticsDot.h"
#include "services/BaseStatistician.h"

class IAnalyticsSdk;

class AdapterSTAnalytics : public BaseStatistician {
public:
    explicit AdapterSTAnalytics(StatisticManager& mng);
    void DOT(const std::string& key, const OptionalText& value, const OptionalText& tag) override;
    void SetAnalyticsDOTProgress(const std::vector<std::string>& parts);

private:
    AnalyticsDot::ProgressSlots _analyticsProgressFormat;
    std::shared_ptr<IAnalyticsSdk> _analytics;
};
