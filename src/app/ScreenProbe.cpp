/*
 * Builds one JSON snapshot of what can be tapped at this moment. Json starts from empty defaults
 * and fills them in as far as a screen size, an engine and a board exist, so "tiles", "free" and
 * "buttons" are present in every answer. Buttons come from a walk over the canvases, free tiles
 * from rays cast through the main camera. Both helpers divide by the screen size, which Json has
 * checked to be positive, and turn y over so that it counts from the top.
 */
#include "app/ScreenProbe.h"

#include <nlohmann/json.hpp>

#include <array>

#include "board/BaseCard.h"
#include "board/CardManager.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// Spots across a tile's face: its centre first, then its edges (a tile may be half hidden).
constexpr std::array<std::array<float, 2>, 5> SPOTS = {{{0, 0}, {-0.4f, 0}, {0.4f, 0}, {0, 0.55f}, {0, -0.55f}}};

// Gives two faces the same number exactly when FacesPair accepts them: 43 and 45 both become 42,
// 49 becomes 46, and 12 stays 12.
int Group(int face) {
    if (IsSeason(face)) return 42;
    if (IsFlower(face)) return 46;
    return face;
}

nlohmann::json ShownButtons(float width, float height) {
    nlohmann::json buttons = nlohmann::json::array();
    if (!Engine::HasCurrent()) return buttons;
    ui::Canvas::Walk(Engine::Current().GetScene(), [&](Node& node, const ui::Canvas::WalkState& state) {
        auto* button = node.GetComponent<ui::Button>();
        if (!button || !button->Enabled() || !button->Interactable()) return;
        Vector2 centre = ui::RectTransform::Of(node).ScreenCenter();
        buttons.push_back({{"name", node.Name()}, {"x", centre.x / width}, {"y", 1 - centre.y / height}, {"alpha", state.alpha}});
    });
    return buttons;
}

nlohmann::json FreeTiles(float width, float height) {
    nlohmann::json free = nlohmann::json::array();
    Camera* cam = Camera::Main();
    if (!cam) return free;
    CardManager& board = CardManager::Instance();
    for (const auto& [layer, tiles] : board.CurrentAllCardsConfig()) {
        for (const auto& [index, tile] : tiles) {
            Node* obj = tile ? tile->cardObj.Get() : nullptr;
            if (!obj || tile->Status != CardStatus::CanUse) continue;
            // The first spot that shows supplies the point. The offsets stay within the tile's
            // half size of 0.57 by 0.76, so a ray through them still meets its face.
            for (const auto& spot : SPOTS) {
                Vector3 screen = cam->WorldToScreenPoint(obj->Position() + Vector3{spot[0], spot[1], 0});
                RaycastHit hit;
                // A hit on another node means something covers this spot, so the next one is
                // tried. A tile with no visible spot is left out of the list, though CardsOnBoard
                // may still count it.
                if (!Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y}), hit) || hit.node != obj) continue;
                free.push_back({{"group", Group(tile->ID)}, {"x", screen.x / width}, {"y", 1 - screen.y / height}});
                break;
            }
        }
    }
    return free;
}
}  // namespace

std::string ScreenProbe::Json() {
    nlohmann::json out = {{"tiles", 0}, {"free", nlohmann::json::array()}, {"buttons", nlohmann::json::array()}};
    const auto& app = Application::State();
    if (app.screenWidth <= 0 || app.screenHeight <= 0) return out.dump();
    const auto width = static_cast<float>(app.screenWidth), height = static_cast<float>(app.screenHeight);
    out["buttons"] = ShownButtons(width, height);
    if (Engine::HasCurrent()) out["demand"] = Engine::Current().FrameDemand();
    out["frame"] = Time::FrameCount();
    if (CardManager::HasInstance()) {
        out["tiles"] = CardManager::Instance().CardsOnBoard();
        out["free"] = FreeTiles(width, height);
    }
    return out.dump();
}
