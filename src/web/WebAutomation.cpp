/*
 * Runs an automation script on a headless run whose services come from the browser. The lengths
 * given to `setSoundLengths` stay in a shared map, which the run's media callbacks read by path
 * from the content root, so they must be set before a script that depends on them. Screenshots are
 * drawn by a fresh renderer on the page's canvas, and printed lines gather in one string while the
 * exit code is kept separately.
 */
#include "web/WebAutomation.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "Vemora/Common.h"
#include "automation/HeadlessRun.h"
#include "module/Loader.h"
#include "web/CanvasRenderer.h"
#include "web/JsBridge.h"
#include "web/TextLayout.h"

namespace tally::web {

namespace {

std::unordered_map<std::string, double>& soundLengths() {
    static std::unordered_map<std::string, double> lengths;
    return lengths;
}

// A content file's path from the content root ("Volume6/.../X.mp3"), with
// "." and ".." resolved as the file system would.
std::string contentPath(const std::filesystem::path& file) {
    const auto& root = module::ModuleEnvironment::current().contentRoot;
    // Works on the path text alone, without touching the disk: with root "/content",
    // "/content/a/../b.mp3" gives "b.mp3". The result must be spelled like the keys of the length
    // map to be found there.
    return file.lexically_normal().lexically_relative(root.lexically_normal()).generic_string();
}

std::string takeScreenshot(const stage::Stage& stage, const std::string& name) {
    // A stage that rounds to zero still gets a canvas of one pixel.
    const int width = std::max(1, int(std::lround(stage.width())));
    const int height = std::max(1, int(std::lround(stage.height())));
    CanvasRenderer renderer;
    js::resizeCanvas(width, height);
    renderer.render(stage, width, height);
    js::storeScreenshot(name, 0, 0, width, height, width, height);
    return "";
}

}  // namespace

int& lastExitCode() {
    static int code = 0;
    return code;
}

bool setSoundLengths(const std::string& text) {
    // Parsing without exceptions turns bad text into a value that is no object, so the call
    // returns before the clear and the earlier lengths stay. Entries that are not numbers are
    // skipped.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return false;
    auto& lengths = soundLengths();
    lengths.clear();
    for (const auto& [path, ms] : json.items())
        if (ms.is_number()) lengths[path] = ms.get<double>();
    return true;
}

std::string runAutomation(const std::string& script, const std::string& module,
                          std::optional<std::uint64_t> seed, bool kiosk) {
    std::string out;
    automation::HeadlessMedia media;
    media.installTextMeasurer = installTextMeasurer;
    media.fileLengthMs = [](const std::filesystem::path& file) -> std::optional<double> {
        const auto& lengths = soundLengths();
        auto it = lengths.find(contentPath(file));
        if (it == lengths.end()) return std::nullopt;
        return it->second;
    };
    media.screenshot = takeScreenshot;
    // The shared service plays its sounds on the stage that runs.
    media.announceStage = [](stage::Stage* stage) { Vemora::Common::getInstance().setStage(stage); };
    std::istringstream in(script);
    {
        // The run holds a reference to `out` through its print callback, so it is confined to a
        // block that ends before `out` is returned.
        automation::HeadlessRun run({module, "/content", seed, kiosk}, media, [&out](std::string_view line) {
            out.append(line);
            out += '\n';
        });
        lastExitCode() = run.runScript(in);
    }
    return out;
}

}  // namespace tally::web
