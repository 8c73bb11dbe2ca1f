// A small offline synthesiser for the game's sounds: mono samples at 44.1 kHz into which notes,
// plucks, glides and noise bursts are mixed, then written as 16-bit WAV through libsndfile.
// Everything is deterministic (a fixed-seed noise source), so every build makes the same files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Synth {
public:
    static constexpr int RATE = 44100;
    /// Ogg Vorbis quality on libsndfile's scale of 0 (smallest) to 1 (best).
    static constexpr double VORBIS_QUALITY = 0.4;

    /// A buffer of `seconds`. A looping buffer wraps what sounds past its end onto its start, so
    /// the last sample runs into the first without a seam.
    explicit Synth(double seconds, bool looping = false, std::uint32_t seed = 1);

    /// A bell: inharmonic partials that die away faster the higher they are.
    void Bell(double start, double frequency, double duration, float amplitude);
    /// A plucked string (Karplus–Strong): bright at first, mellowing as it fades.
    void Pluck(double start, double frequency, double duration, float amplitude);
    /// A soft, round tone (sine with a little second harmonic) with a short attack.
    void Tone(double start, double frequency, double duration, float amplitude, double attack = 0.005);
    /// A slow-swelling pad of three slightly detuned sines.
    void Pad(double start, double frequency, double duration, float amplitude);
    /// A tone whose pitch glides from f0 to f1.
    void Glide(double start, double f0, double f1, double duration, float amplitude);
    /// A burst of filtered noise; `brightness` 0–1 sets the low-pass; the envelope rises over
    /// `attack` of the duration and falls for the rest.
    void Noise(double start, double duration, float amplitude, float brightness, double attack = 0.1);
    /// A tiny woody knock, as of one tile on another.
    void Knock(double start, double frequency, float amplitude);

    /// Scales the loudest sample to `peak`.
    void Normalize(float peak);
    /// A few milliseconds of fade at the end so a one-shot stops without a click.
    void FadeOut(double seconds);

    const std::vector<float>& Samples() const { return _samples; }
    double Seconds() const { return static_cast<double>(_samples.size()) / RATE; }
    enum class Format { Wav, Ogg };
    /// Mono, as 16-bit PCM WAV or as Ogg Vorbis (a tenth of the size, for the browser build); false
    /// with `error` set when the file cannot be written.
    bool Save(const std::string& path, Format format, std::string& error) const;

private:
    void Add(long long index, float value);
    float NextNoise();
    long long Index(double seconds) const { return static_cast<long long>(seconds * RATE + 0.5); }

    std::vector<float> _samples;
    bool _looping;
    std::uint32_t _state;
};
