// The board's tuning values: flight and fade times, combo and gang timing, marker animation, the
// shuffle's partner chances and the tints by combo level. A scene component with one instance;
// the defaults are the constructor's, the shipped values come from the configuration file.
#pragma once

#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "framework/SingletonMono.h"

class CardConfig : public VantorFramework::Base::SingletonMono<CardConfig> {
public:
    CardConfig();

    float cardProbability = 0.5f;   // chance, in the loading shuffle, that a partner goes under its odd tile
    float cardProbability2 = 0.5f;  // the same in a shuffle the player asks for
    float CardMoveNormalTime = 0.5f;
    float CardMoveOutTime = 0.25f;
    float CardMoveOutRange = 1.5f;
    float CardMoveToMiddleTime = 1;
    float MiddleStayTime = 1;
    Ease EaseType = Ease::OutElastic;
    float ComboTime = 3;
    int HintNum = 3;     // not read: hints are unlimited
    int ShuffleNum = 3;  // not read: shuffles are unlimited
    float colorTransTime = 0.5f;
    std::vector<Color> ComboColors;  // by combo level; the fifth is the blocked tint
    float GangInterval = 0.3f;
    float GangWaitTime = 1;
    int GangMaxNum = 5;
    float PickStart = 1.2f;
    float PickEnd = 1;
    float PickTime = 0.1f;
    float AlphaStart = 0.1f;
    float AlphaEnd = 1;
    float AlphaTime = 1.2f;

    /// ComboColors[level − 1] above 0, else the first; white while fewer colours are set.
    Color GetComboMask(int comboLevel) const;

    /// Reads any of the fields above by name; an unknown name or a wrong type throws.
    void Configure(const nlohmann::json& values) override;
};
