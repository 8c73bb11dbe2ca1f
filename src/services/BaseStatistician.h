// The base of a back-end of the framework's analytics dispatch: made for one manager, it listens
// to the manager's DOT event until Dispose.
#pragma once

#include <optional>
#include <string>

#include "engine/Event.h"

class StatisticManager;

class BaseStatistician {
public:
    using OptionalText = std::optional<std::string>;

    explicit BaseStatistician(StatisticManager& mng);
    virtual ~BaseStatistician();
    BaseStatistician(const BaseStatistician&) = delete;
    BaseStatistician& operator=(const BaseStatistician&) = delete;

    virtual void DOT(const std::string& key, const OptionalText& value, const OptionalText& tag) = 0;
    /// Leaves the manager's event and forgets the manager.
    virtual void Dispose();

    StatisticManager* Manager() const { return staticMng; }

protected:
    StatisticManager* staticMng = nullptr;

private:
    EventToken _token = 0;
};
