// The rating prompt: asked once, after a won level from the configured level on. "Yes" opens the
// game's page in the store — the phone's market app where there is one, else the configured web
// page — and arms a small reward that is granted when the player comes back; "No Thanks" only
// records the answer. Either answer closes the prompt for good (it is destroyed on close).
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class UIRate : public BaseUI {
public:
    const std::string CONTENTS = "We are looking forward to your appraise";

    /// A won level qualifies: not rated yet and at least the configured first level.
    static bool ShouldAsk(int level);
    /// The store's web page for this application: the configured address with the identifier in
    /// place of {0}. None — with a clear error in the log — when the configured address is not an
    /// http or https address: nothing else is ever opened.
    static std::optional<std::string> StorePage(const std::string& identifier);

    void OnAwake() override;
    void OnEnabled(bool replay) override;
    void OnDisabled(bool freeze) override;
    void OnShow() override;
    void OnClickYes();
    void OnClickNo();

private:
    void Answer(const char* event);
    static void OpenStore();

    Ref<ui::Text> _txtContents;
    Ref<ui::Button> _btnExit, _btnYes, _btnNo;
    Ref<ui::Text> _txtNo;
    bool _isFreeze = false;
    bool _answered = false;
    AnimArray _animations;
};
