#include "board/CardConfig.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

CardConfig::CardConfig()
    // Free tiles at full brightness with a warm lift as the combo rises; the fifth, the blocked
    // tint, is darker but keeps the face readable.
    : ComboColors{Color::FromHex(0xFFFFFF), Color::FromHex(0xFFF8E6), Color::FromHex(0xFFF1CC),
                  Color::FromHex(0xFFE9B3), Color::FromHex(0xC8C2B8)} {}

Color CardConfig::GetComboMask(int comboLevel) const {
    std::size_t i = comboLevel > 0 ? static_cast<std::size_t>(comboLevel - 1) : 0;
    // A scene with too few colours must not read past the list.
    return i < ComboColors.size() ? ComboColors[i] : Color::White();
}

namespace {
Color ReadColor(const nlohmann::json& v, const std::string& key) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() == 7 && s[0] == '#') return Color::FromHex(static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16)));
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (auto& c : v)
            if (!c.is_number()) throw std::invalid_argument("CardConfig." + key + ": colour channels must be numbers");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    throw std::invalid_argument("CardConfig." + key + ": a colour is \"#rrggbb\" or [r, g, b(, a)]");
}
}  // namespace

void CardConfig::Configure(const nlohmann::json& values) {
    if (!values.is_object()) throw std::invalid_argument("CardConfig: the values must be an object");
    for (auto& [key, v] : values.items()) {
        float* f = key == "cardProbability"        ? &cardProbability
                   : key == "cardProbability2"     ? &cardProbability2
                   : key == "CardMoveNormalTime"   ? &CardMoveNormalTime
                   : key == "CardMoveOutTime"      ? &CardMoveOutTime
                   : key == "CardMoveOutRange"     ? &CardMoveOutRange
                   : key == "CardMoveToMiddleTime" ? &CardMoveToMiddleTime
                   : key == "MiddleStayTime"       ? &MiddleStayTime
                   : key == "ComboTime"            ? &ComboTime
                   : key == "colorTransTime"       ? &colorTransTime
                   : key == "GangInterval"         ? &GangInterval
                   : key == "GangWaitTime"         ? &GangWaitTime
                   : key == "PickStart"            ? &PickStart
                   : key == "PickEnd"              ? &PickEnd
                   : key == "PickTime"             ? &PickTime
                   : key == "AlphaStart"           ? &AlphaStart
                   : key == "AlphaEnd"             ? &AlphaEnd
                   : key == "AlphaTime"            ? &AlphaTime
                                                   : nullptr;
        int* i = key == "HintNum" ? &HintNum : key == "ShuffleNum" ? &ShuffleNum : key == "GangMaxNum" ? &GangMaxNum : nullptr;
        if (f) {
            if (!v.is_number()) throw std::invalid_argument("CardConfig." + key + " is not a number");
            *f = v.get<float>();
        } else if (i) {
            if (!v.is_number_integer()) throw std::invalid_argument("CardConfig." + key + " is not an integer");
            *i = v.get<int>();
        } else if (key == "EaseType") {
            if (!v.is_string()) throw std::invalid_argument("CardConfig.EaseType is not a name");
            EaseType = EaseFromName(v.get<std::string>());
        } else if (key == "ComboColors") {
            if (!v.is_array() || v.size() < 5) throw std::invalid_argument("CardConfig.ComboColors needs at least five colours");
            std::vector<Color> colors;
            for (auto& c : v) colors.push_back(ReadColor(c, key));
            ComboColors = std::move(colors);
        } else {
            throw std::invalid_argument("CardConfig has no field '" + key + "'");
        }
    }
}
