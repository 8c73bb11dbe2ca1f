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
}  // namespace

struct SceneRenderer::Batch {
    struct Item {
        const AtlasRegion* region;
        std::array<Vector2, 4> corners;       // top-left, top-right, bottom-right, bottom-left
        std::array<SDL_Color, 4> colors;
        bool flipX;
        bool white;                           // sample the middle of the white block
    };
    std::vector<Item> items;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void Add(const AtlasRegion* region, const std::array<Vector2, 4>& corners, SDL_Color color, bool flipX = false) {
        items.push_back({region, corners, {color, color, color, color}, flipX, false});
    }
    void AddShape(const AtlasRegion* white, const std::array<Vector2, 4>& corners, const std::array<SDL_Color, 4>& colors) {
        items.push_back({white, corners, colors, false, true});
    }

    /// Vertices for everything added, with texture coordinates for the atlas as it is now
    /// (packing may have grown it while the items were gathered).
    void Build(int atlasWidth, int atlasHeight) {
        vertices.clear();
        indices.clear();
        const float w = static_cast<float>(atlasWidth), h = static_cast<float>(atlasHeight);
        for (const Item& item : items) {
            const AtlasRegion& r = *item.region;
            const auto x = static_cast<float>(r.x), y = static_cast<float>(r.y);
            const auto rw = static_cast<float>(r.width), rh = static_cast<float>(r.height);
            float u0 = x / w, v0 = y / h, u1 = (x + rw) / w, v1 = (y + rh) / h;
            if (item.white) {
                u0 = u1 = (x + rw / 2.0f) / w;
                v0 = v1 = (y + rh / 2.0f) / h;
            }
            if (item.flipX) std::swap(u0, u1);
            const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            int base = static_cast<int>(vertices.size());
            for (int i = 0; i < 4; ++i)
                vertices.push_back({{item.corners[i].x, item.corners[i].y}, item.colors[i], uv[i]});
            for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
        }
        items.clear();
    }
};

namespace {
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// SDL's software renderer crashed drawing the widgets of a frame in which the atlas had just grown
// (a new, larger texture replacing the old one mid-frame); made from the start with room for every
// picture the game draws, its atlas never grows while the menus and a level are on screen. (The
// texture's every pixel is resident there: a square 4096 atlas held 64 MB, of which the pictures
// fill under a fifth.)
constexpr int SOFTWARE_ATLAS_WIDTH = SceneRenderer::SOFTWARE_ATLAS_WIDTH;
constexpr int SOFTWARE_ATLAS_HEIGHT = SceneRenderer::SOFTWARE_ATLAS_HEIGHT;
// Elsewhere the atlas starts with room for the menus and a whole board's faces, and grows (a
// texture filled again from the files) only if a game draws more.
constexpr int ATLAS_HEIGHT = 1536;
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : _renderer(renderer), _atlas(renderer, IsSoftware(renderer) ? SOFTWARE_ATLAS_WIDTH : SpriteAtlas::WIDEST,
                                  IsSoftware(renderer) ? SOFTWARE_ATLAS_HEIGHT : ATLAS_HEIGHT),
      _text(renderer), _batch(std::make_unique<Batch>()),
      _ui(std::make_unique<UiRenderer>(renderer, _atlas, _text)) {
    _software = IsSoftware(renderer);
}

SceneRenderer::~SceneRenderer() {
    if (_background) SDL_DestroyTexture(_background);
}

void SceneRenderer::DeviceReset() {
    if (_background) SDL_DestroyTexture(_background);
    _background = nullptr;
    _backgroundDirty = true;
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

void SceneRenderer::AddBackground(Batch& batch, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    SDL_Color top = ToSdl(BACKGROUND_TOP), bottom = ToSdl(BACKGROUND_BOTTOM);
    batch.AddShape(&_atlas.White(), {Vector2{0, 0}, Vector2{w, 0}, Vector2{w, h}, Vector2{0, h}}, {top, top, bottom, bottom});

    const AtlasRegion* region = _pattern ? _atlas.Find(*_pattern) : nullptr;
    if (!region) return;
    const float tile = h / PATTERN_TILES_PER_HEIGHT;
    SDL_Color faint = ToSdl({1, 1, 1, PATTERN_OPACITY});
    for (float y = 0; y < h; y += tile)
        for (float x = 0; x < w; x += tile)
            batch.Add(region, {Vector2{x, y}, Vector2{x + tile, y}, Vector2{x + tile, y + tile}, Vector2{x, y + tile}}, faint);
}

void SceneRenderer::DrawBackground(int width, int height) {
    if (!_patternChosen && _frames % PATTERN_RETRY_FRAMES == 0) {
        // The resource roots may be set up after the window opens: keep looking until found.
        _pattern = Resources::LoadSprite("Background/Pattern");
        _patternChosen = _pattern != nullptr;
        _backgroundDirty = _backgroundDirty || _patternChosen;
    }
    if (!_software) {
        // Elsewhere the gradient and its lattice go out with the sprites in the frame's one
        // geometry call: blending them costs about what copying a whole-screen texture would,
        // and such a texture would hold the screen's size in memory for nothing.
        AddBackground(*_batch, width, height);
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
            Batch& batch = *_batch;
            AddBackground(batch, width, height);
            SDL_Texture* atlas = _atlas.Texture();
            batch.Build(_atlas.Width(), _atlas.Height());
            if (_software) SoftwareGeometry::Split(batch.vertices, batch.indices, _atlas.Width(), _atlas.Height());
            SDL_RenderGeometry(_renderer, atlas, batch.vertices.data(), static_cast<int>(batch.vertices.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size()));
            SDL_SetRenderTarget(_renderer, previous);
            SDL_SetTextureBlendMode(_background, SDL_BLENDMODE_NONE);
            _backgroundWidth = width;
            _backgroundHeight = height;
            _backgroundDirty = false;
        }
    }
    if (_background) {
        SDL_RenderCopy(_renderer, _background, nullptr, nullptr);
        return;
    }
    // No render targets here: draw the background with the frame.
    AddBackground(*_batch, width, height);
}

void SceneRenderer::RenderBackdrop() {
    // A clear costs the renderer nothing to prepare, where even a gradient would first have its
    // drawing code built (a software GL driver compiles it on first use).
    const Color middle = Color::Lerp(BACKGROUND_TOP, BACKGROUND_BOTTOM, 0.5f);
    const SDL_Color colour = ToSdl(middle);
    SDL_SetRenderDrawColor(_renderer, colour.r, colour.g, colour.b, 255);
    SDL_RenderClear(_renderer);
}

void SceneRenderer::Render(const Scene& scene, const Camera* camera, int width, int height) {
    _stats = {};
    if (_artHeight > 0) _atlas.SetHalved(2 * height <= _artHeight);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    DrawBackground(width, height);

    Batch& batch = *_batch;
    if (camera) _drawList.Build(scene, *camera, width, height);
    else _drawList.Clear();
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
        batch.Add(region, quad.corners, color, quad.flipX);
        ++_stats.sprites;
    }

    SDL_Texture* atlas = _atlas.Texture();
    batch.Build(_atlas.Width(), _atlas.Height());
    if (_software) SoftwareGeometry::Split(batch.vertices, batch.indices, _atlas.Width(), _atlas.Height());
    if (!batch.vertices.empty()) {
        if (SDL_RenderGeometry(_renderer, atlas, batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                               batch.indices.data(), static_cast<int>(batch.indices.size())) != 0 &&
            !_geometryFailed) {
            Log::Error(std::string("render: drawing the frame failed: ") + SDL_GetError());
            _geometryFailed = true;
        }
        ++_stats.geometryCalls;
        _stats.vertices = static_cast<int>(batch.vertices.size());
    }
    _ui->Draw(scene, width, height);
    if (_overlay) _overlay(_renderer, width, height);
    _text.Flush(height);
    ++_frames;
}
