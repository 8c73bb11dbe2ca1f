// The fixture of the screen-framework tests: a headless engine with the start scene's screen
// infrastructure (the canvas root with its layers, the fade image, the mask, the UI camera, the
// event system) built from its scene file, the UI components registered, and small test screens
// that record their hooks ("P1:OnShow") so a test reads as the order of what happened.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SingletonReset.h"
#include "engine/Template.h"
#include "framework/BaseUI.h"
#include "framework/UIManager.h"

/// A screen whose kind comes from its template values and whose hooks go to a shared log.
class TestScreen : public BaseUI {
public:
    static std::vector<std::string>& Log();
    /// Called after a hook is logged, with the hook's log name ("OnDisabled(true)").
    static std::function<void(TestScreen&, const std::string&)>& OnHook();

    std::string label;
    UIType configured;

    void OnClose() override { Record("OnClose"); }
    void OnShow() override { Record("OnShow"); }
    void Dispose() override { Record("Dispose"); }
    void OnAwake() override;
    void OnEnabled(bool replay) override { Record(replay ? "OnEnabled(true)" : "OnEnabled(false)"); }
    void OnDisabled(bool freeze) override { Record(freeze ? "OnDisabled(true)" : "OnDisabled(false)"); }
    void OnStart() override { Record("OnStart"); }

protected:
    /// {"label": "P1", "nodeType": 1, "showMode": 0, "clearPopUp": false, "transparent": 3}
    void OnConfigure(const nlohmann::json& values) override;

private:
    void Record(const std::string& hook);
};

class UiTest : public SingletonReset {
public:
    /// Template JSON of a test screen: a root with its canvas and a panel "Container_Anim".
    static std::string ScreenJson(const std::string& label, int nodeType, int showMode, bool clearPopUp, int transparent);

protected:
    UiTest();
    ~UiTest() override;

    /// Makes "Prefabs/UI/<label>" a test screen of that kind, for the manager's loader.
    std::string AddScreen(const std::string& label, UINodeTypeEnum type, UIShowModeEnum mode, bool clearPopUp = false,
                          UITransparentEnum transparent = UITransparentEnum::NoPenetratingMiddle);
    void AddTemplate(const std::string& path, const std::string& json);
    /// Installs the screen manager with the test loader.
    UIManager& Install();
    UIManager& Screens() { return UIManager::Instance(); }
    TestScreen* ScreenOf(const std::string& path);
    /// The log since the last call, emptied.
    std::vector<std::string> TakeLog();
    Node* Root() const { return _root; }
    /// Frames for that many seconds at the fixture's 100 frames a second.
    void Step(double seconds) { App().Step(seconds); }

    std::map<std::string, std::shared_ptr<const Template>> templates;

private:
    Node* _root = nullptr;
};
