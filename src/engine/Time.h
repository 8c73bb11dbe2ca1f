// The frame's time, taken once at the start of each frame; code reads this snapshot, never a clock.
#pragma once

struct FrameTime {
    double time = 0;           // game time of this frame, seconds since start (scaled)
    double unscaledTime = 0;   // the same, not scaled
    float deltaTime = 0;       // seconds since the last frame (scaled)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long long frameCount = 0;  // frames ticked so far, this one included
};

/// Waits, tweens and sequence callbacks end in the first frame whose time reaches their end within
/// this many seconds: it absorbs the rounding of summed frame steps (100 steps of 0.01 s make 1 s).
inline constexpr double TIME_TOLERANCE = 1e-6;

/// The current engine's frame time (Engine::Current()).
namespace Time {
const FrameTime& Frame();
inline float DeltaTime() { return Frame().deltaTime; }
inline float UnscaledDeltaTime() { return Frame().unscaledDeltaTime; }
inline double Now() { return Frame().time; }
inline long long FrameCount() { return Frame().frameCount; }
void SetTimeScale(float scale);
}  // namespace Time
