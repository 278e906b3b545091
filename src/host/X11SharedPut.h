// Window pixels put through the X shared-memory extension on a connection
// of the host's own, without a round trip per frame.
//
// SDL's own window surface on X11 is shared memory too, but SDL waits for
// the server after every put (XSync), so each drawn frame blocks on a round
// trip and then reads the connection. Here the pixels live in a segment
// that the server reads; a put is sent and left in flight, and only when
// the next picture is about to be drawn into the same pixels does the host
// take the put's completion, which by then (a frame later) has long arrived.
// The connection is the host's own, so SDL's event loop never sees (or
// drops) the completions.
#pragma once

#include <SDL.h>

#include <memory>

namespace tally::host {

class X11SharedPut {
public:
    // Null where it cannot work: not an X11 window, no shared memory (a
    // remote display), or a visual that is not 32-bit XRGB in the machine's
    // byte order. The window keeps SDL's own path then.
    static std::unique_ptr<X11SharedPut> open(SDL_Window* window, int width, int height);
    ~X11SharedPut();
    X11SharedPut(const X11SharedPut&) = delete;
    X11SharedPut& operator=(const X11SharedPut&) = delete;

    // The pixels (Cairo's native-endian XRGB words) and their row length.
    unsigned char* pixels() const;
    int stride() const;
    int width() const;
    int height() const;

    // Waits until the server has copied the last put: call before drawing.
    void awaitServer();
    // Puts the rectangles (all of the pixels when `rects` is null) and
    // returns at once.
    void put(const SDL_Rect* rects, int count);

    struct Connection;

private:
    explicit X11SharedPut(std::unique_ptr<Connection> c);
    std::unique_ptr<Connection> c_;
};

}  // namespace tally::host
