// Desktop keys for the board: H asks for a hint, S for a shuffle, U (or Ctrl+Z) for an undo. Until
// the menus and the result screen exist, a won level also moves on to the next one here.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

class DesktopShortcuts : public Component {
public:
    /// Seconds between a won level and the next one.
    static constexpr float NEXT_LEVEL_DELAY = 1.5f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnLevelOver();
    EventToken _levelOver = 0;
};
