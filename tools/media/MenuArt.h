// Draws the pictures of the main menu and the level select by code, in the game's palette (the
// round buttons, their icons, the stars and the dot are the screen kit's, UiArt):
//   Menu/Title.png          the game's name in the display type, ivory to gold, outlined
//   Menu/TitleStack.png     a small pagoda of real tiles standing over the title
//   Menu/GhostTile.png      a white tile silhouette the menu's backdrop drifts at low alpha
//   Menu/LevelTile.png      a level cell: an ivory tile with its edges
//   Menu/LevelTileLocked.png  the same, dimmed, for a locked level
//   Menu/LevelGlow.png      the golden ring around the frontier level (same canvas as the cell)
//   Menu/Lock.png           a padlock
//   Menu/Badge.png          the round scalloped "new" badge (its word is a text on top)
//   Menu/Hand.png           the pointing hand
//   Menu/Pin.png            the mark of the chapter holding the frontier level
//   Menu/CaptionGold.png, Menu/CaptionJade.png  a level cell's caption plate (all stars / fewer)
//   Menu/BandGold.png, Menu/BandSand.png        a chapter card's title band (all stars / fewer)
//   Menu/ProgressGold.png, Menu/ProgressTeal.png  a chapter card's star bar (all stars / fewer)
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

class MenuArt {
public:
    /// Renders one colour emoji (the hand comes from the emoji font).
    using EmojiRenderer = std::function<Canvas(char32_t codepoint, const char* name)>;

    /// Writes every picture above into `out`/Menu. `faces` are the finished tiles 0 to 49, of
    /// which the title's pagoda is built; `titleFont` is the display type's file.
    static void DrawAll(const std::filesystem::path& out, const std::vector<Canvas>& faces, const EmojiRenderer& emoji,
                        const std::string& titleFont);
};
