/*
 * Runs the game inside the test process: a GameSession built on the engine of a HeadlessApp, both
 * owned here and replaced by each StartGame. Time passes for the game when a test steps it, so a
 * test alternates taps with Step or StepUntil. Widgets are looked up by name in a canvas walk, and
 * Tap turns the one found into a click at its screen centre. Preferences are read from the file on
 * disk, not from the live session.
 */
#include "JourneyTest.h"

#include <fstream>
#include <sstream>

#include "app/GameApp.h"
#include "app/GameManager.h"
#include "app/GameSession.h"
#include "board/CardManager.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UIManager.h"

JourneyTest::JourneyTest() = default;

JourneyTest::~JourneyTest() { QuitGame(); }

const std::string& JourneyTest::DataDir() {
    // Fixed on first use, so a later StartGame in the same test finds the earlier run's files.
    if (_dataDir.empty()) _dataDir = TempDir() + "/data";
    return _dataDir;
}

void JourneyTest::StartGame(int width, int height, std::optional<std::uint32_t> seed, const std::string& assetsDir) {
    // A running session must go before _game is replaced below, since it was built on the old
    // app's engine.
    QuitGame();
    GameOptions options;
    options.dataDir = DataDir();
    options.assetsDir = assetsDir.empty() ? std::string(PAGODA_SOURCE_DIR "/assets") : assetsDir;
    options.mediaDir = mediaDir;
    options.seed = seed;
    options.headless = true;
    _game = std::make_unique<HeadlessApp>(width, height);
    std::ostringstream err;
    _session = std::make_unique<GameSession>(_game->GetEngine(), options, err);
    // Non-fatal: start-up messages fail the test, yet the game is still stepped.
    EXPECT_EQ(err.str(), "");
    // The modules come up in the first frame; the start-up fade clears in half a second.
    Step(0.6);
}

void JourneyTest::QuitGame() {
    // The session goes before the app whose engine it was given; with no game running both resets
    // do nothing.
    _session.reset();
    _game.reset();
}

HeadlessApp& JourneyTest::Game() { return *_game; }
GameManager& JourneyTest::Manager() { return _session->Manager(); }

void JourneyTest::Step(double seconds) { _game->Step(seconds); }

bool JourneyTest::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    return _game->StepUntil(condition, maxSeconds);
}

bool JourneyTest::LevelIsLive() {
    return Manager().IsGame() && !Manager().IsChangingScreens() && CardManager::Instance().DataLoadDone();
}

Node* JourneyTest::Shown(const std::string& name) const {
    if (!_game) return nullptr;
    Node* found = nullptr;
    // The canvas walk visits exactly what is drawn: active nodes below enabled canvases.
    ui::Canvas::Walk(_game->GetScene(), [&](Node& node, const ui::Canvas::WalkState&) {
        // With duplicate names the first one walked wins.
        if (!found && node.Name() == name) found = &node;
    });
    return found;
}

std::string JourneyTest::TextOf(const std::string& name) const {
    Node* node = Shown(name);
    ui::Text* text = node ? node->GetComponent<ui::Text>() : nullptr;
    if (!text) {
        ADD_FAILURE() << "no text '" << name << "' is shown";
        return "";
    }
    return text->GetText();
}

void JourneyTest::Tap(const std::string& name) {
    Node* node = Shown(name);
    if (!node) {
        ADD_FAILURE() << "no widget '" << name << "' is shown to tap";
        return;
    }
    Vector2 centre = ui::RectTransform::Of(*node).ScreenCenter();
    TapAt(centre.x, centre.y);
}

void JourneyTest::TapAt(float x, float y) { _game->Click({x, y}); }

nlohmann::json JourneyTest::Preferences() {
    std::ifstream in(DataDir() + "/prefs.json");
    if (!in) return nlohmann::json::object();
    // Malformed JSON throws here instead of counting as empty.
    return nlohmann::json::parse(in);
}

int JourneyTest::Pref(const std::string& key, int fallback) {
    nlohmann::json prefs = Preferences();
    auto it = prefs.find(key);
    // A value that is not a number also gives the fallback; a fraction is truncated, 2.7 to 2.
    return it != prefs.end() && it->is_number() ? it->get<int>() : fallback;
}
