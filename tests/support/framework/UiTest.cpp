/*
 * Lets tests drive the screen manager with templates held in memory and observe the order of
 * screen hooks. AddScreen stores generated JSON under a path, and the loader set by Install looks
 * that path up when the manager asks for it. Each screen then takes its kind from the template
 * values and writes its hooks to one static log, which TakeLog hands over and empties.
 */
#include "UiTest.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/ui/UiComponents.h"
#include "framework/LDebug.h"

std::vector<std::string>& TestScreen::Log() {
    static std::vector<std::string> log;
    return log;
}

std::function<void(TestScreen&, const std::string&)>& TestScreen::OnHook() {
    static std::function<void(TestScreen&, const std::string&)> hook;
    return hook;
}

void TestScreen::Record(const std::string& hook) {
    Log().push_back(label + ":" + hook);
    // The entry is logged before the callback runs, so whatever the callback triggers appears
    // after it.
    if (auto& h = OnHook()) h(*this, hook);
}

void TestScreen::OnAwake() {
    // The configured kind is applied before recording, so a callback on OnAwake already sees it.
    CurrentUIType() = configured;
    Record("OnAwake");
}

void TestScreen::OnConfigure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"label", "nodeType", "showMode", "clearPopUp", "transparent"});
    label = TemplateValues::GetString(values, "label", "?");
    configured.uiNodeType = static_cast<UINodeTypeEnum>(TemplateValues::GetInt(values, "nodeType", 0));
    configured.uiShowMode = static_cast<UIShowModeEnum>(TemplateValues::GetInt(values, "showMode", 0));
    configured.isClearPopUp = TemplateValues::GetBool(values, "clearPopUp", false);
    configured.uiTransparent = static_cast<UITransparentEnum>(TemplateValues::GetInt(values, "transparent", 3));
}

UiTest::UiTest() {
    // Log and callback are static and outlive a test, so both start clean here.
    TestScreen::Log().clear();
    TestScreen::OnHook() = nullptr;
    ui::RegisterUiComponents();
    ComponentRegistry::Register<TestScreen>("TestScreen");
    Resources::AddRoot(PAGODA_SOURCE_DIR "/assets/Resources");
    VantorFramework::LDebug::SetEnable(true);
    // The component types are registered above, before the scene naming them is instantiated.
    auto scene = Resources::LoadTemplate("Scenes/UIRoot");
    _root = Instantiate(*scene);
}

UiTest::~UiTest() {
    // Cleared before the base destructor resets the singletons, so hooks fired by that teardown
    // cannot reach a callback holding a finished test's locals.
    TestScreen::OnHook() = nullptr;
    Resources::Reset();
}

std::string UiTest::ScreenJson(const std::string& label, int nodeType, int showMode, bool clearPopUp, int transparent) {
    nlohmann::json screen = {
        {"name", "Canvas_" + label},
        {"components",
         {{{"type", "RectTransform"}},
          {{"type", "Canvas"}},
          {{"type", "TestScreen"},
           {"label", label},
           {"nodeType", nodeType},
           {"showMode", showMode},
           {"clearPopUp", clearPopUp},
           {"transparent", transparent}}}},
        {"children",
         {{{"name", "Container_Anim"},
           {"components", {{{"type", "RectTransform"}, {"size", {600, 400}}}, {{"type", "Image"}, {"color", "#FBF6E9"}}}}}}}};
    return screen.dump();
}

void UiTest::AddTemplate(const std::string& path, const std::string& json) { templates[path] = Template::Parse(json, path + ".json"); }

std::string UiTest::AddScreen(const std::string& label, UINodeTypeEnum type, UIShowModeEnum mode, bool clearPopUp,
                              UITransparentEnum transparent) {
    std::string path = "Prefabs/UI/" + label;
    AddTemplate(path, ScreenJson(label, static_cast<int>(type), static_cast<int>(mode), clearPopUp, static_cast<int>(transparent)));
    return path;
}

UIManager& UiTest::Install() {
    UIManager& screens = UIManager::Instance();
    screens.Install();
    screens.LoadResourceFunc = [this](const std::string& path) -> std::shared_ptr<const Template> {
        auto it = templates.find(path);
        // An unknown path gives null, which lets a test exercise a failed load.
        return it == templates.end() ? nullptr : it->second;
    };
    return screens;
}

// Null when the manager has no such screen or it is not a TestScreen.
TestScreen* UiTest::ScreenOf(const std::string& path) { return dynamic_cast<TestScreen*>(Screens().GetUIByName(path)); }

std::vector<std::string> UiTest::TakeLog() {
    auto log = std::move(TestScreen::Log());
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    TestScreen::Log().clear();
    return log;
}
