/*
 * Gathers a frame's draw calls into flat arrays without drawing, so that two frames can be
 * compared item by item. After Begin, AddTriangles (which AddQuad goes through) and AddCopy each
 * build one item and pass it to Finish, which stamps on it the current clip, the pixels it can
 * touch and a hash of its content. Same compares two such items, taking the hash first and the
 * exact data after it. The clip set by SetClip is state that holds for the items added after it,
 * until the next SetClip or Begin.
 */
#include "engine/sdl/FrameList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

namespace {
// Pixels around an item's corners counted as its own: rasterising rounds corners to whole pixels
// and filters textures across the edge pixel.
constexpr float MARGIN = 1;

// Equal bytes give equal hashes. This suits the structs hashed here because FrameVertex and
// PixelBox have no padding, whose bytes could differ between equal values.
std::size_t HashBytes(const void* data, std::size_t size) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

// The result depends on the order of the calls, so the same parts mixed in another order give
// another hash.
std::size_t Mix(std::size_t seed, std::size_t value) { return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2)); }

/// The pixels a shape spanning [minX, maxX] × [minY, maxY] can change.
PixelBox Around(float minX, float minY, float maxX, float maxY, int width, int height) {
    const PixelBox target{0, 0, width, height};
    // Infinity or NaN says nothing about where the shape lies, so it counts as touching the whole
    // target.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return target;
    // Converting a float beyond int's range is undefined, so the value is first held to half that
    // range.
    auto clamp = [](float v) {
        return static_cast<int>(std::clamp(v, static_cast<float>(std::numeric_limits<int>::min() / 2),
                                           static_cast<float>(std::numeric_limits<int>::max() / 2)));
    };
    // Rounded outwards after the margin: x from 10.5 to 20.2 gives floor(9.5) = 9 and ceil(21.2) =
    // 22, so columns 9 to 21.
    PixelBox box{clamp(std::floor(minX - MARGIN)), clamp(std::floor(minY - MARGIN)), clamp(std::ceil(maxX + MARGIN)),
                 clamp(std::ceil(maxY + MARGIN))};
    return box.Intersect(target);
}
}  // namespace

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    PixelBox r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    // Boxes that do not meet come out inverted, as [0, 10) and [20, 30) give left 20 and right 10.
    // They become the zero box, so that empty results compare equal.
    return r.Empty() ? PixelBox{} : r;
}

PixelBox PixelBox::Union(const PixelBox& o) const {
    // Without these two checks an empty box at 0, 0 would stretch the union to the target's
    // corner.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

void FrameList::Begin(int width, int height) {
    _width = width;
    _height = height;
    _clip.reset();
    _items.clear();
    _vertices.clear();
    _indices.clear();
    atlasVersion = 0;
}

void FrameList::SetClip(const std::optional<ui::ClipRect>& clip) {
    if (clip) _clip = PixelBox::Of(*clip);
    else _clip.reset();
}

// The item's vertices and indices must already be in the arrays, since the hash reads them there.
// An item whose clip leaves it no pixels is still listed, with empty bounds.
void FrameList::Finish(FrameItem& item, PixelBox bounds) {
    item.clip = _clip;
    item.bounds = _clip ? bounds.Intersect(*_clip) : bounds;
    std::size_t h = Mix(static_cast<std::size_t>(item.kind), item.identity);
    if (item.kind == FrameItem::Kind::AtlasTriangles) {
        // The content is hashed but not firstVertex or firstIndex, so the same triangles match
        // wherever they sit in each frame's arrays.
        h = Mix(h, HashBytes(_vertices.data() + item.firstVertex, sizeof(FrameVertex) * static_cast<std::size_t>(item.vertexCount)));
        h = Mix(h, HashBytes(_indices.data() + item.firstIndex, sizeof(int) * static_cast<std::size_t>(item.indexCount)));
    } else {
        const float rect[4] = {item.x, item.y, item.width, item.height};
        h = Mix(h, HashBytes(rect, sizeof rect));
    }
    if (item.clip) h = Mix(h, HashBytes(&*item.clip, sizeof(PixelBox)));
    item.hash = h;
    _items.push_back(item);
}

void FrameList::AddTriangles(const FrameVertex* vertices, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount < 3) return;
    FrameItem item;
    item.firstVertex = static_cast<int>(_vertices.size());
    item.firstIndex = static_cast<int>(_indices.size());
    float minX = std::numeric_limits<float>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    // One or two indices left over at the end are ignored: with 7 indices, t takes 0 and 3.
    for (int t = 0; t + 2 < indexCount; t += 3) {
        bool inside = true;
        for (int k = 0; k < 3; ++k) inside = inside && indices[t + k] >= 0 && indices[t + k] < vertexCount;
        // One bad index drops its whole triangle, which keeps the stored indices in groups of
        // three.
        if (!inside) continue;
        for (int k = 0; k < 3; ++k) {
            const FrameVertex& v = vertices[indices[t + k]];
            _indices.push_back(indices[t + k]);
            // std::min and std::max keep the old value when the corner is NaN, so NaN would pass
            // unseen here; the scan after the loop catches it.
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    }
    item.indexCount = static_cast<int>(_indices.size()) - item.firstIndex;
    // No vertices have been stored yet, so leaving here adds nothing to either array.
    if (item.indexCount == 0) return;
    // Unused corners are copied too, so the stored indices stay right without renumbering.
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    item.vertexCount = vertexCount;
    // A corner that is no number makes the box unknown: the whole target.
    for (int i = 0; i < vertexCount; ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y)) minX = std::numeric_limits<float>::quiet_NaN();
    Finish(item, Around(minX, minY, maxX, maxY, _width, _height));
}

void FrameList::AddQuad(const FrameVertex (&corners)[4]) {
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(corners, 4, QUAD, 6);
}

void FrameList::AddCopy(SDL_Texture* texture, std::uint64_t identity, float x, float y, float width, float height) {
    // Written as !(width > 0) so that NaN is turned away as well as zero and negative sizes.
    if (!texture || !(width > 0) || !(height > 0)) return;
    FrameItem item;
    item.kind = FrameItem::Kind::Copy;
    item.texture = texture;
    item.identity = identity;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    Finish(item, Around(x, y, x + width, y + height, _width, _height));
}

// Unequal hashes settle it cheaply; equal ones may be a collision, so the data is compared too.
// Neither list's target size nor its atlasVersion is looked at, so those are for the caller to
// compare.
bool FrameList::Same(const FrameItem& a, const FrameList& other, const FrameItem& b) const {
    if (a.hash != b.hash || a.kind != b.kind || a.clip != b.clip) return false;
    if (a.kind == FrameItem::Kind::Copy)
        return a.texture == b.texture && a.identity == b.identity && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
           std::memcmp(_vertices.data() + a.firstVertex, other._vertices.data() + b.firstVertex,
                       sizeof(FrameVertex) * static_cast<std::size_t>(a.vertexCount)) == 0 &&
           std::memcmp(_indices.data() + a.firstIndex, other._indices.data() + b.firstIndex,
                       sizeof(int) * static_cast<std::size_t>(a.indexCount)) == 0;
}
