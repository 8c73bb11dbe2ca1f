/*
 * Runs coroutines as timed sequences. Start runs a routine up to its first wait; after that
 * ResumeAll tests the stored wait once per frame and, when it is over, has Run resume the leaf
 * coroutine. A co_await inside the coroutine comes back through Suspend, which records the new
 * leaf and wait in the RoutineState that the scheduler and the coroutine share. Setting finished
 * ends a routine, and the clean-up that closes ResumeAll drops its state.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <limits>

#include "engine/Assert.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace routine_detail {
double Now(bool unscaled) {
    const FrameTime& t = Engine::Current().GetTime();
    return unscaled ? t.unscaledTime : t.time;
}
// Called while Run is still inside resume(), so the wait stored here replaces the empty one Run
// has just set.
void Suspend(RoutineState* state, std::coroutine_handle<> leaf, Wait wait) {
    PAGODA_ASSERT(state, "a Routine must be started on a host before it waits");
    state->leaf = leaf;
    state->wait = std::move(wait);
}
}  // namespace routine_detail

bool RoutineHandle::IsRunning() const {
    auto state = _state.lock();
    return state && !state->finished;
}

void RoutineHandle::Stop() {
    if (auto state = _state.lock()) RoutineScheduler::Stop(*state);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* host, Routine routine, LifetimeToken owner) {
    auto state = std::make_shared<RoutineState>();
    state->host = host;
    state->owner = std::move(owner);
    if (!routine.Valid()) {
        state->finished = true;
        return state;
    }
    state->routine = std::move(routine);
    // Must be set before the first run: each co_await hands this pointer to Suspend, which asserts
    // that it is not null.
    state->routine._handle.promise().state = state.get();
    state->leaf = state->routine._handle;
    // Listed before it runs, so a routine it starts in turn comes after it in the resume order.
    _routines.push_back(state);
    Run(*state, Engine::Current().GetTime().frameCount);
    return state;
}

void RoutineScheduler::Run(RoutineState& state, long long frame) {
    // Keeps ResumeAll from running it again in this frame: a routine started in frame 10 resumes
    // in frame 11 at the earliest.
    state.lastRunFrame = frame;
    state.wait = std::monostate{};
    state.running = true;
    state.leaf.resume();
    state.running = false;
    // The root is tested, not the leaf: a child that ends passes control to its parent, so the
    // root's end is the routine's end.
    auto root = state.routine._handle;
    if (root && root.done()) {
        state.finished = true;
        if (auto error = root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                Log::Failure("a routine failed");
            }
        }
        state.routine = Routine{};
    } else if (state.finished) {
        state.routine = Routine{};  // stopped while it ran: its frame goes now that it is suspended
    }
}

void RoutineScheduler::Stop(RoutineState& state) {
    if (state.finished) return;
    state.finished = true;
    // A coroutine that is executing cannot be destroyed, so one that stops itself is left for Run
    // to free.
    if (!state.running) state.routine = Routine{};
}

void RoutineScheduler::ResumeAll(long long frame) {
    std::size_t count = _routines.size();  // routines started during this pass wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, because resuming a routine may start another and reallocate the
        // list.
        auto state = _routines[i];
        if (state->finished || state->lastRunFrame == frame) continue;
        if (!state->host.Live() || state->owner.Expired()) {
            Stop(*state);
            continue;
        }
        bool ready = false;
        try {
            ready = std::visit(
                [&](auto& wait) -> bool {
                    using W = std::decay_t<decltype(wait)>;
                    if constexpr (std::is_same_v<W, routine_detail::TimedWait>)
                        return routine_detail::Now(wait.unscaled) - wait.start + TIME_TOLERANCE >= wait.seconds;
                    else if constexpr (std::is_same_v<W, WaitUntil>)
                        return !wait.condition || wait.condition();
                    else
                        return true;
                },
                state->wait);
        } catch (...) {
            Log::Failure("a routine's wait condition failed");
            Stop(*state);
            continue;
        }
        if (ready) Run(*state, frame);
    }
    // Erased after the pass, so the indices above stay valid.
    std::erase_if(_routines, [](auto& s) { return s->finished; });
}

double RoutineScheduler::NextResumeIn(const FrameTime& now) const {
    double in = std::numeric_limits<double>::infinity();
    for (const auto& state : _routines) {
        if (state->finished) continue;
        const auto* timed = std::get_if<routine_detail::TimedWait>(&state->wait);
        if (!timed) return 0;  // a frame, or a condition polled every frame
        double left = timed->seconds - ((timed->unscaled ? now.unscaledTime : now.time) - timed->start);
        if (!timed->unscaled) {
            if (now.timeScale <= 0) continue;
            // Turns game time into real time: 2 game seconds left at a time scale of 0.5 are 4
            // real seconds.
            left /= now.timeScale;
        }
        in = std::min(in, std::max(0.0, left));
    }
    return in;
}

std::size_t RoutineScheduler::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(), [](auto& s) { return !s->finished; }));
}

void RoutineScheduler::StopAll() {
    for (auto& s : _routines) Stop(*s);
    _routines.clear();
}
