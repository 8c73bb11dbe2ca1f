// The one texture every sprite is drawn from, so a whole frame goes to the renderer in one
// geometry call. A sprite's picture is decoded and packed the first time it is drawn (on a
// skyline: each picture goes where its top ends lowest, so short pictures fill the space beside
// tall ones) and goes straight to the texture: no copy of the atlas is kept in memory beside it. When the
// atlas is full it grows (wider up to WIDEST, then taller by half) and the larger texture is
// filled again from the picture files, every picture where it was. Pictures that cannot be read
// are remembered and skipped, with one log line each.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct Sprite;

/// A picture's place in the atlas, in atlas pixels.
struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

class SpriteAtlas {
public:
    /// Starts at `width` × `height` pixels (room for the faces of a whole board) and grows up to
    /// the renderer's largest texture.
    explicit SpriteAtlas(SDL_Renderer* renderer, int width = 2048, int height = 1024);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    /// Where the sprite's picture is, packing it on first use; nullptr when it has none. A
    /// missing sprite, and a picture file that cannot be read, give the placeholder.
    const AtlasRegion* Find(const Sprite& sprite);
    /// The picture already multiplied by an opaque tint (0xRRGGBB), for renderers whose colour
    /// modulation is slow (the software one blends a tinted picture several times slower). A
    /// tint is baked once it has been asked for in TINT_FRAMES frames running, so colours that
    /// change every frame (a fading tween) are not baked; nullptr until then.
    const AtlasRegion* FindTinted(const Sprite& sprite, std::uint32_t rgb, long long frame);
    static constexpr int TINT_FRAMES = 3;
    static constexpr std::size_t MOST_TINTED = 512;
    int TintedPictures() const { return static_cast<int>(_tinted.size()); }

    /// Decodes the pictures of `sprites` not yet packed on several threads at once, for the Find
    /// calls that follow: a screen or a board first drawn brings dozens of pictures together.
    /// What is not packed by the next call is dropped then. A picture that cannot be read is left
    /// to Find, which reports it.
    void Prefetch(const std::vector<const Sprite*>& sprites);

    /// A magenta and black checkerboard that says a picture is missing.
    const AtlasRegion* Placeholder();
    /// A small opaque white block, for untextured shapes drawn in the same batch.
    const AtlasRegion& White() const { return _white; }

    /// The texture with everything packed so far.
    SDL_Texture* Texture();
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// The atlas grows wider up to this, and then taller.
    static constexpr int WIDEST = 2048;
    /// Pictures kept at half their size (for a screen at most half as tall as the one they were
    /// drawn for: they are shown that small anyway, and take a quarter of the room). Changing it
    /// empties the atlas, down to its first size (half as wide and tall when halved); pictures come back on
    /// their next use.
    /// Call it between frames, never while a frame's pictures are being looked up.
    void SetHalved(bool halved);
    bool Halved() const { return _halved; }
    /// The texture was lost with the renderer's device: it is made and filled again on next use.
    void DeviceReset();
    int Pictures() const { return static_cast<int>(_regions.size()); }

private:
    /// An empty atlas of the first size (halved when the pictures are), holding the white block.
    void Start();
    bool Place(int width, int height, AtlasRegion& region);
    bool Grow();
    /// The skyline after a picture `width` wide whose top is at `top` went in at x.
    void Raise(int x, int width, int top);
    /// Makes the texture at the current size, cleared; false when the renderer cannot.
    bool MakeTexture();
    /// Sends a picture (and its edge pixels repeated into the gutter) to its place.
    void Upload(SDL_Surface* picture, const AtlasRegion& region);
    void UploadWhite();
    void UploadPlaceholder();
    static constexpr int PLACEHOLDER_SIZE = 32;
    /// Every picture decoded and sent again: into a new, larger texture, or after the device lost
    /// its textures.
    void Refill();
    void UploadTinted(const std::string& file, std::uint32_t rgb, const AtlasRegion& region);
    void DropReady();

    SDL_Renderer* _renderer;
    SDL_Texture* _texture = nullptr;
    std::optional<AtlasRegion> _placeholder;
    int _firstWidth, _firstHeight;
    bool _halved = false;
    int _width, _height;
    int _maxSize;
    // The packed pictures' outline from left to right: each step's left edge, the height up to
    // which it is taken, and its width. The steps cover the atlas's whole width.
    struct Step {
        int x, top, width;
    };
    std::vector<Step> _skyline;
    AtlasRegion _white;
    std::map<std::string, AtlasRegion> _regions;   // by picture file
    std::map<std::string, bool> _failed;           // files that could not be read
    std::map<std::string, SDL_Surface*> _ready;     // decoded by Prefetch, not yet packed (owned)
    using TintKey = std::pair<std::string, std::uint32_t>;
    struct TintSeen {
        long long lastFrame = -1;
        int frames = 0;  // frames running in which it was asked for
    };
    std::map<TintKey, AtlasRegion> _tinted;
    std::map<TintKey, TintSeen> _tintSeen;
};
