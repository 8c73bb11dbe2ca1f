// Contact sheets of the level set: one PNG per chapter, a grid of thumbnails of every level's layout
// drawn from its file the way the board lays it out, so the set can be reviewed by eye — how it
// grows, what repeats, which shapes are ugly, which boards would not fit a portrait phone.
// Drawn with SDL surfaces and SDL_ttf, saved with SDL_image; no SDL type appears in this header.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "levelcommon/ChapterRanges.h"
#include "levelcommon/LevelLayout.h"

namespace LevelTools {

class ContactSheet {
public:
    struct Options {
        ChapterRanges chapters;
        /// Thumbnails per row of a sheet.
        int columns = 10;
        /// The common scale of every thumbnail, so boards compare in size across the whole set.
        double pixelsPerUnit = 14.0;
        /// Label font; empty picks Quicksand Bold, else DejaVu Sans.
        std::string fontPath;
    };

    /// One thumbnail: a level, or only its number and why its file could not be read.
    struct Entry {
        int level = 0;
        std::optional<LevelLayout> layout;
        std::string problem;
    };

    /// Where things go on a sheet, in pixels.
    struct Geometry {
        int columns = 0;
        int rows = 0;
        int margin = 0;
        int titleHeight = 0;
        /// Distance from one cell to the next (the cell's panel, then a small gap).
        int cellWidth = 0;
        int cellHeight = 0;
        /// The board area alone, at the top of the panel; the labels go under it.
        int boardHeight = 0;
        int width = 0;
        int height = 0;

        /// Top-left corner of the cell of the `index`-th entry.
        std::pair<int, int> CellCorner(int index) const;
        /// Pixel of a point of the board's world (origin in the middle of the board area, y up) in
        /// the `index`-th cell, drawn at `scale` pixels per world unit.
        std::pair<double, double> ToPixel(int index, double scale, double worldX, double worldY) const;
    };

    /// The plan of a sheet holding `entries` thumbnails.
    static Geometry Plan(int entries, const Options& options);
    /// Pixels per world unit for one level: the common scale, or less for a board whose drawn
    /// extent would not fit its cell (its label then says so).
    static double ScaleFor(const LevelLayout& level, const Geometry& geometry, const Options& options);

    /// Draws one sheet and writes it as a PNG. Throws std::runtime_error when no font can be
    /// opened or the file cannot be written.
    static void Write(const std::vector<Entry>& entries, const std::string& title, const std::filesystem::path& file,
                      const Options& options);
    /// Reads every "level_N.dat" in `levelFolder` and writes one sheet per chapter that has levels
    /// into `outFolder` (created if need be). Returns the files written, prologue first.
    static std::vector<std::filesystem::path> WriteChapters(const std::filesystem::path& levelFolder,
                                                            const std::filesystem::path& outFolder,
                                                            const Options& options);
    /// "prologue.png" for chapter 0, "chapter_2.png" for chapter 2.
    static std::string SheetName(int chapter);
};

}  // namespace LevelTools
