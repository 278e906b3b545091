// The working files a build makes and removes again: a build that is killed
// or runs out of disk leaves them behind. The next build removes those that
// are older than itself and whose builder no longer runs, so builds that
// share a cache at the same time keep each other's files.
#pragma once

#include <filesystem>

namespace tally::build {

// Whether `name` is one of the builder's working files: "F.tmp<pid>" (a
// file being written), "KEY.made<pid>.mp3" and "KEY.work<pid>" (a sound
// being made), "tone<pid>.txt" (a tone being looked up).
bool isLeftoverName(const std::string& name);

// Removes the leftovers below `dir` (all levels) last changed before
// `before` whose process is gone; returns how many it removed.
int removeLeftovers(const std::filesystem::path& dir, std::filesystem::file_time_type before);

}  // namespace tally::build
