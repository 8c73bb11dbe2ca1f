// idlebench-empty: the yardstick for idlebench. An SDL window of the game's size and kind
// (resizable, high-DPI aware, drawn with SDL's renderer) that clears once, presents, says so on
// stdout, and then only waits for events: what any program with such a window costs.
//   idlebench-empty [--software] [--width 540 --height 960]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    bool software = false;
    int width = 540, height = 960;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--software") software = true;
        else if (arg == "--width" && i + 1 < argc) width = std::atoi(argv[++i]);
        else if (arg == "--height" && i + 1 < argc) height = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: idlebench-empty [--software] [--width W --height H]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "idlebench-empty: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "idlebench-empty: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0x1E, 0x4D, 0x45, 255);
    SDL_RenderClear(renderer);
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
