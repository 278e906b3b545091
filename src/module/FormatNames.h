// Texts that the file format uses for enumerations; shared by the reader
// and the writer so the two cannot drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "module/ModuleData.h"

namespace tally::module::format {

inline constexpr std::array<char, 8> kMagic = {'T', 'A', 'L', 'L', 'Y', 'M', 'O', 'D'};
// magic, version (u32), header length (u32), blob area length (u64)
inline constexpr std::size_t kPreambleSize = 24;

inline constexpr std::array<std::string_view, 4> kPlacementKinds = {"symbol", "shape", "text", "image"};
inline constexpr std::array<std::string_view, 6> kSegmentKinds = {"M", "L", "Q", "C", "A", "Z"};
inline constexpr std::array<std::string_view, 4> kPaintKinds = {"none", "solid", "linear", "radial"};
inline constexpr std::array<std::string_view, 3> kCaps = {"butt", "round", "square"};
inline constexpr std::array<std::string_view, 3> kJoins = {"miter", "round", "bevel"};
inline constexpr std::array<std::string_view, 3> kAligns = {"left", "center", "right"};

// Points each segment kind stores.
inline constexpr std::array<int, 6> kSegmentPoints = {1, 1, 2, 3, 3, 0};

template <std::size_t N>
std::optional<std::uint8_t> indexOf(const std::array<std::string_view, N>& names, std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

}  // namespace tally::module::format
