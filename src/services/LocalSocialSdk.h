// The social SDK on this machine: app events appended to an event log ("social.jsonl" in the data
// folder). Init finishes at once and calls its callback; before it no event is accepted.
#pragma once

#include <string>

#include "services/EventLog.h"
#include "services/ISocialSdk.h"

class LocalSocialSdk : public ISocialSdk {
public:
    static constexpr const char* FILE_NAME = "social.jsonl";

    /// `appId` is what AppId reports (the application identifier).
    LocalSocialSdk(std::string path, std::string appId, std::uintmax_t limitBytes = EventLog::DEFAULT_LIMIT,
                   EventLog::WallClock clock = {});

    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    bool IsInitialized() const override { return _initialised; }
    void SetLimitEventUsage(bool limit) override { _limitEventUsage = limit; }
    void ActivateApp() override;
    std::string AppId() const override { return _appId; }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const std::optional<Parameters>& parameters) override;

    bool LimitEventUsage() const { return _limitEventUsage; }
    EventLog& Log() { return _log; }

private:
    EventLog _log;
    std::string _appId;
    bool _initialised = false;
    bool _limitEventUsage = false;
};
