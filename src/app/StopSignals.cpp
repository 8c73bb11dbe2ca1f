/*
 * Installs one handler for both signals and puts the previous ones back on destruction; the
 * handler does nothing but store the signal number.
 */
#include "app/StopSignals.h"

namespace {
volatile sig_atomic_t g_requested = 0;

void OnSignal(int signal) { g_requested = signal; }
}  // namespace

StopSignals::StopSignals() {
    // A signal left over from an earlier instance must not stop this run.
    g_requested = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &_oldInt);
    sigaction(SIGTERM, &action, &_oldTerm);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &_oldInt, nullptr);
    sigaction(SIGTERM, &_oldTerm, nullptr);
}

int StopSignals::Requested() { return g_requested; }
