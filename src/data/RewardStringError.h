// A reward string ("1-2|2-2": kind, "-", amount, entries joined by "|") that cannot be read; the
// message names the setting and quotes the entry.
#pragma once

#include <stdexcept>

class RewardStringError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
