// Draws the pictures of the pop-up dialogs by code: the on/off switch of the settings, the icons
// beside the switches, the badge of a collected mission, and the how-to-play
// pictures, which are laid out from the real tile pictures (body, faces, markers, puff) so a
// page shows exactly what the board shows.
#pragma once

#include <vector>

#include "Canvas.h"

class DialogArt {
public:
    /// The switch pictures: a pill track with a round knob, 176 × 96.
    static Canvas SwitchOn();
    static Canvas SwitchOff();

    enum class Icon {
        Sound,   // a speaker with two waves
        Music,   // a pair of quavers
        Zoom,    // a magnifier with a plus
        Notify,  // a bell
    };
    /// 128 × 128, white: tinted by the widget that shows it, like the screens' other icons.
    static Canvas DrawIcon(Icon icon);
    /// The badge of a collected mission: a white tick on a jade disc, 120 × 120.
    static Canvas DoneBadge();

    /// What the help pictures are made of: the board's own pictures.
    struct BoardArt {
        const std::vector<Canvas>* faces;  // Faces/0 … Faces/49
        const Canvas* select;              // Board/Select
        const Canvas* hint;                // Board/Hint
        const Canvas* puff;                // Board/Puff
    };
    static constexpr int PAGE_COUNT = 5;
    static constexpr int PAGE_WIDTH = 840, PAGE_HEIGHT = 540;
    /// Page 1 free and blocked tiles, 2 a match, 3 a combo, 4 a gang, 5 hints and shuffles.
    static Canvas HelpPage(int page, const BoardArt& art);
};
