// A lifetime for plain objects (models, managers, singletons) that start routines, delays and
// tweens which capture `this` or what it owns. The owner keeps a Lifetime member and ties what it
// starts to it; once the Lifetime is destroyed (or ended), everything tied to it ends: a routine
// never resumes, a tween is killed without its callbacks. Components need none: what runs on a
// host component already ends with it.
#pragma once

#include <memory>
#include <utility>

class LifetimeToken;

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    /// Ends everything tied so far; what is tied from now on lives with this Lifetime afresh.
    void End() { _life = std::make_shared<char>(); }

private:
    friend class LifetimeToken;
    std::shared_ptr<char> _life = std::make_shared<char>();
};

/// What a tied routine, tween or callback keeps of its owner's Lifetime. A default token is tied
/// to nothing and never expires.
class LifetimeToken {
public:
    LifetimeToken() = default;
    LifetimeToken(const Lifetime& owner) : _life(owner._life), _tied(true) {}  // NOLINT: implicit, so a Lifetime is passed directly

    /// The owner's Lifetime has ended.
    bool Expired() const { return _tied && _life.expired(); }

private:
    std::weak_ptr<char> _life;
    bool _tied = false;
};
