/*
 * Prepares the state that service tests share and gives them helpers to inspect it. Construction
 * closes the current preference store, adds the resource roots, registers component types and
 * points persistent data at the test's own temporary folder, which is where the log reader looks.
 * Destruction undoes the resource roots and closes the store again before the base fixtures tear
 * down.
 */
#include "services/ServicesTest.h"

#include <fstream>

#include "data/DataModel.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "framework/AssetPathManager.h"
#include "framework/InputControlManager.h"
#include "services/ServiceComponents.h"

ServicesTest::ServicesTest() {
    PreferenceStore::CloseCurrent();
    App().GetEngine().App().targetFrameRate = 100;
    Resources::AddRoot(PAGODA_MEDIA_DIR);
    Resources::AddRoot(std::string(PAGODA_SOURCE_DIR) + "/assets/Resources");
    ui::RegisterUiComponents();
    RegisterServiceComponents();
    VantorFramework::AssetPathManager::Instance().SetPersistentDataPath(TempDir());
    InputControlManager::Instance().Install();
    SetLevels(300);
}

ServicesTest::~ServicesTest() {
    Resources::Reset();
    PreferenceStore::CloseCurrent();
}

std::string ServicesTest::DataPath(const std::string& fileName) { return TempDir() + "/" + fileName; }

std::vector<nlohmann::json> ServicesTest::ReadLog(const std::string& fileName) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(DataPath(fileName));
    // A missing file skips the loop and gives an empty list; a malformed line makes parse throw.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

void ServicesTest::SetLevels(int count) {
    std::string index;
    // A count of 3 gives "level_1|level_2|level_3"; 0 gives an empty index.
    for (int level = 1; level <= count; ++level) index += (level > 1 ? "|level_" : "level_") + std::to_string(level);
    DataModel::Instance().OnLevelsIndexLoaded(index);
}

bool ServicesTest::ClickWidget(const std::string& name) {
    Node* node = GetScene().Find(name);
    if (!node || !node->ActiveInHierarchy()) return false;
    // Layout runs first because the click point is read from the widget's rectangle.
    ui::Canvas::LayoutAll(GetScene());
    App().Click(ui::RectTransform::Of(*node).ScreenCenter());
    App().Frame();
    App().Frame();
    return true;
}
