/*
 * Drives four switches from one table, with the enum value as the index into the table and into
 * the arrays of buttons, images and labels. Find must come first, as it fills those arrays and the
 * two sprites; Bind then routes taps to Toggle, and Refresh draws the current state. No on/off
 * state is kept here: IsOn reads it from the audio manager or the player record each time, so a
 * redraw follows changes made elsewhere.
 */
#include "screens/SettingSwitches.h"

#include <stdexcept>

#include "data/DataModel.h"
#include "data/LanguageModel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AudioManager.h"
#include "framework/BaseUI.h"
#include "framework/NodeUtil.h"
#include "services/AdManager.h"
#include "services/NotificationManager.h"

namespace {
struct SwitchWidgets {
    const char* button;
    const char* label;
    const char* text;   // the label's text key
    const char* event;  // after the dialog's prefix
};
// Rows stand in the order of the enum Switch, because Toggle(Notify) reads row 3; reordering one
// without the other would tie a button to the wrong setting.
constexpr SwitchWidgets WIDGETS[SettingSwitches::COUNT] = {
    {"Button_Sound", "Text_Sound", "Sound:", "SOUND"},
    {"Button_Music", "Text_Music", "Music:", "MUSIC"},
    {"Button_Zoom", "Text_Zoom", "Zoom:", "ZOOM"},
    {"Button_Notification", "Text_Notify", "Notification:", "NOTIFY"},
};

template <class T>
T* Need(const Node* root, const char* name) {
    T* found = NodeUtil::GetTheChildNodeComponetScripts<T>(root, name);
    if (!found) throw std::runtime_error(std::string("the settings switches need ") + name);
    return found;
}

void Click() { AudioManager::Instance().TryPlaySE(DataModel::Sound::Sound_CLICK); }
}  // namespace

void SettingSwitches::Find(const BaseUI& screen, const Node* root) {
    for (int i = 0; i < COUNT; ++i) {
        ui::Button* button = Need<ui::Button>(root, WIDGETS[i].button);
        _buttons[i] = button;
        // The image must be on the button's own node; one on a child is not accepted.
        ui::Image* image = button->GetNode().GetComponent<ui::Image>();
        if (!image) throw std::runtime_error(std::string(WIDGETS[i].button) + " needs an image for its on and off sprites");
        _images[i] = image;
        _labels[i] = Need<ui::Text>(root, WIDGETS[i].label);
    }
    _on = screen.GetRefSprite("on");
    _off = screen.GetRefSprite("off");
}

void SettingSwitches::Bind() {
    // The listener captures this object by pointer, so Unbind has to run before the object goes
    // while its buttons live on.
    for (int i = 0; i < COUNT; ++i)
        if (ui::Button* button = _buttons[i].Live()) button->AddListener([this, i] { Toggle(static_cast<Switch>(i)); });
}

void SettingSwitches::Unbind() {
    // Clears every listener of the button, including any added by other code.
    for (auto& button : _buttons)
        if (button.Live()) button->RemoveAllListeners();
}

void SettingSwitches::Refresh() {
    const LanguageModel& texts = LanguageModel::Instance();
    for (int i = 0; i < COUNT; ++i) {
        ShowState(static_cast<Switch>(i));
        if (ui::Text* label = _labels[i].Live()) label->SetText(texts.GetString(WIDGETS[i].text));
    }
}

bool SettingSwitches::IsOn(Switch which) {
    switch (which) {
    case Sound: return AudioManager::Instance().VolumeSE() > 0;
    case Music: return AudioManager::Instance().VolumeBGM() > 0;
    case Zoom: return DataModel::Instance().UseZoom();
    case Notify: return DataModel::Instance().UseNotify();
    }
    // Reached only by a value outside the enum.
    return false;
}

void SettingSwitches::ShowState(Switch which) {
    // Called after the setting has changed, since the sprite comes from IsOn and not from the tap.
    if (ui::Image* image = _images[which].Live()) image->SetSprite(IsOn(which) ? _on : _off);
}

void SettingSwitches::Toggle(Switch which) {
    AudioManager& audio = AudioManager::Instance();
    DataModel& record = DataModel::Instance();
    // With the prefix "UI_PAUSE_" and Zoom this gives "UI_PAUSE_ZOOM".
    const std::string offEvent = _prefix + WIDGETS[which].event;
    switch (which) {
    case Sound:
    case Music: {
        // Any volume above 0 (0.5 from an older setting too) counts as on, so it goes to 0.
        bool on = !IsOn(which);
        if (which == Sound) audio.SetVolumeSE(on ? 1.0f : 0.0f);
        else audio.SetVolumeBGM(on ? 1.0f : 0.0f);
        ShowState(which);
        if (!on) AdManager::Instance().DOT_EVENT(offEvent, "TURNOFF");
        Click();  // at the new volume: switching sound off makes no sound
        break;
    }
    case Zoom:
        Click();
        // The record is flipped first and then read back, so the event below goes out only when
        // the new value is off.
        record.SetUseZoom(!record.UseZoom());
        if (!record.UseZoom()) AdManager::Instance().DOT_EVENT(offEvent, "TURNOFF");
        ShowState(which);
        break;
    case Notify:
        Click();
        record.SetUseNotify(!record.UseNotify());
        if (!record.UseNotify()) {
            AdManager::Instance().DOT_EVENT(offEvent, "TURNOFF");
            NotificationManager::CleanNotification();  // nothing scheduled stays
        }
        ShowState(which);
        break;
    }
}
