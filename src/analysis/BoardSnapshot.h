// A board as plain data, for the solver and the tools: the grid size, every tile on it with its
// layer, centre index and face, and the occupancy counts the board holds. Taken from the live
// board (FromBoard) or written by hand; faces are known, so a solver may "peek".
#pragma once

#include <vector>

class CardManager;

struct BoardSnapshot {
    struct Tile {
        int layer = 0;
        int index = 0;  // grid index of the centre: row × cols + column
        int face = 0;   // 0–49
    };
    /// One occupancy count: how many tiles of `layer` the board counts at grid point `index`.
    struct Count {
        int layer = 0;
        int index = 0;
        int count = 0;
    };

    int rows = 0;
    int cols = 0;
    std::vector<Tile> tiles;
    /// The board's own occupancy counts. Inside the grid they follow from the tiles; outside it
    /// (points a tile at the grid's edge reaches) they depend on the order tiles came and went, so
    /// a snapshot of a live board carries them. Empty: the counts a fresh board gets when the
    /// tiles are placed in this order.
    std::vector<Count> counts;

    /// The tiles now on the board, in its map order, with all of its occupancy counts.
    static BoardSnapshot FromBoard(const CardManager& board);
};
