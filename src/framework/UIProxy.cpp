/*
 * Connects the screen manager to the engine's resources through a loader that captures nothing, so
 * it can outlive this proxy.
 */
#include "framework/UIProxy.h"

#include "engine/Resources.h"
#include "engine/Template.h"
#include "framework/UIManager.h"

void UIProxy::Install() {
    _uiMgr = &UIManager::Instance();
    _uiMgr->Install();
    _uiMgr->LoadResourceFunc = [](const std::string& path) { return Resources::LoadTemplate(path); };
}

void UIProxy::Uninstall() { UIManager::Instance().Uninstall(); }
