// Showing a screen the game may not have yet: without its template the request is logged as a
// warning instead of failing the caller (a button of the in-game screen, the board's end of a
// level), so the game plays on.
#pragma once

#include <string>

class OptionalScreen {
public:
    /// Whether a template for the screen can be loaded now.
    static bool Exists(const std::string& path);
    /// Shows it when it exists; whether it was shown.
    static bool Show(const std::string& path);
};
