/*
 * Builds small worlds for tests that look at pixels. A picture is painted on an SDL surface and
 * saved as a PNG, and the returned Sprite carries its path and size, not its pixels. A renderer on
 * a new node then shows that sprite to the main camera. Colours are compared as integers, exactly
 * or within a tolerance.
 */
#include "SdlScene.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace sdltest {

std::shared_ptr<const Sprite> WritePicture(const std::string& dir, const std::string& name, int width, int height, Color left,
                                           std::optional<Color> right) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(SDL_GetError());
    auto pack = [&](Color c) {
        // Rounds to the nearest step: 0.5 becomes 128, where a plain cast would give 127. Channels
        // must lie within 0 to 1.
        auto byte = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
        return SDL_MapRGBA(surface->format, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    };
    SDL_FillRect(surface, nullptr, pack(left));
    if (right) {
        // An odd width gives the spare column to the right: 5 pixels split into 2 and 3.
        SDL_Rect half{width / 2, 0, width - width / 2, height};
        SDL_FillRect(surface, &half, pack(*right));
    }
    std::string path = dir + "/" + name + ".png";
    int rc = IMG_SavePNG(surface, path.c_str());
    // Freed before the result is checked, so a failed save does not leak the surface.
    SDL_FreeSurface(surface);
    if (rc != 0) throw std::runtime_error("cannot write " + path);
    return std::make_shared<const Sprite>(Sprite{name, path, width, height, 100});
}

Camera& AddCamera(Scene& scene, float orthographicSize) {
    Node* node = scene.CreateNode("Main Camera");
    node->SetTag("MainCamera");
    // Stands back along z, so sprites at z = 0 are in front of it.
    node->SetLocalPosition({0, 0, -10});
    Camera* camera = node->AddComponent<Camera>();
    camera->SetOrthographicSize(orthographicSize);
    return *camera;
}

SpriteRenderer& AddSprite(Scene& scene, std::shared_ptr<const Sprite> sprite, Vector3 position, int sortingOrder,
                          const std::string& name) {
    Node* node = scene.CreateNode(name);
    node->SetLocalPosition(position);
    SpriteRenderer* renderer = node->AddComponent<SpriteRenderer>();
    renderer->SetSprite(std::move(sprite));
    renderer->SetSortingOrder(sortingOrder);
    return *renderer;
}

Rgb ToRgb(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255))};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace sdltest
