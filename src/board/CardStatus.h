// The state of a tile record: pooled, on the board (blocked or free), or leaving as half of a pair.
#pragma once

enum class CardStatus : int {
    UnUseable = 0,  // in the pool, not on the board (also a fresh record)
    Wait = 1,       // reserved; nothing assigns it
    Fixed = 2,      // on the board and blocked
    CanUse = 3,     // on the board and free: it can be selected
    Used = 4,       // matched, leaving the board
};
