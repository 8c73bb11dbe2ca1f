// SIGINT and SIGTERM as a request to stop, for the headless run: while one lives, the signals set
// a flag the frame loop looks at between frames, so the run ends the ordinary way and commits what
// the last frame stored. (The window's backend turns the same signals into its quit event.)
#pragma once

#include <signal.h>

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The signal that asked to stop, 0 while none has.
    static int Requested();

private:
    struct sigaction _oldInt {};
    struct sigaction _oldTerm {};
};
