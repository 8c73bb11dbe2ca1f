/*
 * Builds a working board without the start scene, then drives it and inspects it for the tests.
 * The constructor loads the pooled objects, makes the tagged camera and installs input and the
 * board. After that a test either writes a level file and loads it, or sets up a grid and places
 * tiles straight on it. Taps go from a tile's world position through the camera to a click, while
 * sounds and requested screens are collected for later reading. The consistency check recounts the
 * occupancy grid from the tiles themselves.
 */
#include "BoardTest.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <set>

#include "board/CardConfig.h"
#include "camera/CameraController.h"
#include "data/DataModel.h"
#include "engine/AudioDevice.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "framework/AssetPathManager.h"
#include "framework/AudioManager.h"
#include "framework/InputControlManager.h"

// The order matters: the resource root is added before the pool template is loaded from it, and
// the camera node has its tag and component before Camera::Main() is handed to the camera
// controller.
BoardTest::BoardTest() {
    Resources::AddRoot(std::string(PAGODA_SOURCE_DIR) + "/assets/Resources");
    auto pool = Resources::LoadTemplate("Prefabs/Board/ObjectPool");
    Instantiate(*pool);
    Node* camNode = GetScene().CreateNode("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 0, -100});
    camNode->AddComponent<Camera>()->SetOrthographicSize(10);
    // WriteLevelText writes into this same folder, which is how a level made by a test is found
    // when the board loads it.
    VantorFramework::AssetPathManager::Instance().SetStreamingAssetsPath(TempDir());
    InputControlManager::Instance().Install();
    CameraController::Instance().SetCam(Camera::Main());
    Board().Install();
}

BoardTest::~BoardTest() { Resources::Reset(); }

void BoardTest::WriteLevelText(int level, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // Load right after it reads the whole text.
    std::ofstream(TempDir() + "/level_" + std::to_string(level) + ".dat") << text;
}

// Nothing is checked here, so a test can also write a level that breaks the rules. LayerID is the
// position in `layers` and LayerNum its size, so these two agree by construction.
void BoardTest::WriteLevel(int level, int rows, int cols, const std::vector<std::vector<int>>& layers, int colorNum,
                           int flowerNum, double offsetX, double offsetY) {
    std::string list;
    for (std::size_t p = 0; p < layers.size(); ++p) {
        std::string indices;
        for (int i : layers[p]) {
            if (!indices.empty()) indices += ',';
            indices += std::to_string(i);
        }
        // Doubled braces are literal ones to fmt. Layers {7, 9} and {8} give
        // {"LayerID":0,"LayerIndexList":[7,9]},{"LayerID":1,"LayerIndexList":[8]}, with the comma
        // put before each entry but the first.
        list += fmt::format("{}{{\"LayerID\":{},\"LayerIndexList\":[{}]}}", p ? "," : "", p, indices);
    }
    WriteLevelText(level, fmt::format(R"({{"LevelID":{},"RowNum":{},"ColNum":{},"LayerNum":{},"ColorNum":{},"FlowerNum":{},)"
                                      R"("CanPairNum":0,"GridOffsetX":{},"GridOffsetY":{},"FullStarTime":60,"IndexListPerLayerList":[{}]}})",
                                      level, rows, cols, layers.size(), colorNum, flowerNum, offsetX, offsetY, list));
}

// A load that never finishes ends the wait at the 3.0 limit and returns false, so callers should
// assert on the result before they use the tiles.
bool BoardTest::Load(int level) {
    Board().LoadAllCards(level);
    App().StepUntil([&] { return Board().DataLoadDone(); }, 3.0);
    return Board().DataLoadDone();
}

void BoardTest::SetUpGrid(int rows, int cols, int layers) { Board().PrepareGrid(rows, cols, layers); }

BaseCard* BoardTest::Place(int face, int layer, int index) { return Board().AddCards(face, layer, index); }

std::vector<int> BoardTest::FreeFaces() {
    // The free list is refreshed first, since tiles placed directly may not be in it yet.
    Board().UpdateUseableStatus(false);
    std::vector<int> faces;
    for (auto& [layer, indices] : Board().CurCanUseCardIndex())
        for (int index : indices) faces.push_back(Board().FindCard(layer, index)->ID);
    return faces;
}

// Looks at root nodes only, not at their children, and the pointers stay owned by the scene.
std::vector<Node*> BoardTest::RootsNamed(const std::string& name) {
    std::vector<Node*> found;
    for (auto& root : GetScene().Roots())
        if (root->Name() == name) found.push_back(root.get());
    return found;
}

Vector2 BoardTest::ScreenPointOf(const BaseCard& tile) {
    Vector3 p = Camera::Main()->WorldToScreenPoint(tile.cardObj->Position());
    return {p.x, p.y};
}

void BoardTest::Tap(const BaseCard& tile) { App().Click(ScreenPointOf(tile)); }

// The device is reset before the manager is installed. The loader reads no file: it returns a clip
// carrying the requested path, which is what lets Sounds() report paths.
void BoardTest::InstallAudio() {
    AudioDevice::Reset();
    AudioManager& audio = AudioManager::Instance();
    audio.Install();
    audio.LoadResourceFunc = [](const std::string& path) { return std::make_shared<const AudioClip>(AudioClip{path, ""}); };
}

std::vector<std::string> BoardTest::Sounds() const {
    std::vector<std::string> played;
    // The log holds other kinds of request too, so only Play entries are kept.
    for (const AudioRequest& r : AudioDevice::Current().Requests())
        if (r.kind == AudioRequest::Kind::Play) played.push_back(r.clip);
    return played;
}

void BoardTest::ClearSounds() { AudioDevice::Current().ClearRequests(); }

namespace {
/// Stands for the application component's main update: the board's countdown once per frame.
class MainUpdate : public Component {
public:
    void Update() override { CardManager::Instance().UpdateEngine(); }
};
}  // namespace

void BoardTest::RunMainUpdate() {
    // Replaces the board's own test for a running game, so no screen or level flow has to be
    // started first.
    Board().IsGameRunning = [] { return true; };
    GetScene().CreateNode("MainUpdate")->AddComponent<MainUpdate>();
}

void BoardTest::SetUpPlay() {
    PreferenceStore::CloseCurrent();  // no switch or volume left by another test
    // With this step Frames(60) advances the game by about 0.6 s.
    App().SetFrameStep(0.01f);
    DataModel::Instance().SetUseZoom(false);
    InstallAudio();
    // The callback captures this fixture, so it must not be called after the fixture is gone.
    Board().ShowScreen = [this](const std::string& path) { screens.push_back(path); };
}

// The index is row-major and uses the board's current width, so SetUpGrid or a load must come
// first. On 9 columns, row 4 and column 4 give index 40.
BaseCard* BoardTest::PlaceAt(int face, int row, int col, int layer) { return Place(face, layer, row * Board().ColNum() + col); }

void BoardTest::Frames(int n) {
    for (int i = 0; i < n; ++i) App().Frame();
}

// Works in three passes: check each tile against its key and count the points it covers, compare
// the grid's counts with those, then look for covered points the grid lacks. It returns at the
// first disagreement.
std::string BoardTest::InconsistencyOf(const CardManager& board) {
    const int points = board.RowNum() * board.ColNum();
    std::set<const BaseCard*> seen;
    SlotMap<int, std::map<int, int>> covered;  // layer → point → tiles covering it
    for (auto& [layer, tiles] : board.CurrentAllLevelsCards())
        for (auto& [index, tile] : tiles) {
            std::string at = fmt::format("tile {}_{}", layer, index);
            if (!seen.insert(tile).second) return at + " is on the board twice";
            if (tile->Layer != layer || tile->Index != index) return fmt::format("{} says it is {}_{}", at, tile->Layer, tile->Index);
            // On 5 columns index 13 must say row 2, column 3; anything else means the bounds were
            // worked out for another index or width.
            if (tile->RowIndex != index / board.ColNum() || tile->ColIndex != index % board.ColNum()) return at + " has stale bounds";
            if (!tile->cardObj || tile->cardObj->Name() != fmt::format("{}_{}", layer, index)) return at + " has no display object of its name";
            for (int point : CardManager::Footprint(*tile)) ++covered[layer][point];
        }
    for (auto& [layer, grid] : board.CurrentAllLayerDict())
        for (auto& [point, count] : grid) {
            const std::map<int, int>* tiles = covered.Find(layer);
            // Stays 0 when no tile covers the point, so a count left behind by a removed tile is
            // reported.
            int expected = 0;
            if (tiles && tiles->count(point)) expected = tiles->at(point);
            // A point outside the grid is made by the first tile that reaches it and counts only
            // later ones; one above the grid (negative) is never counted down, so it says nothing.
            if (point < 0) continue;
            bool inside = point < points;
            // Inside the grid the counts must match exactly. Past its end a count may be lower:
            // two tiles over such a point can leave it at 1, but 3 would be an error.
            if (inside ? count != expected : count > expected)
                return fmt::format("layer {} point {} counts {} but {} tiles cover it", layer, point, count, expected);
        }
    // The pass above visits only points the grid already has, so a layer or point missing from it
    // would go unnoticed without this one.
    for (auto& [layer, tiles] : covered) {
        const CardManager::OccupancyGrid* grid = board.CurrentAllLayerDict().Find(layer);
        if (!grid) return fmt::format("layer {} holds tiles but has no grid", layer);
        for (auto& [point, n] : tiles)
            if (point >= 0 && !grid->Contains(point)) return fmt::format("layer {} lacks point {} of a tile's block", layer, point);
    }
    return "";
}
