# The JSON library for the browser build: Debian's header-only nlohmann-json,
# seen through a folder that holds only it (the compiler must not see the
# rest of /usr/include beside Emscripten's own system headers).
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(_tally_json_include ${CMAKE_BINARY_DIR}/debian-headers)
  file(MAKE_DIRECTORY ${_tally_json_include})
  if(NOT EXISTS ${_tally_json_include}/nlohmann)
    file(CREATE_LINK /usr/include/nlohmann ${_tally_json_include}/nlohmann SYMBOLIC)
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_tally_json_include})
endif()
