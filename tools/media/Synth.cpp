/*
 * Mixes sound effects additively into one mono float buffer and writes it to disk. Each instrument
 * turns its start and duration into sample indices, computes a wave times an envelope sample by
 * sample, and passes the result to Add, so overlapping notes sum. Nothing limits the level while
 * mixing, so Normalize belongs after the last note and before Save. Pluck, Noise and Knock draw
 * from one shared random stream, so reordering, adding or lengthening such calls changes the noise
 * in later ones.
 */
#include "Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
constexpr double TAU = 6.283185307179586;

/// Attack–decay envelope: a linear rise over `attack`, then an exponential fall that reaches
/// about −60 dB at `duration`.
float Envelope(double t, double attack, double duration) {
    // With an attack of 0 the rise is skipped, so t / attack never divides by zero.
    if (t < 0 || t >= duration) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-6.9 * (t - attack) / std::max(1e-6, duration - attack)));
}
}  // namespace

// The buffer holds at least one sample, because Add takes a remainder by its size. A seed of 0
// becomes 1, since xorshift would stay at zero for ever.
Synth::Synth(double seconds, bool looping, std::uint32_t seed)
    : _samples(static_cast<std::size_t>(std::max(1.0, seconds * RATE)), 0.0f), _looping(looping), _state(seed ? seed : 1) {}

void Synth::Add(long long index, float value) {
    long long n = static_cast<long long>(_samples.size());
    // The remainder keeps the sign of a negative index, hence the second step: with n = 44100, -1
    // gives -1, then 44099.
    if (_looping) index = ((index % n) + n) % n;
    // In a one-shot, whatever falls outside the buffer is dropped, so a note may ring past the
    // end.
    if (index < 0 || index >= n) return;
    _samples[static_cast<std::size_t>(index)] += value;
}

float Synth::NextNoise() {
    // xorshift32: the same stream on every machine.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    // Maps the 32-bit state onto -1 to 1.
    return static_cast<float>(_state) / 2147483648.0f - 1.0f;
}

void Synth::Bell(double start, double frequency, double duration, float amplitude) {
    static constexpr double RATIOS[] = {1.0, 2.0, 3.01, 4.17, 5.43};
    static constexpr double LEVELS[] = {1.0, 0.45, 0.22, 0.12, 0.06};
    long long first = Index(start), count = Index(duration);
    for (long long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / RATE;
        double v = 0;
        for (int p = 0; p < 5; ++p) {
            double f = frequency * RATIOS[p];
            // Stopping here is enough because the ratios ascend: at 2000 Hz the fifth partial,
            // 10860 Hz, is left out.
            if (f > 9000) break;  // higher partials only sound harsh
            // Each higher partial gets a shorter envelope: in a 3.4 s bell the fifth ends after
            // 3.4 / 3.4 = 1 s.
            v += LEVELS[p] * std::sin(TAU * f * t) * Envelope(t, 0.002, duration / (1.0 + 0.6 * p));
        }
        Add(first + i, static_cast<float>(v) * amplitude);
    }
}

void Synth::Pluck(double start, double frequency, double duration, float amplitude) {
    // A delay line one period long, filled with noise and averaged as it circulates.
    int period = std::max(2, static_cast<int>(std::lround(RATE / frequency)));
    std::vector<float> line(static_cast<std::size_t>(period));
    float previous = 0;
    for (float& s : line) {
        // Low-passed noise: a warmer, less scratchy attack.
        previous = 0.5f * previous + 0.5f * NextNoise();
        s = previous;
    }
    long long first = Index(start), count = Index(duration);
    // Each cell is damped once per period, about duration × frequency times in all. For 1 s at 440
    // Hz the factor is about 0.984 per pass.
    double damping = std::pow(0.001, 1.0 / (duration * frequency));  // about −60 dB by the end
    std::size_t at = 0;
    for (long long i = 0; i < count; ++i) {
        std::size_t next = (at + 1) % line.size();
        float out = line[at];
        // Averaging neighbours removes high frequencies first, which mellows the string as it
        // rings.
        line[at] = static_cast<float>(0.5 * (line[at] + line[next]) * damping);
        at = next;
        // A 3 ms rise keeps the pluck from clicking; the last 200 samples fade to silence.
        float rise = std::min(1.0f, static_cast<float>(i) / (0.003f * RATE));
        float fade = i > count - 200 ? static_cast<float>(count - i) / 200.0f : 1.0f;
        Add(first + i, out * amplitude * rise * fade);
    }
}

void Synth::Tone(double start, double frequency, double duration, float amplitude, double attack) {
    long long first = Index(start), count = Index(duration);
    for (long long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / RATE;
        double v = std::sin(TAU * frequency * t) + 0.28 * std::sin(2 * TAU * frequency * t);
        // Dividing by 1.28, the sum of both levels, keeps the wave within ±1 before amplitude.
        Add(first + i, static_cast<float>(v / 1.28) * amplitude * Envelope(t, attack, duration));
    }
}

void Synth::Pad(double start, double frequency, double duration, float amplitude) {
    long long first = Index(start), count = Index(duration);
    // The caps keep rise and release from overlapping in short pads: 0.6 s gives 0.2 s and 0.3 s,
    // so full level is still reached.
    double attack = std::min(0.4, duration / 3), release = std::min(0.8, duration / 2);
    for (long long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / RATE;
        double env = std::min({1.0, t / attack, (duration - t) / release});
        env = env * env * (3 - 2 * env);  // smooth both ends
        // The 0.3 % detuning makes a slow beat, about 1.3 Hz against the centre at 440 Hz; the
        // phase offsets keep the sines from starting aligned.
        double v = std::sin(TAU * frequency * t) + std::sin(TAU * frequency * 1.003 * t + 1.0) +
                   std::sin(TAU * frequency * 0.997 * t + 2.0) + 0.2 * std::sin(TAU * frequency * 2 * t);
        Add(first + i, static_cast<float>(v / 3.2 * env) * amplitude);
    }
}

void Synth::Glide(double start, double f0, double f1, double duration, float amplitude) {
    long long first = Index(start), count = Index(duration);
    double phase = 0;
    for (long long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / RATE, u = t / duration;
        double f = f0 * std::pow(f1 / f0, u);  // an even glide to the ear
        // Phase is accumulated because the frequency changes: sin(TAU * f * t) would apply the
        // current frequency to all the time already elapsed and bend the pitch wrongly.
        phase += TAU * f / RATE;
        // The half sine peaks at u ≈ 0.36 and is back to about zero from u ≈ 0.71 on.
        double env = std::sin(3.14159265358979 * std::min(1.0, u * 1.4)) * (1 - 0.4 * u);
        Add(first + i, static_cast<float>((std::sin(phase) + 0.2 * std::sin(2 * phase)) / 1.2 * env) * amplitude);
    }
}

void Synth::Noise(double start, double duration, float amplitude, float brightness, double attack) {
    long long first = Index(start), count = Index(duration);
    float low = 0, lower = 0;
    // The lower bound matters because k = 0 would hold both filters at zero, giving silence; k = 1
    // passes the noise unfiltered.
    float k = std::clamp(brightness, 0.01f, 1.0f);
    for (long long i = 0; i < count; ++i) {
        double u = static_cast<double>(i) / std::max(1LL, count);
        // Here attack is a fraction of the duration, not seconds. With 0.1, u = 0.05 gives 0.5 and
        // u = 0.55 gives 0.5² = 0.25.
        double env = u < attack ? u / attack : std::pow(1 - (u - attack) / (1 - attack), 2);
        low += k * (NextNoise() - low);
        lower += k * (low - lower);  // two poles: a gentler hiss
        Add(first + i, lower * static_cast<float>(env) * amplitude);
    }
}

void Synth::Knock(double start, double frequency, float amplitude) {
    const double duration = 0.045;
    long long first = Index(start), count = Index(duration);
    double phase = 0;
    for (long long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / RATE;
        double f = frequency * (1 + 0.5 * std::exp(-t / 0.004));  // the pitch drops as it strikes
        phase += TAU * f / RATE;
        // The decay is down to under 1 % at 45 ms, so no separate fade is needed; the 0.8 ms rise
        // softens the start.
        double env = std::exp(-t / 0.009) * std::min(1.0, t / 0.0008);
        double v = std::sin(phase) * env + 0.25 * NextNoise() * std::exp(-t / 0.0015) * std::min(1.0, t / 0.0008);
        Add(first + i, static_cast<float>(v) * amplitude);
    }
}

void Synth::Normalize(float peak) {
    float loudest = 0;
    for (float s : _samples) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (loudest <= 0) return;
    for (float& s : _samples) s *= peak / loudest;
}

void Synth::FadeOut(double seconds) {
    std::size_t n = std::min(_samples.size(), static_cast<std::size_t>(seconds * RATE));
    // Runs backwards from the last sample, which is multiplied by 0. If n is 0 the loop is
    // skipped, and so is the division.
    for (std::size_t i = 0; i < n; ++i) _samples[_samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

bool Synth::Save(const std::string& path, Format format, std::string& error) const {
    SF_INFO info{};
    info.samplerate = RATE;
    info.channels = 1;
    info.format = format == Format::Ogg ? SF_FORMAT_OGG | SF_FORMAT_VORBIS : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // There is no handle after a failed open, so the null argument asks libsndfile for its
        // most recent open error.
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    if (format == Format::Ogg) {
        double quality = VORBIS_QUALITY;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    } else {
        // Without clipping, samples beyond ±1 could wrap round to the opposite sign in 16-bit PCM.
        // It must be set before writing.
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    sf_count_t written = sf_write_float(file, _samples.data(), static_cast<sf_count_t>(_samples.size()));
    bool ok = written == static_cast<sf_count_t>(_samples.size());
    if (!ok) error = "cannot write " + path + ": " + sf_strerror(file);
    // Closing comes first in the condition so that it happens even after a failed write, while
    // `ok` keeps the earlier message from being overwritten.
    if (sf_close(file) != 0 && ok) {
        error = "cannot finish " + path;
        ok = false;
    }
    return ok;
}
