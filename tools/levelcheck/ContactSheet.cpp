#include "levelcheck/ContactSheet.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelFileError.h"
#include "levelcommon/LevelRules.h"

namespace LevelTools {
namespace {

// [SECTION] Colours and sizes ------------------------------------------------------------------------

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0 to 255

    static constexpr Rgb Hex(unsigned rgb) {
        return {static_cast<double>((rgb >> 16) & 0xFF), static_cast<double>((rgb >> 8) & 0xFF),
                static_cast<double>(rgb & 0xFF)};
    }
    Rgb Mix(const Rgb& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
    }
    SDL_Color Sdl() const {
        auto c = [](double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); };
        return SDL_Color{c(r), c(g), c(b), 255};
    }
};

constexpr Rgb JADE = Rgb::Hex(0x1E4D45);
constexpr Rgb PANEL = Rgb::Hex(0x255A51);
constexpr Rgb IVORY = Rgb::Hex(0xFBF6E9);
// Lower layers sink toward this warm tan, so the stack reads without faces on the tiles.
constexpr Rgb DEEP = Rgb::Hex(0xC29A5C);
constexpr Rgb OUTLINE = Rgb::Hex(0x8C7550);
constexpr Rgb WHITE = Rgb::Hex(0xFFFFFF);
constexpr Rgb PALE = Rgb::Hex(0xCFE3DC);
constexpr Rgb GOLD = Rgb::Hex(0xF2C14E);
constexpr Rgb VERMILION = Rgb::Hex(0xE2553F);

constexpr double DEPTH_STEP = 0.2;  // how much darker each layer below the top is
constexpr double DEPTH_MAX = 0.8;

// The portrait-phone frame drawn in every cell: nine tiles across and eleven down, the most a
// phone shows with readable faces.
constexpr double GUIDE_WIDTH =
    LevelRules::MAX_CENTRE_SPAN_COLS * LevelRules::CARDS_HALFWIDTH + 2 * LevelRules::CARDS_HALFWIDTH;
constexpr double GUIDE_HEIGHT =
    LevelRules::MAX_CENTRE_SPAN_ROWS * LevelRules::CARDS_HALFHEIGHT + 2 * LevelRules::CARDS_HALFHEIGHT;
// Room for the shift of a six-layer stack and a little air, so any board that fits the phone also
// fits its cell at the common scale.
constexpr double BOARD_AREA_WIDTH = GUIDE_WIDTH + 5 * LevelRules::CARDS_XOFFSET + 0.8;
constexpr double BOARD_AREA_HEIGHT = GUIDE_HEIGHT + 5 * LevelRules::CARDS_YOFFSET + 0.8;

constexpr int MARGIN = 24;
constexpr int TITLE_HEIGHT = 92;
constexpr int CELL_GAP = 10;
constexpr int LABEL_HEIGHT = 44;
constexpr int TITLE_SIZE = 30, NUMBER_SIZE = 19, SMALL_SIZE = 13;

const char* const QUICKSAND = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
const char* const DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// [SECTION] SDL ownership ----------------------------------------------------------------------------

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct FontClose {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontClose>;

// SDL_ttf counts its initialisations, so nested sessions are fine.
class TtfSession {
public:
    TtfSession() {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    ~TtfSession() { TTF_Quit(); }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
};

// The three label fonts of a sheet. The session is declared first so it outlives the fonts.
class Fonts {
public:
    explicit Fonts(const std::string& wanted) {
        const std::string path = Choose(wanted);
        title = Open(path, TITLE_SIZE);
        number = Open(path, NUMBER_SIZE);
        small = Open(path, SMALL_SIZE);
    }

    TtfSession session;
    Font title, number, small;

private:
    static std::string Choose(const std::string& wanted) {
        if (!wanted.empty()) return wanted;
        std::error_code error;
        for (const char* path : {QUICKSAND, DEJAVU})
            if (std::filesystem::is_regular_file(path, error)) return path;
        throw std::runtime_error(std::string("no font for the contact sheet labels: neither ") + QUICKSAND + " nor " +
                                 DEJAVU + " is installed");
    }
    static Font Open(const std::string& path, int size) {
        Font font(TTF_OpenFont(path.c_str(), size));
        if (!font) throw std::runtime_error("cannot open the font " + path + ": " + TTF_GetError());
        return font;
    }
};

// [SECTION] Painting ---------------------------------------------------------------------------------

struct Box {
    double x0, y0, x1, y1;  // pixels, x1 and y1 exclusive
};

class Painter {
public:
    explicit Painter(SDL_Surface* surface) : _surface(surface) {}

    void Fill(Rgb colour) {
        for (int y = 0; y < _surface->h; ++y)
            for (int x = 0; x < _surface->w; ++x) Put(x, y, colour, 1.0);
    }

    /// An anti-aliased rounded rectangle, drawn only inside `clip`.
    void RoundedRect(const Box& box, double radius, Rgb colour, double alpha, const Box& clip) {
        const double w = box.x1 - box.x0, h = box.y1 - box.y0;
        if (!(w > 0 && h > 0)) return;
        radius = std::clamp(radius, 0.0, std::min(w, h) / 2);
        const double cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
        const double hx = w / 2 - radius, hy = h / 2 - radius;
        // Clamp before converting, so a board thrown far off by its offsets cannot overflow an int.
        const int x0 = Clamped(std::floor(std::max(box.x0, clip.x0)), _surface->w);
        const int x1 = Clamped(std::ceil(std::min(box.x1, clip.x1)), _surface->w);
        const int y0 = Clamped(std::floor(std::max(box.y0, clip.y0)), _surface->h);
        const int y1 = Clamped(std::ceil(std::min(box.y1, clip.y1)), _surface->h);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Signed distance from the pixel's centre to the rounded outline.
                const double qx = std::abs(x + 0.5 - cx) - hx, qy = std::abs(y + 0.5 - cy) - hy;
                const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
                const double d = outside + std::min(std::max(qx, qy), 0.0) - radius;
                const double coverage = std::clamp(0.5 - d, 0.0, 1.0);
                if (coverage > 0) Put(x, y, colour, coverage * alpha);
            }
        }
    }

    /// A one-pixel dashed rectangle.
    void DashedFrame(const Box& box, Rgb colour, double alpha, const Box& clip) {
        constexpr int DASH = 6, PERIOD = 10;
        const int x0 = static_cast<int>(std::lround(box.x0)), x1 = static_cast<int>(std::lround(box.x1)) - 1;
        const int y0 = static_cast<int>(std::lround(box.y0)), y1 = static_cast<int>(std::lround(box.y1)) - 1;
        auto dot = [&](int x, int y) {
            if (x >= clip.x0 && x < clip.x1 && y >= clip.y0 && y < clip.y1) PutChecked(x, y, colour, alpha);
        };
        for (int x = x0; x <= x1; ++x)
            if ((x - x0) % PERIOD < DASH) {
                dot(x, y0);
                dot(x, y1);
            }
        for (int y = y0; y <= y1; ++y)
            if ((y - y0) % PERIOD < DASH) {
                dot(x0, y);
                dot(x1, y);
            }
    }

private:
    static int Clamped(double v, int limit) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limit))); }

    void PutChecked(int x, int y, Rgb colour, double alpha) {
        if (x >= 0 && y >= 0 && x < _surface->w && y < _surface->h) Put(x, y, colour, alpha);
    }
    // The sheet is ARGB8888 and opaque, so blending is plain "over" on the colour channels.
    void Put(int x, int y, Rgb colour, double alpha) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(_surface->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * _surface->pitch);
        const std::uint32_t old = row[x];
        auto channel = [&](int shift, double value) {
            const double under = static_cast<double>((old >> shift) & 0xFF);
            return static_cast<std::uint32_t>(std::clamp(std::lround(under + (value - under) * alpha), 0L, 255L))
                   << shift;
        };
        row[x] = 0xFF000000u | channel(16, colour.r) | channel(8, colour.g) | channel(0, colour.b);
    }

    SDL_Surface* _surface;
};

enum class Align { Left, Centre };

/// Draws a line (or a wrapped paragraph when `wrap` > 0) of text; returns its height in pixels.
int Text(SDL_Surface* sheet, TTF_Font* font, const std::string& text, Rgb colour, int x, int y, Align align,
         int wrap = 0) {
    if (text.empty()) return 0;
    Surface label(wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour.Sdl(), static_cast<Uint32>(wrap))
                           : TTF_RenderUTF8_Blended(font, text.c_str(), colour.Sdl()));
    if (!label) throw std::runtime_error("cannot draw the label \"" + text + "\": " + TTF_GetError());
    SDL_SetSurfaceBlendMode(label.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect where{align == Align::Centre ? x - label->w / 2 : x, y, label->w, label->h};
    if (SDL_BlitSurface(label.get(), nullptr, sheet, &where) != 0)
        throw std::runtime_error(std::string("cannot place a label on the sheet: ") + SDL_GetError());
    return label->h;
}

// [SECTION] Reading a layout ------------------------------------------------------------------------

struct Tile {
    std::size_t layer;
    double x, y;  // world centre, offsets included
};

// The tiles of a level that lie inside its grid, lower layers first. Tiles outside the grid are the
// checker's business; the picture just leaves them out.
std::vector<Tile> TilesOf(const LevelLayout& level) {
    std::vector<Tile> tiles;
    if (level.RowNum < 1 || level.ColNum < 1) return tiles;
    const std::int64_t cells = static_cast<std::int64_t>(level.RowNum) * level.ColNum;
    for (std::size_t l = 0; l < level.IndexListPerLayerList.size(); ++l) {
        for (int index : level.IndexListPerLayerList[l].LayerIndexList) {
            if (index < 0 || index >= cells) continue;
            const int row = index / level.ColNum, col = index % level.ColNum;
            tiles.push_back({l,
                             LevelRules::CARDS_HALFWIDTH * col - LevelRules::CARDS_XOFFSET * static_cast<double>(l) +
                                 level.GridOffsetX,
                             LevelRules::CARDS_YOFFSET * static_cast<double>(l) - LevelRules::CARDS_HALFHEIGHT * row +
                                 level.GridOffsetY});
        }
    }
    return tiles;
}

// Whether the base layer is wider or taller than a portrait phone shows, counted as the checker
// counts it: grid steps between the outermost centres.
bool BaseTooLarge(const LevelLayout& level) {
    if (level.IndexListPerLayerList.empty() || level.RowNum < 1 || level.ColNum < 1) return false;
    const std::int64_t cells = static_cast<std::int64_t>(level.RowNum) * level.ColNum;
    int minRow = INT32_MAX, maxRow = -1, minCol = INT32_MAX, maxCol = -1;
    for (int index : level.IndexListPerLayerList.front().LayerIndexList) {
        if (index < 0 || index >= cells) continue;
        minRow = std::min(minRow, index / level.ColNum);
        maxRow = std::max(maxRow, index / level.ColNum);
        minCol = std::min(minCol, index % level.ColNum);
        maxCol = std::max(maxCol, index % level.ColNum);
    }
    if (maxRow < 0) return false;
    return maxCol - minCol > LevelRules::MAX_CENTRE_SPAN_COLS || maxRow - minRow > LevelRules::MAX_CENTRE_SPAN_ROWS;
}

std::string Plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// [SECTION] Drawing a sheet -------------------------------------------------------------------------

void DrawCell(SDL_Surface* sheet, Fonts& fonts, const ContactSheet::Geometry& geometry, int index,
              const ContactSheet::Entry& entry, const ContactSheet::Options& options) {
    const auto [cx, cy] = geometry.CellCorner(index);
    const int panelWidth = geometry.cellWidth - CELL_GAP;
    const Box panel{static_cast<double>(cx), static_cast<double>(cy), static_cast<double>(cx + panelWidth),
                    static_cast<double>(cy + geometry.cellHeight - CELL_GAP)};
    const Box board{panel.x0, panel.y0, panel.x1, panel.y0 + geometry.boardHeight};

    Rgb detailColour = PALE;
    std::string detail;
    if (SDL_LockSurface(sheet) != 0) throw std::runtime_error(std::string("cannot draw on the sheet: ") + SDL_GetError());
    {
        Painter paint(sheet);
        paint.RoundedRect(panel, 8, PANEL, 1.0, panel);
        if (entry.layout) {
            const LevelLayout& level = *entry.layout;
            const double scale = ContactSheet::ScaleFor(level, geometry, options);
            const bool tooLarge = BaseTooLarge(level);
            auto [gx0, gy0] = geometry.ToPixel(index, scale, -GUIDE_WIDTH / 2, GUIDE_HEIGHT / 2);
            auto [gx1, gy1] = geometry.ToPixel(index, scale, GUIDE_WIDTH / 2, -GUIDE_HEIGHT / 2);
            paint.DashedFrame({gx0, gy0, gx1, gy1}, tooLarge ? VERMILION : WHITE, tooLarge ? 0.9 : 0.22, board);

            const std::vector<Tile> tiles = TilesOf(level);
            std::size_t top = 0;
            for (const Tile& t : tiles) top = std::max(top, t.layer);
            const double halfW = LevelRules::CARDS_HALFWIDTH * scale, halfH = LevelRules::CARDS_HALFHEIGHT * scale;
            const double radius = 0.12 * 2 * halfW, shadow = std::max(1.0, 0.09 * scale);
            // Layer by layer, bottom up: each layer's shadows fall on what lies beneath, then its faces.
            for (std::size_t begin = 0; begin < tiles.size();) {
                std::size_t end = begin;
                while (end < tiles.size() && tiles[end].layer == tiles[begin].layer) ++end;
                const double depth = static_cast<double>(top - tiles[begin].layer);
                const Rgb face = IVORY.Mix(DEEP, std::min(DEPTH_STEP * depth, DEPTH_MAX));
                for (std::size_t i = begin; i < end; ++i) {
                    auto [px, py] = geometry.ToPixel(index, scale, tiles[i].x, tiles[i].y);
                    paint.RoundedRect({px - halfW + shadow, py - halfH + shadow, px + halfW + shadow, py + halfH + shadow},
                                      radius, Rgb{}, 0.3, board);
                }
                for (std::size_t i = begin; i < end; ++i) {
                    auto [px, py] = geometry.ToPixel(index, scale, tiles[i].x, tiles[i].y);
                    paint.RoundedRect({px - halfW, py - halfH, px + halfW, py + halfH}, radius, OUTLINE, 1.0, board);
                    paint.RoundedRect({px - halfW + 1, py - halfH + 1, px + halfW - 1, py + halfH - 1},
                                      std::max(0.0, radius - 1), face, 1.0, board);
                }
                begin = end;
            }

            detail = Plural(level.TileCount(), "tile", "tiles") + " · " +
                     Plural(static_cast<int>(level.IndexListPerLayerList.size()), "layer", "layers");
            if (scale < options.pixelsPerUnit) {
                detail += " · shrunk";
                detailColour = GOLD;
            }
            if (tooLarge) detailColour = VERMILION;
        } else {
            detail = "unreadable";
            detailColour = VERMILION;
        }
    }
    SDL_UnlockSurface(sheet);

    if (!entry.layout) {
        // A long parse message stays inside the board area instead of running over the labels.
        const SDL_Rect area{cx, cy, panelWidth, geometry.boardHeight};
        SDL_SetClipRect(sheet, &area);
        Text(sheet, fonts.small.get(), entry.problem, VERMILION, cx + 8, cy + 8, Align::Left, panelWidth - 16);
        SDL_SetClipRect(sheet, nullptr);
    }
    const int middle = cx + panelWidth / 2;
    const int labelTop = cy + geometry.boardHeight;
    const int numberHeight =
        Text(sheet, fonts.number.get(), std::to_string(entry.level), WHITE, middle, labelTop, Align::Centre);
    Text(sheet, fonts.small.get(), detail, detailColour, middle, labelTop + numberHeight - 2, Align::Centre);
}

std::string Summary(const std::vector<ContactSheet::Entry>& entries) {
    int minTiles = INT32_MAX, maxTiles = 0, minLayers = INT32_MAX, maxLayers = 0, readable = 0;
    for (const auto& entry : entries) {
        if (!entry.layout) continue;
        ++readable;
        const int tiles = entry.layout->TileCount(), layers = static_cast<int>(entry.layout->IndexListPerLayerList.size());
        minTiles = std::min(minTiles, tiles);
        maxTiles = std::max(maxTiles, tiles);
        minLayers = std::min(minLayers, layers);
        maxLayers = std::max(maxLayers, layers);
    }
    std::string out = Plural(static_cast<int>(entries.size()), "level", "levels");
    if (readable > 0)
        out += " · " + std::to_string(minTiles) + " to " + std::to_string(maxTiles) + " tiles · " +
               std::to_string(minLayers) + " to " + std::to_string(maxLayers) + " layers";
    if (readable < static_cast<int>(entries.size()))
        out += " · " + std::to_string(static_cast<int>(entries.size()) - readable) + " unreadable";
    return out + "   —   dashed frame: 9 × 11 tiles, what a portrait phone shows · lighter tiles lie higher";
}

void Validate(const ContactSheet::Options& options) {
    if (options.columns < 1 || options.columns > 100)
        throw std::invalid_argument("a contact sheet needs 1 to 100 columns, not " + std::to_string(options.columns));
    if (!(options.pixelsPerUnit >= 2 && options.pixelsPerUnit <= 200))
        throw std::invalid_argument("a contact sheet scale must lie between 2 and 200 pixels per unit");
}

void WriteWith(Fonts& fonts, const std::vector<ContactSheet::Entry>& entries, const std::string& title,
               const std::filesystem::path& file, const ContactSheet::Options& options) {
    const ContactSheet::Geometry geometry = ContactSheet::Plan(static_cast<int>(entries.size()), options);
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, geometry.width, geometry.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sheet) throw std::runtime_error("cannot make a " + std::to_string(geometry.width) + " × " +
                                         std::to_string(geometry.height) + " sheet: " + SDL_GetError());
    if (SDL_LockSurface(sheet.get()) != 0)
        throw std::runtime_error(std::string("cannot draw on the sheet: ") + SDL_GetError());
    Painter(sheet.get()).Fill(JADE);
    SDL_UnlockSurface(sheet.get());

    const int titleHeight = Text(sheet.get(), fonts.title.get(), title, WHITE, MARGIN, MARGIN - 4, Align::Left);
    Text(sheet.get(), fonts.small.get(), Summary(entries), PALE, MARGIN, MARGIN + titleHeight, Align::Left);
    for (std::size_t i = 0; i < entries.size(); ++i)
        DrawCell(sheet.get(), fonts, geometry, static_cast<int>(i), entries[i], options);

    if (IMG_SavePNG(sheet.get(), file.string().c_str()) != 0)
        throw std::runtime_error("cannot write the contact sheet " + file.string() + ": " + IMG_GetError());
}

std::string ReadAll(const std::filesystem::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return "";
    std::ostringstream text;
    text << in.rdbuf();
    ok = !in.bad();
    return text.str();
}

}  // namespace

// [SECTION] ContactSheet -----------------------------------------------------------------------------

std::pair<int, int> ContactSheet::Geometry::CellCorner(int index) const {
    return {margin + (index % columns) * cellWidth, titleHeight + (index / columns) * cellHeight};
}

std::pair<double, double> ContactSheet::Geometry::ToPixel(int index, double scale, double worldX, double worldY) const {
    auto [x, y] = CellCorner(index);
    return {x + (cellWidth - CELL_GAP) / 2.0 + worldX * scale, y + boardHeight / 2.0 - worldY * scale};
}

ContactSheet::Geometry ContactSheet::Plan(int entries, const Options& options) {
    Validate(options);
    Geometry g;
    g.columns = options.columns;
    g.rows = std::max(1, (std::max(entries, 0) + options.columns - 1) / options.columns);
    g.margin = MARGIN;
    g.titleHeight = TITLE_HEIGHT;
    g.cellWidth = static_cast<int>(std::ceil(BOARD_AREA_WIDTH * options.pixelsPerUnit)) + CELL_GAP;
    g.boardHeight = static_cast<int>(std::ceil(BOARD_AREA_HEIGHT * options.pixelsPerUnit));
    g.cellHeight = g.boardHeight + LABEL_HEIGHT + CELL_GAP;
    g.width = 2 * MARGIN + g.columns * g.cellWidth - CELL_GAP;
    g.height = g.titleHeight + g.rows * g.cellHeight - CELL_GAP + MARGIN;
    return g;
}

double ContactSheet::ScaleFor(const LevelLayout& level, const Geometry& geometry, const Options& options) {
    // The board stays centred on the world origin as the game centres it, so a board set off by its
    // offsets shows as off-centre; it is shrunk only when it would leave its cell.
    double needX = 0, needY = 0;
    for (const Tile& t : TilesOf(level)) {
        needX = std::max(needX, std::abs(t.x) + LevelRules::CARDS_HALFWIDTH);
        needY = std::max(needY, std::abs(t.y) + LevelRules::CARDS_HALFHEIGHT);
    }
    const double roomX = (geometry.cellWidth - CELL_GAP) / 2.0 - 3, roomY = geometry.boardHeight / 2.0 - 3;
    double scale = options.pixelsPerUnit;
    if (needX * scale > roomX) scale = roomX / needX;
    if (needY * scale > roomY) scale = roomY / needY;
    return scale;
}

void ContactSheet::Write(const std::vector<Entry>& entries, const std::string& title, const std::filesystem::path& file,
                         const Options& options) {
    Validate(options);
    Fonts fonts(options.fontPath);
    WriteWith(fonts, entries, title, file, options);
}

std::vector<std::filesystem::path> ContactSheet::WriteChapters(const std::filesystem::path& levelFolder,
                                                               const std::filesystem::path& outFolder,
                                                               const Options& options) {
    Validate(options);
    std::map<int, std::filesystem::path> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(levelFolder, error)) {
        if (!item.is_regular_file()) continue;
        if (auto level = LevelFile::LevelNumberOf(item.path().filename().string())) files[*level] = item.path();
    }
    if (error) throw std::runtime_error("cannot list the level folder " + levelFolder.string() + ": " + error.message());

    std::map<int, std::vector<Entry>> byChapter;
    for (const auto& [number, path] : files) {
        Entry entry;
        entry.level = number;
        bool ok = false;
        const std::string text = ReadAll(path, ok);
        if (!ok) {
            entry.problem = "the file cannot be read";
        } else {
            try {
                entry.layout = LevelFile::Parse(text, path.filename().string());
            } catch (const LevelFileError& e) {
                entry.problem = e.what();
            }
        }
        byChapter[options.chapters.ChapterOf(number)].push_back(std::move(entry));
    }

    std::filesystem::create_directories(outFolder, error);
    if (error) throw std::runtime_error("cannot make the folder " + outFolder.string() + ": " + error.message());
    Fonts fonts(options.fontPath);
    std::vector<std::filesystem::path> written;
    for (const auto& [chapter, entries] : byChapter) {
        const auto [first, last] = options.chapters.Range(chapter);
        const std::string title = (chapter == 0 ? std::string("Prologue") : "Chapter " + std::to_string(chapter)) +
                                  " — levels " + std::to_string(first) + " to " + std::to_string(last);
        written.push_back(outFolder / SheetName(chapter));
        WriteWith(fonts, entries, title, written.back(), options);
    }
    return written;
}

std::string ContactSheet::SheetName(int chapter) {
    return chapter == 0 ? "prologue.png" : "chapter_" + std::to_string(chapter) + ".png";
}

}  // namespace LevelTools
