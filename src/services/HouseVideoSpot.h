// The house provider's full-screen spot: a short animated card for the game itself, drawn over
// everything (its own root canvas above the screens and the fade), with a countdown, a progress
// bar and a close button. The countdown runs in real time and stands still while the application
// is paused; reaching zero reports the spot watched once. Closing it — before or after the end —
// takes it off the screen and reports the close.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class HouseVideoSpot : public Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Services/HouseVideoSpot";

    /// Puts a spot of `seconds` on the screen; none when its template cannot be found.
    static HouseVideoSpot* Open(float seconds, std::function<void()> onWatched, std::function<void()> onClosed);

    float SecondsLeft() const { return _left; }
    bool Watched() const { return _watched; }
    void SetPaused(bool paused) { _paused = paused; }
    /// What the close button does: the spot goes, then the close is reported.
    void Close();
    /// Takes the spot away without reporting anything (the provider releases its views).
    void Dismiss();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCountdown();
    void Animate(float t);

    float _length = 5;
    float _left = 5;
    float _clock = 0;
    int _shownSecond = -1;
    bool _watched = false;
    bool _paused = false;
    bool _closing = false;
    std::function<void()> _onWatched, _onClosed;
    Ref<ui::Text> _countdown;
    Ref<ui::Image> _progress;
    Ref<ui::Button> _close;
    struct Tile {
        Ref<Node> node;
        Vector3 home;
    };
    std::vector<Tile> _tiles;
};
