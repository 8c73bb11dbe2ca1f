#include "BoardTest.h"

#include <fmt/format.h>

#include <fstream>

#include "board/CardConfig.h"
#include "camera/CameraController.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "framework/AssetPathManager.h"
#include "framework/InputControlManager.h"

BoardTest::BoardTest() {
    Resources::AddRoot(std::string(PAGODA_SOURCE_DIR) + "/assets/Resources");
    auto pool = Resources::LoadTemplate("Prefabs/Board/ObjectPool");
    Instantiate(*pool);
    Node* camNode = GetScene().CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 0, -100});
    camNode->AddComponent<Camera>()->SetOrthographicSize(10);
    VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(TempDir());
    InputControlManager::Instance().Install();
    CameraController::Instance().SetCam(Camera::Main());
    Board().Install();
}

BoardTest::~BoardTest() { Resources::Reset(); }

void BoardTest::WriteLevelText(int level, const std::string& text) {
    std::ofstream(TempDir() + "/level_" + std::to_string(level) + ".dat") << text;
}

void BoardTest::WriteLevel(int level, int rows, int cols, const std::vector<std::vector<int>>& layers, int colorNum,
                           int flowerNum, double offsetX, double offsetY) {
    std::string list;
    for (std::size_t p = 0; p < layers.size(); ++p) {
        std::string indices;
        for (int i : layers[p]) indices += (indices.empty() ? "" : ",") + std::to_string(i);
        list += fmt::format("{}{{\"LayerID\":{},\"LayerIndexList\":[{}]}}", p ? "," : "", p, indices);
    }
    WriteLevelText(level, fmt::format(R"({{"LevelID":{},"RowNum":{},"ColNum":{},"LayerNum":{},"ColorNum":{},"FlowerNum":{},)"
                                      R"("CanPairNum":0,"GridOffsetX":{},"GridOffsetY":{},"FullStarTime":60,"IndexListPerLayerList":[{}]}})",
                                      level, rows, cols, layers.size(), colorNum, flowerNum, offsetX, offsetY, list));
}

bool BoardTest::Load(int level) {
    Board().LoadAllCards(level);
    App().StepUntil([&] { return Board().DataLoadDone(); }, 3.0);
    return Board().DataLoadDone();
}

void BoardTest::SetUpGrid(int rows, int cols, int layers) { Board().PrepareGrid(rows, cols, layers); }

BaseCard* BoardTest::Place(int face, int layer, int index) { return Board().AddCards(face, layer, index); }

std::vector<int> BoardTest::FreeFaces() {
    Board().UpdateUseableStatus(false);
    std::vector<int> faces;
    for (auto& [layer, indices] : Board().CurCanUseCardIndex())
        for (int index : indices) faces.push_back(Board().FindCard(layer, index)->ID);
    return faces;
}

Vector2 BoardTest::ScreenPointOf(const BaseCard& tile) {
    Vector3 p = Camera::Main()->WorldToScreenPoint(tile.cardObj->Position());
    return {p.x, p.y};
}
