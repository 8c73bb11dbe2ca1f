// A painter that only counts what would be drawn (vertices and texts), with no backend behind it:
// the cost of laying a screen out and building its shapes, without rasterising them.
#pragma once

#include <optional>

#include "engine/ui/UiPainter.h"

struct CountingPainter final : ui::UiPainter {
    long long vertices = 0, texts = 0;
    void Triangles(const Sprite*, const ui::UiVertex*, int n, const int*, int) override { vertices += n; }
    void Text(const ui::TextDraw&) override { ++texts; }
    void SetClip(const std::optional<ui::ClipRect>&) override {}
};
