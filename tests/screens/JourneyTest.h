// The fixture of the screen journeys: the real game, headless, on a temporary data folder. A test
// starts the game (as the command line would, with a fixed seed), steps frames, taps widgets by
// name through the real input path (a mouse press and release at the widget's centre, which the
// event system turns into a click), quits, and reads the preference file the game wrote. A second
// StartGame on the same folder is the player coming back.
//
//   TEST_F(JourneyTest, StartOpensTheCurrentLevel) {
//       StartGame();
//       Tap("Button_Start");
//       ASSERT_TRUE(StepUntil([&] { return LevelIsLive(); }, 5));
//       EXPECT_TRUE(IsShown("Text_Level"));
//       QuitGame();
//       EXPECT_EQ(Pref("CurrentLevel"), 1);
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "SingletonReset.h"

class GameManager;
class GameSession;
class HeadlessApp;
class Node;

class JourneyTest : public SingletonReset {
protected:
    JourneyTest();
    ~JourneyTest() override;

    /// Starts the game at that screen size and lets it reach the main menu; `assetsDir` replaces
    /// the shipped assets (a test's own copy with a broken file).
    void StartGame(int width = 540, int height = 960, std::optional<std::uint32_t> seed = 7, const std::string& assetsDir = "");
    /// Ends the game as closing its window would; the data folder stays.
    void QuitGame();
    bool Running() const { return _session != nullptr; }

    HeadlessApp& Game();
    GameManager& Manager();
    /// The folder the game keeps its preferences and log in.
    const std::string& DataDir();
    /// The generated pictures and sounds (and the staged templates) the next StartGame uses.
    std::string mediaDir = PAGODA_MEDIA_DIR;

    /// Frames of the game's own step (1/100 s) for that long.
    void Step(double seconds);
    /// Frames until `condition` holds, at most `maxSeconds` of game time; whether it held.
    bool StepUntil(const std::function<bool()>& condition, double maxSeconds);
    /// The level is loaded, uncovered and its clock runs.
    bool LevelIsLive();

    /// The widget of that name a player can see now: active, on a shown screen (its canvases
    /// enabled); nullptr when there is none.
    Node* Shown(const std::string& name) const;
    bool IsShown(const std::string& name) const { return Shown(name) != nullptr; }
    /// The text of a shown text widget ("" with a test failure when it is not shown).
    std::string TextOf(const std::string& name) const;
    /// Taps the shown widget through the input path; a test failure when it is not shown.
    void Tap(const std::string& name);
    /// Taps a screen point (pixels, origin bottom-left).
    void TapAt(float x, float y);

    /// The preference file as the game last wrote it; an empty object when there is none.
    nlohmann::json Preferences();
    /// One integer value of it, or `fallback` when it is absent.
    int Pref(const std::string& key, int fallback = -999);

private:
    std::unique_ptr<HeadlessApp> _game;
    std::unique_ptr<GameSession> _session;
    std::string _dataDir;
};
