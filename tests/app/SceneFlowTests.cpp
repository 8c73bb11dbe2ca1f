// The scene-change service on two small scenes: alone or additive, behind a fade or not, with a
// loading screen that advances through the progress tasks or without one; the callbacks run in
// order and the fade covers the moment the scenes change. And the progress tasks themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingletonReset.h"
#include "app/GameFlowController.h"
#include "app/LoadingTaskModel.h"
#include "app/SceneLoadManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "framework/BaseUI.h"
#include "framework/UIManager.h"

namespace {

/// A loading screen as a game would write one: it walks the percentages, at most ten a frame,
/// and stops at one whose task is not done yet.
class TestLoadingScreen : public BaseUI {
public:
    // The next percentage to ask about. It ends at 101, once the task at 100 has passed as well.
    int percent = 0;
    void OnAwake() override {
        CurrentUIType().uiNodeType = UINodeTypeEnum::Normal;
        CurrentUIType().uiShowMode = UIShowModeEnum::Parallel;
    }
    // Starts over on every show, so a screen that is shown again does not begin at 101.
    void OnShow() override { percent = 0; }
    // An unfinished task returns without advancing, so the same percentage is asked again next
    // frame. With no task holding it up, the walk from 0 to 100 takes eleven frames: ten cover 0
    // to 99 and the last covers 100.
    void OnUpdate() override {
        for (int step = 0; step < 10 && percent <= 100; ++step) {
            if (!LoadingTaskModel::Instance().TryGetTask(percent)()) return;
            ++percent;
        }
    }
};

constexpr const char* kLoading = "Prefabs/UI/Canvas_Loading";

// Scene 0 is the starting board and scene 1 the garden, each recognised by the one node it
// creates. Component types are registered before the templates that name them are instantiated.
class SceneFlowTest : public SingletonReset {
protected:
    SceneFlowTest() {
        Resources::AddRoot(std::string(PAGODA_SOURCE_DIR) + "/assets/Resources");
        ui::RegisterUiComponents();
        ComponentRegistry::Register<TestLoadingScreen>("TestLoadingScreen");
        // The screens' root outlives every scene change.
        Instantiate(*Resources::LoadTemplate("Scenes/UIRoot"))->SetKeptAcrossLoads(true);
        UIManager& screens = UIManager::Instance();
        screens.Install();
        std::shared_ptr<const Template> loading = Template::Parse(
            R"({"name": "Canvas_Loading", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                {"type": "TestLoadingScreen"}]})", kLoading);
        // Only the loading screen can be loaded by path here; any other path gives an empty
        // pointer.
        screens.LoadResourceFunc = [loading](const std::string& path) {
            return path == kLoading ? loading : std::shared_ptr<const Template>();
        };
        SceneManager::Register(0, "Start", [](Scene& s) { s.CreateNode("Start_Board"); });
        // The builder notes whether the fade covers the screen at the moment the scene is built,
        // which cannot be seen from outside between two steps.
        SceneManager::Register(1, "Garden", [this](Scene& s) {
            s.CreateNode("Garden_Pond");
            happened.push_back(Covered() ? "garden built, covered" : "garden built, uncovered");
        });
        SceneManager::LoadScene(0);
    }
    // The garden's builder captures this fixture, so the scene registrations must not outlive it.
    ~SceneFlowTest() override {
        SceneManager::Reset();
        Resources::Reset();
    }
    // The colour's alpha and the fade's own alpha multiply, so both must be close to 1: a colour
    // alpha of 1 with a fade of 0.5 gives 0.5, which is not covered. A missing or inactive fade
    // image counts as uncovered.
    bool Covered() const {
        ui::Image* fade = UIManager::Instance().FadeImage();
        return fade && fade->GetNode().ActiveInHierarchy() && fade->GetColor().a * fade->FadeAlpha() > 0.99f;
    }
    // The action keeps the pointer, not a copy of the text, so pass string literals.
    GameFlowController::Action Note(const char* what) {
        return [this, what] { happened.push_back(what); };
    }
    bool Has(const char* name) { return GetScene().Find(name) != nullptr; }

    // One shared log for the callbacks and the garden's builder, so their order relative to each
    // other can be checked.
    std::vector<std::string> happened;
};

TEST_F(SceneFlowTest, WithoutFadeOrLoadingScreenTheSceneIsReplaced) {
    GameFlowController::Instance().ChangeScene(1, Note("before"), Note("after"), "", false);
    // Without a fade the first callback runs inside the call itself, before any frame.
    EXPECT_EQ(happened, std::vector<std::string>{"before"});
    App().Step(0.2);
    EXPECT_EQ(happened, (std::vector<std::string>{"before", "garden built, uncovered", "after"}));
    EXPECT_TRUE(Has("Garden_Pond"));
    EXPECT_FALSE(Has("Start_Board"));
    EXPECT_TRUE(Has("Canvas_Root")) << "kept across loads";
    EXPECT_EQ(SceneManager::ActiveSceneID(), 1);
    EXPECT_TRUE(SceneLoadManager::Instance().LastAsyncLoad()->isDone);
}

TEST_F(SceneFlowTest, AnAdditiveLoadKeepsTheCurrentScene) {
    // The last argument asks for the additive load. The first callback is left empty, which the
    // service must accept. The starting scene stays the active one.
    GameFlowController::Instance().ChangeScene(1, {}, Note("after"), "", false, 0.5f, false, true);
    App().Step(0.2);
    EXPECT_TRUE(Has("Garden_Pond"));
    EXPECT_TRUE(Has("Start_Board"));
    EXPECT_EQ(SceneManager::ActiveSceneID(), 0);
}

TEST_F(SceneFlowTest, BehindAFadeTheScenesChangeWhileTheScreenIsCovered) {
    GameFlowController::Instance().ChangeScene(1, Note("before"), Note("after"), "", true, 0.3f);
    EXPECT_TRUE(happened.empty()) << "nothing happens before the screen is covered";
    // 0.25 s is still short of the 0.3 s fade. The next step brings the total to 0.45 s, past the
    // point where the screen is covered.
    App().Step(0.25);
    EXPECT_TRUE(happened.empty());
    App().Step(0.2);
    // Only the first two entries are fixed at this time; the final callback is checked after the
    // fade has had time to lift.
    ASSERT_GE(happened.size(), 2u);
    EXPECT_EQ(happened[0], "before");
    EXPECT_EQ(happened[1], "garden built, covered");
    App().Step(1.0);
    EXPECT_EQ(happened.back(), "after");
    EXPECT_FALSE(Covered()) << "the fade has lifted";
    EXPECT_TRUE(Has("Garden_Pond"));
    EXPECT_FALSE(Has("Start_Board"));
}

TEST_F(SceneFlowTest, ALoadingScreenAdvancesThroughTheTasksAndClosesAtTheEnd) {
    for (bool fading : {false, true}) {
        SCOPED_TRACE(fading);
        happened.clear();
        // Back to the starting scene, since the first pass ends in the garden.
        SceneManager::LoadScene(0);
        App().Frame();
        GameFlowController::Instance().ChangeScene(1, Note("before"), Note("after"), kLoading, fading, 0.2f);
        // With a fade the screen appears only after the 0.2 s cover, hence the longer wait. Both
        // waits must end before the walk through the percentages does, or the screen would already
        // be closed.
        App().Step(fading ? 0.3 : 0.05);
        // The pointer is used again after the screen has closed, so closing must hide the screen
        // and not destroy it.
        BaseUI* loading = UIManager::Instance().GetUIByName(kLoading);
        ASSERT_NE(loading, nullptr);
        EXPECT_TRUE(loading->IsShowing());
        App().Step(1.5);
        EXPECT_EQ(happened.front(), "before");
        EXPECT_EQ(happened.back(), "after");
        EXPECT_TRUE(Has("Garden_Pond"));
        EXPECT_FALSE(Has("Start_Board"));
        EXPECT_FALSE(loading->IsShowing());
        EXPECT_EQ(LoadingTaskModel::Instance().TaskCount(), 0u) << "the tasks are cleared at the end";
        EXPECT_EQ(dynamic_cast<TestLoadingScreen*>(loading)->percent, 101);
        EXPECT_FALSE(Covered());
    }
}

TEST_F(SceneFlowTest, ProgressTasksRefuseReservedAndTakenPercentagesUnlessReplacing) {
    LoadingTaskModel& tasks = LoadingTaskModel::Instance();
    for (int reserved : {0, 4}) {
        try {
            tasks.AddTask(reserved, [] { return false; });
            ADD_FAILURE() << "percentage " << reserved << " is the framework's";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), "进度位置 " + std::to_string(reserved) + " 已有处理函数或为框架预留！ 建议更换其它时间点处理！ ");
        }
    }
    tasks.AddTask(50, [] { return false; });
    EXPECT_THROW(tasks.AddTask(50, [] { return true; }), std::invalid_argument);
    // The refused call must leave the first task in place: it still answers false, where the
    // rejected one would answer true.
    EXPECT_FALSE(tasks.TryGetTask(50)());
    // The third argument allows replacing, so the answer at 50 turns to true.
    tasks.AddTask(50, [] { return true; }, true);
    EXPECT_TRUE(tasks.TryGetTask(50)());
    EXPECT_TRUE(tasks.TryGetTask(77)()) << "no task: always done";
    tasks.ClearTask();
    EXPECT_EQ(tasks.TaskCount(), 0u);
}

TEST_F(SceneFlowTest, AnUnknownSceneIsAClearError) {
    // The asynchronous load also throws from the call itself, not in a later frame.
    EXPECT_THROW(SceneManager::LoadSceneAsync(7), std::out_of_range);
    try {
        SceneManager::LoadScene(7);
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "no scene with build index 7");
    }
}

}  // namespace
