#include "engine/sdl/SpriteAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {
// Transparent space around each picture, and copies of its edge pixels in it, so filtering at a
// picture's border never reaches into its neighbour.
constexpr int GUTTER = 2;
constexpr int LARGEST_WITHOUT_LIMIT = 8192;

SDL_Surface* NewSurface(int size) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("cannot make the sprite atlas: ") + SDL_GetError());
    SDL_FillRect(surface, nullptr, 0);
    return surface;
}

Uint8* PixelAt(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; }

/// Gives fully transparent pixels the colour of their visible neighbours. Filtering blends a
/// border pixel with its transparent neighbour; with black there, edges would darken.
void BleedColour(SDL_Surface* s) {
    const int w = s->w, h = s->h;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Uint8> copy(static_cast<std::size_t>(s->pitch) * h);
        std::memcpy(copy.data(), s->pixels, copy.size());
        auto at = [&](int x, int y) { return copy.data() + y * s->pitch + x * 4; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (at(x, y)[3] != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const Uint8* p = at(nx, ny);
                        if (p[3] == 0 && (p[0] | p[1] | p[2]) == 0) continue;
                        r += p[0];
                        g += p[1];
                        b += p[2];
                        ++n;
                    }
                if (n == 0) continue;
                Uint8* out = PixelAt(s, x, y);
                out[0] = static_cast<Uint8>(r / n);
                out[1] = static_cast<Uint8>(g / n);
                out[2] = static_cast<Uint8>(b / n);
            }
    }
}
}  // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, int size) : _renderer(renderer), _size(size) {
    SDL_RendererInfo info{};
    _maxSize = LARGEST_WITHOUT_LIMIT;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
        _maxSize = std::min(info.max_texture_width, info.max_texture_height);
    _size = std::min(_size, _maxSize);
    _pixels = NewSurface(_size);
    // The white block: its middle is sampled, so even filtered it stays pure white.
    AtlasRegion block;
    if (!Place(2, 2, block)) throw std::runtime_error("the sprite atlas is too small");
    SDL_Rect all{block.x - GUTTER, block.y - GUTTER, block.width + 2 * GUTTER, block.height + 2 * GUTTER};
    SDL_FillRect(_pixels, &all, 0xFFFFFFFFu);
    _white = block;
}

SpriteAtlas::~SpriteAtlas() {
    if (_texture) SDL_DestroyTexture(_texture);
    SDL_FreeSurface(_pixels);
}

bool SpriteAtlas::Place(int width, int height, AtlasRegion& region) {
    const int w = width + 2 * GUTTER, h = height + 2 * GUTTER;
    for (;;) {
        if (w <= _size && _shelfX + w > _size) {  // the row is full: start the next one
            _shelfY += _shelfHeight;
            _shelfX = 0;
            _shelfHeight = 0;
        }
        if (w <= _size && _shelfY + h <= _size) break;
        if (!Grow()) return false;
    }
    region = {_shelfX + GUTTER, _shelfY + GUTTER, width, height};
    _shelfX += w;
    _shelfHeight = std::max(_shelfHeight, h);
    return true;
}

bool SpriteAtlas::Grow() {
    if (_size * 2 > _maxSize) return false;
    SDL_Surface* bigger = NewSurface(_size * 2);
    SDL_Rect old{0, 0, _size, _size};
    SDL_SetSurfaceBlendMode(_pixels, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(_pixels, &old, bigger, &old);
    SDL_FreeSurface(_pixels);
    _pixels = bigger;
    _size *= 2;
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _dirty = true;
    return true;
}

void SpriteAtlas::Copy(SDL_Surface* picture, const AtlasRegion& region) {
    // The picture, then its outermost rows and columns repeated into the gutter.
    for (int y = -GUTTER; y < region.height + GUTTER; ++y) {
        int sy = std::clamp(y, 0, region.height - 1);
        for (int x = -GUTTER; x < region.width + GUTTER; ++x) {
            int sx = std::clamp(x, 0, region.width - 1);
            std::memcpy(PixelAt(_pixels, region.x + x, region.y + y), PixelAt(picture, sx, sy), 4);
        }
    }
    _dirty = true;
}

const AtlasRegion* SpriteAtlas::Placeholder() {
    if (_placeholder) return &*_placeholder;
    constexpr int SIZE = 32, SQUARE = 8;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture) return nullptr;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            bool magenta = ((x / SQUARE) + (y / SQUARE)) % 2 == 0;
            Uint8* p = PixelAt(picture, x, y);
            p[0] = magenta ? 255 : 20;
            p[1] = magenta ? 0 : 20;
            p[2] = magenta ? 255 : 20;
            p[3] = 255;
        }
    AtlasRegion region;
    bool placed = Place(SIZE, SIZE, region);
    if (placed) Copy(picture, region);
    SDL_FreeSurface(picture);
    if (!placed) return nullptr;
    _placeholder = region;
    return &*_placeholder;
}

const AtlasRegion* SpriteAtlas::Find(const Sprite& sprite) {
    if (sprite.missing) return Placeholder();
    const std::string& file = sprite.filePath;
    if (file.empty()) return nullptr;
    if (auto it = _regions.find(file); it != _regions.end()) return &it->second;
    if (_failed.count(file)) return Placeholder();

    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* picture = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!picture) {
        Log::Error("sprite " + sprite.name + ": cannot read " + file + ": " + IMG_GetError() + "; drawn as a placeholder");
        _failed[file] = true;
        return Placeholder();
    }
    AtlasRegion region;
    if (!Place(picture->w, picture->h, region)) {
        Log::Error("sprite " + sprite.name + ": " + std::to_string(picture->w) + "x" + std::to_string(picture->h) +
                   " does not fit in the sprite atlas");
        SDL_FreeSurface(picture);
        _failed[file] = true;
        return nullptr;
    }
    SDL_LockSurface(picture);
    BleedColour(picture);
    Copy(picture, region);
    SDL_UnlockSurface(picture);
    SDL_FreeSurface(picture);
    return &(_regions[file] = region);
}

const AtlasRegion* SpriteAtlas::FindTinted(const Sprite& sprite, std::uint32_t rgb, long long frame) {
    TintKey key{sprite.filePath, rgb};
    if (auto it = _tinted.find(key); it != _tinted.end()) return &it->second;
    if (_tinted.size() >= MOST_TINTED) return nullptr;
    TintSeen& seen = _tintSeen[key];
    if (seen.lastFrame == frame) return nullptr;
    seen.frames = seen.lastFrame == frame - 1 ? seen.frames + 1 : 1;
    seen.lastFrame = frame;
    if (seen.frames < TINT_FRAMES) return nullptr;
    _tintSeen.erase(key);
    // Forget candidates that stopped being asked for, so the table stays small.
    std::erase_if(_tintSeen, [frame](const auto& entry) { return entry.second.lastFrame < frame - 1; });

    const AtlasRegion* plain = Find(sprite);
    if (!plain) return nullptr;
    AtlasRegion source = *plain;  // copied: packing may grow the atlas and move its pixels
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, source.width, source.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture) return nullptr;
    const unsigned tint[3] = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const Uint8* from = PixelAt(_pixels, source.x + x, source.y + y);
            Uint8* to = PixelAt(picture, x, y);
            for (int k = 0; k < 3; ++k) to[k] = static_cast<Uint8>((from[k] * tint[k] + 127) / 255);
            to[3] = from[3];
        }
    AtlasRegion region;
    bool placed = Place(source.width, source.height, region);
    if (placed) Copy(picture, region);
    SDL_FreeSurface(picture);
    if (!placed) return nullptr;
    return &(_tinted[key] = region);
}

void SpriteAtlas::DeviceReset() {
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
}

SDL_Texture* SpriteAtlas::Texture() {
    if (!_texture) {
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, _size, _size);
        if (!_texture) throw std::runtime_error(std::string("cannot make the atlas texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(_texture, SDL_ScaleModeLinear);
        _dirty = true;
    }
    if (_dirty) {
        SDL_UpdateTexture(_texture, nullptr, _pixels->pixels, _pixels->pitch);
        _dirty = false;
    }
    return _texture;
}
