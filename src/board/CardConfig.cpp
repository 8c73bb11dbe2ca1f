/*
 * Supplies the default tints, looks a tint up by combo level, and overwrites the tuning values
 * from JSON. Configure checks the field names first and then applies each value as it reads it, so
 * an exception part of the way through leaves the earlier fields changed. The list of tints is the
 * exception: it is replaced whole or not at all.
 */
#include "board/CardConfig.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"

CardConfig::CardConfig()
    // Free tiles at full brightness with a warm lift as the combo rises; the fifth, the blocked
    // tint, is darker but keeps the face readable.
    : ComboColors{Color::FromHex(0xFFFFFF), Color::FromHex(0xFFF6DC), Color::FromHex(0xFFEDB8),
                  Color::FromHex(0xFFE394), Color::FromHex(0xC8C2B8)} {}

Color CardConfig::GetComboMask(int comboLevel) const {
    // Levels of 0 and below share the first colour with level 1. With five colours, level 5 gives
    // index 4, the blocked tint, and level 6 is past the end and gives white.
    std::size_t i = comboLevel > 0 ? static_cast<std::size_t>(comboLevel - 1) : 0;
    // A scene with too few colours must not read past the list.
    return i < ComboColors.size() ? ComboColors[i] : Color::White();
}

void CardConfig::Configure(const nlohmann::json& values) {
    using namespace TemplateValues;
    // A new tuning field has to be added to this list as well as read below, or a configuration
    // that names it is refused.
    CheckFields(values, {"cardProbability", "cardProbability2", "CardMoveNormalTime", "CardMoveOutTime", "CardMoveOutRange",
                         "CardMoveToMiddleTime", "MiddleStayTime", "EaseType", "ComboTime", "HintNum", "ShuffleNum",
                         "colorTransTime", "ComboColors", "GangInterval", "GangWaitTime", "GangMaxNum", "PickStart",
                         "PickEnd", "PickTime", "AlphaStart", "AlphaEnd", "AlphaTime"});
    // Each field passes its present value as the fallback, so a configuration may name just the
    // fields it changes.
    cardProbability = GetFloat(values, "cardProbability", cardProbability);
    cardProbability2 = GetFloat(values, "cardProbability2", cardProbability2);
    CardMoveNormalTime = GetFloat(values, "CardMoveNormalTime", CardMoveNormalTime);
    CardMoveOutTime = GetFloat(values, "CardMoveOutTime", CardMoveOutTime);
    CardMoveOutRange = GetFloat(values, "CardMoveOutRange", CardMoveOutRange);
    CardMoveToMiddleTime = GetFloat(values, "CardMoveToMiddleTime", CardMoveToMiddleTime);
    MiddleStayTime = GetFloat(values, "MiddleStayTime", MiddleStayTime);
    // Tested with Has first, because the present value is an enum and there is no name to pass as
    // the fallback.
    if (Has(values, "EaseType")) EaseType = EaseFromName(GetString(values, "EaseType", ""));
    ComboTime = GetFloat(values, "ComboTime", ComboTime);
    HintNum = GetInt(values, "HintNum", HintNum);
    ShuffleNum = GetInt(values, "ShuffleNum", ShuffleNum);
    colorTransTime = GetFloat(values, "colorTransTime", colorTransTime);
    if (Has(values, "ComboColors")) {
        const auto& list = values.at("ComboColors");
        // The fifth colour is the blocked tint: fewer would leave blocked tiles untinted.
        if (!list.is_array() || list.size() < 5) throw std::invalid_argument("field 'ComboColors': at least five colours are needed");
        // Collected in a local list so that a colour that fails to convert leaves ComboColors as
        // it was.
        std::vector<Color> colors;
        for (const auto& c : list) colors.push_back(ToColor(c));
        ComboColors = std::move(colors);
    }
    GangInterval = GetFloat(values, "GangInterval", GangInterval);
    GangWaitTime = GetFloat(values, "GangWaitTime", GangWaitTime);
    GangMaxNum = GetInt(values, "GangMaxNum", GangMaxNum);
    PickStart = GetFloat(values, "PickStart", PickStart);
    PickEnd = GetFloat(values, "PickEnd", PickEnd);
    PickTime = GetFloat(values, "PickTime", PickTime);
    AlphaStart = GetFloat(values, "AlphaStart", AlphaStart);
    AlphaEnd = GetFloat(values, "AlphaEnd", AlphaEnd);
    AlphaTime = GetFloat(values, "AlphaTime", AlphaTime);
}
