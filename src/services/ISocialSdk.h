// The social SDK's app events as the game's senders see them. Initialisation may finish later;
// until it has, IsInitialized is false.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

class ISocialSdk {
public:
    using Parameters = std::map<std::string, std::string>;

    virtual ~ISocialSdk() = default;
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onHideUnity) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetLimitEventUsage(bool limit) = 0;
    virtual void ActivateApp() = 0;
    virtual std::string AppId() const = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const std::optional<Parameters>& parameters) = 0;
};
