// The SDL host: a window showing the stage, pointer input mapped through the
// letterbox to stage coordinates, and the main loop.
//
// Each loop iteration, in this order:
//   1. wait for events, at most until the next frame is due (no busy loop);
//      while the stage is idle (nothing plays, nothing is to be drawn),
//      until the frame of its next timer or the next outside wake instead,
//      and the frames slept through are skipped (Stage::skipIdle), so the
//      stage clock keeps real time,
//   2. handle every queued event (pointer, window, quit); an event owes
//      the stage its next frame,
//   3. deliver sound ends (the `beforeFrame` hook),
//   4. tick the stage when a frame is due, at the stage's frame rate,
//   5. after a frame, draw when the stage changed; draw at once when the
//      window was resized; an expose only shows the last picture again.
// The loop ends when the window is closed, SIGINT or SIGTERM arrives, or the
// program asks (`quit`).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/FrameClock.h"
#include "host/SdlCursor.h"
#include "host/SdlWindow.h"
#include "stage/Geometry.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::media {
class Renderer;
}

namespace tally::host {

class QuitSignals;

struct SdlHostOptions {
    bool windowed = false;  // a resizable window that fits the screen instead of full screen
    bool kiosk = false;     // see AppHost::kiosk
    std::string title = "Tally";
    // The window's class (X11) and application id (Wayland): the desktop
    // entry's name, which also says so (StartupWMClass).
    std::string windowClass = "org.tallycourse.Tally";
    // The window's icon, a PNG file's bytes; none when empty.
    std::string_view iconPng;
    // Milliseconds of a steady clock; SDL's clock when empty (tests step time).
    std::function<double()> clock;
};

class SdlHost : public stage::AppHost {
public:
    // Brings up SDL's video and events (sound is the sound system's), opens
    // the window and becomes the stage's application host. Throws
    // std::runtime_error when there is no display to open a window on.
    SdlHost(stage::Stage& stage, SdlHostOptions options);
    ~SdlHost() override;

    // AppHost. In a windowed run full-screen requests are not followed: the
    // person who asked for a window keeps it.
    void setFullScreen(bool on) override;
    bool fullScreen() const override;
    void quit() override { quitting_ = true; }
    bool kiosk() const override { return options_.kiosk; }
    bool quitting() const { return quitting_; }

    // Runs the loop until it ends; returns the exit code (0).
    int run();
    // One loop iteration, waiting at most `maxWaitMs` for events (never
    // longer than until the next frame). False once the loop is to end.
    bool step(double maxWaitMs = 1e9);

    // Runs at every iteration before the frame (the sound system's ends).
    void setBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }
    // Milliseconds until something outside the stage needs the loop (the
    // end of a sound timed on the clock); nullopt for nothing. An idle loop
    // wakes for the first frame at or after then.
    void setNextWake(std::function<std::optional<double>()> fn) { nextWake_ = std::move(fn); }

    // The longest an idle loop sleeps without a reason to wake.
    static constexpr double kMaxIdleWaitMs = 10000;
    // Pixels the renderer keeps for drags are let go after this long
    // without a drawn frame (they cost up to 4 MB).
    static constexpr double kKeepForDragsMs = 3000;
    // After a screen change (a new screen covers the whole view), once the
    // stage is idle, the host lets go of what the screens before it kept:
    // text layouts, fonts and glyphs only they used, decoded images of
    // nodes gone, and the allocator's free pages.
    std::uint64_t releases() const { return releases_; }
    // How long the loop would sleep past frames now: nullopt when the next
    // frame is to run (the stage has work, a change waits to be drawn, an
    // event came since the last frame); else the milliseconds until the
    // frame of the stage's next timer, the frame of the next outside wake,
    // or kMaxIdleWaitMs.
    std::optional<double> idleWaitMs() const;
    // Runs once, right after the first picture is shown.
    void setOnFirstFrame(std::function<void()> fn) { onFirstFrame_ = std::move(fn); }
    // Runs once, the first time after the first picture that the stage has
    // nothing left to do until input: nothing to draw, no frame work, no
    // timer (sounds still playing do not count).
    void setOnSettled(std::function<void()> fn) { onSettled_ = std::move(fn); }

    // Window pixels (point coordinates of mouse events) to stage coordinates.
    stage::Point toStage(double windowX, double windowY) const;

    SdlWindow& window() { return *window_; }
    const media::Renderer& renderer() const { return *renderer_; }
    std::uint64_t drawCount() const { return draws_; }
    std::uint64_t frameTicks() const { return ticks_; }

private:
    void handle(const SDL_Event& event);
    void draw();
    double now() const;
    void skipSleptFrames(bool wokenByEvent);
    void releaseAfterScreenChange();

    stage::Stage& stage_;
    SdlHostOptions options_;
    std::unique_ptr<QuitSignals> signals_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlCursor> cursor_;
    std::unique_ptr<media::Renderer> renderer_;
    FrameClock clock_;
    std::function<void()> beforeFrame_;
    std::function<void()> onFirstFrame_;
    std::function<void()> onSettled_;
    std::function<std::optional<double>()> nextWake_;
    bool quitting_ = false;
    bool frameOwed_ = false;  // an event came since the last frame
    bool resized_ = true;
    bool exposed_ = false;
    std::uint64_t draws_ = 0;
    double lastDrawMs_ = 0;
    std::uint64_t canvasGeneration_ = 0;
    std::uint64_t ticks_ = 0;
    std::uint64_t coversSeen_ = 0;  // the renderer's count at the last release
    std::uint64_t releases_ = 0;
};

}  // namespace tally::host
