/*
 * Turns each analytics call into one JSON object with a "kind" field and appends it to the event
 * log. No call here looks at the initialised or submit-errors flags, so neither changes what is
 * written.
 */
#include "services/LocalAnalyticsSdk.h"

#include <nlohmann/json.hpp>

namespace {
const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Fail: return "fail";
        case ProgressionStatus::Complete: break;
    }
    // Complete leaves the switch to end here, as would a value outside the enum.
    return "complete";
}
}  // namespace

LocalAnalyticsSdk::LocalAnalyticsSdk(std::string path, std::uintmax_t limitBytes, EventLog::WallClock clock)
    : _log(std::move(path), limitBytes, std::move(clock)) {}

void LocalAnalyticsSdk::NewDesignEvent(const std::string& eventId) {
    _log.Append({{"kind", "design"}, {"id", eventId}});
}

void LocalAnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                            const std::string& progression2, const std::string& progression3,
                                            std::optional<int> score) {
    // In nlohmann's list syntax, pairs that start with a string form an object, while the three
    // progression strings form an array.
    nlohmann::json event = {{"kind", "progression"},
                            {"status", StatusName(status)},
                            {"progression", {progression1, progression2, progression3}}};
    // Without a score the key is left out, so a missing score differs from a score of 0.
    if (score) event["score"] = *score;
    _log.Append(std::move(event));
}

void LocalAnalyticsSdk::SetSocialId(const std::string& socialId) {
    _log.Append({{"kind", "social_id"}, {"id", socialId}});
}
