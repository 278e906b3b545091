/*
 * Thin bridges from the headless host to the media layer for text metrics, MP3 lengths and PNG
 * screenshots.
 */
#include "host/HeadlessMedia.h"

#include <iostream>

#include "media/Mp3Duration.h"
#include "media/Renderer.h"
#include "media/TextLayout.h"

namespace tally::host {

void installTextMeasurer() {
    media::reportMissingCourseFont(std::cerr);
    media::installTextMeasurer();
}

std::optional<double> mp3LengthMs(const std::vector<std::uint8_t>& mp3) {
    return media::mp3DurationMs(mp3);
}

std::optional<double> mp3FileLengthMs(const std::filesystem::path& file) {
    return media::mp3FileDurationMs(file);
}

std::string writeScreenshot(const stage::Stage& stage, const std::string& file) {
    std::string error;
    if (media::writePng(stage, file, 0, 0, &error)) return "";
    // A failure must never come back as "", which callers read as success, so an empty error gets
    // a general message.
    return error.empty() ? "cannot write " + file : error;
}

}  // namespace tally::host
