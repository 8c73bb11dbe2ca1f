// The dispatcher's social back-end: starts the social SDK when made and sends each DOT as an app
// event, as the ad manager's social sender does.
#pragma once

#include <memory>

#include "services/BaseStatistician.h"

class ISocialSdk;

class AdapterSTSocial : public BaseStatistician {
public:
    explicit AdapterSTSocial(StatisticManager& mng);
    void DOT(const std::string& key, const OptionalText& value, const OptionalText& tag) override;

private:
    void OnInitComplete();
    std::shared_ptr<ISocialSdk> _social;
};
