// The desktop keys ask the board for a hint, a shuffle and an undo, and a won level moves on.
#include <gtest/gtest.h>

#include "SingletonReset.h"
#include "app/DesktopShortcuts.h"
#include "app/GameApp.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Resources.h"
#include "framework/AssetPathManager.h"

namespace {
const std::string kAssets = std::string(PAGODA_SOURCE_DIR) + "/assets";

class DesktopShortcutsTest : public SingletonReset {
protected:
    DesktopShortcutsTest() {
        Resources::AddRoot(kAssets + "/Resources");
        VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(kAssets + "/StreamingAssets");
        GameApp::BuildStartScene(GetScene(), kAssets);
        GetScene().CreateNode("DesktopShortcuts")->AddComponent<DesktopShortcuts>();
        App().Frame();
        CardManager::Instance().LoadAllCards(1);
        App().StepUntil([] { return CardManager::Instance().DataLoadDone(); }, 3.0);
    }
    ~DesktopShortcutsTest() override { Resources::Reset(); }
    CardManager& Board() { return CardManager::Instance(); }
};
}  // namespace

TEST_F(DesktopShortcutsTest, KeysAskTheBoardForAHintAndAShuffle) {
    ASSERT_TRUE(Board().DataLoadDone());
    App().Key(Key::H);
    EXPECT_TRUE(Board().HintsShown());
    App().Key(Key::S);
    EXPECT_FALSE(Board().HintsShown()) << "the shuffle hides the hint";
    App().Key(Key::U);  // nothing to undo: the board plays on
    EXPECT_EQ(Board().CardsOnBoard(), 8);
}

TEST_F(DesktopShortcutsTest, AWonLevelMovesOnToTheNextOne) {
    ASSERT_TRUE(Board().DataLoadDone());
    DataModel::Instance().ResultStatus = ResultStatus::Success;
    DataModel::Instance().LevelOver();
    App().Step(DesktopShortcuts::NEXT_LEVEL_DELAY + 0.1);
    App().StepUntil([&] { return Board().DataLoadDone(); }, 3.0);
    EXPECT_EQ(Board().GetCurrentLevelData().LevelID, 2);
}
