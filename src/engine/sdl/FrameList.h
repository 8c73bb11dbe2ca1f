// A frame as the list of what it draws, in drawing order, gathered before anything is drawn:
// triangles from the sprite atlas (the background, each sprite, each widget's shape) and copies of
// whole textures (texts, the software renderer's background), each with the clip it is drawn in and
// the box of pixels it can change. SceneRenderer paints such a list; FrameDamage compares two to
// find where the frames differ. Holds no SDL state, so lists can be built and compared in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ui/UiPainter.h"

struct SDL_Texture;

/// A corner of an atlas triangle: target pixels (y down), colour, texel in atlas pixels.
struct FrameVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
};

/// Whole target pixels, [left, right) × [top, bottom).
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(right - left) * (bottom - top); }
    PixelBox Intersect(const PixelBox& o) const;
    /// The smallest box holding both (an empty one adds nothing).
    PixelBox Union(const PixelBox& o) const;
    bool Overlaps(const PixelBox& o) const { return !Intersect(o).Empty(); }
    static PixelBox Of(const ui::ClipRect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }
    ui::ClipRect AsClip() const { return {left, top, right - left, bottom - top}; }
    bool operator==(const PixelBox&) const = default;
};

struct FrameItem {
    enum class Kind : std::uint8_t { AtlasTriangles, Copy };
    Kind kind = Kind::AtlasTriangles;
    // AtlasTriangles: its corners and triangles in the list's arrays (indices count from
    // firstVertex).
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // Copy: the texture, what it holds (the same identity is the same picture), where it goes.
    SDL_Texture* texture = nullptr;
    std::uint64_t identity = 0;
    float x = 0, y = 0, width = 0, height = 0;
    /// The clip it is drawn in; none: the whole target.
    std::optional<PixelBox> clip;
    /// Every pixel it can change, inside its clip and the target; empty when it changes none.
    PixelBox bounds;
    std::size_t hash = 0;
};

class FrameList {
public:
    /// Empties the list for a frame on a width × height target.
    void Begin(int width, int height);
    /// What follows is drawn only inside `clip` (none: the whole target).
    void SetClip(const std::optional<ui::ClipRect>& clip);
    /// Triangles (three indices each, counting from the first of `vertices`) from the atlas.
    /// Indices outside the vertices are left out.
    void AddTriangles(const FrameVertex* vertices, int vertexCount, const int* indices, int indexCount);
    /// A quad from the atlas, corners top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const FrameVertex (&corners)[4]);
    /// The whole of `texture` stretched over the rectangle at (x, y), width × height pixels;
    /// `identity` names what it holds.
    void AddCopy(SDL_Texture* texture, std::uint64_t identity, float x, float y, float width, float height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<FrameItem>& Items() const { return _items; }
    const std::vector<FrameVertex>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    /// Whether this list's item `a` draws exactly what `other`'s item `b` draws.
    bool Same(const FrameItem& a, const FrameList& other, const FrameItem& b) const;

    /// What the atlas looked like when the list was made (its size, whether it was emptied since):
    /// the same texels may hold other pictures under another one.
    std::uint64_t atlasVersion = 0;

private:
    void Finish(FrameItem& item, PixelBox bounds);

    int _width = 0, _height = 0;
    std::optional<PixelBox> _clip;
    std::vector<FrameItem> _items;
    std::vector<FrameVertex> _vertices;
    std::vector<int> _indices;
};
