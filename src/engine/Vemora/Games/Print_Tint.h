// What the two tint colouring templates share: areas `btnName + i` painted
// by a flat tint in the colour chosen on the palette `btnC0`, `btnC1`, ...;
// each area stores the index of its last colour in its field `ans`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Vemora/Games/TemplateKit.h"

namespace tally::Vemora::Games {

class Print_Tint {
public:
    Print_Tint(const Print_Tint&) = delete;
    Print_Tint& operator=(const Print_Tint&) = delete;
    virtual ~Print_Tint() = default;

    // Collects the areas and one palette button per colour, attaches the
    // click reactions, then restarts. With no answers every area gets the
    // template's unpainted value as its answer.
    void Init(const std::string& btnName, int areaCount, std::vector<std::uint32_t> colorList,
              std::optional<std::vector<int>> answers, stage::Node* container, std::uint32_t tint = 0xFFFFFF);
    // Every area in the default tint and unpainted; the first colour chosen.
    void Restart();
    virtual bool Check() const = 0;
    const std::vector<stage::ClipPtr>& Btns() const { return btns; }

    // The colour index an area was last painted with, or the unpainted value.
    int PaintedIndex(const stage::Node& area) const;

    std::vector<stage::ClipPtr> btns;
    std::vector<std::uint32_t> colors;
    std::vector<stage::ClipPtr> btnColorArray;
    std::vector<int> ans;
    std::uint32_t currentColor = 0;
    int crtColorIndex = 0;
    std::uint32_t defaultColor = 0xFFFFFF;

protected:
    explicit Print_Tint(int unpainted) : unpainted_(unpainted) {}
    // Writes the expected and the painted index of area i to the debug log.
    void LogMismatch(std::size_t i) const;
    const int unpainted_;

private:
    void ChooseColor(int index);
    HandlerLife life_;
};

}  // namespace tally::Vemora::Games
