/*
 * Builds the whole picture as one string: a heading, then one panel per measure, stacked
 * downwards, each with its grid, level labels and two curves. A panel is a title plus a function
 * that picks a share from a level's deals, so one drawing loop serves them all. The horizontal
 * scale is shared by the panels, while the vertical one is rebuilt for each from its top edge.
 * Levels have to come in ascending order, because the first and last entries set the horizontal
 * range.
 */
#include "SvgPlot.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace {

constexpr int kWidth = 1200;
constexpr int kPanelHeight = 230;
constexpr int kLeft = 60, kRight = 20, kTop = 40, kGap = 60;
constexpr const char* kOurs = "#1f77b4";
constexpr const char* kPlain = "#d62728";

struct Panel {
    const char* title;
    std::function<double(const DealReport::Deals&)> value;  // 0 … 1
};

// Gives 0 for an empty whole, so the bot panels show a flat line at 0% when no bot games were
// played.
double Share(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : 0; }

}  // namespace

std::string SvgPlot::Render(const std::vector<DealReport::Level>& levels, int seeds) {
    const std::vector<Panel> panels = {
        {"deals proven solvable", [](const DealReport::Deals& d) { return Share(d.solvable, d.deals); }},
        {"greedy bot: games stuck at least once", [](const DealReport::Deals& d) { return Share(d.greedy.stuckGames, d.greedy.games); }},
        {"random bot: games stuck at least once", [](const DealReport::Deals& d) { return Share(d.random.stuckGames, d.random.games); }},
    };
    // Three panels give 40 + 3 * (230 + 60) = 910.
    const int height = kTop + static_cast<int>(panels.size()) * (kPanelHeight + kGap);
    const double plotWidth = kWidth - kLeft - kRight;
    int firstLevel = levels.empty() ? 1 : levels.front().level, lastLevel = levels.empty() ? 1 : levels.back().level;
    // A single level has no range to divide by and goes to the middle, at 60 + 1120 * 0.5 = 620.
    auto x = [&](int level) { return kLeft + plotWidth * (lastLevel > firstLevel ? double(level - firstLevel) / (lastLevel - firstLevel) : 0.5); };

    std::string svg = fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}" font-family="sans-serif" font-size="12">)"
                                  "\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n",
                                  kWidth, height);
    svg += fmt::format(R"(<text x="{}" y="20" font-size="15">Deal report: {} levels, {} seeds each. )"
                       R"(<tspan fill="{}">our deal (layered shuffle and pre-simulation)</tspan> against <tspan fill="{}">the loader's plain deal</tspan></text>)"
                       "\n",
                       kLeft, levels.size(), seeds, kOurs, kPlain);
    for (std::size_t p = 0; p < panels.size(); ++p) {
        const int top = kTop + static_cast<int>(p) * (kPanelHeight + kGap) + 20;
        // SVG's y grows downwards, hence the 1 - share. In the first panel top is 60, so a share
        // of 0.25 lies at 60 + 230 * 0.75 = 232.5.
        auto y = [&](double share) { return top + kPanelHeight * (1 - share); };
        svg += fmt::format(R"(<text x="{}" y="{}" font-size="13">{}</text>)" "\n", kLeft, top - 8, panels[p].title);
        for (int pct = 0; pct <= 100; pct += 25) {
            svg += fmt::format(R"(<line x1="{}" y1="{:.1f}" x2="{}" y2="{:.1f}" stroke="#ddd"/>)" "\n", kLeft, y(pct / 100.0), kWidth - kRight, y(pct / 100.0));
            svg += fmt::format(R"(<text x="{}" y="{:.1f}" text-anchor="end">{}%</text>)" "\n", kLeft - 6, y(pct / 100.0) + 4, pct);
        }
        // Integer division rounds the first label up to a multiple of 50: a first level of 1 or 50
        // starts at 50, and 51 starts at 100.
        for (int level = (firstLevel + 49) / 50 * 50; level <= lastLevel; level += 50)
            svg += fmt::format(R"(<text x="{:.1f}" y="{}" text-anchor="middle">{}</text>)" "\n", x(level), top + kPanelHeight + 16, level);
        svg += fmt::format(R"(<text x="{:.1f}" y="{}" text-anchor="middle">level</text>)" "\n", kLeft + plotWidth / 2, top + kPanelHeight + 32);
        // SVG paints in document order, so our curve comes second and stays visible where the two
        // overlap.
        for (auto [colour, ours] : {std::pair{kPlain, false}, std::pair{kOurs, true}}) {
            std::string points;
            for (const DealReport::Level& level : levels)
                points += fmt::format("{:.1f},{:.1f} ", x(level.level), y(panels[p].value(ours ? level.ours : level.plain)));
            svg += fmt::format(R"(<polyline fill="none" stroke="{}" stroke-width="1.3" points="{}"/>)" "\n", colour, points);
        }
    }
    svg += "</svg>\n";
    return svg;
}
