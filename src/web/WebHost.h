// The browser's host: the course on the page's canvas. The page's script
// calls `frame` from its animation callback and hands over pointer input;
// frames fall due every 1000 / fps ms on a fixed grid, and only what
// changed is drawn. Full screen comes with the first press (a browser
// allows it only on a gesture); quitting leaves full screen and shows the
// closing screen, as a page cannot close itself. In kiosk mode quitting
// starts the course again and every press brings full screen back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "automation/HeadlessRun.h"
#include "module/Loader.h"
#include "module/ModuleReader.h"
#include "stage/Stage.h"
#include "web/CanvasRenderer.h"
#include "web/WebSound.h"

namespace tally::web {

struct WebStart {
    std::string module;  // relative to the content root ("" = the start module)
    bool kiosk = false;
    std::optional<std::uint64_t> seed;
};

class WebHost : public stage::AppHost {
public:
    // Starts the course with the started module already read (its size and
    // frame rate are the stage's).
    WebHost(const WebStart& start, module::ModuleReadResult startModule);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Runs the frames due at `nowMs` and draws on a canvas of that pixel size.
    void frame(double nowMs, double pixelWidth, double pixelHeight);
    enum class Pointer { Move, Down, Up };
    // A pointer event at a canvas pixel.
    void pointer(Pointer kind, double x, double y);
    // Something the drawing depends on changed outside the stage (the
    // canvas was resized, an image was decoded).
    void redrawAll() { renderer_.invalidate(); }

    WebSound& sound() { return sound_; }
    stage::Stage& stage() { return stage_; }

    void setFullScreen(bool on) override;
    bool fullScreen() const override;
    void quit() override;

private:
    WebHost(const WebStart& start, module::ModuleReadResult&& startModule, const automation::StageSize& size);
    void startCourse(std::optional<module::ModuleReadResult> read = std::nullopt);

    WebStart start_;
    stage::Stage stage_;
    WebSound sound_;
    CanvasRenderer renderer_;
    std::shared_ptr<module::Loader> loader_;
    double nextDueMs_ = -1;
    bool closed_ = false;
    bool unloaded_ = false;
    bool pressed_ = false;  // the first press has come
    bool hand_ = false;
};

}  // namespace tally::web
