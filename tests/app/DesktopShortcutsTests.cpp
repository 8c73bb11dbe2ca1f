// The desktop keys press the in-game buttons: a hint, a shuffle and an undo, and nothing while a
// pop-up covers the level.
#include <gtest/gtest.h>

#include "SingletonReset.h"
#include "app/DesktopShortcuts.h"
#include "app/GameApp.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/Resources.h"
#include "framework/AssetPathManager.h"
#include "framework/UIManager.h"
#include "screens/UIMessage.h"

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
        App().Frame();  // the in-game screen, shown when the level started, has its first frame
    }
    ~DesktopShortcutsTest() override { Resources::Reset(); }
    CardManager& Board() { return CardManager::Instance(); }
};
}  // namespace

TEST_F(DesktopShortcutsTest, KeysPressTheHintShuffleAndUndoButtons) {
    ASSERT_TRUE(Board().DataLoadDone());
    ASSERT_TRUE(UIManager::Instance().GetUIByName(DataModel::UI::UI_GAME)->IsShowing());
    App().Key(Key::H);
    EXPECT_TRUE(Board().HintsShown());
    App().Key(Key::S);
    EXPECT_FALSE(Board().HintsShown()) << "the shuffle hides the hint";
    App().Key(Key::U);  // nothing to undo: the board plays on
    EXPECT_EQ(Board().CardsOnBoard(), 8);
}

TEST_F(DesktopShortcutsTest, APopUpOverTheLevelTakesTheKeysAway) {
    ASSERT_TRUE(Board().DataLoadDone());
    UIMessage::Show("A notice");
    App().Step(0.1);
    App().Key(Key::H);
    EXPECT_FALSE(Board().HintsShown());
}
