// Tweens: values driven towards an end value over time (moves, scales, fades, shakes), and the
// TweenManager that steps them once per frame, after routines and before LateUpdate. Sequences
// (Sequence.h) line tweens, intervals and callbacks up on one timeline.
//
// Timing: a tween made (or restarted) during frame N takes its first step in frame N+1, and ends in
// the first frame in which its elapsed time reaches delay + duration × loops (within 1e-6 s). The
// last step lands exactly on the end value. Callbacks run inside the step, each guarded: what one
// throws is logged and the frame goes on.
//
// Safety: a tween with a target (SetTarget; the node helpers set it themselves) is killed silently,
// with no callback, as soon as its target is deleted or marked for destruction (or an ancestor
// node is), so its setter never touches a dead object. A tween tied to a Lifetime (TieTo) is
// killed the same way once that Lifetime ends, so its callbacks never reach a dead owner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/Ease.h"
#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Time.h"

class Node;
class Sequence;
class TweenManager;
struct WaitUntil;  // Routine.h, for Tweens::WaitFor

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop plays backwards
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // -- settings (set them before the tween starts, and before adding it to a sequence)
    Tween& SetEase(Ease ease);
    /// Seconds before the first loop; played once, and again after Restart.
    Tween& SetDelay(float seconds);
    /// count -1 loops forever; 0 counts as 1.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Steps with the unscaled frame time, so a time scale of 0 does not stop it.
    Tween& SetUpdate(bool unscaled);
    /// The object the tween animates: kill-by-target finds it, and its death kills the tween.
    Tween& SetTarget(Object* target);
    /// Ties the tween to its owner's lifetime: when that ends, the tween is killed silently.
    Tween& TieTo(LifetimeToken owner);
    Tween& SetId(int id);
    Tween& SetId(std::string id);
    /// On by default: a completed tween is killed. Off, it stays complete and can be restarted.
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(std::function<void()> callback);         // when it starts, after its delay
    Tween& OnUpdate(std::function<void()> callback);        // after every step
    Tween& OnStepComplete(std::function<void()> callback);  // at the end of each loop
    Tween& OnComplete(std::function<void()> callback);      // at the end of the last loop
    Tween& OnKill(std::function<void()> callback);

    // -- control (a tween inside a sequence is driven by it: these do nothing there)
    void Pause();
    void Play();
    /// Back to the start value (the one read when it first started), delay included; it plays
    /// again from the next frame. OnStart does not fire again.
    void Restart();
    /// Stops it for good; with complete, it first jumps to its end (OnComplete fires).
    void Kill(bool complete = false);
    /// Jumps to the end, firing the callbacks passed on the way. Endless tweens cannot complete.
    void Complete();

    bool IsActive() const { return _active; }
    bool IsPlaying() const { return _active && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsNested() const { return _nested; }
    /// Seconds played since the start, delay excluded; within the current loop unless includeLoops.
    double Elapsed(bool includeLoops = true) const;
    /// One loop's seconds; with includeLoops, all loops (infinity when endless).
    double Duration(bool includeLoops = true) const;
    float Delay() const { return _delay; }
    int Loops() const { return _loops; }
    LoopType GetLoopType() const { return _loopType; }
    Ease GetEase() const { return _ease; }
    bool IsUnscaled() const { return _unscaled; }
    long long CompletedLoops() const { return _completedLoops; }
    /// The target, or nullptr when none was set or it has been deleted.
    Object* Target() const { return _target.Get(); }
    bool HasId(int id) const;
    bool HasId(const std::string& id) const;

protected:
    explicit Tween(double duration);
    /// Reads the start values; runs once, when the tween first starts.
    virtual void CaptureStart() {}
    /// Shows the tween at `time` seconds into loop `loop` (already turned around for backward yo-yo
    /// loops), `fraction` being time over duration (for a zero duration, 1 at a forward end).
    virtual void Seek(long long loop, double time, double fraction, bool fire) = 0;
    /// Kills what the tween drives (a sequence's children).
    virtual void KillChildren(bool /*silent*/) {}
    /// Drops every callback, so captured handles (even of the tween itself) are freed.
    virtual void Release();
    /// Goes to `time` on the tween's own timeline (delay included). Moving forward with fire runs
    /// the callbacks passed; moving back (a sequence rewinding) only restores values.
    void Goto(double time, bool fire);
    /// Full length: delay + duration × loops (infinity when endless).
    double Length() const;
    /// Active with a live target (or none); a dead target kills the tween silently here.
    bool Alive();
    void KillSilently();
    void Fire(const std::function<void()>& callback, const char* what);

    double _duration;
    Ease _ease = Ease::OutQuad;

private:
    friend class TweenManager;
    friend class Sequence;

    void SeekLoop(long long loop, double local, bool fire);
    void ShowStart();
    /// The target or the owner is gone: the tween must die without a callback.
    bool Gone() const;
    void Step(float dt);

    float _delay = 0;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _unscaled = false;
    bool _autoKill = true;
    Ref<Object> _target;
    Ref<Node> _targetNode;  // the target, or the node of a target component
    bool _hasTarget = false;
    LifetimeToken _owner;
    std::variant<std::monostate, int, std::string> _id;

    std::function<void()> _onStart, _onUpdate, _onStepComplete, _onComplete, _onKill;

    double _time = 0;                // on the own timeline, delay included
    long long _completedLoops = 0;
    long long _madeInFrame = 0;      // made or restarted in this frame: no step until the next
    bool _active = true;
    bool _playing = true;
    bool _started = false;
    bool _complete = false;
    bool _nested = false;            // driven by a sequence
};

using TweenPtr = std::shared_ptr<Tween>;

/// Steps the tweens of one engine (Engine::Tweens()).
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Add(TweenPtr tween);
    /// One step of every playing tween, in the order they were made; then drops the killed ones.
    void Advance(const FrameTime& frame);
    /// Kills the tweens whose target is `target`; returns how many.
    int Kill(const Object* target, bool complete = false);
    /// Kills the tweens whose target is any of `targets`, in one pass over the tweens.
    int Kill(const std::unordered_set<const Object*>& targets, bool complete = false);
    int KillById(int id, bool complete = false);
    int KillById(const std::string& id, bool complete = false);
    /// Kills every tween at once, with no callback (teardown).
    void KillAll();
    /// Live tweens, those inside sequences not counted.
    std::size_t ActiveCount() const;
    /// Seconds of real time until a tween moves: 0 while one plays, the end of the nearest delay
    /// while all wait out theirs, infinity when none plays (paused and completed ones included,
    /// and endless ones on nodes inactive in the hierarchy, which show nothing).
    double NextStepIn(const FrameTime& now) const;
    bool IsTweening(const Object* target) const;

    /// A draw in [0, 1) for shakes. The stream is the tween system's own, seeded the same in every
    /// engine: shaking must never move the game's random stream, and a replay shakes alike.
    float ShakeRandom();

private:
    template <class Match>
    int KillWhere(Match match, bool complete);
    void Sweep();

    std::vector<TweenPtr> _tweens;
    std::uint64_t _shakeState;
    bool _advancing = false;
};

/// Makers of tweens; each is registered with the current engine and plays from the next frame.
namespace Tweens {
/// From the value the getter gives when the tween starts, to `end`.
TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
TweenPtr To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
/// From a given value (applied at once) to `end`.
TweenPtr FromTo(std::function<void(float)> setter, float from, float end, float duration);
TweenPtr FromTo(std::function<void(Vector3)> setter, Vector3 from, Vector3 end, float duration);
TweenPtr FromTo(std::function<void(Color)> setter, Color from, Color end, float duration);

// Node helpers: the node becomes the tween's target.
TweenPtr Move(Node* node, Vector3 position, float duration);        // world position
TweenPtr LocalMove(Node* node, Vector3 position, float duration);
TweenPtr Scale(Node* node, Vector3 scale, float duration);          // local scale
TweenPtr Scale(Node* node, float scale, float duration);            // uniform
TweenPtr Rotate(Node* node, float degrees, float duration);         // local rotation about z

/// Shakes the node's local position and brings it back to where it was. `vibrato` is about the
/// number of shakes per second, `randomness` (0–180 degrees) how far each shake turns from
/// straight back across, `snapping` keeps the position on whole units, `fadeOut` shrinks the shakes
/// to nothing by the end. A float strength shakes x and y. Eased linearly unless set otherwise.
TweenPtr Shake(Node* node, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
               bool snapping = false, bool fadeOut = true);
TweenPtr Shake(Node* node, float duration, float strength, int vibrato = 10, float randomness = 90,
               bool snapping = false, bool fadeOut = true);

/// The current engine's manager: Kill(target) and the like.
TweenManager& Manager();

/// For a routine: `co_await Tweens::WaitFor(tween);` resumes in the first frame after the tween
/// completed or was killed (routines run before tweens, so one frame after its OnComplete).
WaitUntil WaitFor(TweenPtr tween);
}  // namespace Tweens
