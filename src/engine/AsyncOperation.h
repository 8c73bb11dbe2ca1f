// An asynchronous scene load in progress: its progress (0 to 0.9 while the scene is prepared, 1
// once it is in place), whether it is done, and whether it may put the new scene in place once
// prepared (allowSceneActivation; until then it waits at 0.9).
#pragma once

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};
