// The headless host: no window and no sound device. A stage of the module's
// size runs on a virtual clock that moves only when the automation script
// says; every debug-log line and sound event becomes an output line.
//
// The started module is named relative to the content root; names that the
// program forms later are relative to the module's folder.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/HeadlessSound.h"
#include "host/Options.h"
#include "module/Loader.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::host {

// The module that `tally` starts when none is named: the course's shell.
inline constexpr const char* kStartModule = "start.tmod";

class HeadlessHost : public stage::AppHost {
public:
    using LineSink = std::function<void(std::string_view)>;

    // Sets up the stage, the module environment, the sound system and the
    // debug-log sink (every line to `out` as "log TEXT", and to `debugLog`
    // too when given), and starts loading `options.module` (the start
    // module when empty). The load completes at the first frame.
    HeadlessHost(const Options& options, LineSink out, LineSink debugLog = {});
    ~HeadlessHost() override;
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // AppHost: requests are only recorded.
    void setFullScreen(bool on) override;
    bool fullScreen() const override { return fullScreen_; }
    void quit() override { quitRequested_ = true; }
    bool kiosk() const override { return kiosk_; }
    bool quitRequested() const { return quitRequested_; }
    const std::vector<bool>& fullScreenRequests() const { return fullScreenRequests_; }

    stage::Stage& stage() { return *stage_; }
    module::Loader& loader() { return *loader_; }

    // Runs an automation script; 0, or 2 after a script error.
    int runScript(std::istream& script);

private:
    LineSink out_;
    std::shared_ptr<stage::Stage> stage_;
    std::unique_ptr<HeadlessSoundSystem> sound_;
    std::shared_ptr<module::Loader> loader_;
    bool fullScreen_ = false;
    bool kiosk_ = false;
    bool quitRequested_ = false;
    std::vector<bool> fullScreenRequests_;
};

// `tally --headless`: opens the script and the debug log named in the
// options, runs, and gives the exit code (2 when the script or the log
// cannot be opened, with a message on standard error).
int runHeadless(const Options& options);

}  // namespace tally::host
