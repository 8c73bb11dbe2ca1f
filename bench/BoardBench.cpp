// One frame of play on a full board: 140 tiles laid out, two matched pairs in flight, the combo
// countdown running and every tile's tint tween from the last status update, on the headless
// backend at the game's 100 frames per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "board/CardManager.h"
#include "camera/CameraController.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/headless/HeadlessApp.h"
#include "framework/InputControlManager.h"
#include "framework/SingletonRegistry.h"

namespace {

/// Stands for the application component's main update.
class MainUpdate : public Component {
public:
    void Update() override { CardManager::Instance().UpdateEngine(); }
};

/// The board as the start scene and module registration make it: pooled objects, a main camera,
/// touch input, the board camera and the board.
struct BoardBench {
    static constexpr int ROWS = 16;
    static constexpr int COLS = 22;

    BoardBench() {
        Log::SetEchoToStderr(false);
        Log::SetEnabled(false);
        app.GetEngine().App().targetFrameRate = 100;
        // The board's object templates, from the source tree this file stands in.
        Resources::AddRoot((std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "Resources").string());
        Instantiate(*Resources::LoadTemplate("Prefabs/Board/ObjectPool"));
        Node* camNode = app.GetScene().CreateNode("Main Camera");
        camNode->SetTag("MainCamera");
        camNode->SetPosition({6, -6, -100});
        camNode->AddComponent<Camera>()->SetOrthographicSize(12);
        InputControlManager::Instance().Install();
        CameraController::Instance().SetCam(Camera::Main());
        CardManager::Instance().Install();
        CardManager::Instance().IsGameRunning = [] { return true; };
        app.GetScene().CreateNode("MainUpdate")->AddComponent<MainUpdate>();
    }
    ~BoardBench() {
        VantorFramework::Base::SingletonRegistry::ResetAll();
        Resources::Reset();
        Log::SetEnabled(true);
        Log::SetEchoToStderr(true);
    }

    /// 140 tiles on two layers, seven rows of ten on each, then two pairs matched through the
    /// touch handler; the frame after, both flights run.
    void Deal() {
        CardManager& board = CardManager::Instance();
        board.PrepareGrid(ROWS, COLS, 2);
        int k = 0;
        for (int layer = 0; layer < 2; ++layer)
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 10; ++c, ++k) {
                    // The free ends of the top layer's first two rows are the pairs matched below.
                    int face = (k / 2) % CardManager::ALL_COLORS_NUM;
                    if (layer == 1 && r < 2 && (c == 0 || c == 9)) face = 40 + r;
                    else if (face >= 40) face -= 20;
                    board.AddCards(face, layer, (1 + 2 * r) * COLS + 1 + 2 * c);
                }
        board.UpdateUseableStatus(false);
        for (int r = 0; r < 2; ++r) {
            Touch(1, r, 0);
            Touch(1, r, 9);
        }
        app.Frame();
    }
    void Touch(int layer, int r, int c) {
        BaseCard* tile = CardManager::Instance().FindCard(layer, (1 + 2 * r) * COLS + 1 + 2 * c);
        Vector3 p = Camera::Main()->WorldToScreenPoint(tile->cardObj->Position());
        CardManager::Instance().OnTouchCardsEnd({p.x, p.y});
    }

    HeadlessApp app;
};

void BoardFrameWithTwoFlights(benchmark::State& state) {
    BoardBench bench;
    bench.Deal();
    // A flight lasts 225 frames; before the pair lands a fresh board is dealt, off the clock.
    int frames = 0;
    for (auto _ : state) {
        if (++frames == 200) {
            state.PauseTiming();
            bench.Deal();
            frames = 0;
            state.ResumeTiming();
        }
        bench.app.Frame();
    }
    CardManager& board = CardManager::Instance();
    state.counters["tiles"] = static_cast<double>(board.CardsOnBoard() + 4);
    state.counters["flights"] = board.MovingQueueLeftNum();
}
BENCHMARK(BoardFrameWithTwoFlights)->Unit(benchmark::kMicrosecond);

}  // namespace
