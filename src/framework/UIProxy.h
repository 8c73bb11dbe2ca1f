// The screen module as the application installs it: brings the screen manager up and gives it
// the loader of screen templates from the engine's resources.
#pragma once

#include "framework/IManager.h"
#include "framework/Singleton.h"

class UIManager;

class UIProxy : public VantorFramework::Base::Singleton<UIProxy>, public VantorFramework::Base::IManager {
public:
    /// Installs the screen manager, then sets its template loader (Resources::LoadTemplate: none
    /// when the path holds nothing).
    void Install() override;
    /// Uninstalls the screen manager.
    void Uninstall() override;

    UIManager* Manager() const { return _uiMgr; }

private:
    UIManager* _uiMgr = nullptr;
};
