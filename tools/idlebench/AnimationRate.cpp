#include "AnimationRate.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/GameApp.h"
#include "app/GameManager.h"
#include "board/CardConfig.h"
#include "board/CardManager.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlApp.h"
#include "framework/AssetPathManager.h"
#include "framework/SingletonRegistry.h"

namespace fs = std::filesystem;

namespace {
// The matched pair flies for longer than this; the combo gauge drains for ComboTime.
constexpr double FLIGHT_SPAN = 0.4;
constexpr double COMBO_START = 0.8;  // after the match: its flight is over, the gauge still drains

/// Two free tiles of one pairing key that a click at their centres picks.
std::optional<std::pair<Vector2, Vector2>> FreePair(CardManager& board) {
    std::map<int, Vector2> firstOfKey;
    for (auto& [layer, indices] : board.CurCanUseCardIndex())
        for (int index : indices) {
            BaseCard* tile = board.FindCard(layer, index);
            if (!tile || tile->Status != CardStatus::CanUse || !tile->cardObj.Get()) continue;
            Vector3 p = Camera::Main()->WorldToScreenPoint(tile->cardObj.Get()->Position());
            Vector2 point{p.x, p.y};
            if (board.FindTouchedCard(point) != tile) continue;  // covered at its centre
            auto [it, fresh] = firstOfKey.emplace(CardManager::PairingKey(tile->ID), point);
            if (!fresh) return std::pair{it->second, point};
        }
    return std::nullopt;
}

void Click(SdlApp& app, Vector2 point) {
    InputState& input = app.GetEngine().GetInput();
    input.Push(InputEvent::MouseMove(point));
    input.Push(InputEvent::MouseDown(point));
    app.Frame();
    input.Push(InputEvent::MouseUp(point));
    app.Frame();
}

/// Matches a free pair; false when there is none to click.
bool Match(SdlApp& app, CardManager& board) {
    auto pair = FreePair(board);
    if (!pair) return false;
    int before = board.CardsOnBoard();
    Click(app, pair->first);
    Click(app, pair->second);
    return board.CardsOnBoard() == before - 2;
}

/// Frames presented a second over `seconds` of running.
double Rate(SdlApp& app, double seconds) {
    long long before = app.FramesPresented();
    app.RunFor(seconds);
    return static_cast<double>(app.FramesPresented() - before) / seconds;
}

/// Puts the game's process-wide set-up back whatever way the measurement ends.
struct Scope {
    std::string dataDir;
    ~Scope() {
        VantorFramework::Base::SingletonRegistry::ResetAll();
        Resources::Reset();
        PreferenceStore::CloseCurrent();
        Random::SetFixedSeed(std::nullopt);
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
};
}  // namespace

AnimationRates MeasureAnimation(const std::string& assetsDir, const std::string& mediaDir, int level, std::uint32_t seed,
                                bool software, int width, int height) {
    Scope scope{(fs::temp_directory_path() / ("idlebench-" + std::to_string(::getpid()))).string()};
    fs::create_directories(scope.dataDir);
    PreferenceStore::Open(scope.dataDir);
    Random::SetFixedSeed(seed);
    Resources::AddRoot(mediaDir);
    Resources::AddRoot(assetsDir + "/Resources");
    auto& paths = VantorFramework::AssetPathManager::Instance();
    paths.SetStreamingAssetsPath(assetsDir + "/StreamingAssets");
    paths.SetPersistentDataPath(scope.dataDir);

    SdlAppOptions options;
    options.width = width;
    options.height = height;
    options.audio = false;
    options.renderer = software ? SdlAppOptions::Renderer::Software : SdlAppOptions::Renderer::Automatic;
    options.runInBackground = true;  // Xvfb gives the window no focus
    SdlApp app(options);
    AnimationRates rates;
    rates.renderer = app.RendererName();
    GameManager& game = GameApp::BuildStartScene(app.GetScene(), assetsDir);
    app.Frame();
    rates.targetRate = app.GetEngine().App().targetFrameRate;
    // Into the level from the title as a tap would, behind the fade.
    game.EnterGame(level);
    CardManager& board = CardManager::Instance();
    for (int i = 0; i < 2000 && !(board.DataLoadDone() && game.IsGame()); ++i) app.Frame(0.1);
    if (!board.DataLoadDone()) throw std::runtime_error("level " + std::to_string(level) + " did not load");
    app.RunFor(3);  // the deal's flights and the camera come to rest

    if (!Match(app, board)) throw std::runtime_error("no free pair could be matched");
    rates.flight = Rate(app, FLIGHT_SPAN);
    app.RunFor(COMBO_START - FLIGHT_SPAN);
    double comboLeft = CardConfig::Instance().ComboTime - COMBO_START;
    if (comboLeft <= 0.2 || !Match(app, board)) throw std::runtime_error("no combo could be made");
    app.RunFor(COMBO_START);
    rates.combo = Rate(app, std::min(1.0, comboLeft - 0.1));

    app.RunFor(CardConfig::Instance().ComboTime + 1);  // the combo runs out, the camera lands
    long long before = app.FramesPresented();
    app.RunFor(1);
    rates.stillFrames = app.FramesPresented() - before;
    return rates;
}
