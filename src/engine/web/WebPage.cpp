/*
 * Ties the game to the page's storage, frame loop and events. Start keeps the game's start
 * function and mounts the storage; when the read-back ends, the page calls PagodaStorageReady,
 * which runs it. From then on Frame runs the game and writes the data folder back when DataWritten
 * has raised the flag. The callbacks are kept in file-level variables because the browser calls in
 * through plain C functions that carry no state.
 */
#include "engine/web/WebPage.h"

#include <emscripten.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Log.h"

namespace {

std::function<void()> g_start, g_frame;
std::function<std::string()> g_probe;
std::string g_probeAnswer;
bool g_unsaved = false;  // the data folder changed since it was last written back
double g_lastSync = 0;

// Passing true to syncfs copies from the browser's storage into memory. The game is started even
// when that fails, just without its earlier data.
EM_JS(void, MountStorage, (const char* dir), {
    var path = UTF8ToString(dir);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(error) {
        if (error) console.warn("pagoda: the saved game could not be read back: " + error);
        Module.ccall("PagodaStorageReady", null, [], []);
    });
});

// Only one write-back runs at a time. A request made meanwhile sets pagodaSyncAgain, and done then
// starts one more pass, however many requests came in.
EM_JS(void, SyncStorage, (), {
    if (Module.pagodaSyncing) { Module.pagodaSyncAgain = true; return; }
    Module.pagodaSyncing = true;
    FS.syncfs(false, function done(error) {
        if (error) console.warn("pagoda: the game could not be saved: " + error);
        if (Module.pagodaSyncAgain) { Module.pagodaSyncAgain = false; FS.syncfs(false, done); return; }
        Module.pagodaSyncing = false;
    });
});

// Browsers start sound only after a user gesture; a touchstart does not count, its release does.
// The page is also written back when it is hidden or left, since a phone may end it there.
EM_JS(void, WatchPage, (), {
    var resume = function() {
        var sdl = Module["SDL2"];
        if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
    };
    ["touchend", "mouseup", "keyup"].forEach(function(name) { document.addEventListener(name, resume, true); });
    var save = function() { if (document.visibilityState === "hidden") Module.ccall("PagodaSaveNow", null, [], []); };
    document.addEventListener("visibilitychange", save);
    window.addEventListener("pagehide", function() { Module.ccall("PagodaSaveNow", null, [], []); });
});

EM_JS(void, TellFirstFrame, (), {
    if (Module.pagodaFirstFrame) Module.pagodaFirstFrame();
});

EM_JS(int, ViewportWidth, (), { return Module.canvas.getBoundingClientRect().width | 0; });
EM_JS(int, ViewportHeight, (), { return Module.canvas.getBoundingClientRect().height | 0; });

EM_JS(int, OpenInNewTab, (const char* url), {
    var opened = window.open(UTF8ToString(url), "_blank", "noopener");
    return opened === null ? 0 : 1;
});

bool g_drawn = false;

void Frame() {
    if (g_frame) g_frame();
    if (!g_drawn) {
        g_drawn = true;
        TellFirstFrame();
    }
    double now = emscripten_get_now() / 1000.0;
    // With a write-back at 10.0 s and new data at 10.2 s, the next one starts on the first frame
    // at or after 10.5 s.
    if (g_unsaved && now - g_lastSync >= 0.5) {
        g_unsaved = false;
        g_lastSync = now;
        SyncStorage();
    }
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void PagodaStorageReady() {
    // Emptied before the call, so a second notice from the page cannot start the game twice.
    auto start = std::exchange(g_start, nullptr);
    if (start) start();
}
// Does not wait for the half second, because the page may not get another frame.
EMSCRIPTEN_KEEPALIVE void PagodaSaveNow() {
    g_unsaved = false;
    SyncStorage();
}
EMSCRIPTEN_KEEPALIVE const char* PagodaProbe() {
    // Kept in a global because the caller reads the returned pointer after this function ends; the
    // next probe overwrites it.
    g_probeAnswer = g_probe ? g_probe() : std::string("{}");
    return g_probeAnswer.c_str();
}
}

namespace WebPage {

void Start(const std::string& dataDir, std::function<void()> start) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) Log::Error("cannot make the data folder " + dataDir + ": " + ec.message());
    // Must be set before MountStorage, whose completion takes it.
    g_start = std::move(start);
    WatchPage();
    MountStorage(dataDir.c_str());
}

void RunMainLoop(std::function<void()> frame) {
    g_frame = std::move(frame);
    // A rate of 0 means the browser's animation frames, and the last 0 makes the call return
    // instead of unwinding the stack.
    emscripten_set_main_loop(Frame, 0, 0);
}

void DataWritten() { g_unsaved = true; }

void ViewportSize(int& width, int& height) {
    width = ViewportWidth();
    height = ViewportHeight();
}

void SetProbe(std::function<std::string()> probe) { g_probe = std::move(probe); }

bool OpenUrl(const std::string& url) { return OpenInNewTab(url.c_str()) != 0; }

}  // namespace WebPage
