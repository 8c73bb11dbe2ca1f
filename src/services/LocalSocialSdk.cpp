/*
 * Writes app events as JSON objects to the event log, but only after Init; earlier ones are
 * dropped without a message, not queued.
 */
#include "services/LocalSocialSdk.h"

#include <nlohmann/json.hpp>

LocalSocialSdk::LocalSocialSdk(std::string path, std::string appId, std::uintmax_t limitBytes, EventLog::WallClock clock)
    : _log(std::move(path), limitBytes, std::move(clock)), _appId(std::move(appId)) {}

void LocalSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideUnity*/) {
    // Set before the callback runs, so events sent from inside it are accepted.
    _initialised = true;
    if (onInitComplete) onInitComplete();
}

void LocalSocialSdk::ActivateApp() {
    if (_initialised) _log.Append({{"kind", "activate_app"}});
}

void LocalSocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                 const std::optional<Parameters>& parameters) {
    if (!_initialised) return;
    nlohmann::json event = {{"kind", "app_event"}, {"name", name}};
    if (valueToSum) event["valueToSum"] = *valueToSum;
    // The string map becomes a nested object; an absent map leaves the key out, an empty one
    // writes {}.
    if (parameters) event["parameters"] = *parameters;
    _log.Append(std::move(event));
}
