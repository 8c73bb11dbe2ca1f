/*
 * Draws per-level measurements as a stack of bar panels on one SDL surface and saves it as a PNG.
 * A table pairs each panel with a function that reads its value from a point, so a single loop
 * paints them all. Shapes are painted first, straight into the locked pixels; labels are blitted
 * after the unlock, using the same layout arithmetic, so a change to one pass must be matched in
 * the other.
 */
#include "levelcheck/CurvePlot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "levelcheck/SheetDrawing.h"

namespace LevelTools {
namespace {

using namespace SheetDrawing;

constexpr int COLUMN = 6;          // pixels per level
constexpr int PANEL_HEIGHT = 170;
constexpr int PANEL_GAP = 34;
constexpr int LEFT = 200, RIGHT = 40, TOP = 120, BOTTOM = 56;

// One row of the picture. Values are divided by `top` and clamped, so anything larger is drawn as
// a full-height bar.
struct Panel {
    const char* title;
    double (*value)(const CurvePlot::Point&);
    double top;         // the value at the panel's top edge
    const char* unit;   // for the scale labels
    bool logarithmic;
};

double Tiles(const CurvePlot::Point& p) { return p.tiles; }
double Layers(const CurvePlot::Point& p) { return p.layers; }
double Stuck(const CurvePlot::Point& p) { return 100 * p.stuckShare; }
// The floor of 1 keeps log10 away from zero and negative results: a mean of 0 or 1 plots as 0, and
// 1000 plots as 3, three quarters of the panel's height.
double Effort(const CurvePlot::Point& p) { return std::log10(std::max(1.0, p.meanNodes)); }

// `top` is in the units the function returns, so 4 for the logarithmic panel means 10,000
// positions.
const Panel PANELS[] = {
    {"tiles", Tiles, 140, "", false},
    {"layers", Layers, 6, "", false},
    {"greedy bot stuck at least once", Stuck, 100, "%", false},
    {"solver search per deal (positions, log scale)", Effort, 4, "", true},
};

// Chapters take turns in two greens; finales in gold.
constexpr Rgb BAR_A = Rgb::Hex(0x8FC9B8), BAR_B = Rgb::Hex(0xCFE3DC), GRID = Rgb::Hex(0x3B7267);

}  // namespace

void CurvePlot::Write(const std::vector<Point>& points, const ChapterRanges& chapters, const std::filesystem::path& file,
                      const std::string& fontPath) {
    // The first and last entries set the horizontal range, so the points must be in ascending
    // level order. A level missing in between leaves an empty column.
    if (points.empty()) throw std::runtime_error("no levels to plot");
    const int first = points.front().level, last = points.back().level;
    const int count = last - first + 1;
    const int panels = static_cast<int>(std::size(PANELS));
    // Levels 1 to 100 give 200 + 100 * 6 + 40 = 840 pixels.
    const int width = LEFT + count * COLUMN + RIGHT;
    const int height = TOP + panels * (PANEL_HEIGHT + PANEL_GAP) + BOTTOM;
    Fonts fonts(fontPath);
    Surface plot(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!plot) throw std::runtime_error(std::string("cannot make the plot: ") + SDL_GetError());
    // The painter writes to the pixel memory directly, so the surface stays locked while it works.
    if (SDL_LockSurface(plot.get()) != 0) throw std::runtime_error(std::string("cannot draw the plot: ") + SDL_GetError());
    {
        Painter paint(plot.get());
        paint.Fill(JADE);
        const Box whole{0, 0, static_cast<double>(width), static_cast<double>(height)};
        for (int p = 0; p < panels; ++p) {
            const Panel& panel = PANELS[p];
            const double y0 = TOP + p * (PANEL_HEIGHT + PANEL_GAP), y1 = y0 + PANEL_HEIGHT;
            paint.RoundedRect({LEFT - 8.0, y0 - 6, static_cast<double>(width - RIGHT + 8), y1 + 6}, 6, PANEL, 1.0, whole);
            for (int g = 0; g <= 4; ++g) {
                const double y = y1 - (y1 - y0) * g / 4.0;
                paint.RoundedRect({static_cast<double>(LEFT), y, static_cast<double>(width - RIGHT), y + 1}, 0, GRID, 1.0, whole);
            }
            for (const Point& point : points) {
                // For example, 70 tiles against a top of 140 gives 0.5, a bar 85 pixels high.
                const double value = std::clamp(panel.value(point) / panel.top, 0.0, 1.0);
                const double x = LEFT + (point.level - first) * COLUMN;
                const int chapter = chapters.ChapterOf(point.level);
                const bool finale = point.level == chapters.Range(chapter).second;
                const Rgb colour = finale ? GOLD : chapter % 2 == 0 ? BAR_A : BAR_B;
                // Stopping one pixel short of the column leaves a gap between neighbouring bars.
                paint.RoundedRect({x, y1 - value * (y1 - y0), x + COLUMN - 1, y1}, 0, colour, 1.0, whole);
            }
            // A running mean over nine levels shows the trend through the breathers.
            for (std::size_t i = 0; i < points.size(); ++i) {
                double sum = 0;
                int n = 0;
                // The window is four entries either side, cut at the ends of the list; the test on
                // `i` avoids unsigned wrap-around. Neighbours from another chapter are skipped, so
                // the trend restarts at each boundary. Entry `i` itself counts, so `n` is at least
                // 1 for the division below.
                for (std::size_t j = i >= 4 ? i - 4 : 0; j < std::min(points.size(), i + 5); ++j)
                    if (chapters.ChapterOf(points[j].level) == chapters.ChapterOf(points[i].level)) sum += panel.value(points[j]), ++n;
                const double value = std::clamp(sum / n / panel.top, 0.0, 1.0);
                const double x = LEFT + (points[i].level - first) * COLUMN, y = y1 - value * (y1 - y0);
                paint.RoundedRect({x, y - 1.5, x + COLUMN, y + 1.5}, 1, VERMILION, 1.0, whole);
            }
        }
        // Chapter boundaries across every panel.
        for (int chapter = 0; chapters.Range(chapter).first <= last; ++chapter) {
            const int start = chapters.Range(chapter).first;
            if (start <= first) continue;
            // Two pixels wide, the line covers the gap before the chapter's first bar and that
            // bar's first pixel.
            const double x = LEFT + (start - first) * COLUMN - 1;
            paint.RoundedRect({x, TOP - 10.0, x + 2, static_cast<double>(height - BOTTOM + 10)}, 0, WHITE, 0.5, whole);
        }
    }
    // SDL refuses to blit to a locked surface, so this has to come before the first label.
    SDL_UnlockSurface(plot.get());

    Text(plot.get(), fonts.title.get(), "The curve of the level set", WHITE, LEFT - 8, 24, Align::Left);
    Text(plot.get(), fonts.small.get(), "one column per level · gold: a chapter's finale · red: running mean over nine levels", PALE,
         LEFT - 8, 62, Align::Left);
    for (int p = 0; p < panels; ++p) {
        const Panel& panel = PANELS[p];
        const int y0 = TOP + p * (PANEL_HEIGHT + PANEL_GAP), y1 = y0 + PANEL_HEIGHT;
        // Wrapping at 110 pixels ends the title at x = 130, clear of the scale labels that start
        // at 152.
        Text(plot.get(), fonts.number.get(), panel.title, WHITE, 20, y0 - 4, Align::Left, LEFT - 90);
        // Steps of two label only the bottom, middle and top grid lines.
        for (int g = 0; g <= 4; g += 2) {
            char label[32];
            const double value = panel.top * g / 4.0;
            // Undoes the log10 so the scale reads in positions: 0, 2 and 4 become 1, 100 and
            // 10000.
            if (panel.logarithmic)
                std::snprintf(label, sizeof label, "%g", std::pow(10.0, value));
            else
                std::snprintf(label, sizeof label, "%g%s", value, panel.unit);
            Text(plot.get(), fonts.small.get(), label, PALE, LEFT - 48, y1 - (y1 - y0) * g / 4 - 8, Align::Left);
        }
    }
    for (int chapter = 0; chapters.Range(chapter).first <= last; ++chapter) {
        const auto [a, b] = chapters.Range(chapter);
        // Centres the name on the plotted part of the chapter: levels 21 to 40 in a plot ending at
        // 30 give 25.
        const int mid = (std::max(a, first) + std::min(b, last)) / 2;
        Text(plot.get(), fonts.small.get(), chapter == 0 ? "prologue" : "chapter " + std::to_string(chapter), PALE,
             LEFT + (mid - first) * COLUMN, height - BOTTOM + 14, Align::Centre);
        // A chapter that runs past the last plotted level gets no end number.
        if (b <= last) Text(plot.get(), fonts.small.get(), std::to_string(b), GOLD, LEFT + (b - first) * COLUMN + 3, TOP - 28, Align::Centre);
    }
    if (IMG_SavePNG(plot.get(), file.string().c_str()) != 0)
        throw std::runtime_error("cannot write the plot " + file.string() + ": " + IMG_GetError());
}

}  // namespace LevelTools
