// The notice over the table when a level cannot be loaded: shown with the level's number, gone
// again once a level loads.
#include <gtest/gtest.h>

#include <fstream>

#include "SingletonReset.h"
#include "app/GameApp.h"
#include "app/LoadFailureNotice.h"
#include "board/CardManager.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/ui/Text.h"
#include "framework/AssetPathManager.h"

namespace {
const std::string kAssets = std::string(PAGODA_SOURCE_DIR) + "/assets";

// Streaming assets point at the test's own temporary folder, so a level file exists there only if
// the test writes it. The other resources still come from the shipped folder.
class LoadFailureNoticeTest : public SingletonReset {
protected:
    LoadFailureNoticeTest() {
        Resources::AddRoot(kAssets + "/Resources");
        VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(TempDir());
        GameApp::BuildStartScene(GetScene(), kAssets);
        notice = GetScene().CreateNode("LoadFailureNotice")->AddComponent<LoadFailureNotice>();
        App().Frame();  // the modules come up
    }
    ~LoadFailureNoticeTest() override { Resources::Reset(); }
    // Reads the text the player sees. The lookups are chained without checks, so the node names
    // must match the panel's.
    std::string Title() {
        Node* title = notice->Panel()->FindChild("Image_Panel")->FindChild("Text_Title");
        return title->GetComponent<ui::Text>()->GetText();
    }
    LoadFailureNotice* notice = nullptr;
};
}  // namespace

TEST_F(LoadFailureNoticeTest, AMissingOrBrokenLevelIsNamedOnScreenUntilALevelLoads) {
    ASSERT_FALSE(notice->Shown());
    std::ofstream(TempDir() + "/level_8.dat") << "{ not a level";
    // Level 7 has no file and level 8 has one that cannot be parsed. No good load comes between
    // them, so the title must change while the notice is already up.
    for (int level : {7, 8}) {
        SCOPED_TRACE(level);
        CardManager::Instance().LoadAllCards(level);
        App().Step(0.5);
        EXPECT_TRUE(notice->Shown());
        EXPECT_EQ(Title(), "Level " + std::to_string(level) + " could not be opened.");
        EXPECT_FALSE(CardManager::Instance().LoadError().empty());
    }
    std::ifstream shipped(kAssets + "/StreamingAssets/level_1.dat");
    // The stream is a temporary, so the copy is flushed and closed at the end of this statement,
    // before the load reads it.
    std::ofstream(TempDir() + "/level_1.dat") << shipped.rdbuf();
    CardManager::Instance().LoadAllCards(1);
    App().Step(0.5);
    EXPECT_TRUE(CardManager::Instance().DataLoadDone());
    EXPECT_EQ(CardManager::Instance().LoadError(), "");
    EXPECT_FALSE(notice->Shown());
}
