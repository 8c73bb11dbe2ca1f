// The board's tuning component: tints by combo level and the values a template may set.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineTest.h"
#include "board/CardConfig.h"
#include "engine/Scene.h"

namespace {
using CardConfigTest = EngineTest;
}

// Levels count from 1 while the list counts from 0, so level 5 takes the fifth colour. Level 0
// shares the first colour with level 1, and a level past the end gives white.
TEST_F(CardConfigTest, ComboMaskIsTheColourOfTheLevelAndTheFirstBelowOne) {
    auto* config = GetScene().CreateNode("CardConfig")->AddComponent<CardConfig>();
    config->Configure(nlohmann::json::parse(R"({"ComboColors": ["#000001", "#000002", "#000003", "#000004", "#000005"]})"));
    EXPECT_EQ(config->GetComboMask(0), Color::FromHex(0x000001));
    EXPECT_EQ(config->GetComboMask(1), Color::FromHex(0x000001));
    EXPECT_EQ(config->GetComboMask(5), Color::FromHex(0x000005));
    EXPECT_EQ(config->GetComboMask(9), Color::White()) << "past the list: no read beyond it";
}

// One valid template is applied first, then four that must throw.
TEST_F(CardConfigTest, TemplateValuesAreCheckedByName) {
    auto* config = GetScene().CreateNode("CardConfig")->AddComponent<CardConfig>();
    config->Configure(nlohmann::json::parse(R"({"ComboTime": 2.5, "GangMaxNum": 3, "EaseType": "outBack"})"));
    EXPECT_FLOAT_EQ(config->ComboTime, 2.5f);
    EXPECT_EQ(config->GangMaxNum, 3);
    EXPECT_EQ(config->EaseType, Ease::OutBack);
    // In order: an unknown key, text where a number belongs, a list of one colour where the test
    // above passes five, and an unknown ease name.
    for (const char* bad : {R"({"ComboColour": 1})", R"({"ComboTime": "fast"})", R"({"ComboColors": ["#ffffff"]})", R"({"EaseType": "Wobbly"})"})
        EXPECT_THROW(config->Configure(nlohmann::json::parse(bad)), std::invalid_argument) << bad;
}
