// Laying out and drawing a screen of 200 widgets (40 list-like rows, each a rounded panel, a
// label, a button with its caption, and a badge): the layout pass alone; layout with every shape
// built and every text laid out (a painter that only counts, no backend); and the whole frame
// drawn with SDL's software renderer at the phone and the reference size.
#include <benchmark/benchmark.h>

#include <string>

#include "CountingPainter.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/WidgetRenderer.h"

namespace {

constexpr int ROWS = 40;  // five widgets a row

std::string ScreenJson() {
    std::string rows;
    for (int i = 0; i < ROWS; ++i) {
        float y = 900 - static_cast<float>(i % 20) * 92;
        float x = i < 20 ? -270 : 270;
        if (!rows.empty()) rows += ",";
        rows += R"({"name": "Row)" + std::to_string(i) + R"(", "components": [{"type": "RectTransform", "anchoredPosition": [)" +
                std::to_string(x) + "," + std::to_string(y) + R"(], "size": [520, 84]},
            {"type": "Image", "color": "#FBF6E9", "cornerRadius": 20}],
          "children": [
            {"name": "Text_Name", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "pivot": [0, 0.5],
              "anchoredPosition": [90, 0], "size": [240, 60]},
              {"type": "Text", "text": "Quest <color=#E2553F>)" + std::to_string(i + 1) + R"(</color>", "fontSize": 36,
               "color": "#2B2B2B", "alignment": "MiddleLeft"}]},
            {"name": "Badge", "components": [{"type": "RectTransform", "anchor": [0, 0.5], "anchoredPosition": [44, 0], "size": [60, 60]},
              {"type": "Image", "color": "#F2C14E", "cornerRadius": 30}]},
            {"name": "Button_Go", "components": [{"type": "RectTransform", "anchor": [1, 0.5], "pivot": [1, 0.5],
              "anchoredPosition": [-12, 0], "size": [160, 64]}, {"type": "Image", "color": "#E2553F", "cornerRadius": 32},
              {"type": "Button"}],
             "children": [{"name": "Text_Go", "components": [{"type": "RectTransform", "stretch": true},
              {"type": "Text", "text": "Go", "fontSize": 36}]}]}]})";
    }
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}],
               "children": [{"name": "Screen", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Canvas"}],
                             "children": [)" + rows + "]}]}";
}

struct Screen {
    explicit Screen(int width = 540, int height = 960) : app(width, height) {
        Log::SetEchoToStderr(false);
        ui::RegisterUiComponents();
        auto source = Template::Parse(ScreenJson(), "bench.json");
        Instantiate(*source);
        app.Frame();
    }
    ~Screen() { Log::SetEchoToStderr(true); }
    HeadlessApp app;
};

void UiLayout(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) ui::Canvas::LayoutAll(screen.app.GetScene());
    state.SetItemsProcessed(state.iterations() * ROWS * 5);
}
BENCHMARK(UiLayout);

void UiLayoutAndPaint(benchmark::State& state) {
    Screen screen;
    CountingPainter painter;
    for (auto _ : state) {
        auto stats = ui::WidgetRenderer::Draw(screen.app.GetScene(), painter, 540, 960);
        benchmark::DoNotOptimize(stats);
    }
    state.counters["vertices/frame"] = static_cast<double>(painter.vertices) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * ROWS * 5);
}
BENCHMARK(UiLayoutAndPaint);

/// As above, with every label's text changing each frame (a running clock on every row).
void UiLayoutAndPaintChangingTexts(benchmark::State& state) {
    Screen screen;
    CountingPainter painter;
    std::vector<ui::Text*> labels = screen.app.GetScene().FindObjectsOfType<ui::Text>();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (ui::Text* t : labels) t->SetText(std::to_string(frame % 60) + ":" + std::to_string(frame % 100));
        ui::WidgetRenderer::Draw(screen.app.GetScene(), painter, 540, 960);
    }
    state.SetItemsProcessed(state.iterations() * ROWS * 5);
}
BENCHMARK(UiLayoutAndPaintChangingTexts);

void UiDrawSoftware(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Screen screen(width, height);
    OffscreenRenderer frame(width, height);
    frame.Render(screen.app.GetScene());  // texts rendered and cached, pictures packed
    for (auto _ : state) frame.Render(screen.app.GetScene());
    state.SetItemsProcessed(state.iterations() * ROWS * 5);
}
BENCHMARK(UiDrawSoftware)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
