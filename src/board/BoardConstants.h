// Values the board's sources share: where hidden markers and effects are parked, how they are
// drawn there, how far in front of its tile a marker sits, and how long a tile flies to a new
// place in a shuffle or a repair.
#pragma once

#include "engine/Math.h"

namespace BoardConstants {
/// Markers and the puff while hidden: far off the board.
inline constexpr Vector3 kHidden{999, 999, 999};
/// The draw order of a hidden marker.
inline constexpr int kHiddenOrder = 20000;
/// Markers sit just in front of their tile.
inline constexpr float kMarkerDepth = -0.1f;
/// A shuffled or repaired tile's flight to its new place.
inline constexpr float kFlightSeconds = 1;
}  // namespace BoardConstants
