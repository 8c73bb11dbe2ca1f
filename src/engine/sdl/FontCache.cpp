/*
 * Opens SDL_ttf fonts by name and size and picks, glyph by glyph, between a font and its fallback.
 * Open stores a face even when no font could be opened, so a failure is not tried again on each
 * call. The last holder of the shared cache closes the fonts and then SDL_ttf.
 */
#include "engine/sdl/FontCache.h"

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <vector>

#include "engine/Log.h"

namespace {
constexpr const char* FALLBACK = "DejaVuSans";
// Weak, so this global does not itself keep the fonts open.
std::weak_ptr<FontCache> g_shared;
}  // namespace

FontCache::FontCache() {
    _started = TTF_Init() == 0;
    if (!_started) Log::Warning(std::string("text: SDL_ttf did not start, texts are not drawn: ") + TTF_GetError());
}

FontCache::~FontCache() {
    for (auto& [key, face] : _faces) {
        // When the font's own file failed, both pointers hold the same fallback, which must be
        // closed only once.
        if (face->_fallback && face->_fallback != face->_primary) TTF_CloseFont(face->_fallback);
        if (face->_primary) TTF_CloseFont(face->_primary);
    }
    _faces.clear();
    if (_started) TTF_Quit();
}

std::shared_ptr<FontCache> FontCache::Acquire() {
    if (auto shared = g_shared.lock()) return shared;
    auto made = std::make_shared<FontCache>();
    g_shared = made;
    return made;
}

std::string FontCache::Resolve(const std::string& font) {
    static const std::map<std::string, std::vector<std::string>> KNOWN = {
        {"Quicksand-Bold", {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"}},
        {"Quicksand-Regular", {"/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"}},
        {"DejaVuSans", {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}},
        {"DejaVuSans-Bold", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
    };
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    if (auto it = KNOWN.find(font); it != KNOWN.end()) {
        for (const auto& file : it->second)
            if (std::filesystem::is_regular_file(file, ec)) return file;
        return {};
    }
    return std::filesystem::is_regular_file(font, ec) ? font : std::string{};
}

TTF_Font* FontCache::OpenFile(const std::string& file, int size) {
    if (file.empty() || !_started) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font) ++_filesOpened;
    return font;
}

FontCache::Face& FontCache::Open(const std::string& font, int size) {
    auto key = std::make_pair(font, size);
    if (auto it = _faces.find(key); it != _faces.end()) return *it->second;
    auto face = std::make_unique<Face>();
    face->_cache = this;
    face->_size = size;
    std::string file = Resolve(font), fallback = Resolve(FALLBACK);
    // A font that is itself the fallback gets no fallback file, so the same file is not opened
    // twice for one face.
    face->_fallbackFile = fallback == file ? std::string{} : fallback;
    face->_primary = OpenFile(file, size);
    if (!face->_primary) {
        // Without its own font a text still shows in the fallback.
        face->_primary = face->Fallback();
        face->_primaryIsFallback = face->_primary != nullptr;
        // One warning serves the cache's whole life: later fonts that fail do so silently.
        if (!_warned && _started) {
            Log::Warning("text: font '" + font + "' cannot be opened" + (face->_primary ? ", using DejaVu Sans" : ""));
            _warned = true;
        }
    }
    return *_faces.emplace(key, std::move(face)).first->second;
}

TTF_Font* FontCache::Face::Fallback() {
    if (!_fallbackTried) {
        // Set before the attempt, so a failed opening is remembered as null and not repeated for
        // every glyph.
        _fallbackTried = true;
        _fallback = _cache->OpenFile(_fallbackFile, _size);
    }
    return _fallback;
}

TTF_Font* FontCache::Face::For(char32_t codePoint) {
    if (!_primary || _primaryIsFallback || TTF_GlyphIsProvided32(_primary, codePoint)) return _primary;
    TTF_Font* fallback = Fallback();
    // When neither font has the glyph, the primary is returned and draws its own missing-glyph
    // shape.
    return fallback && TTF_GlyphIsProvided32(fallback, codePoint) ? fallback : _primary;
}
