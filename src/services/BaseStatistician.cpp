/*
 * Ties a back-end's DOT to the manager's event; the manager must outlive that tie, since Dispose
 * reaches back into it.
 */
#include "services/BaseStatistician.h"

#include "services/StatisticManager.h"

BaseStatistician::BaseStatistician(StatisticManager& mng) : staticMng(&mng) {
    _token = mng.DOTEventHandler.Subscribe(
        [this](const std::string& key, const OptionalText& value, const OptionalText& tag) { DOT(key, value, tag); });
}

// Qualified because a virtual call in a destructor no longer reaches derived overrides.
BaseStatistician::~BaseStatistician() { BaseStatistician::Dispose(); }

void BaseStatistician::Dispose() {
    if (!staticMng) return;
    staticMng->DOTEventHandler.Unsubscribe(_token);
    staticMng = nullptr;
}
