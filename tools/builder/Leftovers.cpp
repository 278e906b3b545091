/*
 * Recognises a working file by the process id in its name and deletes it once that process is
 * gone. Both public functions rest on one name parser, so the test for a name and the removal
 * agree on what counts. Removal first collects matches over the whole tree and deletes afterwards,
 * so the directory walk never steps through entries that are vanishing.
 */
#include "builder/Leftovers.h"

#include <signal.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace tally::build {

namespace fs = std::filesystem;

namespace {

// The process id in `name` between `prefix` and `suffix`, when the rest of
// it has that shape.
std::optional<long> pidBetween(const std::string& name, const std::string& prefix, const std::string& suffix,
                               bool prefixAnywhere) {
    // At least one character must remain for the digits, which also keeps the substr below in
    // range.
    if (name.size() <= prefix.size() + suffix.size()) return std::nullopt;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    const std::string body = name.substr(0, name.size() - suffix.size());
    const size_t at =
        prefixAnywhere ? body.rfind(prefix) : (body.rfind(prefix, 0) == 0 ? 0 : std::string::npos);
    // A prefix that may stand anywhere still needs a name before it: "a.tmp12" gives 12, a bare
    // ".tmp12" nothing.
    if (at == std::string::npos || (prefixAnywhere && at == 0)) return std::nullopt;
    const std::string digits = body.substr(at + prefix.size());
    // Nine digits at most keep the number below 2^31, so stol cannot throw and the cast to pid_t
    // in running() loses nothing.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stol(digits);
}

std::optional<long> leftoverPid(const std::string& name) {
    if (auto pid = pidBetween(name, ".tmp", "", true)) return pid;
    if (auto pid = pidBetween(name, ".made", ".mp3", true)) return pid;
    if (auto pid = pidBetween(name, ".work", "", true)) return pid;
    return pidBetween(name, "tone", ".txt", false);
}

bool running(long pid) {
    // Signal 0 delivers nothing and only probes. EPERM means that the process exists but belongs
    // to another user, so it counts as running.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

}  // namespace

bool isLeftoverName(const std::string& name) {
    return leftoverPid(name).has_value();
}

int removeLeftovers(const fs::path& dir, fs::file_time_type before) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec)) {
        const auto pid = leftoverPid(it->path().filename().string());
        if (!pid) continue;
        // A matching folder is judged as a whole by its own name and time; its contents are not
        // visited.
        if (it->is_directory(ec)) it.disable_recursion_pending();
        std::error_code timeError;
        const auto changed = it->last_write_time(timeError);
        // An entry whose time cannot be read is kept.
        if (!timeError && changed < before && !running(*pid)) found.push_back(it->path());
    }
    int removed = 0;
    for (const auto& path : found)
        if (fs::remove_all(path, ec) > 0 && !ec) ++removed;
    return removed;
}

}  // namespace tally::build
