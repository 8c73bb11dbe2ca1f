// The application as the game sees it: target frame rate, platform, identifier, screen size, pause
// and quit, vibration and opening an address. Backends set what they know (screen size, platform).
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class RuntimePlatform {
    LinuxPlayer,     // desktop: mouse input
    WindowsPlayer,
    OSXPlayer,
    WindowsEditor,
    OSXEditor,
    Android,         // phones: touch input
    IPhonePlayer,
    WebGLPlayer,
};

/// True on the platforms whose input is the mouse.
bool IsMousePlatform(RuntimePlatform platform);
/// True on the touch platforms that may have a mouse too: a browser page runs on phones and on
/// desktops alike. Their backend must make no mouse events from touches (the browser page turns
/// SDL's off and keeps the browser's own from firing), so a tap is never read twice.
bool HasMouseBesideTouch(RuntimePlatform platform);

struct ApplicationState {
    int targetFrameRate = 60;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    std::string identifier = "org.pagoda.game";
    std::string version = "0.1.0";
    int screenWidth = 540;
    int screenHeight = 960;
    float dpi = 96;
    bool paused = false;
    bool quitRequested = false;
    int qualityLevel = 0;
    std::vector<std::string> openedUrls;  // every address asked for, in order
    int vibrations = 0;                    // how often a vibration was asked for
    bool launchUrls = false;               // really start the desktop opener (the game sets it)
    // Where the platform has an opener of its own (a browser tab), it replaces the desktop's.
    std::function<bool(const std::string&)> urlOpener;
};

namespace Application {
ApplicationState& State();
inline int TargetFrameRate() { return State().targetFrameRate; }
void SetTargetFrameRate(int fps);
inline RuntimePlatform Platform() { return State().platform; }
inline const std::string& Identifier() { return State().identifier; }
inline bool IsPaused() { return State().paused; }
/// Asks the backend to end the frame loop after this frame.
void Quit();
/// Frames run on demand (Engine.h): tweens, routines and input ask for theirs by themselves. A
/// frame hook that changes the picture over time asks in every frame it runs: RequestFrame()
/// while it moves, RequestFrameIn(seconds) for its next change (a clock at its next second).
void RequestFrame();
void RequestFrameIn(double seconds);
/// Opens an address in the desktop's browser: the opener is started with an argument vector, never
/// through a shell, so the address cannot run anything. Returns whether the opener started.
bool OpenURL(const std::string& url);
void Vibrate();
}  // namespace Application

namespace Screen {
inline int Width() { return Application::State().screenWidth; }
inline int Height() { return Application::State().screenHeight; }
inline float Dpi() { return Application::State().dpi; }
}  // namespace Screen
