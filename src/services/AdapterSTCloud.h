// The dispatcher's cloud analytics back-end: it exists so a cloud SDK can be plugged in, and sends
// nothing.
#pragma once

#include "services/BaseStatistician.h"

class AdapterSTCloud : public BaseStatistician {
public:
    explicit AdapterSTCloud(StatisticManager& mng) : BaseStatistician(mng) { InitCloud(); }
    void InitCloud() {}
    void DOT(const std::string&, const OptionalText&, const OptionalText&) override {}
};
