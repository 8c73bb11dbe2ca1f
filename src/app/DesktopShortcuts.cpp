#include "app/DesktopShortcuts.h"

#include "data/DataModel.h"
#include "engine/Input.h"
#include "framework/UIManager.h"
#include "screens/UIGame.h"

void DesktopShortcuts::Update() {
    auto* game = dynamic_cast<UIGame*>(UIManager::Instance().GetUIByName(DataModel::UI::UI_GAME));
    // A pop-up over the level (pause, result, stuck) takes the keys away, as it takes the taps.
    if (!game || !game->IsShowing() || !UIManager::Instance().StackUIs().empty()) return;
    bool ctrl = Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
    ui::Button* button = nullptr;
    if (Input::GetKeyDown(Key::H)) button = game->HintButton();
    else if (Input::GetKeyDown(Key::S)) button = game->ShuffleButton();
    else if (Input::GetKeyDown(Key::U) || (ctrl && Input::GetKeyDown(Key::Z))) button = game->UndoButton();
    if (button) button->Click();
}
