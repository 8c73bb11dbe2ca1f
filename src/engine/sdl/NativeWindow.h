// The window as the windowing system has it, where SDL cannot be trusted to know: without a
// window manager, SDL takes a fullscreen request as granted and reports the desktop's size while
// the window stays as it was. Only X11 is asked; elsewhere SDL's own view stands.
#pragma once

struct SDL_Window;

namespace NativeWindow {
/// Whether a window manager looks after the window (always so outside X11).
bool HasWindowManager(SDL_Window* window);
/// The window's size as the windowing system has it; false where it cannot be asked.
bool Size(SDL_Window* window, int& width, int& height);
}  // namespace NativeWindow
