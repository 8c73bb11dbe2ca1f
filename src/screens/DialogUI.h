// What every pop-up dialog of the game shares: its kind (a stacked pop-up over the translucent
// mask that leaves the pop-up stack alone), its root "Container_Anim" with the prepared
// animations below it, the entrance animation and opening sound played only on a real show (a
// dialog coming back from under another one is only refreshed), and the way out: the exit
// animation "2", then the close 0.4 s later. A dialog takes only one way out per showing, however
// often the player taps, and its delayed close closes it only while it is still the top of the
// stack, so a late close can never take away the pop-up above or below it. A dialog listens to its
// buttons (and events) while it is enabled; one shown again while it is already on top is frozen
// and shown without being enabled again, and listens again from its show.
#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class DialogUI : public BaseUI {
public:
    /// Seconds between the exit animation's start and the close.
    static constexpr float EXIT_SECONDS = 0.4f;

    /// The root below which the dialog's widgets are found.
    Node* Root() const { return _root.Live(); }
    /// A way out has been taken and the dialog is playing its exit.
    bool Leaving() const { return _leaving; }
    /// The last show brought the dialog back from under another pop-up.
    bool IsFreeze() const { return _isFreeze; }

protected:
    /// From OnAwake: the kind, the root, the animations.
    void SetUpDialog();
    /// From OnEnabled: remembers whether this is a replay; a real show plays the opening sound.
    /// Then Listen().
    void EnterDialog(bool replay, bool openSound = true);
    /// From OnDisabled: a real close plays the closing sound. StopListening() first.
    void ExitDialog(bool freeze, bool closeSound = true);
    /// From OnShow: Listen() if the dialog is not listening, and the entrance animation unless the
    /// dialog came back from under another one.
    void PlayEntrance(bool always = false);
    /// Binds the dialog's buttons and subscribes to its events.
    virtual void Listen() {}
    /// Undoes Listen.
    virtual void StopListening() {}
    /// Starts the exit animation and runs `afterExit` EXIT_SECONDS later. Returns false, doing
    /// nothing, when a way out has already been taken.
    bool Leave(std::function<void()> afterExit);
    /// Takes a way out that plays no exit (the dialog is swept away by what follows); false when
    /// one has already been taken.
    bool TakeWayOut();
    /// Closes the dialog through the screen manager if it is still shown on top of the stack.
    void CloseSelf();
    /// A button's listener that does nothing while the dialog is leaving.
    template <class Screen>
    std::function<void()> Action(void (Screen::*handler)()) {
        Screen* self = static_cast<Screen*>(this);
        return [self, handler] {
            if (!self->Leaving()) (self->*handler)();
        };
    }

    static void PlaySound(const char* name);
    /// Shows the level select; false, with the reason logged, when it cannot be shown.
    static bool ShowLevelSelect();

    AnimArray _animations;

private:
    Ref<Node> _root;
    bool _isFreeze = false;
    bool _leaving = false;
    bool _listening = false;
};
