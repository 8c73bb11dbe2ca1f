// The analytics SDK as the game's senders see it: design events (a colon-joined id) and level
// progression events (status, three progression levels, an optional score).
#pragma once

#include <optional>
#include <string>

enum class ProgressionStatus { Start, Complete, Fail };

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    virtual void Initialize() = 0;
    virtual void SetSubmitErrors(bool submit) = 0;
    virtual void NewDesignEvent(const std::string& eventId) = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                     const std::string& progression2, const std::string& progression3,
                                     std::optional<int> score) = 0;
    virtual void SetSocialId(const std::string& socialId) = 0;
};
