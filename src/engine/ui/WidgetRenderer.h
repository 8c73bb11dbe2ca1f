// Draws every shown widget of a scene through a backend's painter: lays the canvases out for the
// current screen, then walks them in drawing order (root canvases by sorting order, each tree in
// hierarchy order) and has each image, text and particle emitter paint itself, with the clip of
// the lists above it. Backends call it after drawing the board, so widgets lie on top.
#pragma once

class Scene;

namespace ui {

class UiPainter;

class WidgetRenderer {
public:
    struct Stats {
        int widgets = 0;  // graphics that painted
    };
    /// Draws onto a target of width × height pixels; the screen (Application's size) is scaled
    /// to fit it.
    static Stats Draw(const Scene& scene, UiPainter& painter, int targetWidth, int targetHeight);
};

}  // namespace ui
