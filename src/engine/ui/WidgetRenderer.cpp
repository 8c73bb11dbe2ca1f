/*
 * Paints a scene's widgets in one pass: layout first, then a walk that hands each active graphic
 * the painter and a context with the scale, node and inherited alpha. The clip last sent to the
 * painter is remembered, so it is sent again only when it changes.
 */
#include "engine/ui/WidgetRenderer.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPainter.h"

namespace ui {

WidgetRenderer::Stats WidgetRenderer::Draw(const Scene& scene, UiPainter& painter, int targetWidth, int targetHeight) {
    Stats stats;
    Canvas::LayoutAll(scene);
    const ApplicationState& app = Engine::Current().App();
    PaintContext ctx;
    // The lower bound of 1 avoids a division by zero while the screen has no size.
    ctx.scaleX = static_cast<float>(targetWidth) / static_cast<float>(std::max(1, app.screenWidth));
    ctx.scaleY = static_cast<float>(targetHeight) / static_cast<float>(std::max(1, app.screenHeight));
    ctx.targetHeight = static_cast<float>(targetHeight);

    std::optional<ClipRect> clip;
    auto toTarget = [&](const Rect& r) {
        // Rounds outwards so partly covered pixels stay inside: at scale 0.5, x = 3 and width 5
        // span 1.5 to 4, giving left 1 and width 3. Vertically the rectangle is also flipped,
        // since y grows upwards here.
        float left = std::floor(r.x * ctx.scaleX), right = std::ceil((r.x + r.width) * ctx.scaleX);
        float top = std::floor(ctx.targetHeight - (r.y + r.height) * ctx.scaleY), bottom = std::ceil(ctx.targetHeight - r.y * ctx.scaleY);
        return ClipRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
    };
    Canvas::Walk(scene, [&](Node& node, const Canvas::WalkState& state) {
        std::optional<ClipRect> wanted;
        if (state.clip) wanted = toTarget(*state.clip);
        for (Graphic* g : node.GetComponents<Graphic>()) {
            if (!g->IsActiveAndEnabled()) continue;
            if (wanted != clip) {
                clip = wanted;
                painter.SetClip(clip);
            }
            ctx.node = &node;
            ctx.alpha = state.alpha;
            g->Paint(painter, ctx);
            ++stats.widgets;
        }
    });
    // Leaves the painter unclipped for whatever is drawn next.
    if (clip) painter.SetClip(std::nullopt);
    return stats;
}

}  // namespace ui
