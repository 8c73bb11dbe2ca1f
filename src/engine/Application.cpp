#include "engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "engine/Log.h"

extern char** environ;

bool IsMousePlatform(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::WebGLPlayer: return false;
        default: return true;
    }
}

bool HasMouseBesideTouch(RuntimePlatform platform) { return platform == RuntimePlatform::WebGLPlayer; }

namespace Application {

void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

void Quit() { State().quitRequested = true; }

bool OpenURL(const std::string& url) {
    State().openedUrls.push_back(url);
    if (!State().launchUrls) return true;
    if (State().urlOpener) return State().urlOpener(url);
#if PAGODA_WEB
    Log::Error("could not open " + url + ": the page has no opener");  // the page sets urlOpener
    return false;
#else
    // The address is one argument of the opener, never text for a shell.
    std::string opener = "xdg-open";
    char* argv[] = {opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("could not open " + url + ": " + opener + " did not start");
        return false;
    }
    // Reap the opener without holding up the frame; it exits once it has handed the address over.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

void Vibrate() { ++State().vibrations; }

}  // namespace Application
