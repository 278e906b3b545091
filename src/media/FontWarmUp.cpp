#include "media/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace tally::media {

namespace {

// Reads the configuration and the font cache, then matches the course's font
// once, which opens the cache files that the first layout needs.
void warm() {
    if (!FcInit()) return;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC"));
    if (!pattern) return;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
}

}  // namespace

FontWarmUp::FontWarmUp() : thread_(warm) {}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace tally::media
