// Modules fetched by the page: loaders ask the page (web/host.js) for a
// module file's bytes and complete when they come back, so nothing has to
// be in the program's file system before a child opens it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tally::web {

// Points the loaders' fetch (ModuleEnvironment::current().fetch) at the page.
void installModuleFetch();
// The page's answer to request `request`: the file's bytes, or (bytes null)
// why there are none.
void moduleFetched(int request, const std::uint8_t* bytes, std::size_t size, const char* error);

}  // namespace tally::web
