// The application component: what it sets when it wakes and on its first frame, and the main
// update raised once per frame only while the mission hook is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingletonReset.h"
#include "app/GameApp.h"
#include "app/GameManager.h"
#include "engine/Application.h"
#include "framework/LDebug.h"

namespace {
class GameManagerTest : public SingletonReset {
protected:
    GameManagerTest() { App().GetEngine().App().targetFrameRate = 30; }
};
}  // namespace

TEST_F(GameManagerTest, WakingSetsTheFrameRateAndClearsIsGame) {
    Node* node = GetScene().CreateNode("GameManager");
    node->SetActive(false);
    auto* gm = node->AddComponent<GameManager>();
    gm->SetIsGame(true);  // a value set before the scene comes up does not survive waking
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    node->SetActive(true);
    EXPECT_EQ(Application::TargetFrameRate(), 100);
    EXPECT_FALSE(gm->IsGame());
    EXPECT_FALSE(gm->InGame());
}

TEST_F(GameManagerTest, TheStartSceneComponentIsTheSingleton) {
    GameManager& placed = GameApp::BuildStartScene(GetScene());
    EXPECT_EQ(&GameManager::Instance(), &placed);
    EXPECT_EQ(GetScene().Find(GameManager::HolderName()), nullptr);
}

TEST_F(GameManagerTest, FirstFrameSwitchesBothLogsByTheDebugSwitch) {
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        HeadlessApp app;
        VantorFramework::LDebug::SetEnable(!debug);
        Log::SetEnabled(!debug);
        GameManager& gm = GameApp::BuildStartScene(app.GetScene());
        gm.debugMode = debug;
        EXPECT_EQ(VantorFramework::LDebug::Enable(), !debug);  // not before the first frame
        app.Frame();
        EXPECT_EQ(VantorFramework::LDebug::Enable(), debug);
        EXPECT_EQ(Log::Enabled(), debug);
    }
    Log::SetEnabled(true);
}

TEST_F(GameManagerTest, MainUpdateIsRaisedOncePerFrameOnlyWhileTheMissionHookIsSet) {
    GameManager& gm = GameApp::BuildStartScene(GetScene());
    std::vector<std::string> seen;
    gm.DelMainUpdate.Subscribe([&] { seen.push_back("update " + std::to_string(Time::FrameCount())); });

    App().Frame();
    App().Frame();
    EXPECT_TRUE(seen.empty());  // no mission model yet: the frame does nothing

    gm.SetMissionDayCheck([&] { seen.push_back("day " + std::to_string(Time::FrameCount())); });
    App().Frame();
    App().Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"day 3", "update 3", "day 4", "update 4"}));  // the day check comes first

    gm.SetMissionDayCheck(nullptr);
    App().Frame();
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(GameManagerTest, DayCheckRunsEveryFrameEvenWithoutMainUpdateSubscribers) {
    GameManager& gm = GameApp::BuildStartScene(GetScene());
    int checks = 0;
    gm.SetMissionDayCheck([&] { ++checks; });
    int frames = App().Step(0.1);
    EXPECT_EQ(checks, frames);  // the first frame included: Start runs before its Update
}
