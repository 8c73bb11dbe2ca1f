// tapcheck: does a tap land on the tile the player sees? For every shipped level (one seed, the
// camera settled on the board), taps through the board's own picking on a grid of points over
// every free tile, wherever the frame shows that tile, and counts the taps that find it, those
// that find another tile and those that find none. What the frame shows at a point is read off
// the renderer's own draw list (its order, ties included) and the outline the tile art is drawn
// with, apart from the board's picking. Points within a pixel of an outline are left out.
//   tapcheck --seed 11 [--first 1 --last 299] [--step 2]
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "TileArt.h"
#include "analysis/BoardRig.h"
#include "board/CardManager.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/sdl/DrawList.h"

namespace {
struct Counts {
    long taps = 0;      // points where the frame shows a free tile
    long found = 0;     // taps that found it
    long covered = 0;   // taps that found a tile drawn under it
    long other = 0;     // taps that found a tile drawn over it (never, if the frame is read right)
    long missed = 0;    // taps that found no tile
    void Add(const Counts& c) {
        taps += c.taps;
        found += c.found;
        covered += c.covered;
        other += c.other;
        missed += c.missed;
    }
};

using TileByNode = std::unordered_map<const Node*, BaseCard*>;

TileByNode TilesOnBoard(const CardManager& board) {
    TileByNode tiles;
    for (auto& [layer, onLayer] : board.CurrentAllLevelsCards())
        for (auto& [index, tile] : onLayer)
            if (Node* obj = tile->cardObj.Get()) tiles[obj] = tile;
    return tiles;
}

/// The tile drawn by a quad of the frame, or nullptr for anything else (markers, puff).
BaseCard* TileOf(const TileByNode& tiles, const SpriteQuad& quad) {
    if (!quad.renderer) return nullptr;
    auto it = tiles.find(&quad.renderer->GetNode());
    return it == tiles.end() ? nullptr : it->second;
}

/// The position in the draw list of the tile the frame shows at a target pixel, -1 where none,
/// -2 where it is too close to an outline to say.
int ShownAt(const TileByNode& board, const std::vector<SpriteQuad>& quads, Vector2 pixel) {
    for (int q = static_cast<int>(quads.size()) - 1; q >= 0; --q) {
        const SpriteQuad& quad = quads[q];
        if (!TileOf(board, quad)) continue;
        const Vector2 topLeft = quad.corners[0], bottomRight = quad.corners[2];
        const float w = bottomRight.x - topLeft.x, h = bottomRight.y - topLeft.y;
        if (w <= 0 || h <= 0) continue;
        // Into the picture's pixels, where the art's outline is defined.
        const float u = (pixel.x - topLeft.x) / w * static_cast<float>(quad.sprite->pixelWidth);
        const float v = (pixel.y - topLeft.y) / h * static_cast<float>(quad.sprite->pixelHeight);
        const float artPerTarget = static_cast<float>(quad.sprite->pixelWidth) / w;
        const float d = TileArt::BodyDistance(u, v) / artPerTarget;  // in target pixels
        if (d < -1) return q;
        if (d <= 1) return -2;
    }
    return -1;
}

Counts CheckLevel(CardManager& board, float step, int width, int height) {
    Counts counts;
    const TileByNode tiles = TilesOnBoard(board);
    const Camera* camera = Camera::Main();
    DrawList list;
    list.Build(board.CardsRoot()->GetScene(), *camera, width, height);
    const std::vector<SpriteQuad>& quads = list.Quads();
    for (int q = 0; q < static_cast<int>(quads.size()); ++q) {
        BaseCard* tile = TileOf(tiles, quads[q]);
        if (!tile || tile->Status != CardStatus::CanUse) continue;
        const Vector2 topLeft = quads[q].corners[0], bottomRight = quads[q].corners[2];
        for (float y = topLeft.y + step / 2; y < bottomRight.y; y += step)
            for (float x = topLeft.x + step / 2; x < bottomRight.x; x += step) {
                if (ShownAt(tiles, quads, {x, y}) != q) continue;
                ++counts.taps;
                // Target pixels have y down; screen points have it up.
                BaseCard* hit = board.FindTouchedCard({x, static_cast<float>(height) - y});
                if (hit == tile) {
                    ++counts.found;
                    continue;
                }
                if (!hit) {
                    ++counts.missed;
                    continue;
                }
                int at = -1;
                for (int k = 0; k < static_cast<int>(quads.size()); ++k)
                    if (TileOf(tiles, quads[k]) == hit) at = k;
                ++(at < q ? counts.covered : counts.other);
            }
    }
    return counts;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Taps over every visible part of every free tile of the shipped levels: do they find that tile?"};
    std::uint32_t seed = 11;
    int first = 1, last = 0, width = 540, height = 960;
    float step = 2;
    std::string assets = PAGODA_ASSETS_DIR;
    cli.add_option("--assets", assets, "folder holding Resources/ and StreamingAssets/")->check(CLI::ExistingDirectory);
    cli.add_option("--seed", seed, "random seed of every deal");
    cli.add_option("--first", first, "first level")->check(CLI::PositiveNumber);
    cli.add_option("--last", last, "last level (default: the last shipped one)")->check(CLI::NonNegativeNumber);
    cli.add_option("--step", step, "pixels between tapped points")->check(CLI::Range(0.5f, 50.0f));
    cli.add_option("--width", width, "screen width")->check(CLI::Range(100, 4000));
    cli.add_option("--height", height, "screen height")->check(CLI::Range(100, 4000));
    CLI11_PARSE(cli, argc, argv);
    if (last == 0)
        while (std::filesystem::exists(fmt::format("{}/StreamingAssets/level_{}.dat", assets, last + 1))) ++last;

    Log::SetEnabled(false);
    Log::SetEchoToStderr(false);
    HeadlessApp app(width, height);
    Resources::AddRoot(PAGODA_MEDIA_DIR);
    BoardRig rig(app.GetEngine(), {assets, false});
    Counts total;
    std::vector<std::string> faulty;
    for (int level = first; level <= last; ++level) {
        if (!rig.Load(level, seed)) {
            std::fprintf(stderr, "tapcheck: level %d did not load\n", level);
            return 1;
        }
        rig.Step(3.0);  // the camera settles on the board
        Counts c = CheckLevel(rig.Board(), step, width, height);
        total.Add(c);
        if (c.covered + c.other + c.missed > 0)
            faulty.push_back(fmt::format("{} ({} covered, {} missed)", level, c.covered + c.other, c.missed));
    }
    std::printf("levels %d to %d, seed %u, %d x %d, a tap every %.1f px\n", first, last, seed, width, height, step);
    std::printf("taps on free tiles where they show: %ld; found the tile %ld; found a covered tile %ld; found a tile over it %ld; found none %ld\n",
                total.taps, total.found, total.covered, total.other, total.missed);
    std::printf("levels with a wrong tap: %zu\n", faulty.size());
    for (std::size_t i = 0; i < faulty.size(); ++i) std::printf("  %s%s", faulty[i].c_str(), i % 6 == 5 ? "\n" : "");
    std::printf("\n");
    return total.covered + total.other + total.missed > 0 ? 2 : 0;
}
