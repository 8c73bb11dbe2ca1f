/*
 * Asks the screen manager's loader for the template before showing anything; an unset loader and a
 * null template both count as no screen.
 */
#include "screens/OptionalScreen.h"

#include "engine/Log.h"
#include "framework/UIManager.h"

bool OptionalScreen::Exists(const std::string& path) {
    UIManager& screens = UIManager::Instance();
    return screens.LoadResourceFunc && screens.LoadResourceFunc(path) != nullptr;
}

bool OptionalScreen::Show(const std::string& path) {
    if (!Exists(path)) {
        Log::Warning("no screen at " + path + " yet");
        return false;
    }
    UIManager::Instance().Show(path);
    return true;
}
