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
    /// The screen point over a tile's centre, through the main camera.
    Vector2 ScreenPointOf(const BaseCard& tile);
};
