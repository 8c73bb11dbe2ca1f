// Drawing a full board: 140 tiles on five layers (the most a level holds), with the generated tile
// pictures, on a 540 × 960 frame. The software renderer is what screenshots use and the slowest
// path a player can fall back to; the draw list alone is the renderer-independent part of a frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SceneRenderer.h"

namespace {
constexpr int WIDTH = 540, HEIGHT = 960;

/// A pyramid of 70 + 40 + 18 + 8 + 4 tiles placed as the board places them (half-tile grid,
/// each layer shifted up and to the left), the upper layers' tiles tinted as blocked.
void BuildBoard(Scene& scene) {
    Node* camera = scene.CreateNode("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetLocalPosition({5.6f, -5.0f, -10});
    camera->AddComponent<Camera>()->SetOrthographicSize(10.5f);  // the whole pyramid framed
    Node* root = scene.CreateNode("CardsRoot");
    struct Layer {
        int cols, rows;
    } layers[] = {{10, 7}, {8, 5}, {6, 3}, {4, 2}, {2, 2}};
    const int columns = 24;
    int face = 0;
    for (int layer = 0; layer < 5; ++layer) {
        const Layer& l = layers[layer];
        for (int r = 0; r < l.rows; ++r)
            for (int c = 0; c < l.cols; ++c) {
                int col = (10 - l.cols) + 2 * c + 1, row = (7 - l.rows) + 2 * r + 1, index = row * columns + col;
                Node* tile = scene.CreateNode(std::to_string(layer) + "_" + std::to_string(index), root);
                tile->SetLocalPosition({0.57f * col - 0.16f * layer, 0.28f * layer - 0.76f * row, -0.05f * index - layer});
                auto* sprite = tile->AddComponent<SpriteRenderer>();
                sprite->SetSprite(Resources::LoadSprite("Faces/" + std::to_string(face++ % 50)));
                sprite->SetSortingOrder(index + 1000 * layer);
                if (layer < 4) sprite->SetColor(Color::FromHex(0xC8C2B8));
            }
    }
}

class Board {
public:
    Board() : app(WIDTH, HEIGHT) {
        Resources::AddRoot(PAGODA_MEDIA_DIR);
        BuildBoard(app.GetScene());
    }
    ~Board() { Resources::Reset(); }
    HeadlessApp app;
};

void BM_RenderBoardSoftware(benchmark::State& state) {
    Board board;
    OffscreenRenderer frame(WIDTH, HEIGHT);
    frame.Render(board.app.GetScene());  // packs the pictures into the atlas once
    if (frame.Renderer().LastStats().sprites != 140) state.SkipWithError("the tile pictures are missing");
    for (auto _ : state) {
        frame.Render(board.app.GetScene());
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = frame.Renderer().LastStats().sprites;
    state.counters["geometry_calls"] = frame.Renderer().LastStats().geometryCalls;
}
BENCHMARK(BM_RenderBoardSoftware)->Unit(benchmark::kMillisecond);

void BM_BuildDrawList(benchmark::State& state) {
    Board board;
    DrawList list;
    const Camera& camera = *Camera::Main();
    for (auto _ : state) {
        list.Build(board.app.GetScene(), camera, WIDTH, HEIGHT);
        benchmark::DoNotOptimize(list.Quads().data());
    }
    state.counters["sprites"] = static_cast<double>(list.Quads().size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_SaveScreenshot(benchmark::State& state) {
    // The whole headless screenshot: a new software renderer, the atlas, the frame, the PNG.
    Board board;
    std::string path = (std::filesystem::temp_directory_path() / "pagoda-bench-shot.png").string(), error;
    for (auto _ : state)
        if (!SaveScreenshot(board.app.GetEngine(), path, error)) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_SaveScreenshot)->Unit(benchmark::kMillisecond);

void BM_BackgroundOnly(benchmark::State& state) {
    // The jade gradient and its lattice with nothing on them: drawn once, then copied each frame.
    HeadlessApp app(WIDTH, HEIGHT);
    Resources::AddRoot(PAGODA_MEDIA_DIR);
    OffscreenRenderer frame(WIDTH, HEIGHT);
    frame.Render(app.GetScene());
    for (auto _ : state) frame.Render(app.GetScene());
    Resources::Reset();
}
BENCHMARK(BM_BackgroundOnly)->Unit(benchmark::kMillisecond);
}  // namespace
