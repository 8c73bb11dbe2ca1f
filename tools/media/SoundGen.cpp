// soundgen: synthesises every sound of the game into a folder at build time, one WAV per name
// ("picked.wav" for "Sound/picked"), or one Ogg Vorbis file (the browser build's). Effects are
// short and soft; the combo steps climb a major pentatonic scale so a longer combo sounds higher;
// the background tune is a 40 s loop.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Synth.h"

namespace fs = std::filesystem;

namespace {

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Scale steps of C major pentatonic from C5 upward (C D E G A C' …).
int Pentatonic(int step) {
    static constexpr int OFFSETS[] = {0, 2, 4, 7, 9};
    int octave = step >= 0 ? step / 5 : (step - 4) / 5;
    return 72 + 12 * octave + OFFSETS[step - octave * 5];
}

Synth Picked() {
    Synth s(0.28);
    s.Knock(0, 1250, 0.9f);
    s.Bell(0.004, Note(79), 0.26, 0.25f);  // a soft G above the knock: a tile lifted
    s.Normalize(0.75f);
    s.FadeOut(0.01);
    return s;
}

Synth Click() {
    Synth s(0.12);
    s.Glide(0, 950, 620, 0.05, 0.8f);
    s.Knock(0, 1800, 0.35f);
    s.Normalize(0.7f);
    s.FadeOut(0.01);
    return s;
}

Synth NoChoose() {
    // Two low, muffled notes falling: "not that one", without scolding.
    Synth s(0.34);
    s.Tone(0, Note(57), 0.14, 0.7f, 0.004);
    s.Tone(0.1, Note(53), 0.22, 0.7f, 0.004);
    s.Knock(0, 420, 0.3f);
    s.Normalize(0.65f);
    s.FadeOut(0.02);
    return s;
}

Synth Combo(int level) {
    // Step k rings the k-th note of the scale with its fifth; the higher steps add a sparkle.
    Synth s(0.9);
    int midi = Pentatonic(level - 1);
    s.Bell(0, Note(midi), 0.85, 0.8f);
    s.Bell(0.012, Note(midi + 7), 0.6, 0.3f);
    for (int i = 2; i < level; ++i) s.Bell(0.05 * (i - 1), Note(Pentatonic(level + i + 2)), 0.35, 0.12f);
    s.Normalize(0.8f);
    s.FadeOut(0.02);
    return s;
}

Synth Hint() {
    Synth s(0.7);
    s.Bell(0, Note(88), 0.45, 0.6f);
    s.Bell(0.09, Note(95), 0.55, 0.55f);
    s.Noise(0, 0.25, 0.08f, 0.6f, 0.3);
    s.Normalize(0.65f);
    s.FadeOut(0.02);
    return s;
}

Synth Undo() {
    // A falling glide with a breath of air: a tile sliding back.
    Synth s(0.4);
    s.Glide(0, 760, 360, 0.22, 0.7f);
    s.Noise(0, 0.3, 0.25f, 0.15f, 0.2);
    s.Knock(0.2, 700, 0.35f);
    s.Normalize(0.7f);
    s.FadeOut(0.02);
    return s;
}

Synth Shuffle() {
    // Tiles clattering: knocks at uneven times and pitches over a swish.
    Synth s(0.75, false, 7);
    s.Noise(0, 0.65, 0.35f, 0.12f, 0.35);
    static constexpr double TIMES[] = {0.0, 0.04, 0.09, 0.12, 0.18, 0.23, 0.27, 0.33, 0.36, 0.42, 0.47, 0.51, 0.56, 0.61};
    static constexpr double PITCHES[] = {1500, 2100, 1700, 2500, 1900, 1600, 2300, 2000, 1750, 2600, 1850, 2200, 1650, 2400};
    for (int i = 0; i < 14; ++i) s.Knock(TIMES[i], PITCHES[i], 0.5f - 0.015f * static_cast<float>(i));
    s.Normalize(0.7f);
    s.FadeOut(0.03);
    return s;
}

Synth Gang() {
    // A quick climb up the scale into a held, shimmering chord.
    Synth s(1.5);
    for (int i = 0; i < 6; ++i) s.Bell(0.055 * i, Note(Pentatonic(i * 2)), 0.7, 0.5f);
    for (int midi : {72, 76, 79, 84}) s.Pad(0.3, Note(midi), 1.15, 0.22f);
    s.Bell(0.33, Note(96), 1.0, 0.3f);
    s.Normalize(0.8f);
    s.FadeOut(0.05);
    return s;
}

Synth Win() {
    Synth s(2.2);
    const int melody[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) s.Bell(0.13 * i, Note(melody[i]), 0.9, 0.55f);
    for (int midi : {60, 64, 67, 72}) s.Pad(0.5, Note(midi), 1.6, 0.25f);
    s.Bell(0.52, Note(88), 1.5, 0.35f);
    s.Bell(0.52, Note(84), 1.6, 0.4f);
    s.Normalize(0.8f);
    s.FadeOut(0.1);
    return s;
}

Synth Fail() {
    // Soft and slow, falling through a minor third: a sigh rather than a buzzer.
    Synth s(1.8);
    s.Tone(0, Note(67), 0.5, 0.55f, 0.02);
    s.Tone(0.22, Note(63), 0.55, 0.55f, 0.02);
    s.Tone(0.44, Note(60), 1.3, 0.6f, 0.03);
    s.Pad(0.44, Note(48), 1.3, 0.25f);
    s.Normalize(0.7f);
    s.FadeOut(0.1);
    return s;
}

Synth OpenUi() {
    Synth s(0.28);
    s.Glide(0, 420, 840, 0.16, 0.6f);
    s.Noise(0, 0.2, 0.15f, 0.3f, 0.6);
    s.Bell(0.1, Note(84), 0.18, 0.2f);
    s.Normalize(0.6f);
    s.FadeOut(0.02);
    return s;
}

Synth CloseUi() {
    Synth s(0.25);
    s.Glide(0, 820, 410, 0.15, 0.6f);
    s.Noise(0, 0.18, 0.15f, 0.3f, 0.2);
    s.Normalize(0.55f);
    s.FadeOut(0.02);
    return s;
}

Synth SwitchUi() {
    Synth s(0.35);
    s.Noise(0, 0.32, 0.6f, 0.2f, 0.5);
    s.Glide(0.05, 300, 520, 0.2, 0.25f);
    s.Normalize(0.5f);
    s.FadeOut(0.02);
    return s;
}

Synth Create() {
    // Tiles laid down one after another, each a little higher.
    Synth s(0.6);
    for (int i = 0; i < 10; ++i) s.Knock(0.05 * i, 1100 + 90 * i, 0.5f);
    s.Normalize(0.6f);
    s.FadeOut(0.02);
    return s;
}

Synth GotStar() {
    Synth s(0.9);
    s.Bell(0, Note(84), 0.8, 0.6f);
    s.Bell(0.07, Note(91), 0.8, 0.45f);
    s.Bell(0.14, Note(96), 0.7, 0.3f);
    s.Normalize(0.7f);
    s.FadeOut(0.03);
    return s;
}

Synth QuestComplete() {
    Synth s(1.4);
    s.Bell(0, Note(79), 0.5, 0.5f);
    s.Bell(0.12, Note(84), 0.5, 0.5f);
    s.Bell(0.24, Note(88), 1.1, 0.55f);
    for (int midi : {72, 76, 79}) s.Pad(0.24, Note(midi), 1.1, 0.2f);
    s.Normalize(0.75f);
    s.FadeOut(0.05);
    return s;
}

Synth Logo() {
    Synth s(2.0);
    const int chime[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) s.Bell(0.16 * i, Note(chime[i]), 1.5, 0.45f);
    s.Pad(0.2, Note(60), 1.7, 0.2f);
    s.Pad(0.2, Note(67), 1.7, 0.15f);
    s.Normalize(0.7f);
    s.FadeOut(0.1);
    return s;
}

Synth Bgm() {
    // 16 bars at 96 beats a minute (40 s): a soft pad on the chords, a plucked bass and a plucked
    // pentatonic melody. The buffer wraps, so the last bar's tails ring into the first.
    const double beat = 60.0 / 96.0, bar = 4 * beat;
    Synth s(16 * bar, true, 11);
    struct Chord {
        int root;
        bool minor;
    };
    const Chord chords[8] = {{60, false}, {57, true}, {53, false}, {55, false}, {60, false}, {52, true}, {53, false}, {55, false}};
    // Melody as scale steps per eighth note, −1 a rest; phrase A, B, A, A' (the last ends home).
    const int phraseA[32] = {4, -1, 5, 4, 2, -1, 1, 2, 0, -1, -1, 2, 1, -1, 0, -1,
                             -1, 1, 2, -1, 4, 5, 4, -1, 3, -1, 2, 1, 2, -1, -1, -1};
    const int phraseB[32] = {2, -1, 4, -1, 5, 7, 5, 4, 2, -1, 1, -1, 0, 1, 2, -1,
                             0, -1, 2, 4, -1, 2, 1, -1, 4, -1, 3, 2, 1, -1, -1, -1};
    const int phraseEnd[32] = {4, -1, 5, 4, 2, -1, 1, 2, 0, -1, -1, 2, 1, -1, 0, -1,
                               -1, 1, 2, -1, 4, -1, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1};
    const int* phrases[4] = {phraseA, phraseB, phraseA, phraseEnd};
    for (int b = 0; b < 16; ++b) {
        const Chord& chord = chords[b % 8];
        double t = b * bar;
        for (int interval : {0, chord.minor ? 3 : 4, 7}) s.Pad(t, Note(chord.root + interval), bar + 0.6, 0.09f);
        s.Pluck(t, Note(chord.root - 12), 1.6, 0.38f);
        s.Pluck(t + 2 * beat, Note(chord.root - 5), 1.4, 0.28f);
        const int* phrase = phrases[b / 4];
        for (int e = 0; e < 8; ++e) {
            int step = phrase[(b % 4) * 8 + e];
            if (step < 0) continue;
            double at = t + e * beat / 2;
            s.Pluck(at, Note(Pentatonic(step)), 1.1, 0.3f);
            if (e == 0) s.Bell(at, Note(Pentatonic(step) + 12), 0.9, 0.05f);
        }
    }
    s.Normalize(0.55f);
    return s;
}

struct Sound {
    const char* name;
    std::function<Synth()> make;
};

int Run(int argc, char** argv) {
    CLI::App cli{"soundgen: synthesises every sound of the game into a folder"};
    fs::path out;
    std::string format = "wav";
    cli.add_option("--out", out, "the folder to write the sounds to")->required();
    cli.add_option("--format", format, "wav, or ogg (Ogg Vorbis, for the browser build)")
        ->check(CLI::IsMember({"wav", "ogg"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    const Synth::Format kind = format == "ogg" ? Synth::Format::Ogg : Synth::Format::Wav;
    fs::create_directories(out);

    std::vector<Sound> sounds = {
        {"picked", Picked}, {"click", Click}, {"nochoose", NoChoose}, {"hint", Hint}, {"undo", Undo},
        {"shuffle", Shuffle}, {"gang", Gang}, {"win", Win}, {"fail", Fail}, {"openui", OpenUi},
        {"closeui", CloseUi}, {"switchui", SwitchUi}, {"create", Create}, {"gotstar", GotStar},
        {"questcomplete", QuestComplete}, {"logo", Logo}, {"bgm", Bgm},
    };
    for (int level = 1; level <= 5; ++level)
        sounds.push_back({nullptr, [level] { return Combo(level); }});

    int combo = 0;
    for (const Sound& sound : sounds) {
        std::string name = sound.name ? sound.name : "combo" + std::to_string(++combo);
        std::string error;
        if (!sound.make().Save((out / (name + "." + format)).string(), kind, error)) throw std::runtime_error(error);
    }
    std::printf("soundgen: %zu sounds in %s\n", sounds.size(), out.string().c_str());
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
}
