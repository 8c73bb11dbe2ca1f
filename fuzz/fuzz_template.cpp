// A screen or object template through the parser and, when it parses, through instantiation with
// the engine's and the UI's components, a frame of its life and its removal.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/headless/HeadlessApp.h"
#include "engine/ui/UiComponents.h"

namespace {
HeadlessApp& TheApp() {
    static auto* app = new HeadlessApp;  // one engine for the run
    return *app;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    TheApp();
    RegisterEngineComponents();
    ui::RegisterUiComponents();
    Resources::AddRoot(std::string(PAGODA_ASSETS_DIR) + "/Resources");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const Template> parsed;
    try {
        parsed = Template::Parse(text, "Prefabs/Fuzz.json");
    } catch (const std::runtime_error&) {
        return 0;
    }
    HeadlessApp& app = TheApp();
    const std::size_t rootsBefore = app.GetScene().Roots().size();
    Node* root = nullptr;
    try {
        root = Instantiate(*parsed);
    } catch (const std::runtime_error&) {
        // Refused values: nothing of the subtree may stay. Any other exception is a fault.
        if (app.GetScene().Roots().size() != rootsBefore) __builtin_trap();
        return 0;
    } catch (const std::invalid_argument&) {
        if (app.GetScene().Roots().size() != rootsBefore) __builtin_trap();
        return 0;
    }
    app.Frame();
    app.GetScene().DestroyImmediate(root);
    app.Frame();
    return 0;
}
