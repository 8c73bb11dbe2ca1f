/*
 * Answers whether an early level is being entered for the first time, and pays out the configured
 * rating reward. The reward string is split into entries, each granted through DataModel as it is
 * parsed, before listeners are told.
 */
#include "data/DataModel2.h"

#include <fmt/format.h>

#include "data/DataModel.h"
#include "data/DecimalText.h"
#include "data/GameConfig.h"
#include "data/RewardStringError.h"

bool DataModel2::IsFirstInLevel(int levelID) const {
    if (levelID > LAST_LEVEL_WITH_FIRST_HELP) return false;
    return KEY_LEVEL_FIRST_IN.Get(levelID) == 0;
}

void DataModel2::ShowRateReward() {
    // The entries and parts below are views into this string, so it has to outlive the loop.
    const std::string rewards = GameConfig::Instance().rewardReview;
    int kind = 0, amount = 0;
    for (std::string_view entry : SplitText(rewards, '|')) {
        std::vector<std::string_view> parts = SplitText(entry, '-');
        std::optional<int> k = ParseDecimal(parts[0]);
        // SplitText returns at least one piece, so parts[0] exists even for an empty entry; the
        // amount may be missing and needs the size check.
        std::optional<int> a = parts.size() >= 2 ? ParseDecimal(parts[1]) : std::nullopt;
        if (!k || !a)
            throw RewardStringError(fmt::format("GameConfig.rewardReview \"{}\": the entry \"{}\" is not a kind, \"-\" and an amount",
                                                rewards, entry));
        kind = *k;
        amount = *a;
        if (parts[0] == "1") DataModel::Instance().AddHints(amount);
        else if (parts[0] == "2") DataModel::Instance().AddShuffles(amount);
    }
    // For "1-5|2-3" the loop grants 5 hints and 3 shuffles, and the event carries 2 and 3.
    if (ShowRateRewardEventHander.HasSubscribers()) ShowRateRewardEventHander.Raise(kind, amount);
    outRate = false;
}
