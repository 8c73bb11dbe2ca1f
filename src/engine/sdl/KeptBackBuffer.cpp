/*
 * Steers SDL towards EGL and then asks EGL to preserve the window surface across swaps. The hint
 * functions work before the renderer is made, as they influence how its context is created;
 * Request works after, on the finished renderer and its current context. Any step of Request that
 * fails gives false, meaning the old pixels cannot be relied on.
 */
#include "engine/sdl/KeptBackBuffer.h"

#include <SDL2/SDL.h>

#include <string>

namespace {
// From EGL/egl.h, which the game does not otherwise need.
using EglDisplay = void*;
using EglSurface = void*;
constexpr int EGL_DRAW_SURFACE = 0x3059;
constexpr int EGL_SWAP_BEHAVIOR_ATTRIBUTE = 0x3093;
constexpr int EGL_BUFFER_PRESERVED_VALUE = 0x3094;

/// Whether SDL made the window's GL context with EGL.
bool UsesEgl() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string name = driver;
    // SDL's Wayland and KMS/DRM drivers make their contexts with EGL; on X11 it depends on the
    // hint.
    if (name == "wayland" || name == "kmsdrm") return true;
    return name == "x11" && SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
}
}  // namespace

void KeptBackBuffer::PreferEgl() { SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT); }

// Default priority is enough to replace the "1" set by PreferEgl, and still yields to the
// environment variable.
void KeptBackBuffer::FallBackFromEgl() { SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_DEFAULT); }

bool KeptBackBuffer::Request(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    const std::string name = info.name ? info.name : "";
    if ((name != "opengl" && name != "opengles2") || !UsesEgl()) return false;
    // The renderer's context is the current one.
    auto currentDisplay = reinterpret_cast<EglDisplay (*)()>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    // The EGL functions are looked up while running, so the program need not link to EGL.
    auto currentSurface = reinterpret_cast<EglSurface (*)(int)>(SDL_GL_GetProcAddress("eglGetCurrentSurface"));
    auto setAttribute = reinterpret_cast<unsigned (*)(EglDisplay, EglSurface, int, int)>(SDL_GL_GetProcAddress("eglSurfaceAttrib"));
    auto query = reinterpret_cast<unsigned (*)(EglDisplay, EglSurface, int, int*)>(SDL_GL_GetProcAddress("eglQuerySurface"));
    if (!currentDisplay || !currentSurface || !setAttribute || !query) return false;
    EglDisplay display = currentDisplay();
    EglSurface surface = currentSurface(EGL_DRAW_SURFACE);
    if (!display || !surface) return false;
    // Refused where the surface's configuration cannot keep it.
    if (!setAttribute(display, surface, EGL_SWAP_BEHAVIOR_ATTRIBUTE, EGL_BUFFER_PRESERVED_VALUE)) return false;
    int behaviour = 0;
    // The setting is read back, so the answer rests on what the surface reports and not just on
    // the call having been accepted.
    return query(display, surface, EGL_SWAP_BEHAVIOR_ATTRIBUTE, &behaviour) && behaviour == EGL_BUFFER_PRESERVED_VALUE;
}
