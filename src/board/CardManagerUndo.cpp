// The move history and undo: the tiles the last match took off the board, and bringing them back
// to where they stood.
#include "board/CardConfig.h"
#include "board/CardManager.h"
#include "data/DataModel.h"
#include "engine/BoxCollider.h"

void CardManager::PlayBackStep(int stepNum) {
    if (!_canPlayBack) return;
    PlaySound(DataModel::Sound::Sound_UNDO);
    const float flightSeconds = Config().CardMoveNormalTime;
    for (int step = 0; step < stepNum; ++step) {
        if (_cardMoveHistory.empty()) continue;
        CardsEvent entry = std::move(_cardMoveHistory.front());
        _cardMoveHistory.pop_front();
        for (std::size_t k = 0; k < entry.targetsCardsList.size(); ++k) {
            BaseCard* tile = entry.targetsCardsList[k];
            if (BoxCollider* box = tile->boxColider.Live()) box->SetEnabled(true);
            // Its footprint went when it left, so only the maps and the footprint come back.
            MoveCardsLogicalTo(*tile, entry.originIndexCardsList[k], entry.originLayerList[k], true, false);
            EffectMoveTo(*tile, flightSeconds, true, true);
            _playBackedList.push_back(tile);
        }
    }
    // Even with nothing to bring back, the combo ends and the run of faces is cleared; ending the
    // combo also sets the statuses of the tiles that came back.
    EndCombo();
    DataModel::Instance().ClearCards();
    // A tile brought back may cover the selected one again.
    DropBlockedSelection();
}

void CardManager::ClearHistory() {
    while (!_cardMoveHistory.empty()) _cardMoveHistory.pop_front();
}
