/*
 * Keeps each loader's callback under a request number until the page answers, then hands it the
 * bytes or an error.
 */
#include "web/ModuleFetch.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "module/Loader.h"
#include "web/JsBridge.h"

namespace tally::web {

namespace {

using Done = std::function<void(module::FetchedModule)>;

// Requests the page has not answered yet, by number.
std::unordered_map<int, Done>& pending() {
    static std::unordered_map<int, Done> requests;
    return requests;
}

}  // namespace

void installModuleFetch() {
    module::ModuleEnvironment::current().fetch = [](const std::filesystem::path& file, Done done) {
        static int next = 0;
        const int request = ++next;
        // Stored before the page is asked, so the answer finds it.
        pending().emplace(request, std::move(done));
        js::fetchModule(request, file.string());
    };
}

void moduleFetched(int request, const std::uint8_t* bytes, std::size_t size, const char* error) {
    auto it = pending().find(request);
    // Unknown or already answered numbers are ignored.
    if (it == pending().end()) return;
    Done done = std::move(it->second);
    // Erased before the callback runs, which may itself start a fetch and change the map.
    pending().erase(it);
    module::FetchedModule fetched;
    // The pointer decides, not the size: an empty file succeeds.
    if (bytes)
        fetched.bytes.assign(bytes, bytes + size);
    else
        fetched.error = error && *error ? error : "not fetched";
    done(std::move(fetched));
}

}  // namespace tally::web
