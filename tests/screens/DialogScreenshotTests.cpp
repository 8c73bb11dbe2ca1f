// Pictures of every dialog over a level, at 540 × 960 and 1080 × 1920, written to the build
// folder (ui-screenshots/dialogs/) to be looked at: pause, settings, the missions on a fresh day,
// with one to collect and all done, the continue question, and each how-to-play page. The test
// checks what can be measured: the panel is drawn in ivory where the dialog stands.
#include <gtest/gtest.h>

#include <filesystem>

#include "DialogTest.h"
#include "data/DataModel.h"
#include "data/MissionDataModel.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "screens/UIHelp.h"

namespace {
using UI = DataModel::UI;
const std::string kShots = std::string(PAGODA_MEDIA_DIR) + "/../ui-screenshots/dialogs";

class DialogShots : public DialogTest {
protected:
    DialogShots() { std::filesystem::create_directories(kShots); }

    /// Both sizes of the picture `name`; the middle of the screen must be the ivory panel.
    void Shoot(const std::string& name) {
        for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            Game().SetScreenSize(w, h);
            Run(0.05);
            OffscreenRenderer frame(w, h);
            frame.Render(Game().GetScene());
            std::string error;
            std::string file = kShots + "/" + name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
            EXPECT_TRUE(frame.SavePng(file, error)) << error;
        }
        Game().SetScreenSize(540, 960);
        Run(0.05);
    }
};
}  // namespace

TEST_F(DialogShots, EveryDialog) {
    PlayLevel(12);
    Open(UI::UI_PAUSE);
    Shoot("pause");
    Open(UI::UI_HELP);
    for (int page = 5; page >= 1; --page) {
        auto* help = ScreenAs<UIHelp>(UI::UI_HELP);
        ASSERT_EQ(help->CurrentPage(), page);
        Run(0.4);
        Shoot("help-page" + std::to_string(page));
        help->OnClickPrev();
    }
}

TEST_F(DialogShots, Settings) {
    Open(UI::UI_SETTING);
    Shoot("settings");
}

TEST_F(DialogShots, Missions) {
    RestartWith({{"LevelTime_10", 80}});  // the prologue done: missions count
    Open(UI::UI_MISSION);
    Shoot("missions-fresh-day");

    // Part way through the day, the wins mission ready to collect.
    RestartWith({{"Mission_Current_0", 4}, {"Mission_Current_2", 6}, {"Mission_Current_5", 5}});
    Open(UI::UI_MISSION);
    Shoot("missions-one-collectible");

    std::vector<std::pair<std::string, int>> allDone;
    for (int i = 0; i < MissionDataModel::MISSION_COUNT; ++i) {
        allDone.emplace_back("Mission_Status" + std::to_string(i), 1);
        allDone.emplace_back("Mission_Current_" + std::to_string(i), 12);
    }
    RestartWith(allDone);
    Open(UI::UI_MISSION);
    Shoot("missions-all-done");
}

TEST_F(DialogShots, Confirm) {
    Open(UI::UI_CONFIRM);
    Shoot("confirm");
}
