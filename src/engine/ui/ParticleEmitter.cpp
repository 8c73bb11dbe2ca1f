/*
 * Simulates and draws a widget's particles in its local units. Play starts the clock and sends the
 * burst; each Update then moves and ages the particles, drops the dead ones and turns elapsed time
 * into new ones through Emit, which enforces the particle limit. Paint works out colour and size
 * from each particle's age, so these are not stored per frame. Frames are requested while
 * something is playing or in flight, because the motion depends on Update being called again.
 */
#include "engine/ui/ParticleEmitter.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"

namespace ui {

namespace {
constexpr float PI = 3.14159265358979323846f;

// Reads a two-number field as a range, x as min and y as max. Equal ends are allowed and give a
// constant, as in [2, 2].
ParticleEmitter::Range ReadRange(const nlohmann::json& values, const char* key, ParticleEmitter::Range fallback) {
    if (!TemplateValues::Has(values, key)) return fallback;
    Vector2 v = TemplateValues::GetVector2(values, key, {});
    if (v.x > v.y) throw std::invalid_argument(std::string("field '") + key + "': [min, max] with min ≤ max");
    return {v.x, v.y};
}
}  // namespace

float ParticleEmitter::Random01() {
    // xorshift32: quick, and its own stream.
    _random ^= _random << 13;
    // The state must never be 0, since the shifts would then yield 0 for ever; from a nonzero seed
    // they never reach it.
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up to but not
    // including 1.
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

// Starts a fresh run but leaves particles already in flight. The burst comes once per call, not at
// each loop.
void ParticleEmitter::Play() {
    _playing = true;
    _time = 0;
    _owed = 0;
    Emit(_settings.burst);
    Engine::Current().RequestFrame();
}

void ParticleEmitter::Stop(bool clear) {
    _playing = false;
    if (clear) _particles.clear();
}

void ParticleEmitter::Emit(int count) {
    if (count > 0) Engine::Current().RequestFrame();
    Rect r = GetRectTransform().LocalRect();
    // At the limit the remaining particles are dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _settings.maxParticles; ++i) {
        Particle p;
        if (_settings.fromRect) p.position = {r.x + r.width * Random01(), r.y + r.height * Random01()};
        // The spread is centred on the angle: angle 90 with spread 60 gives directions from 60 to
        // 120 degrees.
        float angle = (_settings.angle + (Random01() - 0.5f) * _settings.spread) * PI / 180;
        float speed = Between(_settings.speed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The lower bound keeps the division by lifetime in Paint valid for options given through
        // SetOptions, which checks nothing.
        p.lifetime = std::max(0.01f, Between(_settings.lifetime));
        p.size = Between(_settings.size);
        _particles.push_back(p);
    }
}

ParticleEmitter::ParticleEmitter() { _raycastTarget = false; }

void ParticleEmitter::OnEnable() {
    if (_settings.playOnAwake) Play();
}

// Clears the particles but not the playing state; with playOnAwake set, the next OnEnable starts
// again from zero.
void ParticleEmitter::OnDisable() { _particles.clear(); }

void ParticleEmitter::Update() {
    float dt = Engine::Current().GetTime().deltaTime;
    if (dt <= 0) return;
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in this frame's step.
        p.velocity = p.velocity + _settings.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_particles.empty() || _playing) Engine::Current().RequestFrame();  // they move every frame
    if (!_playing) return;
    _time += dt;
    float emitting = dt;
    if (_time >= _settings.duration) {
        if (_settings.loop) {
            // Keeps the overshoot, so loops stay in step with time: 1.05 seconds into a 1 second
            // loop becomes 0.05.
            _time = std::fmod(_time, std::max(_settings.duration, 0.001f));
        } else {
            // Only the part of the frame before the end emits. With duration 1, a step of 0.1 that
            // reaches 1.05 counts as 0.05. The particles earned in it still go out below, though
            // playing has ended.
            emitting = std::max(0.0f, dt - (_time - _settings.duration));
            _playing = false;
        }
    }
    // Carries fractions between frames so that low rates work: rate 10 at steps of 0.016 earns
    // 0.16 a frame, reaches 1.12 on the seventh, emits one and keeps 0.12.
    _owed += _settings.rate * emitting;
    int whole = static_cast<int>(_owed);
    _owed -= static_cast<float>(whole);
    Emit(whole);
}

void ParticleEmitter::Paint(UiPainter& painter, const PaintContext& ctx) {
    float alpha = DrawnAlpha(ctx.alpha);
    if (alpha <= 0 || _particles.empty()) return;
    float ppu = ctx.PixelsPerUnit();
    if (ppu <= 0) return;
    for (const Particle& p : _particles) {
        float t = Mathf::Clamp01(p.age / p.lifetime);
        Color c = Color::Lerp(_settings.startColor, _settings.endColor, t);
        c = {c.r * _color.r, c.g * _color.g, c.b * _color.b, c.a * alpha};
        if (c.a <= 0) continue;
        // Halfway through life with endSize 0.5 the factor is 0.75, so a particle of 20 is drawn
        // at 15, centred on its position.
        float size = p.size * Mathf::Lerp(1, _settings.endSize, t);
        Rect r{p.position.x - size / 2, p.position.y - size / 2, size, size};
        // Without a sprite the radius is half the size, which makes a disc. The soft edge is 0.35
        // of the size, 7 for a disc of 20, but at least one target pixel.
        if (_sprite) _mesh.AddRect(ctx, r, c);
        else _mesh.AddRoundedRect(ctx, r, size / 2, c, std::max(1 / ppu, size * 0.35f));
    }
    // All particles share one texture or none, so a single flush draws them together.
    _mesh.Flush(painter, _sprite.get());
}

void ParticleEmitter::Configure(const nlohmann::json& values) {
    ConfigureGraphic(values, {"playOnAwake", "loop", "duration", "rate", "burst", "maxParticles", "lifetime", "speed", "angle",
                              "spread", "size", "endSize", "startColor", "endColor", "gravity", "fromRect", "sprite"});
    // Starts from the defaults, not the present settings, so fields left out are reset. Working on
    // a copy means a bad value throws before _settings changes.
    Settings s;
    s.playOnAwake = TemplateValues::GetBool(values, "playOnAwake", s.playOnAwake);
    s.loop = TemplateValues::GetBool(values, "loop", s.loop);
    s.duration = TemplateValues::GetFloat(values, "duration", s.duration);
    s.rate = TemplateValues::GetFloat(values, "rate", s.rate);
    s.burst = TemplateValues::GetInt(values, "burst", s.burst);
    s.maxParticles = TemplateValues::GetInt(values, "maxParticles", s.maxParticles);
    if (s.duration <= 0 || s.rate < 0 || s.burst < 0 || s.maxParticles < 0 || s.maxParticles > 100000 || s.rate > 100000)
        throw std::invalid_argument("duration must be positive; rate, burst and maxParticles from 0 up to 100000");
    s.lifetime = ReadRange(values, "lifetime", s.lifetime);
    s.speed = ReadRange(values, "speed", s.speed);
    s.size = ReadRange(values, "size", s.size);
    // Checking min is enough, as ReadRange has already made sure max is not smaller.
    if (s.lifetime.min <= 0 || s.size.min < 0) throw std::invalid_argument("lifetime must be positive and size not negative");
    s.angle = TemplateValues::GetFloat(values, "angle", s.angle);
    s.spread = TemplateValues::GetFloat(values, "spread", s.spread);
    s.endSize = TemplateValues::GetFloat(values, "endSize", s.endSize);
    s.startColor = TemplateValues::GetColor(values, "startColor", s.startColor);
    s.endColor = TemplateValues::GetColor(values, "endColor", s.endColor);
    s.gravity = TemplateValues::GetVector2(values, "gravity", s.gravity);
    s.fromRect = TemplateValues::GetBool(values, "fromRect", s.fromRect);
    _settings = s;
    if (TemplateValues::Has(values, "sprite")) _sprite = Resources::LoadSprite(TemplateValues::GetString(values, "sprite", ""));
}

}  // namespace ui
