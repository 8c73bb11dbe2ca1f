// The way every pop-up leaves: its exit animation "2", then, once it has played (0.4 s), the
// screen is closed by its path — unless it has gone or been closed meanwhile — and what the
// leaving leads to runs.
#pragma once

#include <functional>
#include <string>

#include "framework/AnimationManager.h"
#include "framework/BaseUI.h"

class PopUpExit {
public:
    static constexpr float SECONDS = 0.4f;

    /// Restarts "2" on `animations`; SECONDS later closes `path` (destroyed when `destroy`) and
    /// runs `then`, both only while `screen` still lives and shows.
    static void Play(BaseUI& screen, const AnimArray& animations, std::string path, bool destroy = false,
                     std::function<void()> then = {});
};
