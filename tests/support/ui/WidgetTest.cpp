/*
 * Builds widgets from JSON, draws them into a recorder and taps them by name. Canvas() creates the
 * root and the event system once, on first use; later builds without a parent go under it. Drawing
 * and tapping both work in the app's screen size, set in the constructor.
 */
#include "WidgetTest.h"

#include <algorithm>

#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/WidgetRenderer.h"

Rect RecordingPainter::Bounds(const Shape& s) {
    // The bounds start inverted so the first vertex replaces all four; a shape without vertices
    // yields a negative size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& v : s.vertices) {
        x0 = std::min(x0, v.position.x);
        y0 = std::min(y0, v.position.y);
        x1 = std::max(x1, v.position.x);
        y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

WidgetTest::WidgetTest() {
    ui::RegisterUiComponents();
    App().SetScreenSize(540, 960);
}

WidgetTest::~WidgetTest() { Resources::Reset(); }

Node* WidgetTest::Canvas() {
    if (!_canvas) {
        _canvas = Build(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]})", nullptr);
        GetScene().CreateNode("EventSystem")->AddComponent<ui::EventSystem>();
    }
    return _canvas;
}

Node* WidgetTest::Build(const std::string& json, Node* parent) {
    auto source = Template::Parse(json, "test.json");
    // While the canvas itself is being built _canvas is still null, so it stays a root.
    if (!parent && _canvas) parent = _canvas;
    return Instantiate(*source, parent);
}

RecordingPainter WidgetTest::Draw() {
    RecordingPainter painter;
    ui::WidgetRenderer::Draw(GetScene(), painter, App().GetEngine().App().screenWidth, App().GetEngine().App().screenHeight);
    return painter;
}

Vector2 WidgetTest::CenterOf(const std::string& name) { return ui::EventSystem::ScreenPointOf(*GetScene().Find(name)); }

void WidgetTest::Tap(const std::string& name) { App().Tap(CenterOf(name)); }
