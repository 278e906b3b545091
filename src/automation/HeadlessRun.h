// A headless run: no window and no sound device. A stage of the module's
// size runs on a virtual clock that moves only when the automation script
// says; every debug-log line and sound event becomes an output line.
//
// The started module is named relative to the content root; names that the
// program forms later are relative to the module's folder. What a run needs
// from a host (text metrics, sound lengths, screenshots) comes in as
// `HeadlessMedia`, so the native and the browser hosts run scripts alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/HeadlessSound.h"
#include "module/Loader.h"
#include "module/ModuleReader.h"
#include "stage/Services.h"
#include "stage/Stage.h"

namespace tally::automation {

// The module that a run starts when none is named: the course's shell.
inline constexpr const char* kStartModule = "start.tmod";

// The folder part of a module name with its trailing '/' ("" for none):
// where the names that a started module forms start from.
std::string moduleFolder(const std::string& name);

// The size and frame rate a stage takes from the module it starts; a
// module that could not be read keeps the defaults (its load then logs why).
struct StageSize {
    double width = 1024, height = 768, fps = 24;
};
StageSize stageSizeOf(const module::ModuleReadResult& startModule);

struct RunSetup {
    std::string module;  // relative to the content root ("" = the start module)
    std::filesystem::path contentRoot;
    std::optional<std::uint64_t> seed;
    bool kiosk = false;  // see AppHost::kiosk
};

struct HeadlessMedia {
    // Installs the stage's text measurer, before anything is loaded.
    std::function<void()> installTextMeasurer;
    // Decoded length in ms of a sound file (resolved against the content
    // root) or of MP3 data; nullopt when missing or undecodable.
    std::function<std::optional<double>(const std::filesystem::path& file)> fileLengthMs;
    std::function<std::optional<double>(const std::vector<std::uint8_t>& mp3)> dataLengthMs;
    // Takes a picture of the stage at its own size under a name; "" or
    // what went wrong. None: `screenshot` is an error.
    std::function<std::string(const stage::Stage& stage, const std::string& name)> screenshot;
    // Told about the stage once it is ready, and null before it goes.
    std::function<void(stage::Stage*)> announceStage;
};

class HeadlessRun : public stage::AppHost {
public:
    using LineSink = std::function<void(std::string_view)>;

    // Sets up the stage, the module environment, the sound system and the
    // debug-log sink (every line to `out` as "log TEXT", and to `debugLog`
    // too when given), and starts loading the module. The load completes at
    // the first frame.
    HeadlessRun(const RunSetup& setup, HeadlessMedia media, LineSink out, LineSink debugLog = {});
    ~HeadlessRun() override;
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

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
    HeadlessMedia media_;
    LineSink out_;
    std::shared_ptr<stage::Stage> stage_;
    std::unique_ptr<HeadlessSoundSystem> sound_;
    std::shared_ptr<module::Loader> loader_;
    bool fullScreen_ = false;
    bool kiosk_ = false;
    bool quitRequested_ = false;
    std::vector<bool> fullScreenRequests_;
};

}  // namespace tally::automation
