/*
 * Drives the running game's menus by taps and reads back what is drawn. A test writes a record
 * with GivePlayer before the game starts, taps its way to the chapters or levels, and settles
 * after a change so that the next tap or lookup meets an uncovered screen. Cells are searched for
 * afresh on every call, so look a node up again after a change instead of keeping its pointer.
 */
#include "MenuTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AutoPlayer.h"
#include "app/GameManager.h"
#include "data/DataModel.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"
#include "screens/UIChapterBtnClick.h"
#include "screens/UILevelBtnClick.h"
#include "screens/UILevels.h"

namespace {
/// The first drawn node carrying component T whose `matches` holds.
template <class T, class Match>
Node* ShownCell(HeadlessApp& game, Match matches) {
    Node* found = nullptr;
    ui::Canvas::Walk(game.GetScene(), [&](Node& node, const ui::Canvas::WalkState&) {
        // The callback cannot end the walk, so `!found` keeps a later match from replacing the
        // first.
        if (T* cell = node.GetComponent<T>(); !found && cell && matches(*cell)) found = &node;
    });
    return found;
}
}  // namespace

void MenuTest::GivePlayer(const nlohmann::json& prefs) {
    std::filesystem::create_directories(DataDir());
    // The temporary stream closes at the end of this statement, so the record is complete on disk
    // before the game starts.
    std::ofstream(DataDir() + "/prefs.json") << prefs.dump(2);
}

nlohmann::json MenuTest::Progress(int last, int stars, int frontier, bool vary) {
    nlohmann::json prefs = {{"IsIn", 1}, {"Player_UnLockedMaxLevel", frontier}, {"CurrentLevel", last}, {"NewUnLock", -1}};
    for (int level = 1; level <= last; ++level) {
        // Progress(141, 3, 142, true) gives levels 7, 14 up to 140 two stars and the other 121
        // three, 403 in all. With `vary`, `stars` must be at least 1, or a negative count is
        // written.
        prefs["LevelStarNum_" + std::to_string(level)] = vary && level % 7 == 0 ? stars - 1 : stars;
        prefs["LevelTime_" + std::to_string(level)] = 40;
    }
    return prefs;
}

void MenuTest::Settle() {
    // Gives a change just tapped for time to begin; otherwise the wait below could pass before the
    // fade starts.
    Step(0.1);
    ASSERT_TRUE(StepUntil([&] {
        ui::Image* fade = UIManager::Instance().FadeImage();
        return !Manager().IsChangingScreens() && (!fade || !fade->RaycastTarget());
    }, 5));
}

void MenuTest::StartToLevelSelect() {
    Tap("Button_Start");
    Step(0.3);
    if (IsShown("Button_NewGame")) Tap("Button_NewGame");
}

void MenuTest::OpenChapterOf(int level) {
    StartToLevelSelect();
    Settle();
    // Levels 10, 99 and 199 each close a chapter: 99 gives chapter 1, 100 gives 2.
    const int chapter = level <= 10 ? 0 : level <= 99 ? 1 : level <= 199 ? 2 : 3;
    ASSERT_NE(ChapterCell(chapter), nullptr) << "chapter " << chapter;
    TapNode(ChapterCell(chapter));
    Settle();
    ASSERT_TRUE(IsShown("Container_Level"));
}

AutoPlayer& MenuTest::DemoPlayer(int levels) {
    auto* player = Game().GetScene().CreateNode("AutoPlayer")->AddComponent<AutoPlayer>();
    player->Setup(levels, demoLines, 3);
    return *player;
}

bool MenuTest::ResultShown() {
    BaseUI* result = UIManager::Instance().GetUIByName(DataModel::UI::UI_RESULT);
    return result && result->IsShowing() && IsShown("Button_Replay");
}

// A star counts only when drawn with the sprite "StarFull"; a hidden one adds nothing.
int MenuTest::StarsLitIn(Node* cell) {
    int lit = 0;
    for (const char* name : {"Image_Star1", "Image_Star2", "Image_Star3"})
        if (Node* star = ShownIn(cell, name))
            if (auto* image = star->GetComponent<ui::Image>(); image && image->GetSprite() && image->GetSprite()->name == "StarFull") ++lit;
    return lit;
}

UILevels& MenuTest::Levels() {
    return *static_cast<UILevels*>(UIManager::Instance().GetUIByName(DataModel::UI::UI_LEVELS));
}

Node* MenuTest::LevelCell(int level) {
    return ShownCell<UILevelBtnClick>(Game(), [level](UILevelBtnClick& c) { return c.LevelID() == level; });
}

Node* MenuTest::ChapterCell(int chapter) {
    return ShownCell<UIChapterBtnClick>(Game(), [chapter](UIChapterBtnClick& c) { return c.ChapID() == chapter; });
}

// Cells share widget names, so a match counts only if climbing its parents reaches `cell`. A null
// `cell` is never reached and gives nullptr, which lets TextIn be polled before the cell exists.
Node* MenuTest::ShownIn(Node* cell, const std::string& name) {
    Node* found = nullptr;
    ui::Canvas::Walk(Game().GetScene(), [&](Node& node, const ui::Canvas::WalkState&) {
        if (found || node.Name() != name) return;
        if (auto* graphic = node.GetComponent<ui::Graphic>(); graphic && !graphic->Enabled()) return;
        for (Node* n = &node; n; n = n->Parent())
            if (n == cell) found = &node;
    });
    return found;
}

std::string MenuTest::TextIn(Node* cell, const std::string& name) {
    Node* node = ShownIn(cell, name);
    return node && node->GetComponent<ui::Text>() ? node->GetComponent<ui::Text>()->GetText() : "<not shown>";
}

void MenuTest::TapNode(Node* node) {
    ASSERT_NE(node, nullptr);
    Vector2 centre = ui::RectTransform::Of(*node).ScreenCenter();
    TapAt(centre.x, centre.y);
}

// Only the centre decides, so a partly clipped cell can still be in view; null gives false.
bool MenuTest::InView(Node* node, ui::ScrollList& list) {
    return node && ui::RectTransform::Of(list.GetNode()).ContainsScreenPoint(ui::RectTransform::Of(*node).ScreenCenter());
}
