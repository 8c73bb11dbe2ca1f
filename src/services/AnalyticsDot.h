// How one tracking point (a DOT: name, optional value, progress flag) becomes what each SDK
// receives. Shared by the ad manager's senders and the framework dispatcher's back-ends, so both
// speak the same vocabulary: the analytics SDK gets the name's "_"-separated parts (and the
// value's) joined by ":" as a design event, or a progression event for a level report; the social
// SDK gets an app event named by the DOT with the value as its "parameter".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "services/IAnalyticsSdk.h"
#include "services/ISocialSdk.h"

class AnalyticsDot {
public:
    /// The scratch slots of a progression report, reused by every report: 0 the status, 1 to 3
    /// the progression levels, 4 the score.
    using ProgressSlots = std::array<std::optional<std::string>, 5>;

    /// `name` split at every "_", then `value` split the same way when given.
    static std::vector<std::string> Parts(const std::string& name, const std::optional<std::string>& value);
    /// One app event named `name`, with {"parameter": value} when a value is given. Dropped while
    /// the SDK is not initialised.
    static void SendSocial(ISocialSdk& sdk, const std::string& name, const std::optional<std::string>& value);
    /// The first steps once the social SDK is up: limited event use on, the app's activation, and
    /// the app event SOCIAL_APP_ID_EVENT with the SDK's app id as its parameter.
    static void AnnounceSocialApp(ISocialSdk& sdk);
    static constexpr const char* SOCIAL_APP_ID_EVENT = "SOCIAL_APP_ID";
    /// A design event "A:B:C", or with `progress` a progression report (SendProgress).
    static void SendAnalytics(IAnalyticsSdk& sdk, const std::string& name, const std::optional<std::string>& value,
                              bool progress, ProgressSlots& slots);
    /// A level report from LEVEL_<level>_<ENTER|WIN|FAIL>[_<stars>]: start, complete (with the
    /// stars as score) or fail, progression levels "CHR<nn>", "LEVEL<level>", "PROGRESS"; any other
    /// third part is sent as complete. A report whose level part is not a decimal number cannot be
    /// placed in a chapter: it is dropped with an error in the log.
    static void SendProgress(IAnalyticsSdk& sdk, const std::vector<std::string>& parts, ProgressSlots& slots);
};
