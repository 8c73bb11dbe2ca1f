// Where two frames differ, from their frame lists alone. The items both frames draw, in the same
// order relative to each other, are matched (the longest such run, found as a text diff finds
// common lines); every pixel an unmatched item of either frame can touch is damaged. Outside the
// damage the same items cover every pixel in the same order, so redrawing only the damage turns
// the first frame into the second. The damaged boxes are merged into a few rectangles; when they
// cover much of the target, or the frames cannot be compared, the whole frame is to be drawn.
#pragma once

#include <vector>

#include "engine/sdl/FrameList.h"

struct FrameDamage {
    /// The whole frame must be drawn.
    bool full = false;
    /// Otherwise, the rectangles to draw again (none: the frames look the same). They do not
    /// overlap.
    std::vector<PixelBox> rects;

    long long Area() const;

    /// At most this many rectangles: beyond it the closest are merged.
    static constexpr int MOST_RECTS = 4;
    /// Damage over more than this share of the target is drawn as a whole frame.
    static constexpr double LARGEST_SHARE = 0.5;
    /// Frames further apart than this many items added and removed are drawn whole.
    static constexpr int MOST_EDITS = 256;

    static FrameDamage Between(const FrameList& before, const FrameList& after);
    /// At most MOST_RECTS rectangles, none overlapping another, that hold every box: overlapping
    /// boxes become one, and while there are too many the two whose union adds least are joined.
    static std::vector<PixelBox> Merge(std::vector<PixelBox> boxes);
};
