// The demo and soak player of `pagoda --autoplay N`: from the main menu it plays N levels one
// after another through the real screens, as a person would — it taps the start button (and, for
// a returning player, the continue question's way to the level select), the frontier level's
// chapter and cell in the level select, the help's close button on a first entry, the tiles where
// they show, the shuffle button when no pair shows, the stuck screen's offer when the board is
// stuck (and the video spot's close once it has run), the rating prompt's "not now", and the
// result screen's next button (its chapter button after a chapter's last level, its replay after
// a loss), through the engine's input, at a person's pace — and writes one line per level: its
// number, the result, the stars and the seconds on the clock.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class BaseCard;
class Camera;
class Node;

class AutoPlayer : public Component {
public:
    /// Seconds between two taps on tiles, and after a pair before looking again.
    static constexpr float TAP_PAUSE = 0.3f;
    /// Seconds the result screen is looked at before the next level.
    static constexpr float RESULT_PAUSE = 1.5f;

    /// Plays `levels` levels and writes its lines to `out` (which must outlive it); its choices
    /// come from a stream of its own seeded with `seed`, never from the game's.
    void Setup(int levels, std::ostream& out, std::uint32_t seed);
    bool Done() const { return _done; }
    /// In a window: ends the game once the levels are played.
    bool quitWhenDone = false;
    int LevelsPlayed() const { return _played; }

    void Update() override;

    /// "level 3: won, 2 stars, 41 s".
    static std::string Line(int level, bool won, int stars, int seconds);

private:
    bool TapWidget(const std::string& screen, const std::string& name);
    void TapAt(Vector2 point);
    /// The house video spot watched to its end and closed; true while it is up.
    bool OnVideoSpot();
    /// The stuck screen's offer, taken; true while the stuck screen is up.
    bool OnStuck();
    /// From the title through the level select into the frontier level.
    void ChooseLevel();
    void PlayBoard();
    void OnResult();
    std::optional<Vector2> TapPoint(const BaseCard& tile);

    int _levels = 0;
    std::ostream* _out = nullptr;
    std::mt19937 _rng{1};
    int _played = 0;
    bool _done = false;
    bool _releasePending = false;
    Vector2 _pressed;
    float _wait = 0;
    bool _resultSeen = false;
    const BaseCard* _second = nullptr;  // the tile to tap after the one just tapped
    std::unordered_map<const BaseCard*, int> _visibleSpot;
    int _shuffles = 0;
    int _stuckTaps = 0;
    Ref<Camera> _camera;
};
