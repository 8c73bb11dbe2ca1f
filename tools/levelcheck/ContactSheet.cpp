/*
 * Draws levels as PNG contact sheets: a grid of cells, each with one board seen from above and its
 * labels. WriteChapters reads a folder of level files and makes a sheet per chapter, while Write
 * makes one sheet from entries handed to it. Both go through WriteWith, which lets Plan size the
 * sheet and then calls DrawCell for each entry. An entry without a layout keeps its cell and shows
 * its problem text there. Frame and tiles share one scale and one world-to-pixel conversion, so
 * they can be compared by eye.
 */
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
#include "levelcheck/SheetDrawing.h"
#include "levelcommon/LevelRules.h"

namespace LevelTools {
namespace {

using namespace SheetDrawing;

// [SECTION] Sizes ------------------------------------------------------------------------------------

constexpr double DEPTH_STEP = 0.2;  // how much darker each layer below the top is
// Reached four layers below the top (4 × 0.2); anything deeper is equally dark, so it does not
// vanish entirely.
constexpr double DEPTH_MAX = 0.8;

// The portrait-phone frame drawn in every cell: nine tiles across and eleven down, the most a
// phone shows with readable faces.
constexpr double GUIDE_WIDTH =
    LevelRules::MAX_CENTRE_SPAN_COLS * LevelRules::CARDS_HALFWIDTH + 2 * LevelRules::CARDS_HALFWIDTH;
// The span runs between outermost centres in half-tile steps, so half a tile is added at either
// end: eleven tiles down are 20 steps and 2 more halves.
constexpr double GUIDE_HEIGHT =
    LevelRules::MAX_CENTRE_SPAN_ROWS * LevelRules::CARDS_HALFHEIGHT + 2 * LevelRules::CARDS_HALFHEIGHT;
// Room for the shift of a six-layer stack and a little air, so any board that fits the phone also
// fits its cell at the common scale.
constexpr double BOARD_AREA_WIDTH = GUIDE_WIDTH + 5 * LevelRules::CARDS_XOFFSET + 0.8;
constexpr double BOARD_AREA_HEIGHT = GUIDE_HEIGHT + 5 * LevelRules::CARDS_YOFFSET + 0.8;

constexpr int MARGIN = 24;
// Measured from the sheet's top edge to the first row of cells, so it includes the top margin.
constexpr int TITLE_HEIGHT = 92;
// Counted inside cellWidth and cellHeight; the visible panel is that much smaller than its cell.
constexpr int CELL_GAP = 10;
constexpr int LABEL_HEIGHT = 62;  // the number, the name, the tile and layer counts

// [SECTION] Reading a layout ------------------------------------------------------------------------

struct Tile {
    // Counted from 0 at the bottom.
    std::size_t layer;
    double x, y;  // world centre, offsets included
};

// The tiles of a level that lie inside its grid, lower layers first. Tiles outside the grid are the
// checker's business; the picture just leaves them out.
std::vector<Tile> TilesOf(const LevelLayout& level) {
    std::vector<Tile> tiles;
    // A zero ColNum would be a division by zero below.
    if (level.RowNum < 1 || level.ColNum < 1) return tiles;
    // Multiplied in 64 bits, since large row and column counts in a file could overflow an int.
    const std::int64_t cells = static_cast<std::int64_t>(level.RowNum) * level.ColNum;
    for (std::size_t l = 0; l < level.IndexListPerLayerList.size(); ++l) {
        for (int index : level.IndexListPerLayerList[l].LayerIndexList) {
            if (index < 0 || index >= cells) continue;
            // Indices run row by row: with 5 columns, index 12 is row 2, column 2.
            const int row = index / level.ColNum, col = index % level.ColNum;
            // A grid step is half a tile, and each layer moves one offset left and up. World y
            // grows upwards while rows count downwards, so the row is subtracted: row 2 on layer 1
            // lies at one y offset minus two half heights, plus the level's own offset.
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
    // front() needs a layer to exist, and the divisions need a column count above zero.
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
    // Still at its starting value, so no base tile lies inside the grid and there is nothing to
    // measure.
    if (maxRow < 0) return false;
    // A span of exactly the maximum still fits. Columns 3 and 9 as outermost centres make a span
    // of 6, not 7.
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
    // The strip of LABEL_HEIGHT left in the panel below this box holds the number, name and
    // counts.
    const Box board{panel.x0, panel.y0, panel.x1, panel.y0 + geometry.boardHeight};

    Rgb detailColour = PALE;
    std::string detail;
    // The painter works on the pixels directly and needs the lock. SDL does not blit to a locked
    // surface, so anything that blits belongs after the unlock below.
    if (SDL_LockSurface(sheet) != 0) throw std::runtime_error(std::string("cannot draw on the sheet: ") + SDL_GetError());
    {
        Painter paint(sheet);
        paint.RoundedRect(panel, 8, PANEL, 1.0, panel);
        if (entry.layout) {
            const LevelLayout& level = *entry.layout;
            const double scale = ContactSheet::ScaleFor(level, geometry, options);
            const bool tooLarge = BaseTooLarge(level);
            // World y points up, so the frame's upper left corner has the positive height. It uses
            // the board's own scale and shrinks along with a shrunk board.
            auto [gx0, gy0] = geometry.ToPixel(index, scale, -GUIDE_WIDTH / 2, GUIDE_HEIGHT / 2);
            auto [gx1, gy1] = geometry.ToPixel(index, scale, GUIDE_WIDTH / 2, -GUIDE_HEIGHT / 2);
            paint.DashedFrame({gx0, gy0, gx1, gy1}, tooLarge ? VERMILION : WHITE, tooLarge ? 0.9 : 0.22, board);

            const std::vector<Tile> tiles = TilesOf(level);
            // The highest layer that has a tile to draw, so empty layers above it do not darken
            // the whole board.
            std::size_t top = 0;
            for (const Tile& t : tiles) top = std::max(top, t.layer);
            const double halfW = LevelRules::CARDS_HALFWIDTH * scale, halfH = LevelRules::CARDS_HALFHEIGHT * scale;
            const double radius = 0.12 * 2 * halfW, shadow = std::max(1.0, 0.09 * scale);
            // Layer by layer, bottom up: each layer's shadows fall on what lies beneath, then its faces.
            for (std::size_t begin = 0; begin < tiles.size();) {
                // The tiles come sorted by layer, so each layer is one run: layers 0, 0, 0, 1, 1
                // give the runs 0 to 3 and 3 to 5, the end not included.
                std::size_t end = begin;
                while (end < tiles.size() && tiles[end].layer == tiles[begin].layer) ++end;
                const double depth = static_cast<double>(top - tiles[begin].layer);
                // With the top at layer 3, a tile on layer 1 has depth 2 and gets a mix of 0.4;
                // the top layer gets 0.
                const Rgb face = IVORY.Mix(DEEP, std::min(DEPTH_STEP * depth, DEPTH_MAX));
                // All of the layer's shadows are drawn before its faces; in a single pass a tile's
                // shadow would darken a neighbour of the same height drawn earlier.
                for (std::size_t i = begin; i < end; ++i) {
                    auto [px, py] = geometry.ToPixel(index, scale, tiles[i].x, tiles[i].y);
                    paint.RoundedRect({px - halfW + shadow, py - halfH + shadow, px + halfW + shadow, py + halfH + shadow},
                                      radius, Rgb{}, 0.3, board);
                }
                for (std::size_t i = begin; i < end; ++i) {
                    auto [px, py] = geometry.ToPixel(index, scale, tiles[i].x, tiles[i].y);
                    // The face drawn over this is one pixel smaller on every side, which leaves a
                    // thin rim that separates touching tiles.
                    paint.RoundedRect({px - halfW, py - halfH, px + halfW, py + halfH}, radius, OUTLINE, 1.0, board);
                    paint.RoundedRect({px - halfW + 1, py - halfH + 1, px + halfW - 1, py + halfH - 1},
                                      std::max(0.0, radius - 1), face, 1.0, board);
                }
                begin = end;
            }

            detail = Plural(level.TileCount(), "tile", "tiles") + " · " +
                     Plural(static_cast<int>(level.IndexListPerLayerList.size()), "layer", "layers");
            // ScaleFor returns the option's value untouched unless it had to shrink the board, so
            // this plain comparison is exact.
            if (scale < options.pixelsPerUnit) {
                detail += " · shrunk";
                detailColour = GOLD;
            }
            // Set last, so that a base too large for a phone outranks the colour for shrinking.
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
        // The clip belongs to the surface, not to the call; left in place it would cut the labels
        // and the cells after this one.
        SDL_SetClipRect(sheet, nullptr);
    }
    const int middle = cx + panelWidth / 2;
    const int labelTop = cy + geometry.boardHeight;
    // Text's result serves as the height used, and y moves down by it. Without a name y stays
    // here, and the counts move up into its place.
    int y = labelTop + Text(sheet, fonts.number.get(), std::to_string(entry.level), WHITE, middle, labelTop, Align::Centre) - 3;
    if (entry.layout && !entry.layout->LevelName.empty()) {
        // A name too long for the cell is cut, not run into its neighbour.
        const SDL_Rect area{cx + 2, y, panelWidth - 4, SMALL_SIZE + 6};
        SDL_SetClipRect(sheet, &area);
        y += Text(sheet, fonts.small.get(), entry.layout->LevelName, GOLD, middle, y, Align::Centre) - 1;
        SDL_SetClipRect(sheet, nullptr);
    }
    Text(sheet, fonts.small.get(), detail, detailColour, middle, y, Align::Centre);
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
    // With nothing readable the minimums still hold their huge starting values and must not be
    // printed.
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
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(options.pixelsPerUnit >= 2 && options.pixelsPerUnit <= 200))
        throw std::invalid_argument("a contact sheet scale must lie between 2 and 200 pixels per unit");
}

void WriteWith(Fonts& fonts, const std::vector<ContactSheet::Entry>& entries, const std::string& title,
               const std::filesystem::path& file, const ContactSheet::Options& options) {
    // Planned before the surface is made, since the sheet's size depends on the number of rows.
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
    // An empty file counts as read: inserting nothing marks the output stream as failed, not this
    // one, and the parser gets to judge the empty text.
    ok = !in.bad();
    return text.str();
}

}  // namespace

// [SECTION] ContactSheet -----------------------------------------------------------------------------

std::pair<int, int> ContactSheet::Geometry::CellCorner(int index) const {
    // With 5 columns, cell 7 is in column 2 of row 1, both counted from 0.
    return {margin + (index % columns) * cellWidth, titleHeight + (index / columns) * cellHeight};
}

std::pair<double, double> ContactSheet::Geometry::ToPixel(int index, double scale, double worldX, double worldY) const {
    auto [x, y] = CellCorner(index);
    // The world origin falls on the middle of the board area. The gap is taken off because it lies
    // to the right of the panel, and y changes sign because pixels count downwards.
    return {x + (cellWidth - CELL_GAP) / 2.0 + worldX * scale, y + boardHeight / 2.0 - worldY * scale};
}

// Sizes come from the options and the entry count, not from the boards, so sheets made with the
// same options have equal cells.
ContactSheet::Geometry ContactSheet::Plan(int entries, const Options& options) {
    Validate(options);
    Geometry g;
    g.columns = options.columns;
    // Division rounded up: 11 entries in 5 columns give (11 + 4) / 5 = 3 rows. No entries still
    // give one row, which keeps the size valid.
    g.rows = std::max(1, (std::max(entries, 0) + options.columns - 1) / options.columns);
    g.margin = MARGIN;
    g.titleHeight = TITLE_HEIGHT;
    // Rounded up, so a fraction of a pixel is not taken from the room the board needs.
    g.cellWidth = static_cast<int>(std::ceil(BOARD_AREA_WIDTH * options.pixelsPerUnit)) + CELL_GAP;
    g.boardHeight = static_cast<int>(std::ceil(BOARD_AREA_HEIGHT * options.pixelsPerUnit));
    g.cellHeight = g.boardHeight + LABEL_HEIGHT + CELL_GAP;
    // The last column needs no gap after it, so one is taken back; the height does the same for
    // the last row.
    g.width = 2 * MARGIN + g.columns * g.cellWidth - CELL_GAP;
    g.height = g.titleHeight + g.rows * g.cellHeight - CELL_GAP + MARGIN;
    return g;
}

double ContactSheet::ScaleFor(const LevelLayout& level, const Geometry& geometry, const Options& options) {
    // The board stays centred on the world origin as the game centres it, so a board set off by its
    // offsets shows as off-centre; it is shrunk only when it would leave its cell.
    double needX = 0, needY = 0;
    for (const Tile& t : TilesOf(level)) {
        // The farthest tile edge from the origin on either side. As the origin stays in the
        // middle, a board that reaches far to one side needs that much room on both.
        needX = std::max(needX, std::abs(t.x) + LevelRules::CARDS_HALFWIDTH);
        needY = std::max(needY, std::abs(t.y) + LevelRules::CARDS_HALFHEIGHT);
    }
    // Half the board area each way, less 3 pixels to keep tiles off its edge.
    const double roomX = (geometry.cellWidth - CELL_GAP) / 2.0 - 3, roomY = geometry.boardHeight / 2.0 - 3;
    double scale = options.pixelsPerUnit;
    // The second test works with the scale the first may have lowered, so the tighter side
    // decides. At 20 pixels per unit, needs of 10 and 10 with room for 150 and 120 give 15, then
    // 12.
    if (needX * scale > roomX) scale = roomX / needX;
    if (needY * scale > roomY) scale = roomY / needY;
    return scale;
}

void ContactSheet::Write(const std::vector<Entry>& entries, const std::string& title, const std::filesystem::path& file,
                         const Options& options) {
    // Checked before the fonts are opened, so bad options are reported first.
    Validate(options);
    Fonts fonts(options.fontPath);
    WriteWith(fonts, entries, title, file, options);
}

std::vector<std::filesystem::path> ContactSheet::WriteChapters(const std::filesystem::path& levelFolder,
                                                               const std::filesystem::path& outFolder,
                                                               const Options& options) {
    Validate(options);
    // A directory lists its files in no fixed order; the map sorts them by level number. If two
    // names give the same number, the one listed later is kept.
    std::map<int, std::filesystem::path> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(levelFolder, error)) {
        if (!item.is_regular_file()) continue;
        if (auto level = LevelFile::LevelNumberOf(item.path().filename().string())) files[*level] = item.path();
    }
    // A folder that cannot be opened gives an empty listing, so the loop is skipped and the error
    // surfaces here.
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
            // One bad level must not cost the chapter its sheet, so its message becomes the cell's
            // text. Exceptions of other kinds still end the run.
            try {
                entry.layout = LevelFile::Parse(text, path.filename().string());
            } catch (const LevelFileError& e) {
                entry.problem = e.what();
            }
        }
        byChapter[options.chapters.ChapterOf(number)].push_back(std::move(entry));
    }

    // A folder that already exists is no error here.
    std::filesystem::create_directories(outFolder, error);
    if (error) throw std::runtime_error("cannot make the folder " + outFolder.string() + ": " + error.message());
    Fonts fonts(options.fontPath);
    std::vector<std::filesystem::path> written;
    // Only chapters with at least one level file are in the map, so no empty sheets are written.
    for (const auto& [chapter, entries] : byChapter) {
        // The range comes from the chapter table, not from the files found, so the title does not
        // change when levels are missing.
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
