// Desktop keys for the in-game buttons: H is the hint button, S the shuffle button, U (or Ctrl+Z)
// the undo button. A key presses its button as a tap would, so it does only what the button does
// when the button could be tapped (shown, on the level being played).
#pragma once

#include "engine/Component.h"

class DesktopShortcuts : public Component {
public:
    void Update() override;
};
