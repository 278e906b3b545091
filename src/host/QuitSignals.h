// SIGINT and SIGTERM ask the SDL host to quit. The handlers only set a flag
// (the one thing a signal handler may safely do); the main loop reads it on
// every iteration, and it never waits longer than one frame.
#pragma once

namespace tally::host {

class QuitSignals {
public:
    // Installs the handlers; the destructor puts the earlier ones back.
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether SIGINT or SIGTERM arrived since the handlers were installed.
    static bool received();
    // Forgets an earlier signal (for tests that raise one on purpose).
    static void reset();
};

}  // namespace tally::host
