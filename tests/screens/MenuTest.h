// The fixture of the menus' journeys and pictures: the real game (JourneyTest) with a player's
// record written before it starts, a wait for fade-covered changes, and the cells of the level
// select found by what they show.
#pragma once

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "JourneyTest.h"

class AutoPlayer;
class Node;
class UILevels;
namespace ui {
class ScrollList;
}

class MenuTest : public JourneyTest {
protected:
    /// The player's record before the game starts, as the preference file holds it.
    void GivePlayer(const nlohmann::json& prefs);
    /// A record with every level up to `last` won with `stars` stars (one fewer on every seventh
    /// when `vary`) and `frontier` unlocked; the first start is spent and no chapter is new.
    static nlohmann::json Progress(int last, int stars, int frontier, bool vary = false);

    /// Lets a fade-covered change finish: the screen is uncovered and takes taps again.
    void Settle();
    /// The title's start as a player takes it to the level select: a returning player is asked
    /// whether to continue the last game and chooses a level instead.
    void StartToLevelSelect();
    /// From the title to the level list of the chapter holding `level`, by the start button and
    /// that chapter's card, with the fades ended (the list may still glide).
    void OpenChapterOf(int level);

    /// The demo player, playing the boards from now on (and the result's next, while it has
    /// levels to play); its lines go to `demoLines`.
    AutoPlayer& DemoPlayer(int levels);
    std::ostringstream demoLines;
    /// The result pop-up is on the screen with its buttons.
    bool ResultShown();
    /// How many of the cell's stars are lit.
    int StarsLitIn(Node* cell);

    UILevels& Levels();
    /// The shown level cell of that level, or nullptr.
    Node* LevelCell(int level);
    /// The shown chapter card of that chapter, or nullptr.
    Node* ChapterCell(int chapter);
    /// A widget of that name below `cell` that is drawn (shown, its picture or text enabled), or
    /// nullptr.
    Node* ShownIn(Node* cell, const std::string& name);
    /// Its text, or "<not shown>".
    std::string TextIn(Node* cell, const std::string& name);
    void TapNode(Node* node);
    /// Whether the node's centre lies inside the list's rectangle on screen (not clipped away).
    static bool InView(Node* node, ui::ScrollList& list);
};
