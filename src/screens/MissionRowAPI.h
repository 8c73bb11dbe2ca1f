// The texts of one row of the mission dialog, found once when the row is built. The parents of
// the progress, finished and collect texts are the row's three states; the parents of the two
// reward numbers are the reward badges. The bar and the action label sit beside the progress.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"


struct MissionRowAPI {
    Ref<ui::Text> txtName;
    Ref<ui::Text> txtProgress;
    Ref<ui::Text> txtProgressReady;  // the same count on a row ready to collect
    Ref<ui::Text> txtFinish;
    Ref<ui::Text> txtCollect;
    Ref<ui::Text> txtHintNum;
    Ref<ui::Text> txtShuffleNum;
    Ref<ui::Image> imgBar;   // the progress bar's fill, when the row has one
    Ref<ui::Text> txtGo;     // "Play" on a mission played for, "Watch" on the video mission
};
