// The fixture of the dialog journeys: the real game (JourneyTest) with what the dialogs' tests
// ask of it besides: a dialog opened as its opener would, the top of the pop-up stack, a tap on a
// widget below one screen (checked to be the button a player's tap would reach), a level played,
// a pair of tiles matched by tapping them, and a restart of the game on the same data folder,
// optionally with stored values a player's earlier sessions would have left, or with a copy of
// the assets a test has broken on purpose.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "JourneyTest.h"
#include "engine/Input.h"
#include "framework/BaseUI.h"

class DialogTest : public JourneyTest {
protected:
    DialogTest();

    /// Ends the game and starts it again on the same data folder, with `assets` when given.
    void Restart();
    /// Stores the values, as earlier sessions would have, and restarts.
    void RestartWith(const std::vector<std::pair<std::string, int>>& keys);
    /// A copy of the shipped assets a test may change (configuration copied, the level files
    /// shared); used by the restarts from then on.
    std::string CopyOfAssets();
    /// A copy of the staged resources a test may change (templates copied, pictures and sounds
    /// shared); used by the restarts from then on.
    std::string CopyOfResources();

    void Run(double seconds) { Step(seconds); }
    /// The loaded screen at a path, or nullptr.
    BaseUI* Screen(const std::string& path) const;
    template <class T>
    T* ScreenAs(const std::string& path) const {
        return dynamic_cast<T*>(Screen(path));
    }
    /// Shows the screen at a path as its opener would, and lets it come in.
    BaseUI* Open(const std::string& path);
    /// The top of the pop-up stack, or nullptr.
    BaseUI* TopPopUp() const;
    using JourneyTest::Tap;
    /// Clicks the widget named `widget` below the screen at `path` and lets a frame pass. Fails
    /// the test when the widget is not there, not shown, or another widget covers it.
    void Tap(const std::string& path, const std::string& widget);
    /// Enters `level` and waits until it is dealt and its clock runs.
    void PlayLevel(int level);
    void PressKey(Key key);
    /// The screens' analytics events sent since the last call, as the social service logged them
    /// (the levels' progress events left out): "UI_PAUSE_PLAY", or with a value
    /// "UI_PAUSE_SOUND:TURNOFF".
    std::vector<std::string> TakeEvents();
    /// Taps two free tiles that pair (the pair of the leftmost free tile that has one) and waits
    /// for their flight, and a gang they start, to end; false when there is none.
    bool MatchAPair();

private:
    std::string _assets;
    std::size_t _eventsSeen = 0;  // lines of the event log already taken
};
