/*
 * Derives a tile's grid geometry from its index and decides which faces match.
 */
#include "board/BaseCard.h"

#include <cmath>

BaseCard::BaseCard(int id, int layer, int index) : ID(id), Index(index), Layer(layer) {}

void BaseCard::UpdateBounds(int width, int /*height*/) {
    RowIndex = static_cast<int>(std::floor(static_cast<double>(Index) / width));
    ColIndex = Index % width;
    for (int k = 0; k < 3; ++k) {
        // With width 10 and Index 23 the tile is at row 2, column 3, and its left column is 12,
        // 22, 32.
        int left = (RowIndex - 1 + k) * width + ColIndex - 1;
        leftIndexs[k] = left;
        middleIndexs[k] = left + 1;
        rightIndexs[k] = left + 2;
    }
}

bool FacesPair(int a, int b) { return a == b || (IsSeason(a) && IsSeason(b)) || (IsFlower(a) && IsFlower(b)); }
