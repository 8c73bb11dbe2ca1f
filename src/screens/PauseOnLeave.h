// Opens the pause dialog when the player leaves a level without asking: Escape (a phone's back
// key) or the window losing focus. Only while the level is live, with no dialog over it, so a
// paused game never runs its clock in the background. Escape while the pause dialog is on top
// continues, as its Continue button does.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

class PauseOnLeave : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    /// Shows the pause dialog if a level is being played right now; returns whether it did.
    static bool PauseLevel();

private:
    void OnEscape();
    EventToken _escape = 0;
};
