// A prepared tween declared in a template: what it animates (its kind), from/to values, timing,
// ease and loops. It is built when the component wakes and plays then unless autoPlay is off; it
// is kept after completing (autoKill off by default) so the game can replay it, usually by id
// ("1", "2": RestartById). Kinds come from a registry: the node kinds are built in, other layers
// register theirs (RegisterKind) before templates are instantiated.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Tween.h"

class TweenAnimation : public Component {
public:
    /// A template value: a number, or a list of 2 to 4 numbers.
    struct Value {
        int size = 0;  // 0: none given
        float v[4] = {};

        bool Given() const { return size > 0; }
        float AsFloat() const;
        /// [x, y] or [x, y, z] (z 0 when left out); a single number n gives (n, n, n).
        Vector3 AsVector3() const;
        /// [r, g, b] or [r, g, b, a].
        Color AsColor() const;
    };

    /// What a kind's from and to values must look like, checked when a template is read.
    enum class ValueShape { Any, Number, Vector, NumberOrVector, Color };
    using Factory = std::function<TweenPtr(TweenAnimation&)>;
    struct Kind {
        /// Builds the tween for the animation's node from From(), To() and Duration(); the
        /// animation then applies delay, ease, loops, update mode and id, and targets itself.
        Factory factory;
        ValueShape values = ValueShape::Any;
        bool takesFrom = true;
    };
    /// Adds or replaces a kind.
    static void RegisterKind(const std::string& name, Kind kind);
    static bool HasKind(const std::string& name);

    struct Settings {
        std::string id;
        std::string kind;
        Value from;  // none: from the value the node has when the tween starts
        Value to;
        float duration = 1;
        float delay = 0;
        std::optional<Ease> ease;  // none: the kind's own (out-quad; linear for shakes)
        int loops = 1;             // -1: endless
        LoopType loopType = LoopType::Restart;
        bool autoPlay = true;
        bool autoKill = false;
        bool unscaled = false;
        // shakes
        int vibrato = 10;
        float randomness = 90;
        bool snapping = false;
        bool fadeOut = true;
    };

    /// Reads the template's fields (those of Settings, by name; "ease" and "loopType" by name, any
    /// case). An unknown field, a wrong type or a value outside its range throws
    /// std::invalid_argument naming the field.
    void Configure(const nlohmann::json& values) override;
    const Settings& Options() const { return _settings; }
    /// New settings; the current tween is dropped, and built again at once if already awake.
    void SetOptions(Settings settings);

    void Awake() override;
    void OnDestroy() override;

    // The tween is built again by Restart and Play if it was killed.
    void Restart();
    void Play();
    void Pause();
    void Kill();
    bool IsPlaying() const { return _tween && _tween->IsPlaying(); }
    bool IsComplete() const { return _tween && _tween->IsComplete(); }
    TweenPtr GetTween() const { return _tween; }

    const std::string& Id() const { return _settings.id; }
    const Value& From() const { return _settings.from; }
    const Value& To() const { return _settings.to; }
    float Duration() const { return _settings.duration; }

    /// Restarts the animations with this id on this component's node; returns how many.
    int RestartById(const std::string& id);
    /// Restarts the animations with this id anywhere in the scene; returns how many.
    static int RestartAllById(const std::string& id);

    /// The value of a "float" animation, which tweens a number of its own.
    float FloatValue() const { return _floatValue; }
    void SetFloatValue(float value);
    Event<float> DelValueChanged;
    /// Raised each time the animation completes.
    Event<> DelComplete;

private:
    void Build();
    static void Validate(const Settings& settings);

    Settings _settings;
    TweenPtr _tween;
    float _floatValue = 0;
};
