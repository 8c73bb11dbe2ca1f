// Text drawn with SDL_ttf: each (string, font, size, colour) is rendered once into a texture and
// kept while it is in use, so a label costs one copy per frame. Fonts come from the shared font
// cache, glyphs the font lacks (such as "★" in Quicksand) from its fallback font. Draw calls are
// queued during the frame and go on top of the world when the frame is gathered; the UI's text
// widgets add theirs at their place among the widgets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
class FontCache;
class FrameList;

struct TextStyle {
    /// A font file, or one of the names "Quicksand-Bold", "Quicksand-Regular", "DejaVuSans".
    std::string font = "Quicksand-Bold";
    int size = 48;  // pixels
    Color color = Color::White();
};

class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Width and height in pixels of the text as it would be drawn; 0 × 0 when no font opens.
    Vector2 Measure(const std::string& utf8, const TextStyle& style);
    /// Queues the text for this frame. `screenPoint` is in screen pixels (origin bottom-left,
    /// y up); `pivot` is the point of the text's box placed there ((0, 0) bottom-left, (0.5, 0.5)
    /// centre, (1, 1) top-right).
    void Draw(const std::string& utf8, const TextStyle& style, Vector2 screenPoint, Vector2 pivot = {0.5f, 0.5f});
    /// The same with the text box's top-left corner at a target pixel (origin top-left, y down),
    /// as the UI lays its text out.
    void DrawTopLeft(const std::string& utf8, const TextStyle& style, Vector2 targetTopLeft);
    /// Adds the text to `frame` now, its box's top-left corner at a target pixel.
    void AddTopLeft(FrameList& frame, const std::string& utf8, const TextStyle& style, Vector2 targetTopLeft);
    /// Distance in pixels from one line's top to the next one's; 0 when no font opens.
    float LineHeight(const std::string& font, int size);
    /// Adds what was queued to `frame`, on a target `targetHeight` pixels tall, and empties the
    /// queue.
    void Collect(FrameList& frame, int targetHeight);
    /// The frame is drawn: texts not used for a while are dropped from the cache.
    void EndFrame();
    /// The same at `nowSeconds` on a steady clock (tests give their own time).
    void EndFrame(double nowSeconds);

    /// The textures were lost with the renderer's device: texts are rendered again when drawn.
    void DeviceReset();
    /// Textures held now (for tests and the frame statistics).
    std::size_t CachedTexts() const { return _cache.size(); }

    /// A text's texture is dropped once it has gone undrawn for KEEP_FRAMES frames, or for more
    /// than KEEP_SECONDS and at least one whole frame: frames come only on demand, and a still
    /// board's clock that turns once a second must not keep two minutes of its old readings.
    static constexpr long long KEEP_FRAMES = 120;
    static constexpr double KEEP_SECONDS = 2;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long long lastUsed = 0;
        double lastUsedAt = -1;  // seconds; set at the end of the frame it was last used in
        std::uint64_t serial = 0;  // no two textures made share one
    };
    struct Pending {
        const Entry* entry;
        Vector2 point, pivot;
        bool topLeft;  // point is a target pixel (y down) of the box's top-left corner
    };
    using Key = std::tuple<std::string, std::string, int, std::uint32_t>;

    const Entry* Get(const std::string& utf8, const TextStyle& style);

    SDL_Renderer* _renderer;
    std::shared_ptr<FontCache> _fonts;
    std::map<Key, Entry> _cache;
    std::vector<Pending> _queue;
    long long _frame = 0;
    std::uint64_t _made = 0;
};
