// idlebench-empty: the yardstick for idlebench. An SDL window of the game's size and kind
// (resizable, high-DPI aware, drawn with SDL's renderer) that clears once, presents, says so on
// stdout, and then only waits for events: what any program with such a window costs.
// With --textured it draws one small blended picture first, as any game's first frame does: what
// the renderer's drawing path costs before a program draws anything of its own (a software GL
// driver compiles its drawing code then).
// With --software the window's pixels reach the screen as the game's do then, without GL.
// --corner opens it in the screen's top left corner instead of its middle, out of another window's
// way (with no window manager the focus goes to the window under the pointer).
//   idlebench-empty [--software] [--textured] [--corner] [--width 540 --height 960]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    bool software = false, textured = false, corner = false;
    int width = 540, height = 960;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--software") software = true;
        else if (arg == "--textured") textured = true;
        else if (arg == "--corner") corner = true;
        else if (arg == "--width" && i + 1 < argc) width = std::atoi(argv[++i]);
        else if (arg == "--height" && i + 1 < argc) height = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: idlebench-empty [--software] [--textured] [--corner] [--width W --height H]\n");
            return 2;
        }
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "idlebench-empty: %s\n", SDL_GetError());
        return 1;
    }
    const int at = corner ? 0 : SDL_WINDOWPOS_CENTERED;
    SDL_Window* window = SDL_CreateWindow("empty", at, at, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "idlebench-empty: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0x1E, 0x4D, 0x45, 255);
    SDL_RenderClear(renderer);
    if (textured) {
        // A 64 x 64 translucent disc, drawn blended and scaled up.
        constexpr int side = 64;
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
        if (!texture) {
            std::fprintf(stderr, "idlebench-empty: %s\n", SDL_GetError());
            return 1;
        }
        Uint32 pixels[side * side];
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int dx = x - side / 2, dy = y - side / 2;
                pixels[y * side + x] = dx * dx + dy * dy < side * side / 4 ? 0xC0F2E6C8u : 0;
            }
        SDL_UpdateTexture(texture, nullptr, pixels, side * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const SDL_Rect where{width / 4, height / 4, width / 2, width / 2};
        SDL_RenderCopy(renderer, texture, nullptr, &where);
    }
    SDL_RenderPresent(renderer);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    std::printf("first frame presented (%s)\n", info.name ? info.name : "unknown");
    std::fflush(stdout);
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_QUIT) break;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
