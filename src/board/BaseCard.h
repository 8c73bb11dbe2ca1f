// One tile: its face, where its centre stands (layer, grid index, row, column), the 3 × 3 block of
// grid points it covers, its status, and the display object it borrows from the pool while it is
// on the board.
#pragma once

#include <array>

#include "board/CardStatus.h"
#include "engine/Object.h"

class BoxCollider;
class Node;
class SpriteRenderer;

class BaseCard {
public:
    BaseCard(int id, int layer, int index);

    int ID = -1;        // face 0–49, −1 when unset
    int Index = -1;     // grid index of the centre
    int RowIndex = -1;
    int ColIndex = -1;
    int Layer = -1;
    CardStatus Status = CardStatus::UnUseable;
    // The block's columns, top to bottom. Plain row-major arithmetic, not clamped: a centre in
    // column 0 reaches into the previous row's last points, one in row 0 into negative indices.
    std::array<int, 3> leftIndexs{};
    std::array<int, 3> rightIndexs{};
    std::array<int, 3> middleIndexs{};
    Ref<SpriteRenderer> sprite;
    Ref<BoxCollider> boxColider;
    bool singleFlag = false;  // placed by the shuffle away from its partner, under an odd tile above
    Ref<Node> cardObj;
    bool IsVib = false;       // its refusal shake is running

    /// Derives row, column and the block from Index; width is the grid's column count.
    void UpdateBounds(int width, int height);
};

/// Ordinary faces 0–41 pair only with themselves; seasons 42–45 pair within their group, and so do
/// flowers 46–49.
bool FacesPair(int a, int b);
inline bool IsSeason(int face) { return face >= 42 && face <= 45; }
inline bool IsFlower(int face) { return face >= 46 && face <= 49; }
