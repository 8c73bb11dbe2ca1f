/*
 * Collects the tween animations under a node and replays or pauses those with a given id.
 * GetAllAnim comes first, since the other two work on the array it returns.
 */
#include "framework/AnimationManager.h"

#include "engine/Node.h"

AnimArray AnimationManager::GetAllAnim(Node* root) {
    AnimArray all;
    if (!root) return all;
    std::vector<TweenAnimation*> found;
    root->GetComponentsInChildren<TweenAnimation>(found, true);
    for (TweenAnimation* anim : found) {
        TweenAnimation::Settings settings = anim->Options();
        // Options are written back only where a flag was on, leaving the other animations
        // untouched.
        if (settings.autoKill || settings.autoPlay) {
            settings.autoKill = false;
            settings.autoPlay = false;
            if (!settings.kind.empty()) anim->SetOptions(settings);
        }
        all.emplace_back(anim);
    }
    return all;
}

// Several animations may share an id, and all matching live ones restart together.
void AnimationManager::Restart(const AnimArray& animArray, const std::string& id) {
    for (const auto& ref : animArray)
        if (TweenAnimation* anim = ref.Live(); anim && anim->Id() == id) anim->Restart();
}

void AnimationManager::Pause(const AnimArray& animArray, const std::string& id) {
    for (const auto& ref : animArray)
        if (TweenAnimation* anim = ref.Live(); anim && anim->Id() == id) anim->Pause();
}
