// boardshots: pictures of a shipped level as a player sees it — at start, with a match in flight,
// with a hint shown, during and after a shuffle — taken headless with the software renderer.
//   boardshots --level 42 --seed 3 --out /tmp/shots
#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>

#include "analysis/BoardRig.h"
#include "board/CardManager.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/sdl/OffscreenRenderer.h"

namespace {
Vector2 ScreenPointOf(const BaseCard& tile) {
    Vector3 p = Camera::Main()->WorldToScreenPoint(tile.cardObj->Position());
    return {p.x, p.y};
}

/// The first two free tiles that pair, in the board's visit order.
bool FindFreePair(CardManager& board, BaseCard*& a, BaseCard*& b) {
    std::map<int, BaseCard*> firstOfKey;
    for (auto& [layer, indices] : board.CurCanUseCardIndex())
        for (int index : indices) {
            BaseCard* tile = board.FindCard(layer, index);
            if (!tile) continue;
            auto [it, fresh] = firstOfKey.emplace(CardManager::PairingKey(tile->ID), tile);
            if (!fresh) {
                a = it->second;
                b = tile;
                return true;
            }
        }
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Pictures of a level: start, a match in flight, a hint, a shuffle"};
    int level = 1;
    std::uint32_t seed = 1;
    std::string out = ".";
    cli.add_option("--level", level, "Level number")->check(CLI::Range(1, 10000));
    cli.add_option("--seed", seed, "Random seed of the deal");
    cli.add_option("--out", out, "Folder for the PNG files");
    CLI11_PARSE(cli, argc, argv);

    std::filesystem::create_directories(out);
    HeadlessApp app;
    Resources::AddRoot(PAGODA_MEDIA_DIR);
    BoardRig rig(app.GetEngine(), {PAGODA_ASSETS_DIR, false});
    CardManager& board = rig.Board();
    if (!rig.Load(level, seed)) {
        std::cerr << "boardshots: level " << level << " did not load\n";
        return 1;
    }
    auto shot = [&](const std::string& name) {
        std::string path = out + "/" + name + ".png", error;
        if (!SaveScreenshot(app.GetEngine(), path, error)) {
            std::cerr << "boardshots: " << error << "\n";
            return false;
        }
        std::cout << path << "\n";
        return true;
    };

    rig.Step(2.0);  // the camera glides onto the board
    if (!shot("1_start")) return 1;
    BaseCard *a = nullptr, *b = nullptr;
    if (FindFreePair(board, a, b)) {
        board.OnTouchCardsEnd(ScreenPointOf(*a));
        board.OnTouchCardsEnd(ScreenPointOf(*b));
        rig.Step(0.8);
        if (!shot("2_match_in_flight")) return 1;
        rig.Step(2.0);
    }
    board.ShowHintsEffect();
    rig.Step(0.3);
    if (!shot("3_hint")) return 1;
    board.Shuffle(false);
    rig.Step(0.5);
    if (!shot("4_shuffle_in_flight")) return 1;
    rig.Step(1.5);
    return shot("5_after_shuffle") ? 0 : 1;
}
