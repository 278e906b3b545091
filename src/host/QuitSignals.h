// SIGINT and SIGTERM ask the SDL host to quit. The handlers only set a flag
// and write a byte to a pipe (what a signal handler may safely do); a small
// thread waiting on that pipe pushes an SDL event, which wakes the main
// loop however long it sleeps, and the loop reads the flag on every
// iteration. SDL's events must be started before.
#pragma once

#include <thread>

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

private:
    std::thread waker_;
};

}  // namespace tally::host
