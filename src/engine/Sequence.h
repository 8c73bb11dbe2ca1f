// A timeline of tweens, intervals and callbacks, itself a tween (loops, delay, callbacks, pause,
// restart, kill, target) that may go inside another sequence. Its tweens are driven by its own
// timeline, not by the manager (their own pause and update mode no longer count); each captures
// its start value when the timeline reaches it, and a callback placed at time t runs in the first
// step that reaches t (those at one time run in the order they were added). Build it completely
// before it starts; killing it kills its tweens. Callbacks run going forward only, so a yo-yo
// loop's backward pass runs none.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Tween.h"

class Sequence final : public Tween {
    struct Key {
        explicit Key() = default;
    };

public:
    /// A new, empty sequence, registered with the current engine; it plays from the next frame.
    static std::shared_ptr<Sequence> Create();
    explicit Sequence(Key);

    // A tween may be passed by handle or as the Tween& its setters return, so a chain can go
    // straight in: Append(Tweens::Move(...)->SetEase(Ease::Linear)).

    /// Adds at the end of the timeline.
    Sequence& Append(TweenPtr tween);
    Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    /// Starts with the item added last (appended, joined, inserted, or the interval appended last).
    Sequence& Join(TweenPtr tween);
    Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
    Sequence& Insert(float time, TweenPtr tween);
    Sequence& Insert(float time, Tween& tween) { return Insert(time, tween.shared_from_this()); }
    Sequence& InsertCallback(float time, std::function<void()> callback);
    /// Pushes everything later by `seconds`.
    Sequence& PrependInterval(float seconds);

    // The tween settings, returning the sequence so chains can go on.
    Sequence& SetDelay(float seconds) { return Chain(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { return Chain(Tween::SetLoops(count, type)); }
    Sequence& SetUpdate(bool unscaled) { return Chain(Tween::SetUpdate(unscaled)); }
    Sequence& SetTarget(Object* target) { return Chain(Tween::SetTarget(target)); }
    Sequence& SetId(int id) { return Chain(Tween::SetId(id)); }
    Sequence& SetId(std::string id) { return Chain(Tween::SetId(std::move(id))); }
    Sequence& SetAutoKill(bool autoKill) { return Chain(Tween::SetAutoKill(autoKill)); }
    Sequence& OnStart(std::function<void()> f) { return Chain(Tween::OnStart(std::move(f))); }
    Sequence& OnUpdate(std::function<void()> f) { return Chain(Tween::OnUpdate(std::move(f))); }
    Sequence& OnStepComplete(std::function<void()> f) { return Chain(Tween::OnStepComplete(std::move(f))); }
    Sequence& OnComplete(std::function<void()> f) { return Chain(Tween::OnComplete(std::move(f))); }
    Sequence& OnKill(std::function<void()> f) { return Chain(Tween::OnKill(std::move(f))); }

private:
    struct Item {
        double start = 0;
        TweenPtr tween;                  // or else a callback
        std::function<void()> callback;
        bool fired = false;              // the callback ran in this pass over the timeline
    };

    Sequence& Chain(Tween&) { return *this; }
    void CheckOpen(const char* what) const;
    Sequence& AddTween(double start, TweenPtr tween, const char* what);
    Sequence& AddCallback(double start, std::function<void()> callback, const char* what);
    void Place(Item item);
    /// Drives the items to `time` on the timeline: in order when moving forward, running the
    /// callbacks reached; in reverse order when moving back, restoring values.
    void SeekTimeline(double time, bool fire);

    void Seek(long long loop, double time, double fraction, bool fire) override;
    void KillChildren(bool silent) override;
    void Release() override;

    std::vector<Item> _items;  // by start time, then in the order added
    double _lastStart = 0;     // where Join places its tween
    double _timelineTime = 0;
    long long _seekLoop = 0;
};
