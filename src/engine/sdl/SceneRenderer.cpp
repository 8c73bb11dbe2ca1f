#include "engine/sdl/SceneRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/sdl/SoftwareGeometry.h"
#include "engine/sdl/UiRenderer.h"

namespace {
// The jade gradient, top to bottom, and the lattice laid over it.
const Color BACKGROUND_TOP = Color::FromHex(0x1E4D45);
const Color BACKGROUND_BOTTOM = Color::FromHex(0x2F6E60);
constexpr float PATTERN_OPACITY = 0.06f;
// The pattern picture holds two repeats; a repeat is a twentieth of the screen height.
constexpr float PATTERN_TILES_PER_HEIGHT = 10;
constexpr long long PATTERN_RETRY_FRAMES = 60;

SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

/// A corner at (x, y) on the target sampling texel (u, v) of the atlas.
FrameVertex Corner(float x, float y, SDL_Color c, float u, float v) { return {x, y, c.r, c.g, c.b, c.a, u, v}; }

/// The four corners of a quad showing `region` (mirrored when `flipX`), or, for a shape, the
/// middle of the white block under every corner.
void QuadCorners(FrameVertex (&out)[4], const AtlasRegion& r, const std::array<Vector2, 4>& corners, const std::array<SDL_Color, 4>& colors,
                 bool flipX, bool shape) {
    const auto x = static_cast<float>(r.x), y = static_cast<float>(r.y);
    const auto w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    float u0 = x, v0 = y, u1 = x + w, v1 = y + h;
    if (shape) {
        u0 = u1 = x + w / 2;
        v0 = v1 = y + h / 2;
    }
    if (flipX) std::swap(u0, u1);
    const float u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) out[i] = Corner(corners[i].x, corners[i].y, colors[i], u[i], v[i]);
}
}  // namespace

namespace {
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The atlas starts with room for the menus and a whole board's faces, and grows (a texture filled
// again from the files) only if a game draws more. A frame's texels are kept in atlas pixels and
// divided by the atlas's size only when it is painted, so the atlas may grow while the frame is
// gathered, on every renderer (the software renderer's texture is resident to its last pixel, so
// one sized for every picture up front cost it 10 MB at 540 x 960).
constexpr int ATLAS_HEIGHT = 1536;
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : _renderer(renderer), _atlas(renderer, SpriteAtlas::WIDEST, ATLAS_HEIGHT),
      _text(renderer), _ui(std::make_unique<UiRenderer>(renderer, _atlas, _text)) {
    _software = IsSoftware(renderer);
}

SceneRenderer::~SceneRenderer() {
    if (_background) SDL_DestroyTexture(_background);
}

void SceneRenderer::DeviceReset() {
    if (_background) SDL_DestroyTexture(_background);
    _background = nullptr;
    _backgroundDirty = true;
    ++_resets;
    _atlas.DeviceReset();
    _text.DeviceReset();
}

const Camera* SceneRenderer::ChooseCamera() {
    if (const Camera* main = Camera::Main()) return main;
    auto all = Camera::AllCameras();
    return all.empty() ? nullptr : all.front();
}

void SceneRenderer::SetPattern(std::shared_ptr<const Sprite> pattern) {
    _pattern = std::move(pattern);
    _patternChosen = true;
    _backgroundDirty = true;
}

void SceneRenderer::AddBackground(FrameList& frame, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const SDL_Color top = ToSdl(BACKGROUND_TOP), bottom = ToSdl(BACKGROUND_BOTTOM);
    FrameVertex corners[4];
    QuadCorners(corners, _atlas.White(), {Vector2{0, 0}, Vector2{w, 0}, Vector2{w, h}, Vector2{0, h}}, {top, top, bottom, bottom}, false, true);
    frame.AddQuad(corners);

    const AtlasRegion* region = _pattern ? _atlas.Find(*_pattern) : nullptr;
    if (!region) return;
    const float tile = h / PATTERN_TILES_PER_HEIGHT;
    const SDL_Color faint = ToSdl({1, 1, 1, PATTERN_OPACITY});
    for (float y = 0; y < h; y += tile)
        for (float x = 0; x < w; x += tile) {
            QuadCorners(corners, *region, {Vector2{x, y}, Vector2{x + tile, y}, Vector2{x + tile, y + tile}, Vector2{x, y + tile}},
                        {faint, faint, faint, faint}, false, false);
            frame.AddQuad(corners);
        }
}

void SceneRenderer::RecordBackground(int width, int height) {
    if (!_patternChosen && _frames % PATTERN_RETRY_FRAMES == 0) {
        // The resource roots may be set up after the window opens: keep looking until found.
        _pattern = Resources::LoadSprite("Background/Pattern");
        _patternChosen = _pattern != nullptr;
        _backgroundDirty = _backgroundDirty || _patternChosen;
    }
    if (!_software) {
        // Elsewhere the gradient and its lattice go out with the sprites in the frame's first
        // geometry call: blending them costs about what copying a whole-screen texture would,
        // and such a texture would hold the screen's size in memory for nothing.
        AddBackground(_frame, width, height);
        return;
    }
    bool stale = !_background || width != _backgroundWidth || height != _backgroundHeight || _backgroundDirty;
    if (stale) {
        if (_background && (width != _backgroundWidth || height != _backgroundHeight)) {
            SDL_DestroyTexture(_background);
            _background = nullptr;
        }
        if (!_background) _background = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        if (_background) {
            SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
            SDL_SetRenderTarget(_renderer, _background);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
            SDL_RenderClear(_renderer);
            _backgroundFrame.Begin(width, height);
            AddBackground(_backgroundFrame, width, height);
            PaintItems(_backgroundFrame, nullptr);
            SDL_SetRenderTarget(_renderer, previous);
            SDL_SetTextureBlendMode(_background, SDL_BLENDMODE_NONE);
            _backgroundWidth = width;
            _backgroundHeight = height;
            _backgroundDirty = false;
            ++_backgroundVersion;
        }
    }
    if (_background) {
        _frame.AddCopy(_background, _backgroundVersion, 0, 0, static_cast<float>(width), static_cast<float>(height));
        return;
    }
    // No render targets here: draw the background with the frame.
    AddBackground(_frame, width, height);
}

void SceneRenderer::PrefetchPictures() {
    // A board or a screen first drawn brings its pictures all at once: decoded together, on
    // several threads, before the batch is gathered.
    _prefetch.clear();
    for (const SpriteQuad& quad : _drawList.Quads()) _prefetch.push_back(quad.sprite);
    _atlas.Prefetch(_prefetch);
}

void SceneRenderer::RenderBackdrop() {
    // A clear costs the renderer nothing to prepare, where even a gradient would first have its
    // drawing code built (a software GL driver compiles it on first use).
    const Color middle = Color::Lerp(BACKGROUND_TOP, BACKGROUND_BOTTOM, 0.5f);
    const SDL_Color colour = ToSdl(middle);
    SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderClear(_renderer);
}

std::uint64_t SceneRenderer::AtlasVersion() const {
    // A larger atlas keeps every picture where it was; one emptied (to or from half-size pictures,
    // or after the device lost it) packs them again wherever they fall.
    const auto size = static_cast<std::uint64_t>(_atlas.Width()) << 40 | static_cast<std::uint64_t>(_atlas.Height()) << 16;
    return size | (_resets & 0x7FFF) << 1 | (_atlas.Halved() ? 1u : 0u);
}

void SceneRenderer::Render(const Scene& scene, const Camera* camera, int width, int height) {
    Record(scene, camera, width, height);
    Paint();
    EndFrame();
}

void SceneRenderer::Record(const Scene& scene, const Camera* camera, int width, int height) {
    _stats = {};
    if (_artHeight > 0) _atlas.SetHalved(2 * height <= _artHeight);
    _frame.Begin(width, height);
    RecordBackground(width, height);

    if (camera) _drawList.Build(scene, *camera, width, height);
    else _drawList.Clear();
    PrefetchPictures();
    for (const SpriteQuad& quad : _drawList.Quads()) {
        const AtlasRegion* region = _atlas.Find(*quad.sprite);
        if (!region) continue;
        SDL_Color color = ToSdl(quad.color);
        if (_software && color.a == 255 && (color.r & color.g & color.b) != 255) {
            // A tint that stays (the blocked tiles') is baked into the picture for this renderer.
            std::uint32_t rgb = static_cast<std::uint32_t>(color.r) << 16 | color.g << 8 | color.b;
            if (const AtlasRegion* tinted = _atlas.FindTinted(*quad.sprite, rgb, _frames)) {
                region = tinted;
                color = {255, 255, 255, 255};
            }
        }
        FrameVertex corners[4];
        QuadCorners(corners, *region, quad.corners, {color, color, color, color}, quad.flipX, false);
        _frame.AddQuad(corners);
        ++_stats.sprites;
    }
    _ui->Record(scene, width, height, _frame);
    _text.Collect(_frame, height);
    _frame.atlasVersion = AtlasVersion();
}

void SceneRenderer::Paint(const std::vector<PixelBox>* rects, SDL_Texture* scratch) {
    _stats.geometryCalls = 0;
    _stats.vertices = 0;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    if (!rects) {
        SDL_RenderClear(_renderer);
        PaintItems(_frame, nullptr);
        return;
    }
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    const bool uncut = scratch != nullptr;
    for (const PixelBox& r : *rects) {
        if (r.Empty()) continue;
        // As a clear would, only inside the rectangle (a clear ignores the clip).
        const SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
        if (uncut) SDL_SetRenderTarget(_renderer, scratch);
        SDL_RenderSetClipRect(_renderer, &area);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(_renderer, &area);
        PaintItems(_frame, &r, uncut);
        if (!uncut) continue;
        // The rectangle as painted, pixel for pixel (the scratch copies without blending), before
        // the next one's uncut pictures spill over it.
        SDL_SetRenderTarget(_renderer, target);
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderCopy(_renderer, scratch, &area, &area);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SceneRenderer::PaintItems(const FrameList& frame, const PixelBox* within, bool uncut) {
    // The clip the renderer has now; a run of atlas triangles shares one.
    std::optional<PixelBox> current = within ? std::optional<PixelBox>(*within) : std::nullopt;
    // A texture copied at its own size, to whole pixels, is the same pixels under any clip.
    auto atOwnSize = [](const FrameItem& item) {
        int w = 0, h = 0;
        return item.kind != FrameItem::Kind::AtlasTriangles && SDL_QueryTexture(item.texture, nullptr, nullptr, &w, &h) == 0 &&
               static_cast<float>(w) == item.width && static_cast<float>(h) == item.height && item.x == std::floor(item.x) &&
               item.y == std::floor(item.y);
    };
    auto clipTo = [&](const std::optional<PixelBox>& clip) {
        if (clip == current) return;
        FlushTriangles(frame);
        current = clip;
        if (clip) {
            const SDL_Rect r{clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top};
            SDL_RenderSetClipRect(_renderer, &r);
        } else {
            SDL_RenderSetClipRect(_renderer, nullptr);
        }
    };
    const auto& items = frame.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FrameItem& item = items[i];
        std::optional<PixelBox> clip = item.clip;
        if (within) {
            if (!item.bounds.Overlaps(*within)) continue;
            if (!uncut || atOwnSize(item)) clip = clip ? clip->Intersect(*within) : *within;
        }
        clipTo(clip);
        if (item.kind == FrameItem::Kind::AtlasTriangles) {
            _run.push_back(static_cast<int>(i));
            continue;
        }
        FlushTriangles(frame);
        const SDL_FRect to{item.x, item.y, item.width, item.height};
        SDL_RenderCopyF(_renderer, item.texture, nullptr, &to);
    }
    FlushTriangles(frame);
}

void SceneRenderer::FlushTriangles(const FrameList& frame) {
    if (_run.empty()) return;
    SDL_Texture* atlas = _atlas.Texture();
    const float w = static_cast<float>(_atlas.Width()), h = static_cast<float>(_atlas.Height());
    _sdlVertices.clear();
    _sdlIndices.clear();
    const auto& items = frame.Items();
    const auto& vertices = frame.Vertices();
    const auto& indices = frame.Indices();
    for (int i : _run) {
        const FrameItem& item = items[static_cast<std::size_t>(i)];
        const int base = static_cast<int>(_sdlVertices.size());
        for (int k = 0; k < item.vertexCount; ++k) {
            const FrameVertex& v = vertices[static_cast<std::size_t>(item.firstVertex + k)];
            _sdlVertices.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u / w, v.v / h}});
        }
        for (int k = 0; k < item.indexCount; ++k) _sdlIndices.push_back(base + indices[static_cast<std::size_t>(item.firstIndex + k)]);
    }
    _run.clear();
    if (_software) SoftwareGeometry::Split(_sdlVertices, _sdlIndices, _atlas.Width(), _atlas.Height());
    if (SDL_RenderGeometry(_renderer, atlas, _sdlVertices.data(), static_cast<int>(_sdlVertices.size()), _sdlIndices.data(),
                           static_cast<int>(_sdlIndices.size())) != 0 &&
        !_geometryFailed) {
        Log::Error(std::string("render: drawing the frame failed: ") + SDL_GetError());
        _geometryFailed = true;
    }
    ++_stats.geometryCalls;
    _stats.vertices += static_cast<int>(_sdlVertices.size());
}

void SceneRenderer::EndFrame() {
    _text.EndFrame();
    ++_frames;
}
