/*
 * Moves values over time. Each frame Advance gives the tweens that are due their time step; Step
 * turns it into a time since the tween began, Goto works out the loop and position that time falls
 * in, and SeekLoop passes them to the subclass's Seek, which writes the value. Progress is kept as
 * a time and a count of completed loops, so Goto can also jump to the end or restore an earlier
 * moment silently. Callbacks may kill a tween or its target, so Goto checks Alive again before
 * going on. Killed tweens stay in the manager's list until Sweep.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace {
// Infinity works both as an upper bound in std::clamp and as the starting value of a minimum.
constexpr double ENDLESS = std::numeric_limits<double>::infinity();

// Falls back to 0 so that a tween can be constructed with no engine running.
long long CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().GetTime().frameCount : 0; }
}  // namespace

// [SECTION] Tween

Tween::Tween(double duration) : _duration(duration), _madeInFrame(CurrentFrame()) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The negated comparison also refuses NaN, which would otherwise spoil every later time
    // comparison.
    if (!(seconds >= 0) || !std::isfinite(seconds)) throw std::invalid_argument("a tween's delay must be zero or more seconds");
    _delay = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (count < -1) throw std::invalid_argument("a tween's loop count must be -1 (endless) or more");
    // Zero is taken as a single play, so the loop count is either -1 or at least 1.
    _loops = count == 0 ? 1 : count;
    _loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    _unscaled = unscaled;
    return *this;
}

// Ties the tween to an object: once that object is gone, the tween is killed without callbacks.
// Passing nullptr removes the tie.
Tween& Tween::SetTarget(Object* target) {
    _target.Reset(target);
    // Kept apart from the reference, so that a target that has died can be told from one that was
    // never set.
    _hasTarget = target != nullptr;
    Node* node = dynamic_cast<Node*>(target);
    // A component stands for its node here, which lets NextStepIn ask whether the node is visible.
    if (auto* component = dynamic_cast<Component*>(target)) node = &component->GetNode();
    _targetNode.Reset(node);
    return *this;
}

// A second tie, independent of the target: Gone reports true as soon as this token expires.
Tween& Tween::TieTo(LifetimeToken owner) {
    _owner = std::move(owner);
    return *this;
}

Tween& Tween::SetId(int id) {
    _id = id;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    _onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    _onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    _onKill = std::move(callback);
    return *this;
}

// Number and text ids are separate kinds: a tween with the id 5 doesn't match "5".
bool Tween::HasId(int id) const {
    auto* mine = std::get_if<int>(&_id);
    return mine && *mine == id;
}

bool Tween::HasId(const std::string& id) const {
    auto* mine = std::get_if<std::string>(&_id);
    return mine && *mine == id;
}

// Leaves the delay out; Length is the figure that includes it.
double Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return _duration;
    return _loops < 0 ? ENDLESS : _duration * _loops;
}

double Tween::Length() const { return _loops < 0 ? ENDLESS : _delay + _duration * _loops; }

// Time played without the delay, either in total or within the current loop.
double Tween::Elapsed(bool includeLoops) const {
    double played = std::clamp(_time - _delay, 0.0, Duration(true));
    if (includeLoops) return played;
    // Without this a finished tween would report 0: three loops of 2 s give 6 - 3 × 2.
    if (_complete) return _duration;
    // A loop counts as done slightly before its exact end, so the difference can fall just below
    // zero.
    return std::max(0.0, played - static_cast<double>(_completedLoops) * _duration);
}

// Does nothing inside a sequence, whose timeline alone moves the tween.
void Tween::Pause() {
    if (!_nested) _playing = false;
}

void Tween::Play() {
    if (!_nested) _playing = true;
}

// Plays again from the beginning, delay included. It has no effect on a killed tween, so one that
// should be restarted after its end needs auto-kill off. _started stays set: the captured start
// value is used again and OnStart doesn't run a second time.
void Tween::Restart() {
    if (!_active || _nested) return;
    auto keep = shared_from_this();  // a callback of ours may drop the last other holder
    if (_started) {
        // Showing the start writes to the target, so the target has to be there still.
        if (!Alive()) return;
        ShowStart();
    }
    _time = 0;
    _completedLoops = 0;
    _complete = false;
    _playing = true;
    // Counts as made in this frame, so Advance gives it its first step in the next one.
    _madeInFrame = CurrentFrame();
}

// Jumps to the end through Goto, so the remaining loops and their callbacks run, even when the
// tween is paused. An endless tween has no end to jump to.
void Tween::Complete() {
    if (!_active || _nested || _complete || _loops < 0) return;
    auto keep = shared_from_this();
    Goto(Length(), true);
}

void Tween::Kill(bool complete) {
    if (!_active) return;
    auto keep = shared_from_this();
    // With its target or owner gone, the tween ends without OnKill, whose captures may point at
    // what no longer exists.
    if (Gone()) {
        KillSilently();
        return;
    }
    if (complete && !_nested) {
        Complete();
        if (!_active) return;  // completing killed it already (auto-kill)
    }
    // Cleared before OnKill runs, so a Kill from inside that callback returns at once.
    _active = false;
    KillChildren(false);
    Fire(_onKill, "a tween's OnKill");
}

void Tween::KillSilently() {
    if (!_active) return;
    _active = false;
    KillChildren(true);
}

// Drops the callbacks and what they captured. A callback that holds its own tween's handle would
// otherwise keep that tween alive for good.
void Tween::Release() {
    _onStart = nullptr;
    _onUpdate = nullptr;
    _onStepComplete = nullptr;
    _onComplete = nullptr;
    _onKill = nullptr;
}

bool Tween::Gone() const {
    if (_owner.Expired()) return true;
    return _hasTarget && !_target.Live();
}

// Not a plain query: it silently kills a tween whose target or owner has gone. Call it after
// anything that runs outside code and before touching the target.
bool Tween::Alive() {
    if (!_active) return false;
    if (Gone()) {
        KillSilently();
        return false;
    }
    return true;
}

void Tween::Fire(const std::function<void()>& callback, const char* what) {
    if (!callback) return;
    // A copy: the callback may replace itself or kill its tween while it runs.
    std::function<void()> running = callback;
    Engine::Guard(what, running);
}

void Tween::Step(float dt) {
    if (!_playing || _complete) return;
    Goto(_time + dt, true);
}

// Turns a position within a loop into one on the tween's own time. Outside LoopType::Restart, odd
// loops run backwards: with a duration of 2, position 0.5 in loop 1 becomes time 1.5 and fraction
// 0.75.
void Tween::SeekLoop(long long loop, double local, bool fire) {
    bool forward = _loopType == LoopType::Restart || loop % 2 == 0;
    double time = forward ? local : _duration - local;
    // A tween of no length can't be divided by; it shows its end on a forward loop and its start
    // on a backward one.
    double fraction = _duration > 0 ? time / _duration : (forward ? 1.0 : 0.0);
    Seek(loop, time, fraction, fire);
}

// Writes the start value without running callbacks or changing the stored time.
void Tween::ShowStart() { Seek(0, 0, 0, false); }

// Puts the tween at a time counted from the start of its delay. With `fire` it plays forward,
// finishing each loop passed and running callbacks; without it, or when fewer loops are done than
// before, it only restores values.
void Tween::Goto(double time, bool fire) {
    if (!Alive()) return;
    // Restoring to where it already is would overwrite what later tweens of a sequence set since.
    if (!fire && _started && time == _time) return;
    // Read before _time is overwritten, as it tells whether this move is what enters the delay.
    bool wasWaiting = _time + TIME_TOLERANCE < _delay;
    _time = time;
    // Still waiting: the start value isn't captured yet, so changes made to the target during the
    // delay count.
    if (time + TIME_TOLERANCE < _delay) {
        if (_started && !wasWaiting) {  // moved back into the delay: show the start again
            _completedLoops = 0;
            _complete = false;
            ShowStart();
        }
        return;
    }
    if (!_started) {
        _started = true;
        // Happens once, ahead of OnStart, so what that callback changes doesn't alter the start
        // value.
        CaptureStart();
        if (fire) {
            Fire(_onStart, "a tween's OnStart");
            if (!Alive()) return;
        }
    }

    // Where the time falls: loops done, and the position in the loop being played. At a loop's
    // end exactly, the tween shows that loop's end, not the next one's start.
    double played = std::max(0.0, time - _delay);
    bool endless = _loops < 0;
    bool finished = false;
    long long completed;
    double local;
    bool atBoundary;
    if (_duration <= 0) {
        finished = !endless;
        // An endless tween of no length completes one loop per step, which avoids both a division
        // by zero and a catch-up loop without end.
        completed = endless ? std::max<long long>(1, _completedLoops + (fire ? 1 : 0)) : _loops;
        local = 0;
        atBoundary = true;
    } else {
        // Three loops of 1 s at 3.2 s are cut back to 3, so the last value shown is exactly the
        // end.
        if (!endless && played + TIME_TOLERANCE >= _duration * _loops) {
            played = _duration * _loops;  // overshoot is clamped
            finished = true;
        }
        // The tolerance lets a sum of frame steps that falls a hair short of a loop's end count as
        // reaching it.
        completed = static_cast<long long>(std::floor((played + TIME_TOLERANCE) / _duration));
        if (!endless) completed = std::min<long long>(completed, _loops);
        double boundary = static_cast<double>(completed) * _duration;
        // With a duration of 2, time 4 gives 2 completed loops and shows the end of loop 1; time
        // 4.5 shows position 0.5 of loop 2.
        atBoundary = completed > 0 && played - boundary <= TIME_TOLERANCE;
        local = atBoundary ? _duration : std::max(0.0, played - boundary);
    }
    long long loop = atBoundary ? completed - 1 : completed;

    if (!fire || completed < _completedLoops) {
        // Restoring (a rewinding sequence, Restart): values only, no callbacks.
        _completedLoops = completed;
        _complete = finished;
        SeekLoop(loop, local, false);
        return;
    }
    if (finished && _complete) return;  // already at its end: a sequence goes on past it
    // One long step may pass several loops. With a duration of 1 and five loops, going from 0.5 to
    // 3.2 ends loops 0, 1 and 2 in turn, each with its OnStepComplete, and then shows loop 3 at
    // 0.2.
    while (_completedLoops < completed) {
        SeekLoop(_completedLoops, _duration, true);
        if (!Alive()) return;
        ++_completedLoops;
        Fire(_onStepComplete, "a tween's OnStepComplete");
        if (!Alive()) return;
    }
    // At a boundary the loop above has already shown the end value.
    if (!atBoundary) {
        SeekLoop(loop, local, true);
        if (!Alive()) return;
    }
    Fire(_onUpdate, "a tween's OnUpdate");
    if (!Alive()) return;
    if (finished) {
        // Set before the callback, so that OnComplete sees the tween as complete.
        _complete = true;
        Fire(_onComplete, "a tween's OnComplete");
        // A nested tween is kept, since its sequence may rewind or loop over it.
        if (_autoKill && !_nested) Kill();
    }
}

// [SECTION] TweenManager

TweenManager::TweenManager() : _shakeState(0x5EED5EED5EED5EEDull) {}

// Runs no callbacks. Release matters because a handle held elsewhere can outlive the manager.
TweenManager::~TweenManager() {
    for (auto& tween : _tweens) {
        tween->KillSilently();
        tween->Release();
    }
}

void TweenManager::Add(TweenPtr tween) {
    if (!tween) throw std::invalid_argument("TweenManager::Add: no tween");
    _tweens.push_back(std::move(tween));
}

void TweenManager::Advance(const FrameTime& frame) {
    _advancing = true;
    // Tweens made during the pass wait for the next frame. Raw pointers are safe here: nothing is
    // dropped from the list before the sweep.
    std::size_t count = _tweens.size();
    // Goes by index up to the old size, because a callback may add a tween and make the vector
    // reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = _tweens[i].get();
        if (!tween->_active || tween->_nested) continue;
        if (tween->Gone()) {
            tween->KillSilently();
            continue;
        }
        // A tween made in this frame has a frame number equal to the current one and is left for
        // the next.
        if (!tween->_playing || tween->_complete || tween->_madeInFrame >= frame.frameCount) continue;
        try {
            tween->Step(tween->_unscaled ? frame.unscaledDeltaTime : frame.deltaTime);
        } catch (...) {
            // A getter or setter failed: the tween would fail again every frame.
            Log::Failure("a tween failed and was killed");
            tween->KillSilently();
        }
    }
    _advancing = false;
    Sweep();
}

// Seconds of real time until a tween needs a frame: 0 when one is already moving, infinity when
// none will need one.
double TweenManager::NextStepIn(const FrameTime& now) const {
    double in = ENDLESS;
    for (const TweenPtr& tween : _tweens) {
        if (!tween->_active || tween->_nested || !tween->_playing || tween->_complete) continue;
        // An endless tween on a hidden node (a screen put away) shows nothing and never ends: it
        // goes on in the frames that run, but asks for none.
        if (tween->_loops < 0 && tween->_hasTarget) {
            Node* node = tween->_targetNode.Get();
            if (node && !node->ActiveInHierarchy()) continue;
        }
        double waiting = tween->_delay - tween->_time;
        if (waiting <= TIME_TOLERANCE) return 0;
        // Delays run in the tween's own time: 3 s left at a time scale of 2 are over in 1.5 s.
        double scale = tween->_unscaled ? 1.0 : now.timeScale;
        // While game time stands still the delay doesn't shrink, and dividing by the scale would
        // be meaningless.
        if (scale <= 0) continue;
        // Made this frame, it takes its first step in the next: its delay counts from there.
        in = std::min(in, waiting / scale);
    }
    return in;
}

// Drops killed tweens and those taken over by a sequence. The latter are still in use, so their
// callbacks aren't released.
void TweenManager::Sweep() {
    std::erase_if(_tweens, [](const TweenPtr& tween) {
        if (tween->_active) return tween->_nested;  // a sequence drives it now
        tween->Release();
        return true;
    });
}

// Kills the matching tweens and returns how many. Tweens added by callbacks meanwhile lie past
// `count` and are left alone. Activity is tested just before each kill, as an earlier callback may
// have ended a later tween.
template <class Match>
int TweenManager::KillWhere(Match match, bool complete) {
    int killed = 0;
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenPtr tween = _tweens[i];  // a copy: callbacks may add tweens and move the list
        if (!tween->_active || tween->_nested || !match(*tween)) continue;
        tween->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const Tween& t) { return t._hasTarget && t._target.Get() == target; }, complete);
}

// Tests every tween once against the whole set, instead of passing over the list once per target.
int TweenManager::Kill(const std::unordered_set<const Object*>& targets, bool complete) {
    if (targets.empty()) return 0;
    return KillWhere([&targets](const Tween& t) { return t._hasTarget && targets.count(t._target.Get()) != 0; }, complete);
}

int TweenManager::KillById(int id, bool complete) {
    return KillWhere([id](const Tween& t) { return t.HasId(id); }, complete);
}

int TweenManager::KillById(const std::string& id, bool complete) {
    return KillWhere([&id](const Tween& t) { return t.HasId(id); }, complete);
}

// Silent: no OnKill or OnComplete runs.
void TweenManager::KillAll() {
    for (auto& tween : _tweens) tween->KillSilently();
    // Dropped at the next sweep (or with the manager): a callback running now may be one of theirs.
}

// Has to filter, since killed tweens remain listed until the next sweep. Paused ones count.
std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const TweenPtr& t) { return t->_active && !t->_nested; }));
}

// Also true for a paused tween, and for a finished one that isn't auto-killed.
bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    return std::any_of(_tweens.begin(), _tweens.end(), [target](const TweenPtr& t) {
        return t->_active && !t->_nested && t->_hasTarget && t->_target.Get() == target;
    });
}

// Returns a number from 0 up to, but not including, 1. Each call moves the shared state on, so the
// order of calls decides which shake gets which numbers.
float TweenManager::ShakeRandom() {
    // splitmix64: small, fast, and the same numbers on every compiler.
    std::uint64_t z = (_shakeState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / 16777216.0f;  // 24 bits: every value exact in a float
}

// [SECTION] Value tweens and shakes

namespace {

// The ends are returned as they are, because a + (b - a) can differ from b by rounding.
float Interpolate(float a, float b, float e) { return e == 1 ? b : e == 0 ? a : a + (b - a) * e; }
Vector3 Interpolate(Vector3 a, Vector3 b, float e) { return e == 1 ? b : e == 0 ? a : Vector3::Lerp(a, b, e); }
Color Interpolate(Color a, Color b, float e) { return e == 1 ? b : e == 0 ? a : Color::Lerp(a, b, e); }

// Computes each value from the captured start and the end, not from the previous value, so it can
// be sought in any order.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, std::optional<T> from, T end, double duration)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _from(from), _end(end) {}

protected:
    // With a given start value the getter isn't called; FromTo passes none.
    void CaptureStart() override { _start = _from ? *_from : _getter(); }
    void Seek(long long, double, double fraction, bool) override {
        // The fraction is already turned round for backward loops, so easing it here makes the way
        // back retrace the way out.
        _setter(Interpolate(_start, _end, ApplyEase(_ease, static_cast<float>(fraction))));
    }
    void Release() override {
        Tween::Release();
        _getter = nullptr;
        _setter = nullptr;
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    std::optional<T> _from;
    T _start{};
    T _end;
};

// Moves a node along random waypoints around its start position and brings it back there. The path
// is drawn once, when the tween starts, so seeking to the same time gives the same position.
class ShakeTween final : public Tween {
public:
    ShakeTween(Node* node, double duration, Vector3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
        : Tween(duration), _node(node), _strength(strength), _vibrato(std::max(1, vibrato)),
          _randomness(std::clamp(randomness, 0.0f, 180.0f)), _snapping(snapping), _fadeOut(fadeOut) {}

protected:
    void CaptureStart() override {
        _start = _node->LocalPosition();
        // Waypoints as offsets from the start; the last is the start itself. Each swings roughly
        // back across from the one before, turned by up to `randomness` degrees.
        // Held to a few thousand waypoints: the vibrato and the duration may come from a template.
        int segments = static_cast<int>(std::clamp(std::round(static_cast<double>(_vibrato) * _duration), 2.0, 4096.0));
        // A vibrato of 10 over 0.5 s makes 5 segments and 6 points. The loop below fills points 1
        // to 4; the first and last stay zero.
        _points.assign(static_cast<std::size_t>(segments) + 1, Vector3::Zero());
        TweenManager& random = Engine::Current().Tweens();
        float angle = random.ShakeRandom() * 360.0f;
        for (int i = 1; i < segments; ++i) {
            // The first direction is free. After that, a randomness of 0 swings straight back, and
            // 90 turns by between 90 and 270 degrees.
            if (i > 1) angle += 180.0f + (random.ShakeRandom() * 2 - 1) * _randomness;
            // With 5 segments the fading offsets have strengths of 0.8, 0.6, 0.4 and 0.2.
            float k = _fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
            float r = angle * Mathf::Deg2Rad;
            Vector3 offset{std::cos(r) * _strength.x * k, std::sin(r) * _strength.y * k,
                           (random.ShakeRandom() * 2 - 1) * _strength.z * k};
            _points[static_cast<std::size_t>(i)] = offset;
        }
    }
    void Seek(long long, double, double fraction, bool) override {
        float e = ApplyEase(_ease, static_cast<float>(fraction));
        // Gives back the exact start position, and also keeps the index i + 1 below within the
        // points.
        if (e >= 1 || e <= 0) {
            _node->SetLocalPosition(_start);
            return;
        }
        // With 6 points and e = 0.5 this is 2.5: halfway between points 2 and 3.
        double along = e * static_cast<double>(_points.size() - 1);
        auto i = static_cast<std::size_t>(along);
        float t = static_cast<float>(along - static_cast<double>(i));
        Vector3 p = _start + Vector3::Lerp(_points[i], _points[i + 1], t);
        // Rounds the resulting local position, not the offset, so a start between whole units is
        // rounded as well.
        if (_snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        _node->SetLocalPosition(p);
    }

private:
    Node* _node;  // safe while the tween lives: the node is its target
    Vector3 _strength;
    int _vibrato;
    float _randomness;
    bool _snapping;
    bool _fadeOut;
    Vector3 _start;
    std::vector<Vector3> _points;
};

void CheckDuration(float duration) {
    // Zero is allowed and finishes in the first step after the delay; NaN and infinity are
    // refused.
    if (!(duration >= 0) || !std::isfinite(duration)) throw std::invalid_argument("a tween's duration must be zero or more seconds");
}

// Checks everything first, so a refused call neither calls the setter nor registers a tween.
template <class T>
TweenPtr MakeValue(std::function<T()> getter, std::function<void(T)> setter, std::optional<T> from, T end, float duration) {
    CheckDuration(duration);
    if (!setter) throw std::invalid_argument("a tween needs a setter");
    if (!from && !getter) throw std::invalid_argument("a tween needs a getter for its start value");
    // Shows the start value at once, so it also holds during a delay. Must come before the setter
    // is moved away below.
    if (from) setter(*from);
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), from, end, duration);
    Engine::Current().Tweens().Add(tween);
    return tween;
}

// Called before a closure captures the raw pointer, so a null node fails here and not in a later
// frame.
Node* NeedNode(Node* node, const char* what) {
    if (!node) throw std::invalid_argument(std::string(what) + ": no node");
    return node;
}

}  // namespace

namespace Tweens {

TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), std::nullopt, end, duration);
}
TweenPtr To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
    return MakeValue<Vector3>(std::move(getter), std::move(setter), std::nullopt, end, duration);
}
TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    return MakeValue<Color>(std::move(getter), std::move(setter), std::nullopt, end, duration);
}

TweenPtr FromTo(std::function<void(float)> setter, float from, float end, float duration) {
    // The start value is given, so no getter is needed.
    return MakeValue<float>(nullptr, std::move(setter), from, end, duration);
}
TweenPtr FromTo(std::function<void(Vector3)> setter, Vector3 from, Vector3 end, float duration) {
    return MakeValue<Vector3>(nullptr, std::move(setter), from, end, duration);
}
TweenPtr FromTo(std::function<void(Color)> setter, Color from, Color end, float duration) {
    return MakeValue<Color>(nullptr, std::move(setter), from, end, duration);
}

// Works on the world position. The closures hold a raw node pointer; the target set below is what
// ends the tween before they would use a node that has gone.
TweenPtr Move(Node* node, Vector3 position, float duration) {
    NeedNode(node, "Tweens::Move");
    auto tween = To([node] { return node->Position(); }, [node](Vector3 p) { node->SetPosition(p); }, position, duration);
    tween->SetTarget(node);
    return tween;
}

TweenPtr LocalMove(Node* node, Vector3 position, float duration) {
    NeedNode(node, "Tweens::LocalMove");
    auto tween = To([node] { return node->LocalPosition(); }, [node](Vector3 p) { node->SetLocalPosition(p); },
                    position, duration);
    tween->SetTarget(node);
    return tween;
}

TweenPtr Scale(Node* node, Vector3 scale, float duration) {
    NeedNode(node, "Tweens::Scale");
    auto tween = To([node] { return node->LocalScale(); }, [node](Vector3 s) { node->SetLocalScale(s); }, scale, duration);
    tween->SetTarget(node);
    return tween;
}

TweenPtr Scale(Node* node, float scale, float duration) { return Scale(node, Vector3{scale, scale, scale}, duration); }

// Interpolates the plain number and doesn't look for the shorter way: from 350 to 10 it turns back
// through 180.
TweenPtr Rotate(Node* node, float degrees, float duration) {
    NeedNode(node, "Tweens::Rotate");
    auto tween = To([node] { return node->LocalRotation(); }, [node](float r) { node->SetLocalRotation(r); }, degrees,
                    duration);
    tween->SetTarget(node);
    return tween;
}

TweenPtr Shake(Node* node, float duration, Vector3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    NeedNode(node, "Tweens::Shake");
    CheckDuration(duration);
    auto tween = std::make_shared<ShakeTween>(node, duration, strength, vibrato, randomness, snapping, fadeOut);
    // Linear easing passes the waypoints at an even pace.
    tween->SetEase(Ease::Linear).SetTarget(node);
    Engine::Current().Tweens().Add(tween);
    return tween;
}

TweenPtr Shake(Node* node, float duration, float strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    // Shakes in x and y only; depth stays as it is.
    return Shake(node, duration, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}

TweenManager& Manager() { return Engine::Current().Tweens(); }

// The condition holds the handle, so the tween object outlives the manager's sweep while someone
// waits. No tween, a killed one and a completed one all end the wait; a paused one goes on holding
// it.
WaitUntil WaitFor(TweenPtr tween) {
    return WaitUntil{[tween = std::move(tween)] { return !tween || !tween->IsActive() || tween->IsComplete(); }};
}

}  // namespace Tweens
