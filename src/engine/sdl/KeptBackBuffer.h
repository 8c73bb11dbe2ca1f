// Whether the window's back buffer still holds the last frame after it is presented, so the next
// frame can be drawn into it only where it changed. SDL promises nothing about it; it is known
// where the renderer draws into the window's own surface (the software renderer: presenting copies
// the surface out and leaves it as it is), and where the GL driver was asked through EGL to keep
// the buffer (EGL_BUFFER_PRESERVED) and agreed. GLX has no such request, so on X11 the GL
// renderer's context is asked of EGL first.
#pragma once

struct SDL_Renderer;

namespace KeptBackBuffer {

/// Before the window's renderer is made: on X11, GL contexts from EGL (a default the user's
/// SDL_VIDEO_X11_FORCE_EGL overrides).
void PreferEgl();
/// Not EGL after all (no renderer could be made with it): GLX, as SDL does by default.
void FallBackFromEgl();
/// Asks for a kept back buffer where it can be had; true when the renderer's window keeps its
/// back buffer from one present to the next.
bool Request(SDL_Renderer* renderer);

}  // namespace KeptBackBuffer
