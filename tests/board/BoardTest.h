// The fixture of the board tests: a headless engine with the board's pooled objects, a main
// camera, touch input and the board installed, as the start scene and module registration make
// them; level files are written to a temporary streaming-assets folder.
#pragma once

#include <string>
#include <vector>

#include "SingletonReset.h"
#include "board/CardManager.h"

class BoardTest : public SingletonReset {
protected:
    BoardTest();
    ~BoardTest() override;

    CardManager& Board() { return CardManager::Instance(); }
    /// Writes level_N.dat with these layers (grid indices per layer, bottom first).
    void WriteLevel(int level, int rows, int cols, const std::vector<std::vector<int>>& layers, int colorNum,
                    int flowerNum = 0, double offsetX = 0, double offsetY = 0);
    void WriteLevelText(int level, const std::string& text);
    /// Loads a level and steps frames until it is done (or a few seconds pass); returns DataLoadDone.
    bool Load(int level);
    /// Puts a tile of this face on the board directly (no file): grid and maps as loading makes them.
    void SetUpGrid(int rows, int cols, int layers);
    BaseCard* Place(int face, int layer, int index);
    /// Faces of the free tiles after a status update, in visit order.
    std::vector<int> FreeFaces();
    /// The scene's root nodes with this name (the board's markers and puff are pooled roots).
    std::vector<Node*> RootsNamed(const std::string& name);
    /// The screen point over a tile's centre, through the main camera.
    Vector2 ScreenPointOf(const BaseCard& tile);

    // -- play through the real input and the shell's per-frame hooks
    /// What play tests share: frames of 0.01 s as the game runs them, the zoom switch off so the
    /// camera stays put between taps, sounds observable (InstallAudio), and every screen the
    /// board asks for recorded in `screens`.
    void SetUpPlay();
    std::vector<std::string> screens;
    /// A tile at a grid row and column (the grid set up before).
    BaseCard* PlaceAt(int face, int row, int col, int layer = 0);
    void Frames(int n);
    /// Taps a tile the way a player does on the desktop: a mouse press and release at its screen
    /// point, delivered through the touch-input manager (two frames).
    void Tap(const BaseCard& tile);
    /// Installs the audio manager with a clip made in code for every path and named by it, so each
    /// sound the board asks for shows in the audio device's log.
    void InstallAudio();
    /// Paths of the clips the audio device was asked to play since the last ClearSounds, in order.
    std::vector<std::string> Sounds() const;
    void ClearSounds();
    /// Runs the board's combo countdown every frame, as the shell's main update does, with the
    /// level live.
    void RunMainUpdate();

    // -- board invariants
    /// The first way the board's data disagree with each other, or "" when they agree: every tile
    /// is in the tile map once, under its own layer and index, and named after them; every
    /// occupancy count of the grid equals the number of the layer's tiles whose block covers it.
    std::string BoardInconsistency() { return InconsistencyOf(Board()); }

public:
    /// The same check on any board, for tests that hold the board through a rig of their own.
    static std::string InconsistencyOf(const CardManager& board);
};
