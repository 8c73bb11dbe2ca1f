/*
 * Copies the live board's grid size, tiles and occupancy counts into plain values, so the snapshot
 * holds no tile pointers and later moves leave it unchanged.
 */
#include "analysis/BoardSnapshot.h"

#include "board/CardManager.h"

BoardSnapshot BoardSnapshot::FromBoard(const CardManager& board) {
    BoardSnapshot snap;
    snap.rows = board.RowNum();
    snap.cols = board.ColNum();
    for (auto& [layer, tiles] : board.CurrentAllLevelsCards())
        for (auto& [index, tile] : tiles) snap.tiles.push_back({tile->Layer, index, tile->ID});
    for (auto& [layer, grid] : board.CurrentAllLayerDict())
        for (auto& [index, count] : grid) snap.counts.push_back({layer, index, count});
    return snap;
}
