#include "host/QuitSignals.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>

namespace tally::host {
namespace {

volatile std::sig_atomic_t gReceived = 0;
struct sigaction gOldInt, gOldTerm;
int gPipe[2] = {-1, -1};  // the handler writes 1 for a signal; 0 ends the waker

constexpr char kSignalled = 1, kStop = 0;

void send(char byte) {
    if (gPipe[1] < 0) return;
    const int saved = errno;
    ssize_t n;
    do n = write(gPipe[1], &byte, 1);
    while (n < 0 && errno == EINTR);
    errno = saved;
}

extern "C" void onQuitSignal(int) {
    gReceived = 1;
    send(kSignalled);
}

// Wakes a main loop that waits in SDL_WaitEventTimeout: an event pushed from
// another thread ends the wait; the event itself means nothing.
void wakeLoop() {
    static const std::uint32_t type = SDL_RegisterEvents(1);
    if (type == std::uint32_t(-1)) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

void runWaker(int fd) {
    for (;;) {
        char byte = kStop;
        const ssize_t n = read(fd, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStop) return;
        wakeLoop();
    }
}

}  // namespace

QuitSignals::QuitSignals() {
    if (pipe2(gPipe, O_CLOEXEC) == 0) {
        waker_ = std::thread(runWaker, gPipe[0]);
    } else {
        gPipe[0] = gPipe[1] = -1;  // the flag still works; only the wake is lost
    }
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &gOldInt);
    sigaction(SIGTERM, &action, &gOldTerm);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &gOldInt, nullptr);
    sigaction(SIGTERM, &gOldTerm, nullptr);
    if (waker_.joinable()) {
        send(kStop);
        waker_.join();
    }
    for (int& fd : gPipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

bool QuitSignals::received() {
    return gReceived != 0;
}
void QuitSignals::reset() {
    gReceived = 0;
}

}  // namespace tally::host
