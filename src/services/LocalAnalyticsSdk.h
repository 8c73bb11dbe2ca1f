// The analytics SDK on this machine: design and progression events appended to an event log
// ("analytics.jsonl" in the data folder). Events sent before Initialize are kept in the log all
// the same: a real SDK queues them too.
#pragma once

#include <string>

#include "services/EventLog.h"
#include "services/IAnalyticsSdk.h"

class LocalAnalyticsSdk : public IAnalyticsSdk {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    explicit LocalAnalyticsSdk(std::string path, std::uintmax_t limitBytes = EventLog::DEFAULT_LIMIT,
                               EventLog::WallClock clock = {});

    void Initialize() override { _initialised = true; }
    void SetSubmitErrors(bool submit) override { _submitErrors = submit; }
    void NewDesignEvent(const std::string& eventId) override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression1, const std::string& progression2,
                             const std::string& progression3, std::optional<int> score) override;
    void SetSocialId(const std::string& socialId) override;

    bool Initialised() const { return _initialised; }
    bool SubmitErrors() const { return _submitErrors; }
    EventLog& Log() { return _log; }

private:
    EventLog _log;
    bool _initialised = false;
    bool _submitErrors = true;
};
