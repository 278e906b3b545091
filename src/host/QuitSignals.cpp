#include "host/QuitSignals.h"

#include <csignal>

namespace tally::host {
namespace {

volatile std::sig_atomic_t gReceived = 0;
struct sigaction gOldInt, gOldTerm;

extern "C" void onQuitSignal(int) {
    gReceived = 1;
}

}  // namespace

QuitSignals::QuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &gOldInt);
    sigaction(SIGTERM, &action, &gOldTerm);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &gOldInt, nullptr);
    sigaction(SIGTERM, &gOldTerm, nullptr);
}

bool QuitSignals::received() {
    return gReceived != 0;
}
void QuitSignals::reset() {
    gReceived = 0;
}

}  // namespace tally::host
