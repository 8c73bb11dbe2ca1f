/*
 * Translates a tracking point into SDK calls. SendAnalytics splits name and value into parts, then
 * either joins them with colons into a design event or hands them to SendProgress, which reads
 * level, status and score by position. The slots belong to the caller but carry nothing over from
 * one report to the next. SendSocial skips the splitting and sends name and value whole.
 */
#include "services/AnalyticsDot.h"

#include <fmt/format.h>

#include "data/ChapterDataModel.h"
#include "data/DecimalText.h"
#include "framework/LDebug.h"

namespace {
void AppendParts(std::vector<std::string>& parts, const std::string& text) {
    for (std::string_view piece : SplitText(text, '_')) parts.emplace_back(piece);
}

std::string Join(const std::vector<std::string>& parts) {
    std::string id;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) id += ':';
        id += parts[i];
    }
    return id;
}
}  // namespace

std::vector<std::string> AnalyticsDot::Parts(const std::string& name, const std::optional<std::string>& value) {
    std::vector<std::string> parts;
    AppendParts(parts, name);
    if (value) AppendParts(parts, *value);
    return parts;
}

void AnalyticsDot::SendSocial(ISocialSdk& sdk, const std::string& name, const std::optional<std::string>& value) {
    if (!sdk.IsInitialized()) return;
    std::optional<ISocialSdk::Parameters> parameters;
    if (value) parameters = ISocialSdk::Parameters{{"parameter", *value}};
    sdk.LogAppEvent(name, std::nullopt, parameters);
}

void AnalyticsDot::AnnounceSocialApp(ISocialSdk& sdk) {
    sdk.SetLimitEventUsage(true);
    sdk.ActivateApp();
    sdk.LogAppEvent(SOCIAL_APP_ID_EVENT, std::nullopt, ISocialSdk::Parameters{{"parameter", sdk.AppId()}});
}

void AnalyticsDot::SendAnalytics(IAnalyticsSdk& sdk, const std::string& name, const std::optional<std::string>& value,
                                 bool progress, ProgressSlots& slots) {
    std::vector<std::string> parts = Parts(name, value);
    if (progress) SendProgress(sdk, parts, slots);
    else sdk.NewDesignEvent(Join(parts));
}

void AnalyticsDot::SendProgress(IAnalyticsSdk& sdk, const std::vector<std::string>& parts, ProgressSlots& slots) {
    // A report without stars must not inherit the score of an earlier one, so the slots are
    // emptied first, even if this report is then dropped.
    for (auto& slot : slots) slot.reset();
    std::optional<int> level = parts.size() > 1 ? ParseDecimal(parts[1]) : std::nullopt;
    if (!level) {
        VantorFramework::LDebug::LogError("a level report needs LEVEL_<number>: " + Join(parts));
        return;
    }
    const bool isLevel = parts[0] == "LEVEL";
    const std::string status = parts.size() > 2 ? parts[2] : "";
    // WIN, a missing status and unknown words all stay at Complete; stars are taken only from a
    // WIN whose first part is LEVEL.
    ProgressionStatus kind = ProgressionStatus::Complete;
    if (status == "ENTER") kind = ProgressionStatus::Start;
    else if (status == "FAIL") kind = ProgressionStatus::Fail;
    else if (status == "WIN" && isLevel && parts.size() > 3) slots[4] = parts[3];
    // LEVEL_12_WIN_3 gives status WIN, level id LEVEL12, PROGRESS and score 3. With another first
    // part slot 3 stays unset and an empty text is sent in its place.
    slots[0] = status;
    slots[1] = fmt::format("CHR{:02d}", ChapterDataModel::GetAnalyticsCHRNum(*level));
    slots[2] = "LEVEL" + parts[1];
    if (isLevel) slots[3] = "PROGRESS";

    std::optional<int> score;
    if (slots[4]) {
        // Unreadable stars cost just the score: the event is still sent.
        score = ParseDecimal(*slots[4]);
        if (!score) VantorFramework::LDebug::LogError("a level report's score is not a number: " + Join(parts));
    }
    sdk.NewProgressionEvent(kind, *slots[1], *slots[2], slots[3].value_or(""), score);
}
