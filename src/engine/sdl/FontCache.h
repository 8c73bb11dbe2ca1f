// The fonts of the text renderer and of the UI's text metrics, opened once per (font, size) and
// shared by both, so what is measured is what is drawn. Glyphs a font lacks (such as "★" in
// Quicksand) come from a fallback font, which is opened only when a text first needs one of them.
// One cache lives while anything holds it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

class FontCache {
public:
    /// A font at one size, and its fallback once a glyph has asked for it.
    class Face {
    public:
        /// The font itself (the fallback when the font's file cannot be opened); nullptr when
        /// neither opens.
        TTF_Font* Primary() const { return _primary; }
        /// The font that draws `codePoint`: the fallback when only it has the glyph.
        TTF_Font* For(char32_t codePoint);

    private:
        friend class FontCache;
        TTF_Font* Fallback();
        TTF_Font* _primary = nullptr;
        TTF_Font* _fallback = nullptr;
        bool _fallbackTried = false;
        bool _primaryIsFallback = false;
        std::string _fallbackFile;
        int _size = 0;
        FontCache* _cache = nullptr;
    };

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The shared cache, made when none lives.
    static std::shared_ptr<FontCache> Acquire();

    /// False when SDL_ttf did not start: no font opens then.
    bool Started() const { return _started; }
    /// The font `font` at `size` pixels, opened on first use.
    Face& Open(const std::string& font, int size);
    /// The file a font name stands for ("Quicksand-Bold", "Quicksand-Regular", "DejaVuSans",
    /// "DejaVuSans-Bold", or a font file); "" when none of its candidates exists.
    static std::string Resolve(const std::string& font);
    /// Font files opened so far, fallbacks included.
    int FilesOpened() const { return _filesOpened; }

private:
    TTF_Font* OpenFile(const std::string& file, int size);

    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> _faces;
    bool _started = false;
    bool _warned = false;
    int _filesOpened = 0;
};
