// The four on/off switches the pause and settings dialogs share: sound effects, music, board zoom
// and reminders. Each is a button whose own image shows the sprite "on" or "off" (listed in the
// dialog's template), with a label beside it. A switch acts at once: the effect volume and the
// music volume go to the audio manager (muted music falls silent at once), zoom and reminders go
// to the player record (zoom off freezes the camera's framing; reminders off also cancels what is
// already scheduled). Switching one off raises the dialog's event prefix + "SOUND", "MUSIC",
// "ZOOM" or "NOTIFY" with "TURNOFF"; switching one on raises nothing.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BaseUI;
class Node;

class SettingSwitches {
public:
    enum Switch { Sound = 0, Music = 1, Zoom = 2, Notify = 3 };
    static constexpr int COUNT = 4;

    /// `prefix` starts the dialog's event names ("UI_PAUSE_").
    explicit SettingSwitches(std::string prefix) : _prefix(std::move(prefix)) {}

    /// Finds the buttons and labels below `root` and takes the sprites "on" and "off" from the
    /// screen's references. A missing widget throws, naming it.
    void Find(const BaseUI& screen, const Node* root);
    void Bind();
    void Unbind();
    /// Sprites from the current values, labels through the text lookup.
    void Refresh();
    /// What a tap on the switch does.
    void Toggle(Switch which);
    /// The value a switch shows.
    static bool IsOn(Switch which);

    ui::Button* ButtonOf(Switch which) const { return _buttons[which].Live(); }

private:
    void ShowState(Switch which);

    std::string _prefix;
    std::array<Ref<ui::Button>, COUNT> _buttons;
    std::array<Ref<ui::Image>, COUNT> _images;
    std::array<Ref<ui::Text>, COUNT> _labels;
    std::shared_ptr<const Sprite> _on, _off;
};
