// How the local rewarded-video provider behaves: how long after start-up (and after each spot) a
// video is ready, how long a spot runs, and a switch that never makes one ready (to play the
// "no video" paths).
#pragma once

struct HouseVideoSettings {
    float availableAfterSeconds = 3;
    float lengthSeconds = 5;
    bool neverAvailable = false;
};
