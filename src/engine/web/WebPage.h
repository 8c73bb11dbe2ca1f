// The game in a browser page: the persistent data folder on the browser's storage (IndexedDB),
// the frame loop handed to the browser's animation frames, sound resumed on the first tap, and
// addresses opened in a new tab. The only code that includes Emscripten headers.
#pragma once

#include <functional>
#include <string>

namespace WebPage {

/// Mounts the browser's persistent storage on `dataDir` (created if missing) and reads what an
/// earlier visit left there; `start` runs once that is done (the page's storage answers
/// asynchronously, so the game must not read its record before).
void Start(const std::string& dataDir, std::function<void()> start);

/// From now on `frame` runs once per animation frame, paced by the browser. After a frame in which
/// DataWritten was told (and when the page is hidden or closed) the data folder is written back to
/// storage, at most twice a second. Returns at once; the loop owns `frame` for the page's life.
void RunMainLoop(std::function<void()> frame);

/// Something in the data folder was written (the preference store committed): it goes back to
/// storage after this frame, or within half a second of the last write-back.
void DataWritten();

/// The page's visible size in CSS pixels (the canvas fills it; the backing store follows the
/// device-pixel ratio).
void ViewportSize(int& width, int& height);

/// What `Module.ccall("PagodaProbe", "string")` answers: the browser test reads the game's state
/// through it (a read-only report; nothing on the page can change the game through it).
void SetProbe(std::function<std::string()> probe);

/// Opens `url` in a new tab (window.open with noopener); false when the browser refused.
bool OpenUrl(const std::string& url);

}  // namespace WebPage
