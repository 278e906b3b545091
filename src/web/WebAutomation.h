// Automation in the browser: the scripts of docs/automation.md run on a
// headless run's virtual clock exactly as `tally --headless` runs them,
// with the browser's text metrics, the sound lengths measured when the
// content was built, and screenshots taken from the page's canvas (stored
// by name in window.tally.screenshots as PNG data URLs).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tally::web {

// Sets the decoded length of every sound file (JSON: content path to ms).
// False when the text is no such JSON.
bool setSoundLengths(const std::string& json);

// Runs `script` on `module` ("" = the start module), as a kiosk when
// `kiosk`, and gives every line it printed, each ended by '\n'.
std::string runAutomation(const std::string& script, const std::string& module,
                          std::optional<std::uint64_t> seed, bool kiosk = false);

// The exit code of the last run: 0, or 2 after a script error.
int& lastExitCode();

}  // namespace tally::web
