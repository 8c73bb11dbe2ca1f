// Timed sequences as C++20 coroutines. A function returning Routine may co_await:
//   NextFrame{}                 resume in the next frame
//   WaitForSeconds{s}           resume in the first frame at or after s seconds of game time
//   WaitForSecondsRealtime{s}   the same in unscaled time
//   WaitUntil{condition}        resume in the first later frame in which condition() is true
//   another Routine             run it to its end right away, then go on (its error is rethrown here)
// A routine is started on a host component (Component::StartRoutine) and resumed once per frame,
// after Update, in the order routines were started. Waiting asks for the frames it needs: every
// frame for NextFrame and WaitUntil (its condition is polled, so prefer a timed wait or an event
// for long waits), the frame at its end for WaitForSeconds. Stopping it (by handle, or by its host
// going away, or the Lifetime it is tied to ending) destroys the coroutine frame with its locals;
// it never resumes again.
// Lambdas that are coroutines must not capture by reference what dies before the routine ends.
// With g++ 12, make an awaited routine in a local first (`Routine r = Load(path, callback);
// co_await std::move(r);`): temporaries with destructors inside a co_await expression are freed
// twice by that compiler.
#pragma once

#include <coroutine>  // for std::coroutine_handle
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <utility>
#include <variant>

#include "engine/Lifetime.h"
#include "engine/Object.h"

class Component;
struct FrameTime;
struct RoutineState;

struct NextFrame {};
struct WaitForSeconds {
    double seconds = 0;
};
struct WaitForSecondsRealtime {
    double seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};

namespace routine_detail {
struct TimedWait {
    double start = 0;
    double seconds = 0;
    bool unscaled = false;
};
using Wait = std::variant<std::monostate, NextFrame, TimedWait, WaitUntil>;
/// The current frame's time, game or unscaled; waits measure from it.
double Now(bool unscaled);
void Suspend(RoutineState* state, std::coroutine_handle<> leaf, Wait wait);
}  // namespace routine_detail

struct RoutinePromise;

class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(_handle); }

private:
    friend struct RoutinePromise;
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

struct RoutinePromise {
    using Handle = Routine::Handle;
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        return Final{};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct WaitAwaiter {
        RoutineState* state;
        routine_detail::Wait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { routine_detail::Suspend(state, h, std::move(wait)); }
        void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(NextFrame) { return {state, NextFrame{}}; }
    WaitAwaiter await_transform(WaitForSeconds w) {
        return {state, routine_detail::TimedWait{routine_detail::Now(false), w.seconds, false}};
    }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
        return {state, routine_detail::TimedWait{routine_detail::Now(true), w.seconds, true}};
    }
    WaitAwaiter await_transform(WaitUntil w) { return {state, std::move(w)}; }

    struct ChildAwaiter {
        Routine child;
        bool await_ready() const noexcept { return !child._handle || child._handle.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) {
            auto& p = child._handle.promise();
            p.state = parent.promise().state;
            p.continuation = parent;
            return child._handle;
        }
        void await_resume() const {
            if (child._handle && child._handle.promise().error) std::rethrow_exception(child._handle.promise().error);
        }
    };
    ChildAwaiter await_transform(Routine&& child) { return {std::move(child)}; }
};

/// One started routine, shared between the scheduler, its host and its handles.
struct RoutineState {
    Routine routine;                // owns the outermost coroutine frame
    std::coroutine_handle<> leaf;   // the innermost suspended coroutine: the one to resume
    routine_detail::Wait wait;
    Ref<Component> host;
    LifetimeToken owner;  // the Lifetime it is tied to, if any
    long long lastRunFrame = -1;
    bool running = false;
    bool finished = false;  // ran to its end, failed, or was stopped
};

/// A handle to a started routine. Copies refer to the same routine; it never keeps it alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}

    bool IsRunning() const;
    /// Ends the routine; it never resumes. Stopping an ended routine does nothing.
    void Stop();

private:
    std::weak_ptr<RoutineState> _state;
};

/// Resumes every started routine once per frame; owned by the Engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    std::shared_ptr<RoutineState> Start(Component* host, Routine routine, LifetimeToken owner = {});
    /// Resumes each routine whose wait is over, in start order.
    void ResumeAll(long long frame);
    static void Stop(RoutineState& state);
    std::size_t ActiveCount() const;
    /// Seconds of real time until a routine can resume: 0 when one waits for a frame or polls a
    /// condition (NextFrame, WaitUntil), the nearest end of a timed wait otherwise, infinity when
    /// none runs (a game-time wait never ends while time stands still).
    double NextResumeIn(const FrameTime& now) const;
    void StopAll();

private:
    static void Run(RoutineState& state, long long frame);
    std::vector<std::shared_ptr<RoutineState>> _routines;
};
