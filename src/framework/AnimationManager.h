// A screen's prepared tween animations, restarted or paused by id: "1" is the entrance (played
// from OnShow), "2" the exit (played before a delayed close), others are the screen's own. Once
// collected, an animation plays only when restarted. The array holds handles, so animations of a
// destroyed screen are skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/TweenAnimation.h"

class Node;

using AnimArray = std::vector<Ref<TweenAnimation>>;

class AnimationManager {
public:
    /// Every TweenAnimation on `root` and below it, inactive ones included, each with its auto-kill
    /// and auto-play switched off.
    static AnimArray GetAllAnim(Node* root);
    /// Restarts the animations carrying `id`; an id none carries does nothing.
    static void Restart(const AnimArray& animArray, const std::string& id);
    /// Pauses the animations carrying `id`.
    static void Pause(const AnimArray& animArray, const std::string& id);
};
