// The application component: what it sets when it wakes and on its first frame, and the main
// update raised once per frame only while the mission hook is there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingletonReset.h"
#include "app/GameApp.h"
#include "app/GameManager.h"
#include "engine/Application.h"
#include "board/CardManager.h"
#include "camera/CameraController.h"
#include "data/DataModel.h"
#include "data/GameConfig.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "framework/AssetPathManager.h"
#include "framework/InputControlManager.h"
#include "framework/LDebug.h"
#include "framework/SingletonRegistry.h"
#include "data/MissionDataModel.h"
#include "services/AdManager.h"
#include "services/NotificationManager.h"

namespace {
const std::string kAssets = std::string(PAGODA_SOURCE_DIR) + "/assets";

// The engine's frame rate starts at 30 so that a change made by the component shows up. Resource
// roots are shared across tests, which is why the destructor resets them.
class GameManagerTest : public SingletonReset {
protected:
    GameManagerTest() {
        App().GetEngine().App().targetFrameRate = 30;
        Resources::AddRoot(kAssets + "/Resources");
        VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(kAssets + "/StreamingAssets");
    }
    ~GameManagerTest() override { Resources::Reset(); }
};
}  // namespace

TEST_F(GameManagerTest, WakingSetsTheFrameRateAndClearsIsGame) {
    Node* node = GetScene().CreateNode("GameManager");
    // On an inactive node AddComponent does not wake the component yet. That leaves room to set a
    // value first and to see the frame rate still at 30.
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
    // The reference returned by the builder must be the very object that Instance() hands out. No
    // node under the holder's name may exist, since that would mean a second manager had been made
    // on demand.
    GameManager& placed = GameApp::BuildStartScene(GetScene(), kAssets);
    EXPECT_EQ(&GameManager::Instance(), &placed);
    EXPECT_EQ(GetScene().Find(GameManager::HolderName()), nullptr);
}

TEST_F(GameManagerTest, FirstFrameSwitchesBothLogsByTheConfiguredDebugSwitch) {
    // Each pass starts both logs at the opposite of the configured value, so an untouched switch
    // fails the test in either direction. Singletons and scene are cleared first, because
    // otherwise the second pass would meet a manager whose first frame is already over.
    for (bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        VantorFramework::Base::SingletonRegistry::ResetAll();
        GetScene().Clear();
        VantorFramework::LDebug::SetEnable(!debug);
        Log::SetEnabled(!debug);
        GameApp::BuildStartScene(GetScene(), kAssets);
        // The switch is set after the scene is built and before the frame, which shows that it is
        // read in the first frame and not while building.
        GameConfig::Instance().debugMode = debug;
        EXPECT_EQ(VantorFramework::LDebug::Enable(), !debug);  // not before the first frame
        App().Frame();
        EXPECT_EQ(VantorFramework::LDebug::Enable(), debug);
        EXPECT_EQ(Log::Enabled(), debug);
    }
    // The last pass leaves logging off, and the setting is global, so it is put back for the tests
    // that follow.
    Log::SetEnabled(true);
}

TEST_F(GameManagerTest, TheFirstFrameBringsTheModulesUp) {
    GameManager& gm = GameApp::BuildStartScene(GetScene(), kAssets);
    App().Frame();
    EXPECT_TRUE(gm.HasMissionDayCheck());
    EXPECT_TRUE(InputControlManager::Instance().IsEnable());
    EXPECT_EQ(CameraController::Instance().GetCam(), Camera::Main());
    EXPECT_NE(CardManager::Instance().CardsRoot(), nullptr);
    EXPECT_FLOAT_EQ(gm.FadeTime(), GameConfig::Instance().FadeTime);
    // The levels index is not expected right after the first frame, so the test steps until a
    // count appears, for two seconds at most.
    App().StepUntil([] { return DataModel::Instance().TotalLevels() > 0; }, 2.0);
    EXPECT_EQ(DataModel::Instance().TotalLevels(), 299) << "the shipped levels index is read";
}

TEST_F(GameManagerTest, TheAdManagerComesUpFirstAndTheRemindersAreASceneComponent) {
    GameManager& gm = GameApp::BuildStartScene(GetScene(), kAssets);
    EXPECT_NE(GetScene().FindObjectOfType<NotificationManager>(), nullptr);
    // The missions' report seam is set by the ad manager, before the missions load (step 5).
    gm.SetMissionDayCheck(nullptr);
    App().Frame();
    ASSERT_NE(AdManager::Instance().Adapter(), nullptr);
    EXPECT_TRUE(MissionDataModel::Instance().DelSendDOT);
}

TEST_F(GameManagerTest, MainUpdateIsRaisedOncePerFrameOnlyWhileTheMissionHookIsSet) {
    GameManager& gm = GameApp::BuildStartScene(GetScene(), kAssets);
    // This frame has to run before the hook is replaced, or registration would overwrite the null
    // set below.
    App().Frame();  // registration sets the real day check
    std::vector<std::string> seen;
    gm.DelMainUpdate.Subscribe([&] { seen.push_back("update " + std::to_string(Time::FrameCount())); });

    gm.SetMissionDayCheck(nullptr);
    App().Frame();
    App().Frame();
    EXPECT_TRUE(seen.empty());  // no mission model: the frame does nothing

    gm.SetMissionDayCheck([&] { seen.push_back("day " + std::to_string(Time::FrameCount())); });
    App().Frame();
    App().Frame();
    // Frame 1 registered the modules and frames 2 and 3 ran without a hook, so the first entries
    // carry the number 4.
    EXPECT_EQ(seen, (std::vector<std::string>{"day 4", "update 4", "day 5", "update 5"}));  // the day check comes first
}
