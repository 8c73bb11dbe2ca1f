// What the screens ask of the application component, which stands above them: the moves between
// the main menu and a level (each behind the full-screen fade) and the level clock's switch. The
// application component registers itself as the current flow when it wakes and leaves when it
// goes; screens reach it through Get().
#pragma once

class IGameFlow {
public:
    virtual ~IGameFlow() = default;

    /// Plays `levelID`: the level select, the result's next, the continue dialog, the missions.
    virtual void EnterGame(int levelID) = 0;
    /// The current level again from the start.
    virtual void ReStartGame() = 0;
    virtual void EnterMainMenu() = 0;
    /// The level is live: the in-game clock runs only then. Pop-ups that stop play clear it.
    virtual bool IsGame() const = 0;
    virtual void SetIsGame(bool isGame) = 0;
    /// A level has been entered and the main menu not re-entered since.
    virtual bool InGame() const = 0;
    /// A fade-covered change (into a level, back to the menu) is under way.
    virtual bool IsChangingScreens() const = 0;
    /// Seconds of a whole screen change (the configured fade time).
    virtual float FadeTime() const = 0;

    /// The registered flow; throws std::logic_error when there is none (a screen used without
    /// the application).
    static IGameFlow& Get();
    static IGameFlow* Current() { return _current; }
    static void SetCurrent(IGameFlow* flow) { _current = flow; }

private:
    static inline IGameFlow* _current = nullptr;
};
