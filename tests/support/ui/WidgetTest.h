// The fixture of the widget tests: a headless engine at 540 × 960 with the UI components
// registered, widgets built from template JSON under a root canvas scaled from 1080 × 1920, and a
// painter that records what the widgets draw.
#pragma once

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Node.h"
#include "engine/ui/UiPainter.h"

struct RecordingPainter final : ui::UiPainter {
    struct Shape {
        const Sprite* sprite;
        std::vector<ui::UiVertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Shape> shapes;
    std::vector<ui::TextDraw> texts;
    std::vector<std::optional<ui::ClipRect>> clips;
    std::vector<char> order;  // 's' shape, 't' text, 'c' clip, in drawing order

    void Triangles(const Sprite* sprite, const ui::UiVertex* v, int n, const int* idx, int m) override {
        shapes.push_back({sprite, {v, v + n}, {idx, idx + m}});
        order.push_back('s');
    }
    void Text(const ui::TextDraw& t) override {
        texts.push_back(t);
        order.push_back('t');
    }
    void SetClip(const std::optional<ui::ClipRect>& c) override {
        clips.push_back(c);
        order.push_back('c');
    }
    /// The bounds of a shape's vertices (target pixels, y down).
    static Rect Bounds(const Shape& s);
};

class WidgetTest : public EngineTest {
protected:
    WidgetTest();
    ~WidgetTest() override;

    /// A root canvas "Canvas" with a 1080 × 1920 scaler.
    Node* Canvas();
    /// Builds the template JSON under `parent` (the canvas when none).
    Node* Build(const std::string& json, Node* parent = nullptr);
    /// Draws every widget onto a recording painter of the screen's size.
    RecordingPainter Draw();
    Vector2 CenterOf(const std::string& name);
    void Tap(const std::string& name);

private:
    Node* _canvas = nullptr;
};
