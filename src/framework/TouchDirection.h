// Flags describing the current touch: its swipe direction and whether it lies over a widget.
#pragma once

enum class TouchDirection : int { None = 1, Left = 2, Right = 4, Up = 8, Down = 16, OnUI = 32 };

constexpr TouchDirection operator|(TouchDirection a, TouchDirection b) {
    return static_cast<TouchDirection>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(TouchDirection value, TouchDirection flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}
