/*
 * A tween made of other tweens and callbacks laid out on one timeline. Tweens and callbacks go
 * through AddTween or AddCallback, which check the item, stretch _duration and Place it by start
 * time. In playback, Seek moves the timeline through SeekTimeline, which gives each child its
 * local time and runs the callbacks it passes. Building has to be finished before the sequence
 * starts or is nested in another; after that CheckOpen throws.
 */
#include "engine/Sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace {

// Negative, NaN and infinite times throw; zero passes.
void CheckTime(float seconds, const char* what) {
    if (!(seconds >= 0) || !std::isfinite(seconds))
        throw std::invalid_argument(std::string("Sequence::") + what + ": the time must be zero or more seconds");
}
}  // namespace

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::make_shared<Sequence>(Key{});
    Engine::Current().Tweens().Add(sequence);
    return sequence;
}

Sequence::Sequence(Key) : Tween(0) { _ease = Ease::Linear; }

void Sequence::CheckOpen(const char* what) const {
    if (_started || _nested)
        throw std::logic_error(std::string("Sequence::") + what + ": a sequence cannot change once it has started or gone into another");
}

Sequence& Sequence::AddTween(double start, TweenPtr tween, const char* what) {
    CheckOpen(what);
    // The checks come before any change, so a refused tween leaves the sequence as it was.
    auto fail = [what](const char* why) { throw std::invalid_argument(std::string("Sequence::") + what + ": " + why); };
    if (!tween) fail("no tween");
    if (tween.get() == this) fail("a sequence cannot contain itself");
    if (!tween->IsActive()) fail("the tween has been killed");
    if (tween->IsNested()) fail("the tween is already in a sequence");
    if (tween->_started) fail("the tween has already started");
    // It has no finite length by which to extend _duration.
    if (tween->Loops() < 0) fail("an endless tween cannot go in a sequence");
    tween->_nested = true;
    tween->_playing = true;
    tween->_time = 0;  // time it spent waiting on its own does not count
    // Overlaps do not add up: with a duration of 2, a tween of length 3 inserted at 1 gives max(2,
    // 4) = 4, and the next Append starts at 4.
    _duration = std::max(_duration, start + tween->Length());
    Item item;
    item.start = start;
    item.tween = std::move(tween);
    Place(std::move(item));
    return *this;
}

Sequence& Sequence::AddCallback(double start, std::function<void()> callback, const char* what) {
    CheckOpen(what);
    if (!callback) throw std::invalid_argument(std::string("Sequence::") + what + ": no callback");
    _duration = std::max(_duration, start);
    Item item;
    item.start = start;
    item.callback = std::move(callback);
    Place(std::move(item));
    return *this;
}

void Sequence::Place(Item item) {
    _lastStart = item.start;
    // upper_bound goes past equal starts, so items with the same start keep the order in which
    // they were added.
    auto at = std::upper_bound(_items.begin(), _items.end(), item.start,
                               [](double start, const Item& other) { return start < other.start; });
    _items.insert(at, std::move(item));
}

Sequence& Sequence::Append(TweenPtr tween) { return AddTween(_duration, std::move(tween), "Append"); }

Sequence& Sequence::AppendInterval(float seconds) {
    CheckOpen("AppendInterval");
    CheckTime(seconds, "AppendInterval");
    // Lets Join run alongside the pause: with a duration of 2 and an interval of 1, Join starts at
    // 2 and Append at 3.
    _lastStart = _duration;
    _duration += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return AddCallback(_duration, std::move(callback), "AppendCallback");
}

Sequence& Sequence::Join(TweenPtr tween) { return AddTween(_lastStart, std::move(tween), "Join"); }

Sequence& Sequence::Insert(float time, TweenPtr tween) {
    CheckTime(time, "Insert");
    return AddTween(time, std::move(tween), "Insert");
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    CheckTime(time, "InsertCallback");
    return AddCallback(time, std::move(callback), "InsertCallback");
}

Sequence& Sequence::PrependInterval(float seconds) {
    CheckOpen("PrependInterval");
    CheckTime(seconds, "PrependInterval");
    // Equal shifts keep the list sorted, and moving _lastStart as well keeps a later Join lined up
    // with its partner.
    for (auto& item : _items) item.start += seconds;
    _lastStart += seconds;
    _duration += seconds;
    return *this;
}

void Sequence::Seek(long long loop, double time, double, bool fire) {
    if (loop != _seekLoop) {
        // A restarting loop begins from the start values again, with its callbacks still to run;
        // a yo-yo loop simply turns round.
        if (GetLoopType() == LoopType::Restart) SeekTimeline(0, false);
        _seekLoop = loop;
    }
    SeekTimeline(time, fire);
}

void Sequence::SeekTimeline(double time, bool fire) {
    // Staying put counts as forward only when callbacks may run: a silent seek to the same time
    // (a rewind to 0 from 0) re-arms the callbacks there.
    bool forward = time > _timelineTime || (time == _timelineTime && fire);
    _timelineTime = time;
    // Indices and copies throughout: a callback may kill the sequence, which empties the list.
    std::size_t count = _items.size();
    for (std::size_t k = 0; k < count && k < _items.size(); ++k) {
        // Going back, the items are visited last to first, so where two tweens set the same value
        // the earlier one has the last word.
        std::size_t i = forward ? k : count - 1 - k;
        double start = _items[i].start;
        if (TweenPtr child = _items[i].tween) {
            // For a child starting at 2 with length 1, timeline time 2.5 gives 0.5, time 5 is
            // capped at 1, and time 1 gives -1. Its callbacks may run on the way forward only.
            child->Goto(std::min(time - start, child->Length()), fire && forward);
        } else if (forward) {
            if (!_items[i].fired && start <= time + TIME_TOLERANCE) {
                // Set before the call and also on a silent pass, so a callback skipped silently
                // does not run late on the next forward step.
                _items[i].fired = true;
                if (fire) {
                    std::function<void()> callback = _items[i].callback;
                    Fire(callback, "a sequence callback");
                }
            }
        } else if (start >= time - TIME_TOLERANCE) {
            _items[i].fired = false;  // passed again on the way back: it runs again going forward
        }
        if (!Alive()) return;
    }
}

void Sequence::KillChildren(bool silent) {
    // The size is tested again at each step, because killing a child may empty the list.
    std::size_t count = _items.size();
    for (std::size_t i = 0; i < count && i < _items.size(); ++i)
        if (TweenPtr child = _items[i].tween) {
            if (silent) child->KillSilently();
            else child->Kill();
        }
}

void Sequence::Release() {
    Tween::Release();
    // The list is moved out first, so the sequence is already empty while its children are
    // released.
    auto items = std::move(_items);
    _items.clear();
    for (auto& item : items)
        if (item.tween) item.tween->Release();
}
