// One entry of the move history: the tiles that left the board, with the grid index and layer each
// stood on, so that undo can bring them home. The board records one tile per entry.
#pragma once

#include <vector>

class BaseCard;

class CardsEvent {
public:
    std::vector<BaseCard*> targetsCardsList;
    std::vector<int> originIndexCardsList;
    std::vector<int> originLayerList;

    void Add(BaseCard* card, int index, int layer) {
        targetsCardsList.push_back(card);
        originIndexCardsList.push_back(index);
        originLayerList.push_back(layer);
    }
    void Dispose() {
        targetsCardsList.clear();
        originIndexCardsList.clear();
        originLayerList.clear();
    }
};
