// A level file's text through the parser and, when it parses, through the board as the game loads
// it: the face choice and the loader's deal, the layered shuffle and the pre-simulation, then a
// shuffle the player asks for with its repairs and rescue layout. After each, every tile must
// stand on the grid. One headless engine and one board serve the whole run; every input is
// unloaded by the next load.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "analysis/BoardRig.h"
#include "board/CardManager.h"
#include "board/LevelData.h"
#include "engine/headless/HeadlessApp.h"
#include "framework/AssetPathManager.h"

namespace {
constexpr int kLevel = 1;

struct Board {
    HeadlessApp app;
    BoardRig rig{app.GetEngine(), {PAGODA_ASSETS_DIR, true}};
    Board() {
        // The board's templates come from the shipped assets; the level file from the scratch folder.
        VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(fuzz::ScratchDir());
    }
};

/// Aborts, so the fuzzer keeps the input, when a tile stands off the grid.
void ExpectTilesOnTheGrid(const CardManager& board, const char* when) {
    const int points = board.RowNum() * board.ColNum();
    for (auto& [layer, tiles] : board.CurrentAllLevelsCards())
        for (auto& [index, tile] : tiles)
            if (index < 0 || index >= points || layer < 0 || tile->Index != index || tile->Layer != layer) {
                std::fprintf(stderr, "%s: tile %d_%d is off the %d x %d grid\n", when, layer, index, board.RowNum(), board.ColNum());
                std::abort();
            }
}

Board& TheBoard() {
    static auto* board = new Board;  // lives to the end of the process, past libFuzzer's last input
    return *board;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    TheBoard();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        ParseLevelData(text, "level_1.dat");
    } catch (const LevelFileError&) {
        return 0;  // refused with a message, as it should be
    }
    fuzz::WriteFile(fuzz::ScratchDir() + "/level_1.dat", text);
    // The load catches and logs what the face choice refuses; anything escaping it is a fault.
    bool loaded = TheBoard().rig.Load(kLevel, static_cast<std::uint32_t>(size));
    CardManager& board = TheBoard().rig.Board();
    if (fuzz::Verbose()) std::fprintf(stderr, "load %s, %d tiles on the board\n", loaded ? "done" : "not done", board.CardsOnBoard());
    if (!loaded) return 0;
    ExpectTilesOnTheGrid(board, "after the load");
    board.Shuffle(false);
    ExpectTilesOnTheGrid(board, "after a shuffle");
    return 0;
}
