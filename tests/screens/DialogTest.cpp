/*
 * Drives the running game for the dialog tests and reads back what it did. Taps go in as clicks at
 * screen points, and game time is then stepped so that their effects can happen. Copies of assets
 * or resources are remembered in `_assets` and `mediaDir` and take effect at the next restart, so
 * a test makes its copy, edits it and then restarts. `_eventsSeen` is a position in the social
 * event log and is only valid for the log file it was counted in.
 */
#include "DialogTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameManager.h"
#include "board/BaseCard.h"
#include "board/CardManager.h"
#include "engine/Camera.h"
#include "framework/InputControlManager.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "framework/NodeUtil.h"
#include "framework/UIManager.h"
#include "services/AnalyticsDot.h"
#include "services/LocalSocialSdk.h"

DialogTest::DialogTest() { StartGame(); }

// The log is removed and `_eventsSeen` set to zero together: with an old position, TakeEvents
// would skip the first lines of the new log. `_assets` is empty until CopyOfAssets has been
// called.
void DialogTest::Restart() {
    QuitGame();
    _eventsSeen = 0;
    std::filesystem::remove(DataDir() + "/" + LocalSocialSdk::FILE_NAME);
    StartGame(540, 960, 7, _assets);
}

// The values go into the running game's store before it is quit. Nothing is cleared here, so keys
// set by an earlier call stay unless they are named again.
void DialogTest::RestartWith(const std::vector<std::pair<std::string, int>>& keys) {
    for (const auto& [key, value] : keys) PreferenceStore::Current().SetInt(key, value);
    Restart();
}

// The copy is made on the first call only; later calls return the same folder with the test's
// edits intact. `StreamingAssets` is a link to the shipped folder, so a test must not write to the
// level files through it.
std::string DialogTest::CopyOfAssets() {
    namespace fs = std::filesystem;
    const fs::path shipped = PAGODA_SOURCE_DIR "/assets", copy = TempDir() + "/assets";
    if (_assets.empty()) {
        fs::create_directories(copy);
        fs::copy(shipped / "Resources", copy / "Resources", fs::copy_options::recursive);
        fs::copy(shipped / "config", copy / "config", fs::copy_options::recursive);
        fs::create_directory_symlink(shipped / "StreamingAssets", copy / "StreamingAssets");
        _assets = copy.string();
    }
    return _assets;
}

// Only `Prefabs` and `Scenes` are real copies and may be edited; the other entries are links into
// the staged folder. Once `mediaDir` names the copy, further calls leave it as it is.
std::string DialogTest::CopyOfResources() {
    namespace fs = std::filesystem;
    const fs::path staged = PAGODA_MEDIA_DIR, copy = TempDir() + "/media";
    if (mediaDir != copy.string()) {
        fs::create_directories(copy);
        for (const auto& entry : fs::directory_iterator(staged)) {
            const fs::path name = entry.path().filename();
            if (name == "Prefabs" || name == "Scenes") fs::copy(entry.path(), copy / name, fs::copy_options::recursive);
            else fs::create_directory_symlink(entry.path(), copy / name);
        }
        mediaDir = copy.string();
    }
    return mediaDir;
}

BaseUI* DialogTest::Screen(const std::string& path) const { return UIManager::Instance().GetUIByName(path); }

BaseUI* DialogTest::Open(const std::string& path) {
    UIManager::Instance().Show(path);
    Run(0.4);
    return Screen(path);
}

BaseUI* DialogTest::TopPopUp() const {
    auto stack = UIManager::Instance().StackUIs();
    return stack.empty() ? nullptr : stack.front();
}

// A failed check returns from this method only, and the calling test carries on after it.
void DialogTest::Tap(const std::string& path, const std::string& widget) {
    BaseUI* screen = Screen(path);
    ASSERT_NE(screen, nullptr) << path << " is not loaded";
    ASSERT_TRUE(screen->IsShowing()) << path << " is not shown";
    Node* node = NodeUtil::FindTheChildNode(&screen->GetNode(), widget);
    ASSERT_NE(node, nullptr) << path << " has no " << widget;
    ASSERT_TRUE(node->ActiveInHierarchy()) << widget << " is hidden";
    Vector2 point = ui::EventSystem::ScreenPointOf(*node);
    ui::Button* hit = ui::EventSystem::ButtonAt(point);
    // The button may be the widget itself, lie inside it, or contain it, as when the widget named
    // is a label on a button.
    ASSERT_TRUE(hit && (&hit->GetNode() == node || hit->GetNode().IsChildOf(node) || node->IsChildOf(&hit->GetNode())))
        << widget << " is covered at (" << point.x << ", " << point.y << ") by " << (hit ? hit->GetNode().Name() : std::string("nothing")) << " target " << (ui::EventSystem::Raycast(point) ? ui::EventSystem::Raycast(point)->GetNode().Name() : std::string("none"));
    Game().Click(point);
    Run(0.03);
}

void DialogTest::PlayLevel(int level) {
    Manager().EnterGame(level);
    ASSERT_TRUE(StepUntil([this] { return LevelIsLive(); }, 10))
        << "level " << level << " did not start";
}

void DialogTest::PressKey(Key key) {
    Game().Key(key);
    Run(0.03);
}

// Returns whether the flight ended within ten seconds, so false can mean a timeout as well as no
// pair.
bool DialogTest::MatchAPair() {
    CardManager& board = CardManager::Instance();
    std::vector<BaseCard*> free;
    for (const auto& [layer, tiles] : board.CurrentAllLevelsCards())
        for (const auto& [index, tile] : tiles)
            if (tile->Status == CardStatus::CanUse) free.push_back(tile);
    // The pair holding the leftmost free tile: taking the board's edge away is what reframes it.
    std::sort(free.begin(), free.end(), [](BaseCard* a, BaseCard* b) { return a->cardObj->Position().x < b->cardObj->Position().x; });
    // Both loops run from left to right, so the first match joins the leftmost tile that has a
    // partner to its nearest partner in that order. With faces A, B, C, B the first tile finds
    // none and the two Bs are taken.
    for (std::size_t i = 0; i < free.size(); ++i)
        for (std::size_t j = i + 1; j < free.size(); ++j) {
            if (!FacesPair(free[i]->ID, free[j]->ID)) continue;
            const int before = board.CardsOnBoard();
            for (BaseCard* tile : {free[i], free[j]}) {
                Vector3 p = Camera::Main()->WorldToScreenPoint(tile->cardObj->Position());
                Game().Click({p.x, p.y});
            }
            // Both pairs of a face one after the other start a gang, which takes further pairs itself.
            bool landed = Game().StepUntil(
                [&] { return board.MovingQueueLeftNum() == 0 && InputControlManager::Instance().IsEnable(); }, 10);
            Run(0.1);
            // A gang may take more than the two tapped tiles, so this is an upper limit: from 20
            // tiles, 18 or fewer pass and 19 fails.
            if (board.CardsOnBoard() > before - 2) ADD_FAILURE() << "the taps matched nothing";
            return landed;
        }
    return false;
}

std::vector<std::string> DialogTest::TakeEvents() {
    std::vector<std::string> events;
    std::ifstream in(DataDir() + "/" + LocalSocialSdk::FILE_NAME);
    std::string line;
    for (std::size_t n = 0; std::getline(in, line); ++n) {
        if (n < _eventsSeen) continue;
        // Moved on before the filters below, so that lines they drop also count as taken.
        _eventsSeen = n + 1;
        nlohmann::json event = nlohmann::json::parse(line);
        if (event.value("kind", "") != "app_event" || event["name"] == AnalyticsDot::SOCIAL_APP_ID_EVENT) continue;
        std::string text = event["name"];
        if (text.rfind("LEVEL_", 0) == 0) continue;  // the level's own progress, the flow's to report
        if (event.contains("parameters")) text += ":" + event["parameters"]["parameter"].get<std::string>();
        events.push_back(text);
    }
    return events;
}
