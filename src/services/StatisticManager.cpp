/*
 * Fills the back-end list through a handler, passes each DOT to the event's subscribers, and
 * empties the list again.
 */
#include "services/StatisticManager.h"

#include "services/BaseStatistician.h"

StatisticManager::StatisticManager() = default;
StatisticManager::~StatisticManager() { Uninstall(); }

void StatisticManager::Install() {
    _statisticianList.clear();
    if (InstallEventHandler) InstallEventHandler(*this);
}

void StatisticManager::Uninstall() {
    while (!_statisticianList.empty()) {
        _statisticianList.back()->Dispose();
        _statisticianList.pop_back();
    }
    // A later Install therefore leaves the list empty unless the handler is set again.
    InstallEventHandler = nullptr;
}

void StatisticManager::DOT(const std::string& key, const OptionalText& value, const OptionalText& tag) {
    if (DOTEventHandler.HasSubscribers()) DOTEventHandler.Raise(key, value, tag);
}
