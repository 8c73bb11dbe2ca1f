/*
 * Asks the X server directly about a window that SDL made, going through X11Of to get the display
 * and window handle. Builds without X11, and windows that another video driver made, get the
 * fallback answers: managed, and size unknown.
 */
#include "engine/sdl/NativeWindow.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(PAGODA_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define PAGODA_ASK_X11 1
#endif

namespace {
#ifdef PAGODA_ASK_X11
bool X11Of(SDL_Window* window, Display*& display, Window& handle) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller has, so it must be set
    // before the call.
    SDL_VERSION(&info.version);
    // A build with X11 can still be running on another driver, such as Wayland, where the X11
    // fields hold nothing usable.
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    handle = info.info.x11.window;
    return display != nullptr;
}
#endif
}  // namespace

namespace NativeWindow {

bool HasWindowManager(SDL_Window* window) {
#ifdef PAGODA_ASK_X11
    Display* display = nullptr;
    Window handle = 0;
    if (!X11Of(window, display, handle)) return true;
    // A window manager that follows the desktop conventions names itself on the root window.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // With True the atom is looked up and not created, so None means no program has used the name
    // on this server.
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after,
                                    &data) == Success &&
                 data && items == 1;
    // Xlib allocates the data, which must be freed whether or not it held what was asked for.
    if (data) XFree(data);
    return named;
#else
    (void)window;
    return true;
#endif
}

bool Size(SDL_Window* window, int& width, int& height) {
#ifdef PAGODA_ASK_X11
    Display* display = nullptr;
    Window handle = 0;
    XWindowAttributes attributes{};
    // On failure width and height keep the caller's values.
    if (!X11Of(window, display, handle) || !XGetWindowAttributes(display, handle, &attributes)) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace NativeWindow
