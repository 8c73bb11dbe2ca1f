// The framework's pluggable form of the analytics dispatch: one DOT event that any number of
// back-ends (BaseStatistician) subscribe to. An application makes its back-ends in
// InstallEventHandler, which Install calls. The game itself does not install it: it reports
// through the ad manager's senders.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "framework/IManager.h"
#include "framework/Singleton.h"

class BaseStatistician;

class StatisticManager : public VantorFramework::Base::Singleton<StatisticManager>, public VantorFramework::Base::IManager {
public:
    using OptionalText = std::optional<std::string>;

    StatisticManager();
    ~StatisticManager() override;

    /// Called by Install with the manager: where an application makes its back-ends.
    std::function<void(StatisticManager&)> InstallEventHandler;
    /// One DOT: key, value (or none), tag (or none: not a progress report).
    Event<const std::string&, const OptionalText&, const OptionalText&> DOTEventHandler;

    /// The back-ends, in the order they were made.
    const std::vector<std::unique_ptr<BaseStatistician>>& StatisticianList() const { return _statisticianList; }

    /// A new back-end of kind T, subscribed to DOTEventHandler and kept in the list.
    template <class T, class... Args>
    T& AddStatistician(Args&&... args) {
        auto statistician = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& made = *statistician;
        _statisticianList.push_back(std::move(statistician));
        return made;
    }

    /// An empty list, then InstallEventHandler(*this) if set.
    void Install() override;
    /// Disposes and removes the back-ends from the last to the first, then forgets the handler.
    void Uninstall() override;
    void DOT(const std::string& key, const OptionalText& value = std::nullopt, const OptionalText& tag = std::nullopt);

private:
    std::vector<std::unique_ptr<BaseStatistician>> _statisticianList;
};
