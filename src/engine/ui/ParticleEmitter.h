// Small particles for the screens (floating motes on the menu, bursts of stars): emitted from a
// point or over the widget's rectangle at a rate and in bursts, each flying at a speed and angle,
// pulled by gravity, growing or shrinking and fading from one colour to another over its life.
// Drawn as soft dots, or as a sprite when one is given. Play and Stop; it draws in hierarchy
// order like every widget. Its randomness is its own, so particles never move the game's stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiMesh.h"

namespace ui {

class ParticleEmitter : public Graphic {
public:
    struct Range {
        float min = 0, max = 0;
    };
    struct Settings {
        bool playOnAwake = true;
        bool loop = true;
        float duration = 1;          // seconds of emission per loop
        float rate = 10;             // particles a second while emitting
        int burst = 0;               // particles at once when it starts playing
        int maxParticles = 200;
        Range lifetime{1, 2};        // seconds
        Range speed{50, 150};        // canvas units a second
        float angle = 90;            // degrees, 0 to the right, 90 up
        float spread = 360;          // degrees around the angle
        Range size{12, 24};          // canvas units
        float endSize = 1;           // size at the end of life, times the start size
        Color startColor = Color::White();
        Color endColor{1, 1, 1, 0};
        Vector2 gravity;             // canvas units a second squared
        bool fromRect = false;       // emit over the rectangle, else from its pivot
    };
    struct Particle {
        Vector2 position, velocity;
        float age = 0, lifetime = 1, size = 1;
    };

    ParticleEmitter();

    const Settings& Options() const { return _settings; }
    void SetOptions(Settings settings) { _settings = std::move(settings); }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { _sprite = std::move(sprite); }

    void Play();
    /// Stops emitting; with clear, the particles in flight go too.
    void Stop(bool clear = false);
    bool IsPlaying() const { return _playing; }
    /// Emits `count` particles at once.
    void Emit(int count);
    const std::vector<Particle>& Particles() const { return _particles; }

    /// Plays each time it is shown when playOnAwake is set.
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void Paint(UiPainter& painter, const PaintContext& ctx) override;

    /// The Settings fields by name ("lifetime", "speed" and "size" as [min, max]; colours as
    /// colours), plus "sprite": a resource path.
    void Configure(const nlohmann::json& values) override;

private:
    float Random01();
    float Between(Range r) { return r.min + (r.max - r.min) * Random01(); }

    Settings _settings;
    std::shared_ptr<const Sprite> _sprite;
    std::vector<Particle> _particles;
    bool _playing = false;
    float _time = 0;     // into the current loop
    float _owed = 0;     // fractions of particles the rate has earned
    std::uint32_t _random = 0x9E3779B9u;
    UiMesh _mesh;
};

}  // namespace ui
