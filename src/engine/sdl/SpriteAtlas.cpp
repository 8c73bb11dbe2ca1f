#include "engine/sdl/SpriteAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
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
// Rows of zeros sent at a time to clear a new texture.
constexpr int CLEAR_ROWS = 64;
// Threads decoding pictures at once, when several are wanted together.
constexpr int MAX_DECODERS = 4;

Uint8* PixelAt(SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; }

/// Gives fully transparent pixels the colour of their visible neighbours, two pixels out from
/// every visible one. Filtering blends a border pixel with its transparent neighbour; with black
/// there, edges would darken. Only pixels within reach of a coloured one are looked at closely:
/// most of a picture's transparent space is far from its edges.
void BleedColour(SDL_Surface* s) {
    const int w = s->w, h = s->h;
    const auto width = static_cast<std::size_t>(w);
    std::vector<Uint8> copy(static_cast<std::size_t>(s->pitch) * h);
    std::vector<Uint8> coloured(width * h), wide(width * h), near(width * h);
    for (int pass = 0; pass < 2; ++pass) {
        std::memcpy(copy.data(), s->pixels, copy.size());
        auto at = [&](int x, int y) { return copy.data() + y * s->pitch + x * 4; };
        // Which pixels give their colour (visible, or transparent with a colour of their own),
        // and which have such a pixel in their 3 x 3 block: the rows widened, then stacked.
        for (int y = 0; y < h; ++y) {
            const Uint8* p = at(0, y);
            Uint8* c = &coloured[y * width];
            for (int x = 0; x < w; ++x, p += 4) c[x] = (p[0] | p[1] | p[2] | p[3]) != 0;
            Uint8* out = &wide[y * width];
            for (int x = 0; x < w; ++x) out[x] = static_cast<Uint8>(c[x] | (x > 0 ? c[x - 1] : 0) | (x + 1 < w ? c[x + 1] : 0));
        }
        for (int y = 0; y < h; ++y) {
            const Uint8* above = &wide[(y > 0 ? y - 1 : y) * width];
            const Uint8* row = &wide[y * width];
            const Uint8* below = &wide[(y + 1 < h ? y + 1 : y) * width];
            Uint8* out = &near[y * width];
            for (int x = 0; x < w; ++x) out[x] = static_cast<Uint8>(above[x] | row[x] | below[x]);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!near[y * width + x] || at(x, y)[3] != 0) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        if (!coloured[ny * width + nx]) continue;
                        const Uint8* p = at(nx, ny);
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

/// The picture at half its size (rounded up): each pixel the mean of a 2 × 2 block, its colour
/// weighted by alpha so that transparent neighbours do not darken an edge.
SDL_Surface* Halve(SDL_Surface* s) {
    const int w = (s->w + 1) / 2, h = (s->h + 1) / 2;
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!half) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned sum[3] = {}, plain[3] = {}, alpha = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = std::min(2 * x + dx, s->w - 1), sy = std::min(2 * y + dy, s->h - 1);
                    const Uint8* p = PixelAt(s, sx, sy);
                    for (int k = 0; k < 3; ++k) {
                        sum[k] += p[k] * p[3];
                        plain[k] += p[k];
                    }
                    alpha += p[3];
                    ++n;
                }
            Uint8* out = PixelAt(half, x, y);
            for (int k = 0; k < 3; ++k) out[k] = static_cast<Uint8>(alpha > 0 ? (sum[k] + alpha / 2) / alpha : (plain[k] + n / 2) / n);
            out[3] = static_cast<Uint8>((alpha + n / 2) / n);
        }
    return half;
}

/// The picture file as RGBA pixels with its transparent border bled, at half size when
/// `halved`, or nullptr.
SDL_Surface* Decode(const std::string& file, bool halved) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    SDL_Surface* picture = loaded;
    if (loaded && loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (picture) BleedColour(picture);
    if (picture && halved) {
        SDL_Surface* half = Halve(picture);
        SDL_FreeSurface(picture);
        picture = half;
    }
    return picture;
}

/// The files decoded as Decode does, on up to MAX_DECODERS threads at once (the calling one
/// among them); a null surface where a file cannot be read.
std::vector<SDL_Surface*> DecodeAll(const std::vector<std::string>& files, bool halved) {
    struct Work {
        const std::vector<std::string>& files;
        std::vector<SDL_Surface*> pictures;
        bool halved;
        std::atomic<std::size_t> next{0};
    } work{files, std::vector<SDL_Surface*>(files.size(), nullptr), halved};
    auto decode = [](void* data) {
        auto* w = static_cast<Work*>(data);
        for (std::size_t i; (i = w->next++) < w->files.size();) w->pictures[i] = Decode(w->files[i], w->halved);
        return 0;
    };
    const int helpers = std::min({MAX_DECODERS, SDL_GetCPUCount(), static_cast<int>(files.size())}) - 1;
    // SDL's threads, not the standard library's: what SDL keeps per thread (its error text) goes
    // with them. Where none can be made, this thread decodes everything.
    std::vector<SDL_Thread*> threads;
    for (int i = 0; i < helpers; ++i)
        if (SDL_Thread* thread = SDL_CreateThread(decode, "pagoda-decode", &work)) threads.push_back(thread);
    decode(&work);
    for (SDL_Thread* thread : threads) SDL_WaitThread(thread, nullptr);
    return std::move(work.pictures);
}

/// Multiplies the colours (not the alpha) by an opaque tint 0xRRGGBB.
void Tint(SDL_Surface* picture, std::uint32_t rgb) {
    const unsigned tint[3] = {(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF};
    for (int y = 0; y < picture->h; ++y)
        for (int x = 0; x < picture->w; ++x) {
            Uint8* p = PixelAt(picture, x, y);
            for (int k = 0; k < 3; ++k) p[k] = static_cast<Uint8>((p[k] * tint[k] + 127) / 255);
        }
}

struct Surface {
    SDL_Surface* s;
    ~Surface() { SDL_FreeSurface(s); }
};
}  // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, int width, int height)
    : _renderer(renderer), _firstWidth(width), _firstHeight(height), _width(width), _height(height) {
    SDL_RendererInfo info{};
    _maxSize = LARGEST_WITHOUT_LIMIT;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0)
        _maxSize = std::min(info.max_texture_width, info.max_texture_height);
    Start();
}

void SpriteAtlas::Start() {
    // Halved pictures need a quarter of the room (their gutters stay as wide, but the first size
    // leaves more than that over): half as wide and half as tall.
    _width = std::min(_halved ? _firstWidth / 2 : _firstWidth, _maxSize);
    _height = std::min(_halved ? _firstHeight / 2 : _firstHeight, _maxSize);
    _skyline.assign(1, {0, 0, _width});
    // The white block: its middle is sampled, so even filtered it stays pure white.
    if (!Place(2, 2, _white)) throw std::runtime_error("the sprite atlas is too small");
}

void SpriteAtlas::SetHalved(bool halved) {
    if (halved == _halved) return;
    _halved = halved;
    DropReady();
    // Every picture comes back at its new size on its next use, packed afresh.
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _regions.clear();
    _tinted.clear();
    _tintSeen.clear();
    _placeholder.reset();
    Start();
    Log::Info(std::string("sprite atlas: pictures kept at ") + (halved ? "half" : "full") + " size");
}

SpriteAtlas::~SpriteAtlas() {
    DropReady();
    if (_texture) SDL_DestroyTexture(_texture);
}

void SpriteAtlas::DropReady() {
    for (auto& [file, picture] : _ready) SDL_FreeSurface(picture);
    _ready.clear();
}

void SpriteAtlas::Prefetch(const std::vector<const Sprite*>& sprites) {
    DropReady();  // what an earlier frame decoded and did not draw
    std::vector<std::string> files;
    for (const Sprite* sprite : sprites) {
        if (!sprite || sprite->missing || sprite->filePath.empty()) continue;
        const std::string& file = sprite->filePath;
        if (_regions.count(file) || _failed.count(file)) continue;
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    if (files.size() < 2) return;  // one picture is decoded where it is first drawn
    std::vector<SDL_Surface*> pictures = DecodeAll(files, _halved);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (pictures[i]) _ready[files[i]] = pictures[i];  // one that fails is decoded again, and reported, by Find
}

bool SpriteAtlas::Place(int width, int height, AtlasRegion& region) {
    const int w = width + 2 * GUTTER, h = height + 2 * GUTTER;
    for (;;) {
        // Of the places on the skyline where the picture's left edge could start, the one where
        // its top ends lowest, and of those the leftmost.
        std::size_t best = _skyline.size();
        int bestTop = 0;
        for (std::size_t i = 0; i < _skyline.size() && _skyline[i].x + w <= _width; ++i) {
            int top = 0;
            for (std::size_t j = i; j < _skyline.size() && _skyline[j].x < _skyline[i].x + w; ++j)
                top = std::max(top, _skyline[j].top);
            if (top + h <= _height && (best == _skyline.size() || top < bestTop)) {
                best = i;
                bestTop = top;
            }
        }
        if (best < _skyline.size()) {
            const int x = _skyline[best].x;
            region = {x + GUTTER, bestTop + GUTTER, width, height};
            Raise(x, w, bestTop + h);
            return true;
        }
        if (!Grow()) return false;
    }
}

void SpriteAtlas::Raise(int x, int width, int top) {
    // The steps under [x, x + width) give way to one step at `top`; a step partly under it keeps
    // the part outside. Neighbours of the same height merge.
    const int end = x + width;
    std::vector<Step> raised;
    raised.reserve(_skyline.size() + 2);
    bool placed = false;
    auto place = [&] {
        if (!placed) raised.push_back({x, top, width});
        placed = true;
    };
    for (const Step& step : _skyline) {
        const int stepEnd = step.x + step.width;
        if (stepEnd <= x) {
            raised.push_back(step);
            continue;
        }
        if (step.x >= end) {
            place();
            raised.push_back(step);
            continue;
        }
        if (step.x < x) raised.push_back({step.x, step.top, x - step.x});
        place();
        if (stepEnd > end) raised.push_back({end, step.top, stepEnd - end});
    }
    place();
    _skyline.clear();
    for (const Step& step : raised) {
        if (!_skyline.empty() && _skyline.back().top == step.top) _skyline.back().width += step.width;
        else _skyline.push_back(step);
    }
}

bool SpriteAtlas::Grow() {
    // Wider first (the new columns start empty), then taller by half, in whole blocks of rows.
    int width = _width, height = _height;
    if (_width < std::min(WIDEST, _maxSize)) width = std::min(_width * 2, _maxSize);
    else if (_height < _maxSize) height = std::min((_height + _height / 2 + 255) / 256 * 256, _maxSize);
    else return false;
    if (width > _width) Raise(_width, width - _width, 0);
    _width = width;
    _height = height;
    Log::Info("sprite atlas: grown to " + std::to_string(width) + "x" + std::to_string(height));
    // The renderer keeps the only copy of the pixels, so the larger texture is filled again from
    // the picture files when it is next used (a texture the renderer could draw into, to copy the
    // old one over, costs several times its size in a software driver).
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    return true;
}

bool SpriteAtlas::MakeTexture() {
    _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, _width, _height);
    if (!_texture) return false;
    SDL_SetTextureScaleMode(_texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    // A new texture holds whatever the driver left there: clear it to transparent, a strip at a time.
    std::vector<Uint8> zeros(static_cast<std::size_t>(_width) * 4 * CLEAR_ROWS, 0);
    for (int y = 0; y < _height; y += CLEAR_ROWS) {
        SDL_Rect strip{0, y, _width, std::min(CLEAR_ROWS, _height - y)};
        SDL_UpdateTexture(_texture, &strip, zeros.data(), _width * 4);
    }
    return true;
}

SDL_Texture* SpriteAtlas::Texture() {
    if (!_texture) {
        if (!MakeTexture()) throw std::runtime_error(std::string("cannot make the atlas texture: ") + SDL_GetError());
        Refill();
    }
    return _texture;
}

void SpriteAtlas::Upload(SDL_Surface* picture, const AtlasRegion& region) {
    SDL_Texture* texture = Texture();
    const int w = region.width + 2 * GUTTER, h = region.height + 2 * GUTTER;
    Surface framed{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)};
    if (!framed.s) return;
    // The picture, then its outermost rows and columns repeated into the gutter.
    for (int y = 0; y < h; ++y) {
        int sy = std::clamp(y - GUTTER, 0, region.height - 1);
        for (int x = 0; x < w; ++x) {
            int sx = std::clamp(x - GUTTER, 0, region.width - 1);
            std::memcpy(PixelAt(framed.s, x, y), PixelAt(picture, sx, sy), 4);
        }
    }
    SDL_Rect place{region.x - GUTTER, region.y - GUTTER, w, h};
    SDL_UpdateTexture(texture, &place, framed.s->pixels, framed.s->pitch);
}

void SpriteAtlas::UploadWhite() {
    Surface white{SDL_CreateRGBSurfaceWithFormat(0, _white.width, _white.height, 32, SDL_PIXELFORMAT_RGBA32)};
    if (!white.s) return;
    SDL_FillRect(white.s, nullptr, 0xFFFFFFFFu);
    Upload(white.s, _white);
}

void SpriteAtlas::UploadTinted(const std::string& file, std::uint32_t rgb, const AtlasRegion& region) {
    Surface picture{Decode(file, _halved)};
    if (!picture.s || picture.s->w != region.width || picture.s->h != region.height) return;
    Tint(picture.s, rgb);
    Upload(picture.s, region);
}

void SpriteAtlas::Refill() {
    UploadWhite();
    if (_placeholder) UploadPlaceholder();
    std::vector<std::string> files;
    for (const auto& entry : _regions) files.push_back(entry.first);
    std::vector<SDL_Surface*> pictures = DecodeAll(files, _halved);
    for (std::size_t i = 0; i < files.size(); ++i) {
        Surface picture{pictures[i]};
        const AtlasRegion& region = _regions[files[i]];
        if (picture.s && picture.s->w == region.width && picture.s->h == region.height) Upload(picture.s, region);
        else Log::Error("sprite atlas: " + files[i] + " cannot be read again");
    }
    for (const auto& [key, region] : _tinted) UploadTinted(key.first, key.second, region);
}

const AtlasRegion* SpriteAtlas::Placeholder() {
    if (_placeholder) return &*_placeholder;
    AtlasRegion region;
    if (!Place(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, region)) return nullptr;
    _placeholder = region;
    UploadPlaceholder();
    return &*_placeholder;
}

void SpriteAtlas::UploadPlaceholder() {
    constexpr int SQUARE = 8;
    Surface picture{SDL_CreateRGBSurfaceWithFormat(0, PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, 32, SDL_PIXELFORMAT_RGBA32)};
    if (!picture.s) return;
    for (int y = 0; y < PLACEHOLDER_SIZE; ++y)
        for (int x = 0; x < PLACEHOLDER_SIZE; ++x) {
            bool magenta = ((x / SQUARE) + (y / SQUARE)) % 2 == 0;
            Uint8* p = PixelAt(picture.s, x, y);
            p[0] = magenta ? 255 : 20;
            p[1] = magenta ? 0 : 20;
            p[2] = magenta ? 255 : 20;
            p[3] = 255;
        }
    Upload(picture.s, *_placeholder);
}

const AtlasRegion* SpriteAtlas::Find(const Sprite& sprite) {
    if (sprite.missing) return Placeholder();
    const std::string& file = sprite.filePath;
    if (file.empty()) return nullptr;
    if (auto it = _regions.find(file); it != _regions.end()) return &it->second;
    if (_failed.count(file)) return Placeholder();

    SDL_Surface* ready = nullptr;
    if (auto it = _ready.find(file); it != _ready.end()) {
        ready = it->second;
        _ready.erase(it);
    }
    Surface picture{ready ? ready : Decode(file, _halved)};
    if (!picture.s) {
        Log::Error("sprite " + sprite.name + ": cannot read " + file + ": " + IMG_GetError() + "; drawn as a placeholder");
        _failed[file] = true;
        return Placeholder();
    }
    AtlasRegion region;
    if (!Place(picture.s->w, picture.s->h, region)) {
        Log::Error("sprite " + sprite.name + ": " + std::to_string(picture.s->w) + "x" + std::to_string(picture.s->h) +
                   " does not fit in the sprite atlas");
        _failed[file] = true;
        return nullptr;
    }
    Upload(picture.s, region);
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
    AtlasRegion region;
    if (!Place(plain->width, plain->height, region)) return nullptr;
    UploadTinted(sprite.filePath, rgb, region);
    return &(_tinted[key] = region);
}

void SpriteAtlas::DeviceReset() {
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
}
