/*
 * Walks the board's cards, keeps the usable ones, and casts a ray from the main camera at spots on
 * each to find one that shows.
 */
#include "app/BoardProbe.h"

#include <nlohmann/json.hpp>

#include <array>

#include "board/BaseCard.h"
#include "board/CardManager.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Physics.h"

namespace {
// Spots across a tile's face: its centre first, then its edges (a tile may be half hidden).
constexpr std::array<std::array<float, 2>, 5> SPOTS = {{{0, 0}, {-0.4f, 0}, {0.4f, 0}, {0, 0.55f}, {0, -0.55f}}};

// Different season faces share group 42 and different flowers group 46; another face pairs only by
// its own number.
int Group(int face) {
    if (IsSeason(face)) return 42;
    if (IsFlower(face)) return 46;
    return face;
}
}  // namespace

std::string BoardProbe::Json() {
    nlohmann::json out = {{"tiles", 0}, {"free", nlohmann::json::array()}};
    if (!CardManager::HasInstance()) return out.dump();
    CardManager& board = CardManager::Instance();
    out["tiles"] = board.CardsOnBoard();
    Camera* cam = Camera::Main();
    const auto& app = Application::State();
    // The tile count is already set here, so it is still reported; a zero size would break the
    // divisions below.
    if (!cam || app.screenWidth <= 0 || app.screenHeight <= 0) return out.dump();
    for (const auto& [layer, tiles] : board.CurrentAllCardsConfig()) {
        for (const auto& [index, tile] : tiles) {
            Node* obj = tile ? tile->cardObj.Get() : nullptr;
            if (!obj || tile->Status != CardStatus::CanUse) continue;
            for (const auto& spot : SPOTS) {
                Vector3 screen = cam->WorldToScreenPoint(obj->Position() + Vector3{spot[0], spot[1], 0});
                RaycastHit hit;
                // A tile lying over the spot is hit instead, so the next spot is tried; one
                // covered at all five is left out.
                if (!Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y}), hit) || hit.node != obj) continue;
                out["free"].push_back({{"group", Group(tile->ID)},
                                       {"x", screen.x / static_cast<float>(app.screenWidth)},
                                       {"y", 1 - screen.y / static_cast<float>(app.screenHeight)}});
                // Without this a tile could be listed up to five times.
                break;
            }
        }
    }
    return out.dump();
}
