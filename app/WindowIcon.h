// The program's icon as a PNG file's bytes (packaging/tally.svg rendered at
// 64 px at build time), for the window.
#pragma once

#include <string_view>

std::string_view windowIconPng();
